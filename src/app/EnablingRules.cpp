// Which commands and controls of the main window are usable, and the captions that go with that.
#include "app/EnablingRules.h"

#include "job/EncoderSettings.h"
#include "job/Loudness.h"
#include "job/OutputFormats.h"
#include "job/OutputSettings.h"
#include "job/TagSettings.h"
#include "lang/AppStrings.h"
#include "lang/FormatMsg.h"

namespace {

constexpr int kBitrateModeCbr = 0;
constexpr int kBitrateModeAbr = 1;
constexpr int kBitrateModePreset = 2; // and every higher index

QString TagModeText(int tagMode, const TMainModuleStrings& texts)
{
    switch (tagMode) {
    case kTagCopyFromSource:
        return texts.Tag_Copy;
    case kTagAddCustom:
        return texts.Tag_Add;
    case kTagNoMetadata:
        return texts.Tag_None;
    default:
        return {}; // no item selected
    }
}

void ApplyListRules(const TEnablingInput& in, TEnabledControls& e)
{
    const TGridInfo& g = in.grid;
    const bool rows = g.RowCount > 0;
    e.actSaveFileList = e.actClearFileList = e.actInvertSelection = rows;
    e.actShowHideFileInfo = e.actPlay = rows;
    e.actConvert = e.actSaveBAT = e.actSaveJobs = e.actRemoveChecked = g.CheckedCount > 0;
    e.actCheckAll = rows && g.CheckedCount < g.RowCount;
    e.actUncheckAll = rows && g.CheckedCount > 0;
    e.actCheckSelected = g.SelectedUncheckedCount > 0;
    e.actUncheckSelected = g.SelectedCheckedCount > 0;
    e.actExploreDirectory = in.selectedRowValid;
}

// The loudness as the conversion will apply it to the chosen format.
EncoderSettings LoudnessChoice(const TEnablingInput& in)
{
    EncoderSettings chosen;
    chosen.outputFormat = TOutputFormat(in.outputFormat);
    chosen.loudness = TLoudnessMode(in.loudness);
    return chosen;
}

// The choice itself stays open whatever the format: a stored choice the format cannot apply shows
// with its settings off and the note saying why.
void ApplyLoudnessRules(const TEnablingInput& in, TEnabledControls& e)
{
    const EncoderSettings chosen = LoudnessChoice(in);
    const bool normalize = NormalizeApplies(chosen);
    e.cbLoudness = e.lblLoudness = true;
    e.cbLoudnessTarget = e.lblLoudnessTarget = e.sbTruePeak = e.lblTruePeak = normalize;
    e.chAlbumGain = normalize || ReplayGainApplies(chosen);
}

QString LoudnessNote(const TEnablingInput& in, const TMainModuleStrings& texts)
{
    const EncoderSettings chosen = LoudnessChoice(in);
    if (chosen.loudness == kLoudnessNormalize && !NormalizeApplies(chosen))
        return texts.LoudnessNotWithCopy;
    if (chosen.loudness == kLoudnessReplayGain && !ReplayGainApplies(chosen))
        return texts.LoudnessNoTagsWav;
    return {};
}

void ApplySettingsRules(const TEnablingInput& in, TEnabledControls& e)
{
    const bool custom = in.outDirMode == kOutDirCustom;
    e.actBrowseOutDir = e.actExploreOutDir = e.btnBrowseOutDir = e.cbOutDir = e.actEditOutputDirList = custom;
    // Beside the source the tree is kept anyway; any one output folder would flatten it.
    // Names from tags make the folders themselves.
    e.chKeepFolderTree = in.outDirMode != kOutDirSameAsInput && !in.namePattern;

    const OutputFormatRow& format = FormatRow(TOutputFormat(in.outputFormat));
    const bool mp3 = format.qualityKind == QualityKind::Lame;
    const bool extract = CopiesStream(format);
    const bool cbrOrAbr = mp3 && (in.bitrateMode == kBitrateModeCbr || in.bitrateMode == kBitrateModeAbr);
    e.cbAudioBitrate = e.lblAudioBitrate = cbrOrAbr;
    e.cbBitrateMode = e.lblBitrateMode = mp3;
    e.cbPresets = e.lblLamePreset = mp3 && in.bitrateMode >= kBitrateModePreset;
    // A format written at one rate (Opus, 48 kHz) says so in the panel.
    e.cbAudioSampling = e.lblAudioSampling = !extract && format.fixedRate == 0;
    e.cbAudioChannels = e.lblAudioChannels = !extract;
    e.tbAudioVolume = e.lblAudioVolume = !extract;
    e.cbAudioTrackNo = true;
    ApplyLoudnessRules(in, e);

    e.chTimeStart = e.chTimeEnd = true;
    e.udTimeStartH = e.udTimeStartM = e.udTimeStartS = e.udTimeStartMs = in.timeStart;
    e.udTimeEndH = e.udTimeEndM = e.udTimeEndS = e.udTimeEndMs = in.timeEnd;

    const bool tagged = format.tags != FormatTags::None;
    const bool customTags = tagged && in.tagMode == kTagAddCustom;
    e.cbTagSettings = tagged;
    e.edTagArtist = e.edTagAlbum = e.edTagTitle = e.edTagYear = e.btnTagFileName = customTags;
    e.chTagAutoNumbering = e.cbTagGenres = e.chTagAddEncoderInfo = e.meTagComment = customTags;
    e.edTagCover = e.btnTagCover = customTags && format.cover;
    e.cbMP3TagsToWrite = e.cbAACTagsToWrite = e.actTagCopy = e.actTagClear = customTags;
    e.edTagTrackNo = e.edTagTrackNo2 = customTags && !in.autoNumbering;
    e.actTagPaste = customTags && in.tagClipboardFilled;
}

// A conversion switches off the toolbar, the list, the panels and every command; running the rules
// meanwhile (the tray menu opening) must not switch any of them back on.
TEnabledControls DuringConversion()
{
    TEnabledControls e;
    e.actShowHideMainWindow = e.actExit = true;
    return e;
}

} // namespace

void TEnablingInput::SetSettings(const EncoderSettings& encoder, const OutputSettings& output,
                                 const TagSettings& tags)
{
    outputFormat = encoder.outputFormat;
    bitrateMode = encoder.bitrateMode;
    loudness = encoder.loudness;
    timeStart = encoder.timeStart.enabled;
    timeEnd = encoder.timeEnd.enabled;
    outDirMode = output.outDirMode;
    namePattern = !output.namePattern.trimmed().isEmpty();
    tagMode = tags.tagMode;
    autoNumbering = tags.autoNumbering;
}

QList<std::pair<QString, bool>> TEnabledControls::ByName() const
{
    QList<std::pair<QString, bool>> list;
#define VORCASTA_ENABLING_ENTRY(name) list.append({QStringLiteral(#name), name});
    VORCASTA_ENABLING_CONTROLS(VORCASTA_ENABLING_ENTRY)
#undef VORCASTA_ENABLING_ENTRY
    return list;
}

TEnablingResult EnablingRules(const TEnablingInput& in, const TMainModuleStrings& texts)
{
    TEnablingResult result;
    if (in.converting) {
        result.enabled = DuringConversion();
    } else {
        TEnabledControls& e = result.enabled;
        ApplyListRules(in, e);
        ApplySettingsRules(in, e);
        e.tbMain = e.ng = e.fpOutput = e.fpProfile = e.fpAudio = e.fpAdditional = e.fpTag = true;
        e.actShowHideMainWindow = e.actExit = e.otherCommands = true;
    }

    result.convertCaption = texts.actConvert;
    result.showHideMainWindowCaption =
        in.mainWindowVisible ? texts.actMinimizeToTray : texts.actShowMainWindow;
    result.tagPanelVisible = FormatRow(TOutputFormat(in.outputFormat)).tags != FormatTags::None;
    result.tagPanelCaption = texts.cpTag + QStringLiteral(" - ") + TagModeText(in.tagMode, texts);
    if (in.selectedRowValid)
        result.exploreDirectoryCaption = FormatMsg(texts.actExploreDirectory, in.selectedRowFolder);
    result.loudnessNote = LoudnessNote(in, texts);
    return result;
}

TSettingsAreaLook SettingsAreaLook(bool settingsPanelHidden, const TMainModuleStrings& texts)
{
    if (settingsPanelHidden)
        return {QStringLiteral("<<"), texts.actShowSettingsPanel};
    return {QStringLiteral(">>>"), texts.actHideSettingsPanel};
}
