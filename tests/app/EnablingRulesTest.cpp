// Enabling rules of the main window: every edge of the list counts, the formats, the bitrate modes,
// the range boxes, the output folder mode, the metadata mode and a running conversion.
#include "app/EnablingRules.h"
#include "QtPrinters.h"
#include "job/EncoderSettings.h"
#include "job/OutputSettings.h"
#include "job/TagSettings.h"
#include "lang/AppStrings.h"

#include <QHash>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Builds the list counts from four numbers and derives the other two, so they always agree. For
// example, Grid(4, 2, 1, 1) gives UncheckedCount 4 - 2 = 2 and SelectedCount 1 + 1 = 2. Nothing
// checks that the selected counts fit inside the checked and unchecked counts.
TGridInfo Grid(int rows, int checked, int selectedChecked = 0, int selectedUnchecked = 0)
{
    TGridInfo g;
    g.RowCount = rows;
    g.CheckedCount = checked;
    g.UncheckedCount = rows - checked;
    g.SelectedCheckedCount = selectedChecked;
    g.SelectedUncheckedCount = selectedUnchecked;
    g.SelectedCount = selectedChecked + selectedUnchecked;
    return g;
}

// setUp changes the start-up input for one case. The enabled and disabled lists name controls that
// must appear in ByName with that state; controls not listed are not checked in that case.
struct RuleCase
{
    const char* name;
    std::function<void(TEnablingInput&)> setUp;
    QStringList enabled;
    QStringList disabled;
};

// The start-up state: empty list, MP3 CBR, no range, output beside the input, tags copied.
TEnablingInput DefaultInput()
{
    TEnablingInput in;
    // Fills the input only from default-constructed settings, so every case starts from the same
    // state before setUp runs.
    in.SetSettings(EncoderSettings{}, OutputSettings{}, TagSettings{});
    return in;
}

class EnablingRuleCases : public ::testing::TestWithParam<RuleCase>
{
};

TEST_P(EnablingRuleCases, Decide)
{
    const RuleCase& c = GetParam();
    TEnablingInput in = DefaultInput();
    c.setUp(in);
    // The enabled states are copied into a hash keyed by control name. The ASSERT on each listed
    // name stops the case at a misspelt or removed name; without it, QHash::value would return
    // false and the name would silently pass as disabled.
    QHash<QString, bool> state;
    for (const auto& [name, on] : EnablingRules(in, TAppStrings().Main).enabled.ByName())
        state.insert(name, on);
    for (const QString& name : c.enabled) {
        ASSERT_TRUE(state.contains(name)) << name.toStdString();
        EXPECT_TRUE(state.value(name)) << name.toStdString() << " should be enabled";
    }
    for (const QString& name : c.disabled) {
        ASSERT_TRUE(state.contains(name)) << name.toStdString();
        EXPECT_FALSE(state.value(name)) << name.toStdString() << " should be disabled";
    }
}

// Controls that need at least one row: off in Grid(0, 0) and on in Grid(3, 0), where nothing is
// checked.
const QStringList kNeedRows{"actSaveFileList", "actClearFileList", "actInvertSelection",
                            "actShowHideFileInfo", "actPlay"};
// Controls that need at least one checked row: off in Grid(3, 0) and on in Grid(3, 1).
const QStringList kNeedChecked{"actConvert", "actSaveBAT", "actSaveJobs", "actRemoveChecked"};
// Folder picking controls, which the cases below enable only when outDirMode is kOutDirCustom.
const QStringList kOutDirControls{"actBrowseOutDir", "actExploreOutDir", "btnBrowseOutDir", "cbOutDir",
                                  "actEditOutputDirList"};
// Sampling, channel and volume controls: on for MP3, WAV and FLAC, off when the format is
// kOutputFormatExtract.
const QStringList kNotInExtract{"cbAudioSampling",  "lblAudioSampling", "cbAudioChannels",
                                "lblAudioChannels", "tbAudioVolume",    "lblAudioVolume"};
const QStringList kBitrate{"cbAudioBitrate", "lblAudioBitrate"};
const QStringList kBitrateMode{"cbBitrateMode", "lblBitrateMode"};
const QStringList kPresets{"cbPresets", "lblLamePreset"};
// The start fields follow timeStart and the end fields follow timeEnd, independently of each
// other.
const QStringList kStartFields{"udTimeStartH", "udTimeStartM", "udTimeStartS", "udTimeStartMs"};
const QStringList kEndFields{"udTimeEndH", "udTimeEndM", "udTimeEndS", "udTimeEndMs"};
// Metadata editors, which the cases enable only in kTagAddCustom mode with a format that takes
// tags (MP3 or Extract here, not WAV).
const QStringList kTagFields{
    "edTagArtist",        "edTagAlbum",  "edTagTitle",          "edTagYear",    "btnTagFileName",
    "chTagAutoNumbering", "cbTagGenres", "chTagAddEncoderInfo", "meTagComment", "cbMP3TagsToWrite",
    "cbAACTagsToWrite",   "actTagCopy",  "actTagClear"};
// The track number boxes also need autoNumbering to be false, on top of the kTagFields conditions.
const QStringList kTrackFields{"edTagTrackNo", "edTagTrackNo2"};
// On in every idle case that lists them, whatever the format; only a running conversion turns them
// off.
const QStringList kAlways{"cbAudioTrackNo", "chTimeStart", "chTimeEnd"};
// Whole toolbar and panel areas: on when idle, off while converting.
const QStringList kWholeAreas{"tbMain", "ng", "fpOutput", "fpProfile", "fpAudio", "fpAdditional", "fpTag"};

// Stores a raw bitrate mode index. Per the case names, 0 is CBR, 1 is ABR and 2 is the LAME
// preset; an index of 5 is expected to behave like the preset.
void Format(TEnablingInput& in, int format, int mode = 0)
{
    in.outputFormat = format;
    in.bitrateMode = mode;
}

// Switches to custom metadata for a format. autoNumbering decides whether the track number boxes
// can be edited.
void AddCustomTags(TEnablingInput& in, int format, bool autoNumbering)
{
    in.outputFormat = format;
    in.tagMode = kTagAddCustom;
    in.autoNumbering = autoNumbering;
}

// The last argument names each generated test after RuleCase::name. Every name must therefore be
// unique and use only letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Table, EnablingRuleCases,
    ::testing::Values(
        // The list.
        RuleCase{"EmptyListDisablesEveryListCommand",
                 [](auto& in) { in.grid = Grid(0, 0); },
                 {},
                 kNeedRows + kNeedChecked +
                     QStringList{"actCheckAll", "actUncheckAll", "actCheckSelected", "actUncheckSelected",
                                 "actExploreDirectory"}},
        RuleCase{"RowsNoneCheckedOnlyConvertSaveBatRemoveOff", [](auto& in) { in.grid = Grid(3, 0); },
                 kNeedRows + QStringList{"actCheckAll"}, kNeedChecked + QStringList{"actUncheckAll"}},
        RuleCase{"SomeCheckedAllowsCheckAndUncheckAll",
                 [](auto& in) { in.grid = Grid(3, 1); },
                 kNeedRows + kNeedChecked + QStringList{"actCheckAll", "actUncheckAll"},
                 {}},
        RuleCase{"AllCheckedDisablesCheckAll",
                 [](auto& in) { in.grid = Grid(3, 3); },
                 kNeedChecked + QStringList{"actUncheckAll"},
                 {"actCheckAll"}},
        RuleCase{"SingleCheckedRow",
                 [](auto& in) { in.grid = Grid(1, 1); },
                 kNeedRows + kNeedChecked + QStringList{"actUncheckAll"},
                 {"actCheckAll"}},
        RuleCase{"SelectionMixedAllowsBothSelectedCommands",
                 [](auto& in) { in.grid = Grid(4, 2, 1, 1); },
                 {"actCheckSelected", "actUncheckSelected"},
                 {}},
        RuleCase{"SelectionAllCheckedOnlyUncheckSelected",
                 [](auto& in) { in.grid = Grid(4, 2, 2, 0); },
                 {"actUncheckSelected"},
                 {"actCheckSelected"}},
        RuleCase{"SelectionAllUncheckedOnlyCheckSelected",
                 [](auto& in) { in.grid = Grid(4, 2, 0, 2); },
                 {"actCheckSelected"},
                 {"actUncheckSelected"}},
        RuleCase{"NoSelectionDisablesSelectedCommands",
                 [](auto& in) { in.grid = Grid(4, 2); },
                 {},
                 {"actCheckSelected", "actUncheckSelected"}},
        RuleCase{"ValidSelectedRowAllowsExploreDirectory",
                 [](auto& in) { in.selectedRowValid = true; },
                 {"actExploreDirectory"},
                 {}},
        RuleCase{"NoSelectedRowDisablesExploreDirectory",
                 [](auto& in) { in.grid = Grid(2, 2); },
                 {},
                 {"actExploreDirectory"}},
        // Output folder.
        RuleCase{"OutputBesideInputDisablesFolderControls",
                 [](auto&) {},
                 {},
                 kOutDirControls + QStringList{"chKeepFolderTree"}},
        RuleCase{"SystemFolderDisablesFolderControls",
                 [](auto& in) { in.outDirMode = kOutDirDocuments; },
                 {"chKeepFolderTree"},
                 kOutDirControls},
        RuleCase{"CustomFolderEnablesFolderControls",
                 [](auto& in) { in.outDirMode = kOutDirCustom; },
                 kOutDirControls + QStringList{"chKeepFolderTree"},
                 {}},
        RuleCase{"NamesFromTagsMakeTheFoldersThemselves",
                 [](auto& in) {
                     // With a custom folder, names built from tags keep the folder controls on but
                     // switch chKeepFolderTree off.
                     in.outDirMode = kOutDirCustom;
                     in.namePattern = true;
                 },
                 kOutDirControls,
                 {"chKeepFolderTree"}},
        // Audio.
        RuleCase{"Mp3Cbr", [](auto& in) { Format(in, kOutputFormatMp3, 0); },
                 kBitrate + kBitrateMode + kNotInExtract + kAlways, kPresets},
        RuleCase{"Mp3Abr", [](auto& in) { Format(in, kOutputFormatMp3, 1); },
                 kBitrate + kBitrateMode + kNotInExtract, kPresets},
        RuleCase{"Mp3LamePreset", [](auto& in) { Format(in, kOutputFormatMp3, 2); },
                 kPresets + kBitrateMode + kNotInExtract, kBitrate},
        RuleCase{"BitrateModeBeyondListActsAsPreset", [](auto& in) { Format(in, kOutputFormatMp3, 5); },
                 kPresets, kBitrate},
        RuleCase{"WavDisablesModePresetAndBitrate", [](auto& in) { Format(in, kOutputFormatWav, 0); },
                 kNotInExtract + kAlways, kBitrateMode + kPresets + kBitrate},
        RuleCase{"WavKeepsPresetsOffInPresetMode", [](auto& in) { Format(in, kOutputFormatWav, 2); },
                 kNotInExtract, kBitrateMode + kPresets + kBitrate},
        RuleCase{"ExtractAlsoDisablesSamplingChannelsVolume",
                 [](auto& in) { Format(in, kOutputFormatExtract, 0); }, kAlways,
                 kNotInExtract + kBitrateMode + kPresets + kBitrate},
        RuleCase{"OpusIsAlways48kHzAndHasNoMp3Controls", [](auto& in) { Format(in, kOutputFormatOpus, 0); },
                 QStringList{"cbAudioChannels", "tbAudioVolume", "cbTagSettings"},
                 kBitrateMode + kPresets + kBitrate + QStringList{"cbAudioSampling", "lblAudioSampling"}},
        RuleCase{"FlacTakesSamplingAndTags", [](auto& in) { Format(in, kOutputFormatFlac, 0); },
                 kNotInExtract + QStringList{"cbTagSettings"}, kBitrateMode + kPresets + kBitrate},
        // Time range.
        RuleCase{"NoRangeDisablesTimeFields", [](auto&) {}, kAlways, kStartFields + kEndFields},
        RuleCase{"StartCheckedEnablesStartFieldsOnly", [](auto& in) { in.timeStart = true; }, kStartFields,
                 kEndFields},
        RuleCase{"EndCheckedEnablesEndFieldsOnly", [](auto& in) { in.timeEnd = true; }, kEndFields,
                 kStartFields},
        // Metadata.
        RuleCase{"CopyFromSourceDisablesTagFields",
                 [](auto&) {},
                 {"cbTagSettings"},
                 kTagFields + kTrackFields + QStringList{"actTagPaste"}},
        RuleCase{"NoMetadataDisablesTagFields",
                 [](auto& in) { in.tagMode = kTagNoMetadata; },
                 {"cbTagSettings"},
                 kTagFields + kTrackFields},
        RuleCase{"AddCustomWithAutoNumberingKeepsTrackFieldsOff",
                 [](auto& in) { AddCustomTags(in, kOutputFormatMp3, true); },
                 kTagFields + QStringList{"cbTagSettings"}, kTrackFields + QStringList{"actTagPaste"}},
        RuleCase{"AddCustomWithoutAutoNumberingEnablesTrackFields",
                 [](auto& in) { AddCustomTags(in, kOutputFormatMp3, false); },
                 kTagFields + kTrackFields,
                 {}},
        RuleCase{"PasteNeedsAFilledClipboard",
                 [](auto& in) {
                     // Paste needs both add-custom mode and a filled clipboard. The next case
                     // shows that a filled clipboard alone, in copy mode, keeps it off.
                     AddCustomTags(in, kOutputFormatMp3, true);
                     in.tagClipboardFilled = true;
                 },
                 {"actTagPaste"},
                 {}},
        RuleCase{"FilledClipboardButCopyModeKeepsPasteOff",
                 [](auto& in) { in.tagClipboardFilled = true; },
                 {},
                 {"actTagPaste"}},
        RuleCase{"ExtractTakesCustomTags",
                 [](auto& in) { AddCustomTags(in, kOutputFormatExtract, false); },
                 kTagFields + kTrackFields + QStringList{"cbTagSettings"},
                 {}},
        RuleCase{"WavDisablesEveryTagControl",
                 [](auto& in) {
                     // WAV overrides everything else: with add-custom mode and a filled clipboard,
                     // every tag control, the mode box and paste stay off.
                     AddCustomTags(in, kOutputFormatWav, false);
                     in.tagClipboardFilled = true;
                 },
                 {},
                 kTagFields + kTrackFields + QStringList{"cbTagSettings", "actTagPaste"}},
        // A conversion.
        RuleCase{"IdleEnablesWholeAreasAndTrayCommands",
                 [](auto&) {},
                 kWholeAreas + QStringList{"actShowHideMainWindow", "actExit"},
                 {}},
        RuleCase{"ConvertingDisablesEverythingButTheTrayMenu",
                 [](auto& in) {
                     // Every condition that enables something is switched on first, so the
                     // expected all-off result proves that converting alone overrides each of
                     // them.
                     in.grid = Grid(5, 5, 1, 1);
                     in.selectedRowValid = true;
                     in.outDirMode = kOutDirCustom;
                     in.timeStart = in.timeEnd = true;
                     AddCustomTags(in, kOutputFormatMp3, false);
                     in.tagClipboardFilled = true;
                     in.converting = true;
                 },
                 {"actShowHideMainWindow", "actExit"},
                 kWholeAreas + kNeedRows + kNeedChecked + kOutDirControls + QStringList{"chKeepFolderTree"} +
                     kNotInExtract + kBitrate + kBitrateMode + kAlways + kStartFields + kTagFields +
                     kTrackFields +
                     QStringList{"actCheckAll", "actUncheckAll", "actCheckSelected", "actUncheckSelected",
                                 "actExploreDirectory", "actTagPaste"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike the table cases, this checks every name ByName returns, not just listed ones. Only the
// two tray commands may stay on, and otherCommands must return once converting is cleared.
TEST(EnablingRules, ConversionLeavesOnlyTheTrayMenu)
{
    TEnablingInput in = DefaultInput();
    in.grid = Grid(2, 2);
    in.converting = true;
    const TEnabledControls e = EnablingRules(in, TAppStrings().Main).enabled;
    EXPECT_FALSE(e.otherCommands);
    for (const auto& [name, on] : e.ByName())
        EXPECT_EQ(on, name == "actShowHideMainWindow" || name == "actExit") << name.toStdString();

    in.converting = false;
    EXPECT_TRUE(EnablingRules(in, TAppStrings().Main).enabled.otherCommands);
}

TEST(EnablingRules, TagPanelShownOnlyWhereTagsAreWritten)
{
    const TAppStrings s;
    TEnablingInput in = DefaultInput();
    for (const auto& [format, visible] :
         {std::pair{kOutputFormatMp3, true}, std::pair{kOutputFormatWav, false},
          std::pair{kOutputFormatExtract, true}}) {
        in.outputFormat = format;
        // The format is streamed into the message because the loop gives each check no name of its
        // own.
        EXPECT_EQ(EnablingRules(in, s.Main).tagPanelVisible, visible) << format;
    }
}

TEST(EnablingRules, CaptionsComeFromTheLanguageTexts)
{
    TAppStrings s;
    s.Main.cpTag = "Metadane";
    s.Main.Tag_Add = "Dodaj";
    s.Main.actConvert = "Konwertuj...";
    s.Main.actMinimizeToTray = "Do zasobnika";
    s.Main.actShowMainWindow = "Pokaż okno";
    // The %s marker takes the selected row's folder. The folder below contains a percent sign to
    // show that it is inserted literally, not read as a further placeholder.
    s.Main.actExploreDirectory = "Otwórz \"%s\"";
    TEnablingInput in = DefaultInput();
    in.tagMode = kTagAddCustom;
    in.selectedRowValid = true;
    in.selectedRowFolder = "/home/ala/nagrania 100%";

    // The main window is visible by default, so the show/hide caption uses actMinimizeToTray. The
    // tag panel caption joins cpTag and the mode's text with " - ".
    TEnablingResult r = EnablingRules(in, s.Main);
    EXPECT_EQ(r.tagPanelCaption, "Metadane - Dodaj");
    EXPECT_EQ(r.convertCaption, "Konwertuj...");
    EXPECT_EQ(r.showHideMainWindowCaption, "Do zasobnika");
    EXPECT_EQ(r.exploreDirectoryCaption, "Otwórz \"/home/ala/nagrania 100%\"");

    in.mainWindowVisible = false;
    in.selectedRowValid = false;
    in.tagMode = 7; // a stored index beyond the list selects no item
    r = EnablingRules(in, s.Main);
    EXPECT_EQ(r.showHideMainWindowCaption, "Pokaż okno");
    // Without a valid selected row the explore caption is empty, not the bare %s text.
    EXPECT_EQ(r.exploreDirectoryCaption, "");
    // The " - " separator stays even when the mode index selects no text.
    EXPECT_EQ(r.tagPanelCaption, "Metadane - ");
}

TEST(EnablingRules, TagPanelCaptionNamesEachMode)
{
    // Default-constructed strings hold the English texts that the expected captions below spell
    // out.
    const TAppStrings s;
    TEnablingInput in = DefaultInput();
    for (const auto& [mode, caption] : {std::pair{kTagCopyFromSource, "Metadata - Copy from source"},
                                        std::pair{kTagAddCustom, "Metadata - Add custom metadata"},
                                        std::pair{kTagNoMetadata, "Metadata - No metadata"}}) {
        in.tagMode = mode;
        EXPECT_EQ(EnablingRules(in, s.Main).tagPanelCaption, caption);
    }
}

// Format x loudness choice: which loudness settings can be changed, and the note that says why a
// stored choice does not apply. The choice itself is never switched off.
TEST(EnablingRules, LoudnessSettingsFollowTheFormatAndTheChoice)
{
    const TAppStrings s;
    const QString copy = s.Main.LoudnessNotWithCopy;
    const QString wav = s.Main.LoudnessNoTagsWav;
    // Expected normalize settings: on only for kLoudnessNormalize with a format other than
    // Extract. Album gain is on for Normalize and ReplayGain except WAV with ReplayGain and
    // Extract with Normalize. Exactly those two combinations carry a note.
    const struct
    {
        TOutputFormat format;
        TLoudnessMode choice;
        bool normalizeSettings; // target and true peak
        bool album;
        QString note;
    } cases[] = {
        {kOutputFormatMp3, kLoudnessOff, false, false, {}},
        {kOutputFormatMp3, kLoudnessNormalize, true, true, {}},
        {kOutputFormatMp3, kLoudnessReplayGain, false, true, {}},
        {kOutputFormatWav, kLoudnessNormalize, true, true, {}},
        {kOutputFormatWav, kLoudnessReplayGain, false, false, wav},
        {kOutputFormatExtract, kLoudnessOff, false, false, {}},
        {kOutputFormatExtract, kLoudnessNormalize, false, false, copy},
        {kOutputFormatExtract, kLoudnessReplayGain, false, true, {}},
        {kOutputFormatOpus, kLoudnessNormalize, true, true, {}},
        {kOutputFormatFlac, kLoudnessReplayGain, false, true, {}},
        {kOutputFormatAlac, kLoudnessOff, false, false, {}},
    };
    for (const auto& c : cases) {
        // The trace adds the format and choice to every failure inside this iteration, since the
        // cases have no names.
        SCOPED_TRACE(testing::Message() << "format " << int(c.format) << ", choice " << int(c.choice));
        EncoderSettings encoder;
        encoder.outputFormat = c.format;
        encoder.loudness = c.choice;
        // A fresh input, not DefaultInput, so only the encoder's format and loudness choice differ
        // between cases.
        TEnablingInput in;
        in.SetSettings(encoder, OutputSettings{}, TagSettings{});
        const TEnablingResult r = EnablingRules(in, s.Main);
        const TEnabledControls& e = r.enabled;
        EXPECT_TRUE(e.cbLoudness && e.lblLoudness);
        for (const bool on : {e.cbLoudnessTarget, e.lblLoudnessTarget, e.sbTruePeak, e.lblTruePeak})
            EXPECT_EQ(on, c.normalizeSettings);
        EXPECT_EQ(e.chAlbumGain, c.album);
        EXPECT_EQ(r.loudnessNote, c.note);

        // The same input with converting set must turn off the loudness box and every loudness
        // setting, whatever the format and choice.
        in.converting = true;
        const TEnablingResult converting = EnablingRules(in, s.Main);
        EXPECT_FALSE(converting.enabled.cbLoudness || converting.enabled.cbLoudnessTarget ||
                     converting.enabled.sbTruePeak || converting.enabled.chAlbumGain);
    }
}

TEST(EnablingRules, SettingsComeFromThePanelValues)
{
    EncoderSettings encoder;
    encoder.outputFormat = kOutputFormatExtract;
    encoder.bitrateMode = bmAbr;
    encoder.timeEnd.enabled = true;
    OutputSettings output;
    output.outDirMode = kOutDirCustom;
    TagSettings tags;
    tags.tagMode = kTagAddCustom;
    tags.autoNumbering = false;

    TEnablingInput in;
    in.SetSettings(encoder, output, tags);
    // bmAbr arrives as bitrateMode 1, the same index Format uses for ABR in the table cases above.
    EXPECT_EQ(in.outputFormat, kOutputFormatExtract);
    EXPECT_EQ(in.bitrateMode, 1);
    // timeStart stays false because only timeEnd.enabled was set, which shows that the two flags
    // are read separately.
    EXPECT_FALSE(in.timeStart);
    EXPECT_TRUE(in.timeEnd);
    EXPECT_EQ(in.outDirMode, kOutDirCustom);
    EXPECT_EQ(in.tagMode, kTagAddCustom);
    EXPECT_FALSE(in.autoNumbering);
}

TEST(EnablingRules, SettingsAreaExpander)
{
    const TAppStrings s;
    // With false the expander offers to hide the panel; with true it offers to show it. The
    // caption and hint switch together.
    const TSettingsAreaLook shown = SettingsAreaLook(false, s.Main);
    EXPECT_EQ(shown.expanderCaption, ">>>");
    EXPECT_EQ(shown.expanderHint, "Hide settings panel");
    const TSettingsAreaLook hidden = SettingsAreaLook(true, s.Main);
    EXPECT_EQ(hidden.expanderCaption, "<<");
    EXPECT_EQ(hidden.expanderHint, "Show settings panel");
}

} // namespace
