// The texts the program shows: built-in English, overlaid by a language file chosen by the user.
#pragma once

#include "common/IniFile.h"

#include <QList>
#include <QString>

// Each section lists its fields in record order, with the built-in English text:
//   X(field, text)       read from the language-file key of the same name;
//   XK(field, key, text) read from another key;
//   XF(field, text)      never read from a language file.
// A "\\n" in a text is the two characters backslash and n, expanded by FormatMsg when shown.
// clang-format off
#define VORCASTA_APPSTRINGS_MAIN(X, XK, XF) \
    X(Yes, "Yes") \
    X(No, "No") \
    X(Auto, "Auto") \
    XF(UAuto, "AUTO") \
    X(AverageShort, "AVG") \
    X(actShowCmdLine, "Show / hide FFmpeg command-line parameters...") \
    X(cbProfile_TheLastSessionSettings, "The last session settings") \
    X(cbProfile_DefaultSettings, "Default encoder settings") \
    X(cpProfile, "Profile") \
    X(dlgSaveProfile_Filter, "Ini files (*.INI)") \
    X(dlgOpenProfile_Filter, "Ini files (*.INI)") \
    X(dlgSaveFileList_Filter, "File list (*.LST)") \
    X(dlgOpenFileList_Filter, "File list (*.LST)") \
    X(dlgSaveBAT_Filter, "Batch files (*.BAT)") \
    X(dlgSaveJobs_Filter, "Job files for GNU parallel (*.jobs)") \
    X(dlgOpen_Filter1, "Flash files (FLV, F4V, F4P, F4A, F4B)") \
    X(dlgOpen_FilterMedia, "Media files") \
    X(Custom, "Custom") \
    X(mnuFile, "File") \
    X(mnuFileList, "File list") \
    X(mnuEncoder, "Encoder") \
    X(mnuHelp, "Help") \
    X(colNo, "No") \
    X(colFullFileName, "Full file name") \
    X(colFile, "File") \
    X(colDirectory, "Directory") \
    X(colSize, "Size") \
    X(colStatus, "Status") \
    X(colDuration, "Duration") \
    X(colVideo, "Video") \
    X(colIcon, "Icon") \
    X(colAudio, "Audio") \
    X(colAudioCodec, "Audio codec") \
    X(colAudioBitrate, "Audio bitrate") \
    X(colAudioChannels, "Channels") \
    X(colAudioSampling, "Sampling") \
    X(colAudioStreamSize, "Audio stream size") \
    X(colAudioCodecID, "Audio codec ID") \
    X(colAudioProfile, "Audio profile") \
    X(colTitle, "Title") \
    X(colArtist, "Artist") \
    X(colAlbum, "Album") \
    X(colTrackNo, "Track No") \
    X(colYear, "Year") \
    X(colGenre, "Genre") \
    X(colMenu, "Menu") \
    X(colChapterCount, "Chapters") \
    X(colChapterTitle, "Chapter title") \
    X(colChapterStart, "Chapter start") \
    X(colChapterEnd, "Chapter end") \
    X(colChapterNo, "Chapter No") \
    X(actConvert, "Convert checked files...") \
    X(actExit, "Exit") \
    X(actLoadProfile, "Load encoder settings...") \
    X(actSaveProfile, "Save encoder settings...") \
    X(actAddFiles, "Add files to list...") \
    X(actAddFolder, "Add files from folder...") \
    X(actRemoveChecked, "Remove checked files from list") \
    X(actMinimizeToTray, "Minimize to system tray") \
    X(actShowMainWindow, "Show main window") \
    X(actLoadFileList, "Load file list...") \
    X(actSaveFileList, "Save file list...") \
    X(actCheckAll, "Check all") \
    X(actInvertSelection, "Invert selection") \
    X(actUncheckAll, "Uncheck all") \
    X(actCheckSelected, "Check selected files") \
    X(actUncheckSelected, "Uncheck selected files") \
    X(actClearFileList, "Clear file list") \
    X(actGoToHomePage, "Home page") \
    X(actAbout, "About...") \
    X(actShowOptions, "Options...") \
    X(actStayOnTop, "Stay on top") \
    X(btnStayOnTop, "") \
    X(actBrowseOutDir, "Browse...") \
    X(actExploreOutDir, "Explore...") \
    X(actSaveBAT, "Save BAT file...") \
    X(actSaveJobs, "Save job for several machines...") \
    X(JobAlbumRefused, "A job for several machines cannot use album gain: every file is measured before any is converted. Turn album gain off, or convert on this machine.") \
    X(JobLineBreak, "A job for several machines cannot carry a line break in %s.") \
    X(actSetDefaultEncoderSettings, "Default encoder settings") \
    X(actShowHideFormErrors, "Show / hide error log") \
    X(actShowHideFileInfo, "Show / hide file properties") \
    X(actShowProgressWindow, "Show progress window") \
    X(lblIfOutputExists, "If output file exists:") \
    X(lblAfterConversion, "After conversion:") \
    XF(gbOutputDir, "") \
    XF(rbOutDirIsInDir, "") \
    X(cbAfterConversion_DoNothing, "Do nothing") \
    X(cbAfterConversion_CloseApplication, "Close application") \
    X(cbAfterConversion_CloseWindows, "Close Windows") \
    X(cbOutputExists_Rename, "Rename file") \
    X(cbOutputExists_Overwrite, "Overwrite it") \
    X(cbOutputExists_Skip, "Skip file") \
    X(cpOutput, "Output") \
    X(cpVideo, "Video settings") \
    X(cpAudio, "Audio settings") \
    X(cpAdditional, "Additional settings") \
    X(cpTag, "Metadata") \
    X(lblOutputFormat, "Output format:") \
    X(lblAudioSampling, "Sampling freq.:") \
    X(lblAudioChannels, "Channels:") \
    X(lblAudioBitrate, "Bitrate:") \
    X(btnAdd, "Add files") \
    X(btnAddFolder, "Add folder") \
    X(btnRemove, "Remove") \
    X(btnConvert, "CONVERT") \
    X(btnOptions, "Options") \
    X(btnHomePage, "Home page") \
    X(btnAbout, "About") \
    X(btnFileInfo, "File info") \
    X(lblAudioVolume, "Volume:") \
    X(gbFFmpegParams, "Additional FFmpeg command-line parameters:") \
    X(actExploreDirectory, "Open directory \"%s\"") \
    X(Error, "Error") \
    X(Errors, "Errors") \
    X(Abort, "Abort") \
    X(Aborted, "Aborted") \
    X(Close, "Close") \
    X(CantCreateDirectory, "Couldn't create directory \"%s\" !") \
    X(CantSaveFileList, "Couldn't save the file list \"%s\":\\n%s") \
    X(NotANumber, "%s \"%s\" is not a number.\\nNothing was converted.") \
    X(CantReadProfile, "Couldn't read the encoder settings \"%s\".\\nThe settings were not changed.") \
    X(CantSaveProfile, "Couldn't save the encoder settings \"%s\" !") \
    X(NamesLeftOutOfList, "A file list holds one name a line. These names hold a line break and were left out:\\n\\n%s") \
    X(FilesLeftOutForType, "%s file(s) left out for their type (Options: \"Accept all media files\"): %s") \
    X(Converting, "Converting") \
    X(Done, "Done") \
    X(OK_Renamed, "OK - Renamed") \
    X(OK_Converted, "OK") \
    X(Skipped, "Skipped") \
    X(OK_Overwritten, "OK - Overwritten") \
    X(PleaseWait, "Please wait...") \
    X(Ready, "Ready") \
    X(ManualNotFound, "The manual (%s) is not installed beside the program.") \
    X(AudioBitrateMustBeInteger, "Audio bitrate: %s\\nBitrate must be an integer value!") \
    X(AudioSamplingMustBeInteger, "Audio sampling frequency: %s\\nFrequency must be an integer value!") \
    X(CommandLineInfo, "FFmpeg command-line parameters") \
    X(FFmpegNotExists, \
      "Could not find FFmpeg encoder!\\n\\nRemember to extract ALL files from the original ZIP archive (%s). Especially tools directory and all EXE and DLL files.\\n\\nYou can download the latest version of %s from " \
      "https://vorcasta.example.org.") \
    X(gbAudioTrackNo, "Audio track to convert") \
    X(FirstAudioTrack, "(first audio track)") \
    X(AudioLanguageUndefined, "(undefined)") \
    X(AudioLanguage, "Language:") \
    X(AudioChannels, "Channels:") \
    X(Play, "Play") \
    X(StartFrom_Percent, "Start from %s") \
    X(gbTimeRange, "Range") \
    X(chTimeStart, "Start time offset:") \
    X(chTimeEnd, "End time offset:") \
    X(lblTimeH, "Hours:") \
    X(lblTimeM, "Min.:") \
    X(lblTimeS, "Sec.:") \
    X(lblTimeMs, "Millisec.:") \
    X(lblBitrateMode, "Bitrate mode:") \
    X(lblLamePreset, "LAME preset:") \
    X(ExtractAudioStream, "Try extract original audio stream") \
    X(lblTagSettings, "Metadata settings:") \
    X(Tag_Copy, "Copy from source") \
    X(Tag_Add, "Add custom metadata") \
    X(Tag_None, "No metadata") \
    X(MP3TagsToWrite, "Tags to write in MP3 files:") \
    X(AACTagsToWrite, "Tags to write in AAC files:") \
    X(TagArtist, "Artist:") \
    X(TagAlbum, "Album:") \
    X(TagTitle, "Title:") \
    X(TagYear, "Year:") \
    X(TagTrackNo, "Track No:") \
    X(TagGenre, "Genre:") \
    X(TagComment, "Comment:") \
    X(btnTagFileName, "<-FN") \
    X(btnTagFileNameHint, "File name") \
    X(chTagAddEncoderInfo, "Add encoder info") \
    X(chTagAutoNumbering, "Auto numbering") \
    X(actTagCopy, "Copy metadata") \
    X(actTagPaste, "Paste metadata") \
    X(actTagClear, "Clear all metadata fields") \
    X(OutputDir, "Output directory:") \
    X(OutDirMode_TheSame, "The same as input file") \
    X(OutDirMode_Desktop, "System folder: Desktop") \
    X(OutDirMode_MyMusic, "System folder: My Music") \
    X(OutDirMode_MyDocuments, "System folder: My Documents") \
    X(OutDirMode_Custom, "Custom") \
    X(EditOutputDirList, "Edit output directory list...") \
    X(actPanelsExpand, "Expand all panels") \
    X(actPanelsCollapse, "Collapse all panels") \
    X(actShowSettingsPanel, "Show settings panel") \
    X(actHideSettingsPanel, "Hide settings panel") \
    X(actToolsInfo, "Tools info...") \
    X(mnuColumns, "Columns") \
    X(actCheckUpdate, "Check for updates...") \
    XK(chKeepDates, chKeepFileDates, "Keep the dates of the original files") \
    XK(KeepDates, KeepFileDates, "Keeps the creation, last write and the last access time of the original files") \
    X(chKeepFolderTree, "Keep the folder tree") \
    X(KeepFolderTree, "Files found in an added folder go into the same sub-folders below the output directory") \
    X(lblNamePattern, "Names from tags:") \
    X(NamePattern, "The output's path below the output folder from the source's tags: %artist% %albumartist% %album% %track% %disc% %title% %year% %genre% %filename%, / for folders; a missing tag gives Unknown. Empty: the file's own name") \
    X(lblFormatBitrate, "Bitrate (kbit/s):") \
    X(lblFlacLevel, "Compression level:") \
    X(lblVorbisQuality, "Quality:") \
    X(OpusRateNote, "always 48 kHz") \
    X(LosslessNote, "lossless") \
    X(FormatAiff, "AIFF - Uncompressed audio") \
    X(AiffDepthNote, "16 bit, 24 bit from a 24-bit source") \
    X(actLoadSelectedProfile, "<-- Load") \
    X(actGoToFacebook, "Facebook") \
    X(actGoToTwitter, "Twitter") \
    X(OK_Warnings, "OK with warnings") \
    X(lblTagCover, "Cover:") \
    X(TagCoverHint, "A JPEG or PNG picture written as the front cover of every output") \
    X(dlgCoverFilter, "Pictures") \
    X(lblLoudness, "Loudness:") \
    X(LoudnessOff, "Off") \
    X(LoudnessNormalize, "Normalize") \
    X(LoudnessReplayGain, "ReplayGain tags") \
    X(lblLoudnessTarget, "Target (LUFS):") \
    X(lblTruePeak, "True peak (dBTP):") \
    X(chAlbumGain, "Album") \
    X(LoudnessHint, "Normalize changes the audio to the target loudness in two passes; ReplayGain tags leave the audio as it is and tell players the gain") \
    X(LoudnessTargetHint, "-16 for podcasts and portable players, -23 for broadcast (EBU R128), -14 for streaming services") \
    X(AlbumGainHint, "One gain for all checked files, so the differences between them stay") \
    X(LoudnessNotWithCopy, "Not with stream copy: the audio is copied as it is") \
    X(LoudnessNoTagsWav, "WAV files keep no ReplayGain tags") \
    X(chItuDownmix, "Surround to stereo at full loudness (ITU)") \
    X(ItuDownmixHint, "Centre and surrounds at -3 dB, LFE left out, as ITU-R BS.775 mixes them; the gain is lowered only as far as needed to keep the true peak under -1 dBTP") \
    X(lblTrackLanguages, "Prefer language:") \
    X(TrackLanguagesHint, "Language codes in order of preference (pol,eng): the first audio track in one of them, else the default track, else the first that is no commentary")

// Texts of the error log window. Field names here, such as Caption and actClose, also occur in
// other sections, which works because each section macro expands into its own struct. Its actClose
// is the one the tools and update windows take after a language file is loaded.
#define VORCASTA_APPSTRINGS_ERRORS(X, XK, XF) \
    X(Caption, "Errors") \
    X(actClose, "Close") \
    X(actSaveLog, "Save log...") \
    X(actClearLog, "Clear log") \
    X(dlgSaveLogFilter, "Log file")

// Texts of the file information window. Report_Info and NotReadBy each carry one "%s". A text with
// "\\n" or "%s" is shown only after FormatMsg has expanded it, and FormatMsg fills at most two
// placeholders. Every entry uses X, so a language file can set each of these fields under the key
// of the same name.
#define VORCASTA_APPSTRINGS_FILEINFO(X, XK, XF) \
    X(Caption, "File properties") \
    X(lblDataStreams, "Data streams:") \
    X(ColumnTitle_Stream, "Stream") \
    X(ColumnTitle_Details, "Details") \
    X(gbGeneralInfo, "General info") \
    X(lblFileSize, "File size:") \
    X(lblDuration, "Duration:") \
    X(lblFileName, "File name:") \
    X(lblDirectory, "Directory:") \
    X(lblOverallBitrate, "Overall bitrate:") \
    X(lblFormat, "Format:") \
    X(lblNumberOfDataStreams, "Number of all data streams:") \
    X(lblNumberOfAudioStreams, "Number of audio streams:") \
    X(lblEncodedApplication, "Encoded application:") \
    X(gbAudioStream, "Audio stream") \
    X(lblAudioCodec, "Audio codec:") \
    X(lblAudioProfile, "Profile:") \
    X(lblAudioBitrate, "Bitrate:") \
    X(lblChannels, "Channels:") \
    X(lblSamplingRate, "Sampling rate:") \
    X(lblBitsPerSample, "Bits per sample:") \
    X(lblAudioFrames, "Samples:") \
    X(lblAudioLanguage, "Language:") \
    X(lblAudioStreamSize, "Stream size:") \
    X(lblAudioEncodedLibrary, "Encoded library:") \
    X(lblAudioStreamIndex, "Stream index:") \
    X(lblVideoDelay, "Video delay:") \
    X(actClose, "Close") \
    X(actSave, "Save...") \
    X(dlgSaveFilter, "Text files (*.TXT)") \
    X(Report_Info, "%s - File information report") \
    X(Report_File, "File:") \
    X(Report_GeneralInfo, "GENERAL INFO") \
    X(Report_FirstAudioStream, "FIRST AUDIO STREAM") \
    X(Report_AudioStream, "AUDIO STREAM") \
    X(Report_DataStreams, "DATA STREAMS:") \
    X(Report_DataStream, "DATA STREAM") \
    X(actCopy, "Copy to the Clipboard") \
    X(btnCopy, "Copy") \
    X(tabBasicInfo, "Basic info") \
    X(tabDetailedInfo, "Detailed info") \
    X(lblReadProblems, "Not everything in this file could be read:") \
    X(NotReadBy, "%s could not read the file")

// Texts of the options window. A language file sets each one under the key of the same name. For
// example, a line chVerifyOutputs=... in the file's [Options] section replaces the built-in
// "Verify outputs", and leaving the line out keeps the text already in place.
#define VORCASTA_APPSTRINGS_OPTIONS(X, XK, XF) \
    X(Caption, "Options") \
    X(gbShortcuts, "Shortcuts") \
    X(chShortcutDesktop, "On the Desktop") \
    X(chShortcutStartMenu, "In the Start Menu") \
    X(gbLanguage, "Language") \
    X(lblVisualStyle, "Visual style:") \
    X(pnFileList, "File list") \
    X(lblFileListFontName, "Font name:") \
    X(lblFileListFontSize, "Font size:") \
    X(lblFileListRowHeight, "Row height:") \
    X(chFileListAllowRowMoving, "Allow row moving") \
    X(chFileListAllowColumnMoving, "Allow column moving") \
    X(chFileListGridLines, "Show grid lines") \
    X(chFileListFooter, "Show table footer") \
    X(chFileListRowIndicator, "Show selected row indicator") \
    X(chFileListIconClickOpen, "Open file after click on the icon") \
    X(btnCreateShortcutOnDesktop, "Create shortcut on the Desktop") \
    X(lblFileAnalysis, "File analysis:") \
    X(FileAnalysis_Full, "Full") \
    X(FileAnalysis_Quick, "Quick") \
    X(FileAnalysis_None, "None") \
    X(chSplitChapters, "Split files by chapters") \
    X(chAcceptAllMediaFiles, "Accept all media files (not only Flash video)") \
    X(chVerifyOutputs, "Verify outputs") \
    X(VerifyOutputs, "Decodes every written file completely before it takes its name; a file that does not decode cleanly is not kept")

// Texts of the conversion progress window. Every entry is X, so each field can be translated.
// Caption recurs in most sections. It is told apart only by the section, so Text("Progress",
// "Caption") and Text("Errors", "Caption") return different texts.
#define VORCASTA_APPSTRINGS_PROGRESS(X, XK, XF) \
    X(Caption, "Conversion") \
    X(lblEncoderOutput, "Encoder output:") \
    X(lblStatus, "Status:") \
    X(lblInputFile, "Input file:") \
    X(lblOutputFile, "Output file:") \
    X(lblProgress, "Progress:") \
    X(btnAbort, "Abort") \
    X(chHideEncoderOutput, "Don't show encoder output") \
    X(ConvertingFile, "Converting file:") \
    X(Conversion_Pass, "pass") \
    X(Conversion_Speed, "Speed:") \
    X(Conversion_FramesPerSecond, "frames/sec") \
    X(Conversion_Frame, "Frame:") \
    X(Conversion_Complete, "Complete:") \
    X(chCloseAfterConversion, "Close after conversion") \
    X(lblTime, "Time:") \
    X(lblSize, "Size:") \
    X(lblBitrate, "Bitrate:") \
    X(lblSpeed, "Speed:") \
    X(lblTimeLeft, "Time left:") \
    X(TimeLeftFile, "This file:") \
    X(TimeLeftAll, "All files:") \
    X(MeasuringLoudness, "Measuring loudness")

// Texts of the About window. It has only two fields, and both can be set by a language file.
#define VORCASTA_APPSTRINGS_ABOUT(X, XK, XF) \
    X(Caption, "About") \
    X(Donation, "DONATION")

// Texts of the tools information window. actClose is XF, so no key of a language file sets it
// directly. Its value after a load is the one LoadFromFile copies from Errors.actClose, and SetEN
// gives it the built-in "Close".
#define VORCASTA_APPSTRINGS_TOOLSINFO(X, XK, XF) \
    X(Caption, "Tools info") \
    XF(actClose, "Close")

// Texts of the directory list editor. colActive uses X with an empty built-in text, so a language
// file may give that column a caption while the English texts leave it blank.
#define VORCASTA_APPSTRINGS_DIRECTORYLIST(X, XK, XF) \
    X(Caption, "Directories") \
    X(actAddNewRow, "Add new row") \
    X(actAddNewFolder, "Add new folder...") \
    X(actRemoveSelected, "Remove selected rows") \
    X(actLoadList, "Load directory list...") \
    X(actSaveList, "Save directory list...") \
    X(actSelectAll, "Select all rows") \
    X(actUnselectAll, "Unselect all rows") \
    X(actOk, "OK") \
    X(actCancel, "Cancel") \
    X(colNo, "No") \
    X(colActive, "") \
    X(colDirectory, "Directory") \
    X(lblDragInfo, "You can drop folders from the Explorer")

// Texts of the update check window. As in ToolsInfo, actClose is XF and follows the error log's
// close text after a load. The "\\n" in several of these messages stays as two characters until
// FormatMsg turns it into a line break.
#define VORCASTA_APPSTRINGS_CHECKUPDATE(X, XK, XF) \
    X(Caption, "Check for updates") \
    XF(actClose, "Close") \
    X(lblUserVersion, "Your version:") \
    X(lblLatestVersion, "The latest version:") \
    X(CheckNow, "Check now") \
    X(NoUpdates, "No updates available.\\nYou have the latest version.") \
    X(UpdatesAvailable, "A new version is available.") \
    X(CheckingUpdates, "Checking available updates.\\nPlease wait...") \
    X(ConnectionFailed, "Can not connect to the server.\\nPlease try again in a few minutes.") \
    X(NoUpdateAddress, "No update address is set.\\nThis build names no server to ask for the latest version.") \
    X(EmptyAnswer, "The server's answer was empty.") \
    X(GoToDownloadPage, "Go to the download page...") \
    X(btnDownload, "Download...") \
    X(CannotCheck, "Unable to retrieve version information.\\nPlease try again in a few minutes.")
// clang-format on

#define VORCASTA_APPSTRINGS_FIELD(field, ...) QString field;

/// Main window and the texts several windows share ([MAIN]).
struct TMainModuleStrings
{
    // Each X, XK and XF entry of the list becomes one QString member named by its first argument.
    // The key and the English text are dropped by the variadic parameter. For example,
    // XK(chKeepDates, chKeepFileDates, ...) gives the member chKeepDates, not chKeepFileDates.
    // Members start empty until TAppStrings sets them. Because the fields come from the same list,
    // adding an entry to the list adds the field. Placeholders follow FormatMsg: CantSaveFileList,
    // NotANumber and FFmpegNotExists carry two "%s", filled in order.
    VORCASTA_APPSTRINGS_MAIN(VORCASTA_APPSTRINGS_FIELD, VORCASTA_APPSTRINGS_FIELD, VORCASTA_APPSTRINGS_FIELD)
};

/// Error log window ([Errors]).
struct TErrorsModuleStrings
{
    // Expands the error log list the same way as MAIN: one empty QString per entry, in list order,
    // named by the entry's first argument.
    VORCASTA_APPSTRINGS_ERRORS(VORCASTA_APPSTRINGS_FIELD, VORCASTA_APPSTRINGS_FIELD,
                               VORCASTA_APPSTRINGS_FIELD)
};

/// File information window ([FileInfo]).
struct TFileInfoModuleStrings
{
    // Expands the file information list into one QString per entry, in list order. Report fields
    // and label fields live side by side here.
    VORCASTA_APPSTRINGS_FILEINFO(VORCASTA_APPSTRINGS_FIELD, VORCASTA_APPSTRINGS_FIELD,
                                 VORCASTA_APPSTRINGS_FIELD)
};

/// Options window ([Options]).
struct TOptionsModuleStrings
{
    // Expands the options list into one QString per entry. The fields keep the order of the list,
    // which is the order the sections are written in.
    VORCASTA_APPSTRINGS_OPTIONS(VORCASTA_APPSTRINGS_FIELD, VORCASTA_APPSTRINGS_FIELD,
                                VORCASTA_APPSTRINGS_FIELD)
};

/// Progress window ([Progress]).
struct TProgressModuleStrings
{
    // Expands the progress list into one QString per entry, in list order.
    VORCASTA_APPSTRINGS_PROGRESS(VORCASTA_APPSTRINGS_FIELD, VORCASTA_APPSTRINGS_FIELD,
                                 VORCASTA_APPSTRINGS_FIELD)
};

/// About window ([About]).
struct TAboutModuleStrings
{
    // Expands the About list into its two QString fields.
    VORCASTA_APPSTRINGS_ABOUT(VORCASTA_APPSTRINGS_FIELD, VORCASTA_APPSTRINGS_FIELD, VORCASTA_APPSTRINGS_FIELD)
};

/// Tools information window ([ToolsInfo]).
struct TToolsInfoModuleStrings
{
    // Expands the tools information list. Its XF entry, actClose, still becomes a field, because
    // VORCASTA_APPSTRINGS_FIELD is passed for all three entry kinds.
    VORCASTA_APPSTRINGS_TOOLSINFO(VORCASTA_APPSTRINGS_FIELD, VORCASTA_APPSTRINGS_FIELD,
                                  VORCASTA_APPSTRINGS_FIELD)
};

/// Directory list editor ([DirectoryList]).
struct TDirectoryListModuleStrings
{
    // Expands the directory list editor's entries into one QString each, in list order.
    VORCASTA_APPSTRINGS_DIRECTORYLIST(VORCASTA_APPSTRINGS_FIELD, VORCASTA_APPSTRINGS_FIELD,
                                      VORCASTA_APPSTRINGS_FIELD)
};

/// Update check window ([CheckUpdate]).
struct TCheckUpdateModuleStrings
{
    // Expands the update check list, including the XF field actClose, into one QString each.
    VORCASTA_APPSTRINGS_CHECKUPDATE(VORCASTA_APPSTRINGS_FIELD, VORCASTA_APPSTRINGS_FIELD,
                                    VORCASTA_APPSTRINGS_FIELD)
};

#undef VORCASTA_APPSTRINGS_FIELD

/// One text as a language file holds it.
struct TAppStringEntry
{
    // Names the section without brackets. "INFO" holds the language names, and the module sections
    // hold the window texts.
    QString section; ///< INI section, e.g. "MAIN" or "INFO"
    // For an XK entry this is the language-file key, not the field name. For example, the field
    // chKeepDates appears here with the key chKeepFileDates.
    QString key;     ///< key within the section
    // Kept with "\\n" and "\\t" as two characters each, so ToIni can write the text back as it was
    // read. Only FormatMsg turns them into a line break or a tab.
    QString text;    ///< current text, escapes unexpanded
};

/// Every text the program shows. Starts with the built-in English texts; LoadFromFile lays a
/// language file over them.
class TAppStrings
{
  public:
    // Section for the language's names rather than window texts. AllEntries lists its
    // LangName_InEnglish entry ahead of every module section.
    static constexpr const char* kInfoSection = "INFO";
    // Key whose value becomes LanguageName on load. BuildLangIniList uses the same key as the
    // display name a file must have to be listed.
    static constexpr const char* kLangNameInEnglishKey = "LangName_InEnglish";
    // Key of the language's own name. ToIni writes the name passed to it under this key, and
    // SwitchLanguage finds a listed file by comparing this value, trimmed and upper-cased.
    static constexpr const char* kLangNameNativeKey = "LangName_Native";

    /// Holds the built-in English texts.
    TAppStrings();

    // Besides the main window, this holds texts other windows reuse, such as Yes, No and the file
    // dialog filters. Its XF fields UAuto, gbOutputDir and rbOutDirIsInDir are never read from a
    // language file.
    TMainModuleStrings Main;                   ///< [MAIN]
    // Besides its own window, its actClose supplies the close text of the ToolsInfo and
    // CheckUpdate sections after each load.
    TErrorsModuleStrings Errors;               ///< [Errors]
    // Holds both the window labels and the texts of the written report, all read from the file's
    // [FileInfo] section.
    TFileInfoModuleStrings FileInfo;           ///< [FileInfo]
    // Read from the file's [Options] section, whose keys match the field names one for one.
    TOptionsModuleStrings Options;             ///< [Options]
    // Read from the file's [Progress] section.
    TProgressModuleStrings Progress;           ///< [Progress]
    // Read from the file's [About] section.
    TAboutModuleStrings About;                 ///< [About]
    // Only its Caption can come from a language file; actClose follows Errors.actClose.
    TToolsInfoModuleStrings ToolsInfo;         ///< [ToolsInfo]
    // Read from the file's [DirectoryList] section.
    TDirectoryListModuleStrings DirectoryList; ///< [DirectoryList]
    // Only actClose is excluded from the file; it follows Errors.actClose like ToolsInfo's.
    TCheckUpdateModuleStrings CheckUpdate;     ///< [CheckUpdate]
    // Read from the same key that TLangIniList requires to be non-empty, so a file picked from a
    // freshly built list had a name here when the list was built.
    QString LanguageName;                      ///< [INFO] LangName_InEnglish

    /// Sets every text to its built-in English text and LanguageName to "English".
    void SetEN();
    /// Lays a language file over the current texts: a key present in the file replaces the text
    /// (an empty value gives an empty text), a missing key keeps it; LanguageName becomes the
    /// file's [INFO] LangName_InEnglish (empty when missing). The close actions of the tools and
    /// update windows then take the error log's. A file that cannot be read changes nothing and
    /// gives false.
    bool LoadFromFile(const QString& path);

    /// The current text of a key (or field name) of a section, letter case ignored; empty when
    /// there is no such key. Also answers for the fields a language file cannot set.
    QString Text(const QString& section, const QString& key) const;
    /// Every text a language file can set, in file order: [INFO] LangName_InEnglish first, then
    /// the sections in record order.
    QList<TAppStringEntry> AllEntries() const;
    /// The current texts as a language file, with the given native language name in [INFO].
    IniFile ToIni(const QString& nativeName) const;
};
