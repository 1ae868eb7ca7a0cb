// A file split by its chapters with the source's tags copied comes out as the tracks of an album:
// each piece has its chapter's title and "i/N", the other tags of the source stay, as mutagen reads them.
#include "ConversionHarness.h"
#include "MediaFixtures.h"
#include "Mutagen.h"
#include "job/RowCommandView.h"
#include "params/ToolLocator.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QStringList kTitles = {"Overture", "Der Sturm", QStringLiteral("Żal"), "Finale"};

// Title, artist, album and the track number with its count, whatever kind of tag the file has.
constexpr char kTrackScript[] = R"PY(
import sys, json, mutagen
f = mutagen.File(sys.argv[1])
tags = f.tags
def first(*keys):
    for key in keys:
        try:
            if key in tags:
                v = tags[key]
                v = v.text if hasattr(v, 'text') else v
                return v[0]
        except (ValueError, KeyError):
            pass
    return None
out = {}
out['title'] = str(first('TIT2', 'title', '\xa9nam') or '')
out['artist'] = str(first('TPE1', 'artist', '\xa9ART') or '')
out['album'] = str(first('TALB', 'album', '\xa9alb') or '')
trkn = first('trkn')
if trkn is not None:
    out['track'] = '%d/%d' % trkn
elif first('TRCK') is not None:
    out['track'] = str(first('TRCK'))
else:
    out['track'] = '%s/%s' % (first('tracknumber'), first('tracktotal', 'totaltracks'))
print(json.dumps(out))
)PY";

QJsonObject ReadTrack(const QString& file)
{
    return RunMutagenScript(kTrackScript, file).object();
}

// 12 s of tone in four chapters with their titles, and a title, artist and album for the whole file.
bool MakeFourChapterMkv(const QString& folder, const QString& mkv)
{
    QString meta = ";FFMETADATA1\ntitle=Whole Concert\nartist=The Testers\nalbum=Live Tests\n";
    for (int i = 0; i < kTitles.size(); ++i)
        meta += QStringLiteral("[CHAPTER]\nTIMEBASE=1/1000\nSTART=%1\nEND=%2\ntitle=%3\n")
                    .arg(i * 3000)
                    .arg((i + 1) * 3000)
                    .arg(kTitles[i]);
    const QString metaFile = QDir(folder).filePath("chapters.txt");
    QFile file(metaFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(meta.toUtf8()) < 0)
        return false;
    file.close();
    return RunFfmpegForTest({"-f", "lavfi", "-i", "sine=frequency=330:sample_rate=44100:duration=12", "-i",
                             metaFile, "-map_metadata", "1", "-map_chapters", "1", "-c:a", "libvorbis", mkv});
}

struct Case
{
    TOutputFormat format;
    const char* ext;
};

class ChapterTracks : public ::testing::TestWithParam<Case>
{
};

} // namespace

TEST_P(ChapterTracks, CopiedTagsGiveEachChapterItsTitleAndNumberOfAll)
{
    const Case c = GetParam();
    QTemporaryDir work;
    const QString mkv = QDir(work.path()).filePath("concert.mkv");
    ASSERT_TRUE(MakeFourChapterMkv(work.path(), mkv));
    const QString out = QDir(work.path()).filePath("out");
    ConversionRig rig;
    QList<TFileRow> rows = rig.RowsFor({mkv});
    ASSERT_EQ(rows.size(), 5);
    rows[0].colActive = false; // the chapters are converted, not the whole file
    TConversionJob job = ConversionRig::Mp3JobInto(out);
    job.encoder.outputFormat = c.format;
    job.tags.tagMode = kTagCopyFromSource;
    const TConversionResult result = rig.driver.actConvertExecute(rows, job);
    ASSERT_EQ(result.errorCount, 0) << rig.driver.ErrorLog().Text().toStdString();

    for (int i = 0; i < kTitles.size(); ++i) {
        const QString name = QStringLiteral("concert - %1 - %2.%3")
                                 .arg(i + 1, 2, 10, QChar('0'))
                                 .arg(kTitles[i], QLatin1String(c.ext));
        const QString output = QDir(out).filePath(name);
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(QFileInfo::exists(output));
        const QJsonObject tags = ReadTrack(output);
        EXPECT_EQ(tags["title"].toString(), kTitles[i]) << tags["error"].toString().toStdString();
        EXPECT_EQ(tags["track"].toString(), QStringLiteral("%1/4").arg(i + 1));
        EXPECT_EQ(tags["artist"].toString(), "The Testers");
        EXPECT_EQ(tags["album"].toString(), "Live Tests");
    }
}

namespace {

// ffprobe's view of a file: its chapters, and every tag of the container and of its streams.
QJsonObject ProbeChaptersAndTags(const QString& file)
{
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-print_format", "json", "-show_chapters", "-show_format",
                            "-show_streams", file});
    probe.waitForFinished(30000);
    return QJsonDocument::fromJson(probe.readAllStandardOutput()).object();
}

QStringList TagKeys(const QJsonObject& probe)
{
    QStringList keys = probe["format"].toObject()["tags"].toObject().keys();
    for (const QJsonValue& stream : probe["streams"].toArray())
        keys += stream.toObject()["tags"].toObject().keys();
    return keys;
}

} // namespace

// A piece of a book is a file of its own: no chapter list of the book (MP3's CTOC/CHAP frames,
// Opus's CHAPTERnnn) and no length of the whole book copied into its tags.
TEST(ChapterPieces, CarryNoChapterListAndNoDurationOfTheBook)
{
    const MediaFixtures& m = MediaFixtures::Get();
    for (const QString& book : {m.mkvChapters, m.mp4Chapters}) {
        for (const Case c : {Case{kOutputFormatMp3, "mp3"}, Case{kOutputFormatOpus, "opus"},
                             Case{kOutputFormatAac, "m4a"}}) {
            SCOPED_TRACE(QFileInfo(book).fileName().toStdString() + " -> " + c.ext);
            QTemporaryDir work;
            ConversionRig rig;
            QList<TFileRow> rows = rig.RowsFor({book});
            ASSERT_EQ(rows.size(), 4);
            rows[0].colActive = false;
            rows[1].colActive = false;
            rows[3].colActive = false;
            TConversionJob job = ConversionRig::Mp3JobInto(work.path());
            job.encoder.outputFormat = c.format;
            job.tags.tagMode = kTagCopyFromSource;
            const TConversionResult result = rig.driver.actConvertExecute(rows, job);
            ASSERT_EQ(result.errorCount, 0) << rig.driver.ErrorLog().Text().toStdString();
            const QStringList outputs = QDir(work.path()).entryList(QDir::Files);
            ASSERT_EQ(outputs.size(), 1);
            const QJsonObject probe = ProbeChaptersAndTags(QDir(work.path()).filePath(outputs[0]));
            EXPECT_EQ(probe["chapters"].toArray().size(), 0);
            for (const QString& key : TagKeys(probe))
                EXPECT_FALSE(key.toUpper().startsWith("DURATION") || key.toUpper().startsWith("CHAPTER"))
                    << key.toStdString();
            EXPECT_NEAR(probe["format"].toObject()["duration"].toString().toDouble(), 3.0, 0.1);
        }
    }
}

// Past 99 chapters the numbers in the names are as wide as the count, so that the names sort in order.
TEST(ChapterPieces, NumbersInNamesAreAsWideAsTheChapterCount)
{
    QTemporaryDir work;
    QString meta = ";FFMETADATA1\n";
    for (int i = 0; i < 101; ++i)
        meta += QStringLiteral("[CHAPTER]\nTIMEBASE=1/1000\nSTART=%1\nEND=%2\ntitle=Part\n")
                    .arg(i * 100)
                    .arg((i + 1) * 100);
    const QString metaFile = work.filePath("chapters.txt");
    QFile file(metaFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(meta.toUtf8()) > 0);
    file.close();
    const QString mkv = work.filePath("book.mkv");
    ASSERT_TRUE(RunFfmpegForTest({"-f", "lavfi", "-i", "sine=frequency=330:sample_rate=44100:duration=10.1",
                                  "-i", metaFile, "-map_chapters", "1", "-c:a", "flac", mkv}));
    ConversionRig rig;
    QList<TFileRow> rows = rig.RowsFor({mkv});
    ASSERT_EQ(rows.size(), 102);
    for (int i = 0; i < rows.size(); ++i)
        rows[i].colActive = i == 9 || i == 101; // chapters 9 and 101
    TConversionJob job = ConversionRig::Mp3JobInto(work.filePath("out"));
    job.encoder.outputFormat = kOutputFormatWav;
    // The command view names a piece the way the conversion will.
    ConRun viewRunner;
    TFileRow shown = rows[9];
    shown.colChapterCount = ChapterCountAt(rows, 9);
    const TRowCommandView view =
        BuildRowCommandView(shown, job.encoder, job.output, TRunParams{}, rig.strings.Main,
                            ToolLocator(rig.params), viewRunner, TQuoting::PosixDouble);
    EXPECT_EQ(QFileInfo(view.output).fileName(), "book - 009 - Part.wav");
    rig.driver.actConvertExecute(rows, job);
    EXPECT_EQ(QDir(work.filePath("out")).entryList(QDir::Files),
              QStringList({"book - 009 - Part.wav", "book - 101 - Part.wav"}));
}

INSTANTIATE_TEST_SUITE_P(Formats, ChapterTracks,
                         ::testing::Values(Case{kOutputFormatMp3, "mp3"}, Case{kOutputFormatOpus, "opus"},
                                           Case{kOutputFormatAac, "m4a"}),
                         [](const auto& info) { return std::string(info.param.ext); });
