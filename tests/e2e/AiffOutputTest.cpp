// AIFF output from real conversions of tagged sources with a cover: big-endian PCM of 16 bits, or 24
// from a 24-bit source, with the title, artist, album and front cover in its ID3 chunk as mutagen
// reads them.
#include "ConversionHarness.h"

#include "MediaFixtures.h"
#include "Mutagen.h"
#include "TestFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The AIFF as mutagen.aiff reads it: its depth, the three texts and every picture [type, MIME, MD5].
constexpr char kAiffScript[] = R"PY(
import sys, json, hashlib
from mutagen.aiff import AIFF
f = AIFF(sys.argv[1])
tags = f.tags
def text(frame):
    return str(tags[frame].text[0]) if tags is not None and frame in tags else ''
out = {'bits': f.info.bits_per_sample, 'title': text('TIT2'), 'artist': text('TPE1'),
       'album': text('TALB'), 'pictures': []}
for p in (tags.getall('APIC') if tags is not None else []):
    out['pictures'].append([p.type, p.mime, hashlib.md5(p.data).hexdigest()])
print(json.dumps(out))
)PY";

// ffprobe's view of the first audio stream: codec and bits per sample.
QString ProbeCodecAndBits(const QString& file)
{
    // Runs ffprobe on the first audio stream only; with csv=p=0 the two values come back on one
    // line without a section name, such as "pcm_s24be,24", which is the form compared against in
    // the tests below.
    QProcess p;
    p.start("ffprobe", {"-v", "error", "-select_streams", "a:0", "-show_entries",
                        "stream=codec_name,bits_per_sample", "-of", "csv=p=0", file});
    // Waits at most 20 s, then reads whatever output ffprobe has produced so far.
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// A FLAC of the given depth with a title, an artist, an album and the picture as its front cover.
bool MakeTaggedFlac(const QString& file, int bits, const QString& cover)
{
    // Maps the tone as the audio and the PNG as an attached picture; -c:v copy stores the PNG
    // bytes unchanged, so the cover's MD5 can be checked in the output later.
    return RunFfmpegForTest({"-f",
                             "lavfi",
                             "-i",
                             "sine=frequency=440:sample_rate=44100:duration=2",
                             "-i",
                             cover,
                             "-map",
                             "0:a",
                             "-map",
                             "1:v",
                             "-c:a",
                             "flac",
                             "-sample_fmt",
                             bits == 24 ? "s32" : "s16",
                             "-c:v",
                             "copy",
                             "-disposition:v",
                             "attached_pic",
                             "-metadata:s:v",
                             "comment=Cover (front)",
                             "-metadata",
                             QStringLiteral("title=Song in %1 bits").arg(bits),
                             "-metadata",
                             "artist=Ann Lee",
                             "-metadata",
                             "album=Tone Album",
                             file});
}

} // namespace

// Both depths go through one conversion job, and each output is then checked twice: against
// ffprobe's codec and depth, and against mutagen's reading of the ID3 chunk.
TEST(AiffOutput, KeepsTheSourcesDepthTagsAndCover)
{
    QTemporaryDir work;
    const QString cover = work.filePath("cover.png");
    ASSERT_TRUE(RunFfmpegForTest({"-f", "lavfi", "-i", "color=c=green:s=40x40", "-frames:v", "1", cover}));
    // MD5 of the PNG file itself: the APIC data in each AIFF must be these exact bytes, not a
    // re-encoded image.
    const QString coverMd5 =
        QString::fromLatin1(QCryptographicHash::hash(ReadAll(cover), QCryptographicHash::Md5).toHex());
    // Each source depth paired with the big-endian PCM codec its AIFF should carry: 16 gives
    // pcm_s16be, 24 gives pcm_s24be.
    const struct
    {
        int bits;
        const char* codec;
    } cases[] = {{16, "pcm_s16be"}, {24, "pcm_s24be"}};
    QStringList sources;
    // Builds tone16.flac and tone24.flac from the same cover, differing only in depth and title.
    for (const auto& c : cases) {
        sources << work.filePath(QStringLiteral("tone%1.flac").arg(c.bits));
        ASSERT_TRUE(MakeTaggedFlac(sources.last(), c.bits, cover));
    }

    QTemporaryDir out;
    ConversionRig rig;
    TConversionJob job = ConversionRig::Mp3JobInto(out.path());
    job.encoder.outputFormat = kOutputFormatAiff;
    job.tags.tagMode = kTagCopyFromSource;
    // One row per source in a single job, with tags copied from each source.
    const TConversionResult result = rig.driver.actConvertExecute(rig.RowsFor(sources), job);
    EXPECT_EQ(result.errorCount, 0) << rig.driver.ErrorLog().Text().toStdString();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        // The output keeps the source's base name: tone24.flac becomes tone24.aiff.
        const QString output = out.filePath(QStringLiteral("tone%1.aiff").arg(c.bits));
        ASSERT_TRUE(QFileInfo::exists(output));
        EXPECT_EQ(ProbeCodecAndBits(output), QStringLiteral("%1,%2").arg(c.codec).arg(c.bits));
        const QJsonObject read = RunMutagenScript(kAiffScript, output).object();
        // An "error" key stops this case before the field checks and prints its text.
        ASSERT_FALSE(read.contains("error")) << read.value("error").toString().toStdString();
        EXPECT_EQ(read.value("bits").toInt(), c.bits);
        // The title differs per depth, so a swapped tag between the two outputs would fail here.
        EXPECT_EQ(read.value("title").toString(), QStringLiteral("Song in %1 bits").arg(c.bits));
        EXPECT_EQ(read.value("artist").toString(), "Ann Lee");
        EXPECT_EQ(read.value("album").toString(), "Tone Album");
        const QJsonArray pictures = read.value("pictures").toArray();
        ASSERT_EQ(pictures.size(), 1);
        EXPECT_EQ(pictures[0].toArray()[0].toInt(), 3); // front cover
        EXPECT_EQ(pictures[0].toArray()[1].toString(), "image/png");
        // Equal hashes prove the cover was carried over byte for byte.
        EXPECT_EQ(pictures[0].toArray()[2].toString(), coverMd5);
    }
}

// The same kind of tagged source, converted with metadata turned off.
TEST(AiffOutput, NoMetadataLeavesNoTagAndAFileThatStillPlays)
{
    QTemporaryDir work;
    const QString cover = work.filePath("cover.png");
    const QString source = work.filePath("tagged.flac");
    ASSERT_TRUE(RunFfmpegForTest({"-f", "lavfi", "-i", "color=c=green:s=40x40", "-frames:v", "1", cover}));
    ASSERT_TRUE(MakeTaggedFlac(source, 16, cover));
    QTemporaryDir out;
    ConversionRig rig;
    TConversionJob job = ConversionRig::Mp3JobInto(out.path());
    job.encoder.outputFormat = kOutputFormatAiff;
    job.tags.tagMode = kTagNoMetadata;
    // The returned result is not used; the row's outcome is read from the observer instead.
    rig.driver.actConvertExecute(rig.RowsFor({source}), job);
    // Row 0 is the only row; Ok means no warning was raised.
    EXPECT_EQ(rig.observer.Outcome(0), TRowOutcome::Ok) << rig.driver.ErrorLog().Text().toStdString();
    const QString output = out.filePath("tagged.aiff");
    EXPECT_EQ(ProbeCodecAndBits(output), "pcm_s16be,16");
    const QJsonObject read = RunMutagenScript(kAiffScript, output).object();
    // The script yields an empty title when no TIT2 frame is found, and an empty picture list when
    // no APIC frame is found.
    EXPECT_EQ(read.value("title").toString(), "");
    EXPECT_TRUE(read.value("pictures").toArray().isEmpty());
}
