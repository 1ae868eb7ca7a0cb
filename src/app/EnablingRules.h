// Which commands and controls of the main window are usable for the current list and settings,
// and the captions that follow from them: a pure function the window applies after every change.
#pragma once

#include "filelist/FileListOps.h"

#include <QList>
#include <QString>
#include <utility>

struct EncoderSettings;
struct OutputSettings;
struct TagSettings;
struct TMainModuleStrings;

/// What the rules look at. The list counts, the selected row, a few settings, the tag clipboard
/// and the window's own state.
struct TEnablingInput
{
    TGridInfo grid;                ///< rows, checked rows, selected checked / unchecked rows
    bool selectedRowValid = false; ///< the list's current row is a row of the list
    QString selectedRowFolder;     ///< that row's folder, shown by "Open directory"
    int outputFormat = 0;          ///< cbOutputFormat
    int bitrateMode = 0;           ///< cbBitrateMode
    int loudness = 0;              ///< cbLoudness
    bool timeStart = false;        ///< chTimeStart
    bool timeEnd = false;          ///< chTimeEnd
    int outDirMode = 0;            ///< cbOutDirMode
    bool namePattern = false;      ///< edNamePattern holds a pattern
    int tagMode = 0;               ///< cbTagSettings
    bool autoNumbering = true;     ///< chTagAutoNumbering
    bool tagClipboardFilled = false;
    bool converting = false;
    bool mainWindowVisible = true;

    /// Takes the settings the rules read from the three panel values.
    void SetSettings(const EncoderSettings& encoder, const OutputSettings& output, const TagSettings& tags);
};

// Every control the rules decide, by its object name.
// clang-format off
#define VORCASTA_ENABLING_CONTROLS(X) \
    /* the list */ \
    X(actSaveFileList) X(actClearFileList) X(actInvertSelection) X(actShowHideFileInfo) X(actPlay) \
    X(actConvert) X(actSaveBAT) X(actSaveJobs) X(actRemoveChecked) \
    X(actCheckAll) X(actUncheckAll) X(actCheckSelected) X(actUncheckSelected) X(actExploreDirectory) \
    /* output folder */ \
    X(actBrowseOutDir) X(actExploreOutDir) X(btnBrowseOutDir) X(cbOutDir) X(actEditOutputDirList) \
    X(chKeepFolderTree) \
    /* audio */ \
    X(cbAudioBitrate) X(lblAudioBitrate) X(cbBitrateMode) X(lblBitrateMode) X(cbPresets) X(lblLamePreset) \
    X(cbAudioSampling) X(lblAudioSampling) X(cbAudioChannels) X(lblAudioChannels) \
    X(tbAudioVolume) X(lblAudioVolume) X(cbAudioTrackNo) \
    X(cbLoudness) X(lblLoudness) X(cbLoudnessTarget) X(lblLoudnessTarget) X(sbTruePeak) X(lblTruePeak) \
    X(chAlbumGain) \
    /* time range */ \
    X(chTimeStart) X(udTimeStartH) X(udTimeStartM) X(udTimeStartS) X(udTimeStartMs) \
    X(chTimeEnd) X(udTimeEndH) X(udTimeEndM) X(udTimeEndS) X(udTimeEndMs) \
    /* metadata */ \
    X(cbTagSettings) X(edTagArtist) X(edTagAlbum) X(edTagTitle) X(edTagYear) X(btnTagFileName) \
    X(chTagAutoNumbering) X(cbTagGenres) X(chTagAddEncoderInfo) X(meTagComment) \
    X(cbMP3TagsToWrite) X(cbAACTagsToWrite) X(actTagCopy) X(actTagClear) \
    X(edTagTrackNo) X(edTagTrackNo2) X(actTagPaste) X(edTagCover) X(btnTagCover) \
    /* what a conversion switches off as a whole */ \
    X(tbMain) X(ng) X(fpOutput) X(fpProfile) X(fpAudio) X(fpAdditional) X(fpTag) \
    /* the tray menu stays usable during a conversion: it is the way back from the tray */ \
    X(actShowHideMainWindow) X(actExit)
// clang-format on

#define VORCASTA_ENABLING_FIELD(name) bool name = false;

/// The enabled state of every control the rules decide. Commands the rules do not name (adding
/// files, profiles, the windows, the column commands, ...) are enabled exactly when otherCommands
/// is; the Escape command is the window's own business (its settings key decides it).
struct TEnabledControls
{
    VORCASTA_ENABLING_CONTROLS(VORCASTA_ENABLING_FIELD)
    bool otherCommands = false;

    /// Every named control with its state, in list order, for applying by object name.
    QList<std::pair<QString, bool>> ByName() const;
    bool operator==(const TEnabledControls&) const = default;
};

#undef VORCASTA_ENABLING_FIELD

/// The rules' result: the enabled states and the texts and visibility that go with them.
struct TEnablingResult
{
    TEnabledControls enabled;
    QString convertCaption;            ///< actConvert; its toolbar button's hint is the same text
    QString showHideMainWindowCaption; ///< "Minimize to system tray" or "Show main window"
    bool tagPanelVisible = false;      ///< fpTag is shown only where the tag step runs
    QString tagPanelCaption;           ///< cpTag, " - " and the metadata mode's text
    QString exploreDirectoryCaption;   ///< with the selected row's folder; empty without a row
    QString loudnessNote; ///< why the chosen loudness cannot apply to the format; empty when it can
};

/// The rules for the given state, with the texts of the current language.
TEnablingResult EnablingRules(const TEnablingInput& in, const TMainModuleStrings& texts);

/// Expander and hint of the settings area (">>>" / "<<") for its folded state.
struct TSettingsAreaLook
{
    QString expanderCaption;
    QString expanderHint;
};
TSettingsAreaLook SettingsAreaLook(bool settingsPanelHidden, const TMainModuleStrings& texts);
