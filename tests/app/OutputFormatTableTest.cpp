// The table of output formats: every row's words reach that format through the command line and a
// profile, and its extension, codec and rules are what the argument builder and the tag step use.
#include "analysis/VideoFileInfo.h"
#include "app/SettingOptions.h"
#include "common/IniFile.h"
#include "job/EncodingParams.h"
#include "job/Loudness.h"
#include "job/OutputFormats.h"
#include "job/OutputTags.h"
#include "lang/AppStrings.h"
#include "profiles/Profile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

// A row shows in test names and messages by its word.
void PrintTo(const OutputFormatRow& row, std::ostream* os)
{
    *os << row.word;
}

namespace {

class FormatRows : public ::testing::TestWithParam<OutputFormatRow>
{
};

// Each instance is named after its row's word. GoogleTest rejects instance names that are empty,
// repeated or hold anything but letters, digits and underscores, so every word must meet that.
std::string RowName(const ::testing::TestParamInfo<OutputFormatRow>& info)
{
    return info.param.word;
}

// A source with one 16-bit stream that no known container takes when copied.
TVideoFileInfo SixteenBitSource()
{
    TVideoFileInfo info;
    // Fields not set below keep whatever ClearVideoFileInfo leaves in them; only the first audio
    // stream is filled in.
    ClearVideoFileInfo(info);
    info.NumberOfAudioStreams = 1;
    info.AudioStreams[0].Exists = true;
    info.AudioStreams[0].BitsPerSample = 16;
    info.AudioStreams[0].CodecFF = QStringLiteral("nellymoser");
    return info;
}

} // namespace

// The format word is tried as the table holds it and upper-cased, so the option must match it in
// any case.
TEST_P(FormatRows, TheCommandLineWordChoosesTheFormatInAnyCase)
{
    const OutputFormatRow& row = GetParam();
    for (const QString& word : {QString::fromLatin1(row.word), QString::fromLatin1(row.word).toUpper()}) {
        SettingOptions options;
        ASSERT_TRUE(options.Take(QStringLiteral("-format=") + word));
        EXPECT_TRUE(options.Errors().isEmpty()) << options.Errors().join('\n').toStdString();
        RunSettings settings;
        // Starts from a format other than the row's (WAV for the MP3 row, MP3 for every other
        // row), so the check cannot pass on a value that was already there.
        settings.encoder.outputFormat = row.format == kOutputFormatMp3 ? kOutputFormatWav : kOutputFormatMp3;
        options.ApplyTo(settings);
        EXPECT_EQ(settings.encoder.outputFormat, row.format) << word.toStdString();
    }
}

// Round trip through a profile file: SaveProfile must write the row's stored word under [AUDIO]
// OutputFormat, and LoadProfile must turn it back into the row's format.
TEST_P(FormatRows, TheStoredWordIsWrittenAndReadBack)
{
    const OutputFormatRow& row = GetParam();
    QTemporaryDir tmp;
    const QString path = tmp.filePath("format.ini");
    EncoderSettings s;
    SetDefaultParams(s, "Auto");
    s.outputFormat = row.format;
    ASSERT_TRUE(SaveProfile(path, s));
    // QString against QLatin1String compares case-sensitively, so the saved text must be the
    // stored word exactly.
    EXPECT_EQ(IniFile::Load(path).ReadString("AUDIO", "OutputFormat"), QLatin1String(row.storedWord));
    EncoderSettings back;
    SetDefaultParams(back, "Auto");
    back.outputFormat = row.format == kOutputFormatMp3 ? kOutputFormatWav : kOutputFormatMp3;
    ASSERT_TRUE(LoadProfile(path, back));
    EXPECT_EQ(back.outputFormat, row.format);
}

TEST_P(FormatRows, TheBuilderWritesTheRowsCodecIntoTheRowsExtension)
{
    const OutputFormatRow& row = GetParam();
    EncoderSettings s;
    SetDefaultParams(s, "Auto");
    s.outputFormat = row.format;
    const TVideoFileInfo source = SixteenBitSource();
    TEncodingParams ep;
    ep.fIn = "/in/a.flv";
    ep.fOut = "/out/a";
    BuildEncodingParams(ep, s, source, nullptr);
    EXPECT_FALSE(ep.SettingsInvalid);
    EXPECT_EQ(ep.AudioCodec, QLatin1String(row.codec));
    const QString codecArgument = QStringLiteral("-c:a ") + QLatin1String(row.codec);
    // A row whose codec string is empty must leave no -c:a argument in ParamsAudio; any other row
    // must have "-c:a <codec>" in it.
    EXPECT_EQ(ep.ParamsAudio.contains(codecArgument), *row.codec != '\0') << ep.ParamsAudio.toStdString();
    // A copied stream takes its own codec's extension (here none: WAV's marker).
    const QString ext = GetExt(s, source, false);
    EXPECT_EQ(ext, CopiesStream(row) ? QStringLiteral("WAV") : QLatin1String(row.extension));
    // The extension is turned back into a row by adding a dot and upper-casing it. FormatRowForExt
    // must then find a row, since its result is dereferenced without a null check.
    if (!CopiesStream(row))
        EXPECT_EQ(FormatRowForExt(QChar('.') + ext.toUpper())->extension, QLatin1String(row.extension));
}

TEST_P(FormatRows, TagsLoudnessAndTheSettingRowFollowTheRow)
{
    const OutputFormatRow& row = GetParam();
    // A row takes the tag step exactly when its tags field is not FormatTags::None.
    EXPECT_EQ(TagStepApplies(row.format, false), row.tags != FormatTags::None);
    EncoderSettings s;
    s.outputFormat = row.format;
    s.loudness = kLoudnessNormalize;
    // Each loudness mode is set just before its own check, so each Applies function is compared
    // with the row's flag while that mode is chosen.
    EXPECT_EQ(NormalizeApplies(s), row.normalizable);
    s.loudness = kLoudnessReplayGain;
    EXPECT_EQ(ReplayGainApplies(s), row.replayGain);
    // A quality descriptor exists exactly for rows whose kind is QualityKind::Number.
    EXPECT_EQ(row.qualityKind == QualityKind::Number, row.quality != nullptr);
    if (row.quality) {
        EXPECT_LE(row.quality->minimum, row.quality->defaultValue);
        EXPECT_LE(row.quality->defaultValue, row.quality->maximum);
        // Reads the descriptor's field from a default EncoderSettings through the member pointer,
        // so the descriptor's default and the struct's own initial value must agree.
        EXPECT_EQ(EncoderSettings().*row.quality->field, row.quality->defaultValue);
    }
    EXPECT_FALSE(FormatLabels(TAppStrings().Main).at(row.format).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(OutputFormats, FormatRows, ::testing::ValuesIn(OutputFormatRows()), RowName);

TEST(OutputFormatTable, RowsAreInValueOrderWithWordsOfTheirOwn)
{
    const auto rows = OutputFormatRows();
    ASSERT_EQ(int(rows.size()), kOutputFormatCount);
    QStringList words, stored;
    for (int i = 0; i < kOutputFormatCount; ++i) {
        // Row i must describe format value i, so a format value indexes its row directly.
        EXPECT_EQ(rows[i].format, i);
        // FormatRow must return the row inside the same table, checked by address rather than by
        // value.
        EXPECT_EQ(&FormatRow(TOutputFormat(i)), &rows[i]);
        // Words are lower-cased before the duplicate check, so two words differing only in case
        // count as one. removeDuplicates returns how many entries it dropped, which must be zero.
        words << QString::fromLatin1(rows[i].word).toLower();
        stored << QString::fromLatin1(rows[i].storedWord).toLower();
    }
    EXPECT_EQ(words.removeDuplicates(), 0);
    EXPECT_EQ(stored.removeDuplicates(), 0);
    // The stored words of the formats before AIFF are those existing profiles hold.
    EXPECT_EQ(stored.mid(0, 8),
              QStringList({"mp3", "wav", "extract", "opus", "aac", "flac", "vorbis", "alac"}));
    // A value one past the last format falls back to the MP3 row.
    EXPECT_EQ(&FormatRow(TOutputFormat(kOutputFormatCount)), &rows[kOutputFormatMp3]);
    EXPECT_EQ(FormatRowForWord("wma"), nullptr);
    // The stored-word lookup must ignore the blanks around the word.
    EXPECT_EQ(FormatRowForStoredWord(" aiff "), &rows[kOutputFormatAiff]);
}

TEST(OutputFormatTable, HelpAndErrorsListEveryWord)
{
    const QString words = FormatWords().join('|');
    // The words follow row order. The Extract row is listed as copy here, while its stored word is
    // extract.
    EXPECT_EQ(words, "mp3|wav|copy|opus|aac|flac|vorbis|alac|aiff");
    bool listed = false;
    for (const SettingOptionHelp& help : SettingOptions::Help())
        listed = listed || help.values == words;
    EXPECT_TRUE(listed);
}
