// Records and enumerations shared by the whole program: application parameters and their parts.
#pragma once

#include "common/Colors.h"

#include <QList>
#include <QString>
#include <memory>

class VerFileListing;

enum TFileAnalysis { faNone, faQuick, faFull };
enum TOverwriteParams { opRename, opOverwrite, opSkip };
enum TMP3BitrateMode { bmCbr, bmAbr, bmPreset };
enum TMP3TagsToWrite { mttwID3v1, mttwID3v2, mttwBoth };
enum TAACTagsToWrite { attwAPE, attwID3, atteBoth };
/// Portable: everything beside the executable. Installed: settings in the user's configuration
/// folder, read-only data in the installed data folder.
enum TFolderMode { fmPortable, fmInstalled };
/// How quiet an unattended conversion is: 1 no progress window, 2 also no error window or message.
enum TSilentLevel : int { slNormal = 0, slNoProgress = 1, slNoErrors = 2 };

struct TFontParams
{
    QString Name;
    int Size = 0;
};

/// One entry of a list file: the check mark and the text.
struct TListFileRec
{
    bool Active = false;
    QString ItemValue;
};

/// What the command line decided.
struct TRunParams
{
    bool bAutoConvert = false;
    bool bAutoClose = false;
    TOverwriteParams Overwrite = opRename;
    bool bOverwriteParams = false;
    QString OutFile;
    bool OutFileExact = false; ///< OutFile is a row's whole name, a chapter row's too (a job file's row)
    QString OutDir;
    TSilentLevel Silent = slNormal;
    bool bSaveHtml = false;
};

/// Folders, files, tools and options of the program. Zero-initialised; InitAppParams fills it.
struct TAppParams
{
    bool DeleteIncomplete = false;
    QString LanguageIni;
    bool AcceptAllMediaFiles = true;
    QString ffmpeg;
    QString ffplay;
    QString ffprobe;
    QString MediaInfoDll;
    QString ToolsDir;
    QString LangDir;
    QString DataDir;
    QString StylesDir;
    QString DirListFile;
    QString IniName;
    QString LnkShortName;
    QString AudioBitratesFile;
    QString ProfilesDir;
    QString LastProfileFile;
    QString LogDir; // starting folder of the error log's save dialog
    TColor ColorProgressDark = 0;
    TColor ColorProgressLight = 0;
    TColor ColorOK = 0;
    TColor ColorWarning = 0; // a converted row with doubts about its result
    TColor ColorError = 0;
    bool DragAcceptDirectories = false;
    QString BatPreview;
    TRunParams RunParams;
    bool OpenFileAfterIconClick = false;
    TFileAnalysis FileAnalysis = faNone;
    QString StyleName;
    bool SplitChapters = false;
    QString CueEncoding;        // the code page of CUE sheets that are not UTF-8 (empty: the system's)
    bool VerifyOutputs = false; // decode each written file completely before it takes its name
    TFontParams MonospaceFont;
    QString ListFile_Directories;
    QList<TListFileRec> ArrListOutputDirectories;
    /// Program folder the record was made for; the version-file search starts there
    /// (empty: the folder of the running executable).
    QString AppDir;
    TFolderMode FolderMode = fmPortable;
    /// Where settings, profiles and the folder list are kept (the program folder when portable).
    QString ConfigDir;
    /// The version files beside AppDir, listed once per start and shared by every copy of the record.
    std::shared_ptr<const VerFileListing> VerFiles;
};
