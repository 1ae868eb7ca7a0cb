// Opus, AAC, FLAC, Ogg Vorbis, ALAC and AIFF output from real conversions of generated sources: each output
// decodes cleanly, keeps the length, the channels and the rate it should, carries the source's tags
// and cover as an independent reader (mutagen) sees them, and the lossless ones keep the samples.
#include "ConversionHarness.h"

#include "MediaFixtures.h"
#include "Mutagen.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Source
{
    const char* name;    // file name in the sources folder
    QStringList make;    // ffmpeg arguments before the output name
    double frame;        // the length of one of its audio frames, seconds
    int channels;        // its channel count
    int rate;            // its sampling rate
    bool tagged = false; // carries a title and a cover
};

QList<Source> Sources()
{
    const QStringList tone = {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=%1:duration=2"};
    const auto sine = [&tone](int rate) {
        QStringList args = tone;
        args[3] = args[3].arg(rate);
        return args;
    };
    return {
        {"aac_stereo.mp4", sine(44100) + QStringList{"-ac", "2", "-c:a", "aac", "-b:a", "128k"}, 0.024, 2,
         44100},
        {"pcm24_96k.wav", sine(96000) + QStringList{"-ac", "2", "-c:a", "pcm_s24le"}, 0.0, 2, 96000},
        {"ac3_51.mkv",
         sine(48000) + QStringList{"-af", "pan=5.1(side)|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0", "-c:a", "ac3"},
         0.032, 6, 48000},
        // Debian's ffmpeg has no AMR encoder: AAC at the rate and width of a phone recording instead.
        {"phone_8k_mono.3gp", sine(8000) + QStringList{"-ac", "1", "-c:a", "aac", "-b:a", "24k"}, 0.128, 1,
         8000},
        {"covered.mp3", {}, 0.026, 2, 44100, true},
    };
}

// The tagged MP3: a title, an artist and a front cover.
bool MakeCoveredMp3(const QString& dir, const QString& file)
{
    const QString cover = QDir(dir).filePath("cover.png");
    return RunFfmpegForTest({"-f", "lavfi", "-i", "color=c=red:s=64x64", "-frames:v", "1", cover}) &&
           RunFfmpegForTest({"-f",
                             "lavfi",
                             "-i",
                             "sine=frequency=440:sample_rate=44100:duration=2",
                             "-i",
                             cover,
                             "-map",
                             "0:a",
                             "-map",
                             "1:v",
                             "-ac",
                             "2",
                             "-c:a",
                             "libmp3lame",
                             "-b:a",
                             "128k",
                             "-c:v",
                             "png",
                             "-disposition:v",
                             "attached_pic",
                             "-id3v2_version",
                             "3",
                             "-metadata",
                             "title=Covered Song",
                             "-metadata",
                             "artist=Ann Lee",
                             file});
}

struct Format
{
    TOutputFormat format;
    const char* ext;
    const char* codec;
    bool lossless;
    const char* wideCodec = nullptr; // the codec written for the 24-bit source, when it is another
};

const Format kFormats[] = {
    {kOutputFormatOpus, "opus", "opus", false}, {kOutputFormatAac, "m4a", "aac", false},
    {kOutputFormatFlac, "flac", "flac", true},  {kOutputFormatVorbis, "ogg", "vorbis", false},
    {kOutputFormatAlac, "m4a", "alac", true},   {kOutputFormatAiff, "aiff", "pcm_s16be", true, "pcm_s24be"},
};

// ffmpeg's complaints while decoding the whole file (empty: it decodes cleanly).
QString DecodeErrors(const QString& file)
{
    QProcess p;
    p.start("ffmpeg", {"-nostdin", "-v", "error", "-i", file, "-f", "null", "-"});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardError()).trimmed() + (p.exitCode() ? " (exit code)" : "");
}

// MD5 of the decoded samples as 24-bit PCM.
QString SamplesMd5(const QString& file)
{
    QProcess p;
    p.start("ffmpeg",
            {"-nostdin", "-v", "error", "-i", file, "-map", "0:a", "-c:a", "pcm_s24le", "-f", "md5", "-"});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Title and cover count as mutagen reads them from any of the formats.
constexpr char kTagsScript[] = R"PY(
import sys, json, mutagen
f = mutagen.File(sys.argv[1])
tags = f.tags or {}
out = {'title': '', 'covers': 0}
if hasattr(f, 'pictures'):
    out['covers'] += len(f.pictures)
def get(key):
    try:
        return tags[key] if key in tags else []
    except ValueError:  # a key this kind of tag cannot hold
        return []
for key in ('title', '\xa9nam'):
    if get(key):
        out['title'] = str(get(key)[0])
out['covers'] += len(get('covr')) + len(get('metadata_block_picture'))
if hasattr(tags, 'getall'):  # ID3, as AIFF carries it
    if tags.getall('TIT2'):
        out['title'] = str(tags.getall('TIT2')[0].text[0])
    out['covers'] += len(tags.getall('APIC'))
print(json.dumps(out))
)PY";

QJsonObject ReadTags(const QString& file)
{
    return RunMutagenScript(kTagsScript, file).object();
}

// The sources, made once for every format's test.
struct SourceSet
{
    QTemporaryDir work;
    QStringList inputs;
    QString pcm24Md5; // of the 24-bit WAV's samples
    bool made = false;

    static const SourceSet& Get()
    {
        static SourceSet set;
        if (set.made)
            return set;
        const QDir dir(set.work.path());
        dir.mkpath("src");
        for (const Source& s : Sources()) {
            const QString file = dir.filePath(QString("src/") + s.name);
            if (!(s.tagged ? MakeCoveredMp3(set.work.path(), file)
                           : RunFfmpegForTest(s.make + QStringList{file})))
                return set;
            set.inputs << file;
        }
        set.pcm24Md5 = SamplesMd5(dir.filePath("src/pcm24_96k.wav"));
        set.made = !set.pcm24Md5.isEmpty();
        return set;
    }
};

class AddedFormats : public ::testing::TestWithParam<Format>
{
};

} // namespace

TEST_P(AddedFormats, EverySourceDecodesWholeWithItsChannelsRateAndTags)
{
    const Format& f = GetParam();
    const SourceSet& sources = SourceSet::Get();
    ASSERT_TRUE(sources.made);
    QTemporaryDir out;
    ConversionRig rig;
    QList<TFileRow> rows = rig.RowsFor(sources.inputs);
    TConversionJob job = ConversionRig::Mp3JobInto(out.path());
    job.encoder.outputFormat = f.format;
    job.tags.tagMode = kTagCopyFromSource;
    const TConversionResult result = rig.driver.actConvertExecute(rows, job);
    EXPECT_EQ(result.errorCount, 0) << rig.driver.ErrorLog().Text().toStdString();

    const QList<Source> all = Sources();
    for (int i = 0; i < all.size(); ++i) {
        const Source& s = all[i];
        const QString output = out.filePath(QFileInfo(s.name).completeBaseName() + '.' + f.ext);
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(QFileInfo::exists(output));
        EXPECT_EQ(DecodeErrors(output), "");
        const auto probe = ProbeAudio(output);
        const bool wide = QString(s.name) == "pcm24_96k.wav" && f.wideCodec;
        EXPECT_EQ(probe.value("codec_name"), wide ? f.wideCodec : f.codec);
        // Within one frame of the source's codec and one of the output's (each shorter than 50 ms).
        const double seconds = ProbeAudio(sources.inputs[i]).value("duration").toDouble();
        EXPECT_NEAR(probe.value("duration").toDouble(), seconds, s.frame + 0.05);
        EXPECT_EQ(probe.value("channels").toInt(), s.channels);
        EXPECT_EQ(probe.value("sample_rate").toInt(), f.format == kOutputFormatOpus ? 48000 : s.rate);
        if (s.tagged) {
            const QJsonObject tags = ReadTags(output);
            EXPECT_EQ(tags.value("title").toString(), "Covered Song")
                << tags.value("error").toString().toStdString();
            EXPECT_EQ(tags.value("covers").toInt(), 1);
        }
        if (f.lossless && QString(s.name) == "pcm24_96k.wav")
            EXPECT_EQ(SamplesMd5(output), sources.pcm24Md5) << "the samples changed";
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, AddedFormats, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.codec); });
