// An album image with its CUE sheet comes out as the sheet's tracks: cut to the sample (the lossless
// pieces decode to the image's PCM, one after another), each with the sheet's texts as its tags; the
// image is listed once, a sheet that cannot be cut says why.
#include "ConversionHarness.h"
#include "MediaFixtures.h"
#include "Mutagen.h"
#include "analysis/Metadata.h"
#include "filelist/FileAdder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Frames that are no whole number of milliseconds, a pregap before track 3, and a track far enough in
// for the file to be entered by a quick seek.
const char kSheet[] = "REM GENRE Ambient\n"
                      "REM DATE 2001\n"
                      "REM DISCNUMBER 1\n"
                      "REM TOTALDISCS 2\n"
                      "PERFORMER \"The Testers\"\n"
                      "TITLE \"Sine Album\"\n"
                      "FILE \"%1\" WAVE\n"
                      "  TRACK 01 AUDIO\n"
                      "    TITLE \"First\"\n"
                      "    INDEX 01 00:00:00\n"
                      "  TRACK 02 AUDIO\n"
                      "    TITLE \"Second\"\n"
                      "    PERFORMER \"Guest\"\n"
                      "    SONGWRITER \"Writer\"\n"
                      "    INDEX 01 00:03:37\n"
                      "  TRACK 03 AUDIO\n"
                      "    TITLE \"Third\"\n"
                      "    INDEX 00 00:05:70\n"
                      "    INDEX 01 00:06:11\n"
                      "  TRACK 04 AUDIO\n"
                      "    TITLE \"Fourth\"\n"
                      "    INDEX 01 00:45:13\n";

// Returns true only when the file opens and every byte lands, so a short write fails the ASSERT
// instead of leaving a truncated sheet behind.
bool WriteText(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Noise, so that a piece cut a sample off gives other samples.
QString MakeImage(const QString& folder, const QString& name)
{
    // The fixed seed makes every run produce the same 48 seconds of 16-bit stereo at 44.1 kHz.
    // That length puts track 4's INDEX 01 at 00:45:13, about 45.17 s, inside the image, and 16-bit
    // samples decode back to s16le exactly.
    const QString file = QDir(folder).filePath(name);
    EXPECT_TRUE(RunFfmpegForTest({"-f", "lavfi", "-i", "anoisesrc=d=48:c=pink:r=44100:a=0.3:seed=3", "-ac",
                                  "2", "-sample_fmt", "s16", file}));
    return file;
}

// Decodes every audio stream to raw 16-bit little-endian stereo on stdout and waits up to two
// minutes. Whatever was read by then is returned, so a failed decode shows up as a shorter or
// empty buffer and fails the size check.
QByteArray DecodedPcm(const QString& file)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-nostdin", "-v", "error", "-i", file, "-map", "0:a", "-f", "s16le", "-ac", "2", "-"});
    ffmpeg.waitForFinished(120000);
    return ffmpeg.readAllStandardOutput();
}

// The hex digest keeps a failing comparison readable instead of printing megabytes of PCM.
QByteArray Md5(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

} // namespace

// A CUE frame is 588 samples at 44.1 kHz. So track 2's 00:03:37 starts at 3*44100 + 37*588 =
// 154056 samples, which is not a whole millisecond. Only byte-exact pieces joined end to end can
// match the image's PCM.
TEST(CueTracks, LosslessPiecesGiveTheImagesPcmAndTheSheetsTags)
{
    for (const char* imageExt : {"flac", "wav"}) {
        QTemporaryDir work;
        const QString image = MakeImage(work.path(), QStringLiteral("album.") + imageExt);
        const QString sheet = work.filePath("album.cue");
        // The sheet's %1 becomes the image's bare file name, so its FILE line points at the image
        // beside it.
        ASSERT_TRUE(WriteText(sheet, QString::fromLatin1(kSheet).arg(QFileInfo(image).fileName()).toUtf8()));
        ConversionRig rig;
        QList<TFileRow> rows = rig.RowsFor({sheet});
        // Five rows: the image itself first, then one for each of the sheet's four TRACK entries.
        ASSERT_EQ(rows.size(), 5);
        EXPECT_EQ(rows[0].colFullFileName, image);
        // With the image row unchecked only the four tracks are converted. Otherwise a whole-image
        // output would sit among the pieces and double the joined PCM.
        rows[0].colActive = false;
        for (const TOutputFormat format : {kOutputFormatFlac, kOutputFormatWav}) {
            // Each output format gets a folder of its own, named by the enum's number, so the
            // listing below sees only this format's pieces.
            const QString out = work.filePath(QStringLiteral("out%1").arg(int(format)));
            TConversionJob job = ConversionRig::Mp3JobInto(out);
            job.encoder.outputFormat = format;
            // For a piece, copying tags from the source means taking the sheet's texts.
            job.tags.tagMode = kTagCopyFromSource;
            const TConversionResult result = rig.driver.actConvertExecute(rows, job);
            ASSERT_EQ(result.errorCount, 0) << rig.driver.ErrorLog().Text().toStdString();
            for (int row = 1; row < rows.size(); ++row) // each piece as long as its track asks
                EXPECT_EQ(rig.observer.Outcome(row), TRowOutcome::Ok)
                    << rig.observer.Status(row).toStdString();
            // Name order is taken as track order for the concatenation, so the pieces' names have
            // to sort as their tracks do.
            QStringList pieces = QDir(out).entryList(QDir::Files, QDir::Name);
            ASSERT_EQ(pieces.size(), 4) << pieces.join(", ").toStdString();
            QByteArray joined;
            for (const QString& piece : pieces)
                joined += DecodedPcm(QDir(out).filePath(piece));
            SCOPED_TRACE(std::string(imageExt) + " into " + FormatRow(format).word);
            // The length is checked apart from the hash, so a lost or doubled sample shows up as a
            // size difference as well as a hash mismatch.
            EXPECT_EQ(joined.size(), DecodedPcm(image).size());
            EXPECT_EQ(Md5(joined), Md5(DecodedPcm(image)));
            // Tags are read only from the FLAC pieces; the WAV pieces are judged by their PCM
            // alone.
            if (format != kOutputFormatFlac)
                continue;
            // pieces[1] is track 2, the only track with its own PERFORMER and SONGWRITER.
            const QString second = QDir(out).filePath(pieces[1]);
            EXPECT_EQ(ReadFileValue(second, "TITLE"), "Second");
            // The track's PERFORMER wins over the album's. Track 1 has none, so it falls back to
            // the sheet-level one, as the last check shows.
            EXPECT_EQ(ReadFileValue(second, "ARTIST"), "Guest");
            EXPECT_EQ(ReadFileValue(second, "ALBUM"), "Sine Album");
            EXPECT_EQ(ReadFileValue(second, "COMPOSER"), "Writer");
            EXPECT_EQ(ReadFileValue(second, "GENRE"), "Ambient");
            EXPECT_EQ(ReadFileValue(second, "DATE"), "2001");
            EXPECT_EQ(ReadFileValue(second, "DISCNUMBER"), "1");
            // REM TOTALDISCS comes out as DISCTOTAL.
            EXPECT_EQ(ReadFileValue(second, "DISCTOTAL"), "2");
            EXPECT_EQ(ReadFileValue(second, "TRACKNUMBER"), "2");
            // A piece carries no CUESHEET text of the whole image.
            EXPECT_EQ(ReadFileValue(second, "CUESHEET"), "");
            EXPECT_EQ(ReadFileValue(QDir(out).filePath(pieces[0]), "ARTIST"), "The Testers");
        }
    }
}

// Lossy encoders add or trim samples at each piece's edges. So only the total length is compared,
// allowing one CUE frame per piece.
TEST(CueTracks, LossyPiecesAddUpToTheImageWithinAFrameEach)
{
    QTemporaryDir work;
    const QString image = MakeImage(work.path(), "album.flac");
    const QString sheet = work.filePath("album.cue");
    ASSERT_TRUE(WriteText(sheet, QString::fromLatin1(kSheet).arg("album.flac").toUtf8()));
    ConversionRig rig;
    QList<TFileRow> rows = rig.RowsFor({sheet});
    ASSERT_EQ(rows.size(), 5);
    rows[0].colActive = false;
    // 48 s * 44100 samples * 4 bytes gives about 8.47 million bytes of stereo s16 PCM.
    const qsizetype imageBytes = DecodedPcm(image).size();
    constexpr qsizetype kFrameBytes = 588 * 4; // one CUE frame of 16-bit stereo at 44.1 kHz
    for (const TOutputFormat format : {kOutputFormatMp3, kOutputFormatAac, kOutputFormatOpus}) {
        const QString out = work.filePath(QStringLiteral("out%1").arg(int(format)));
        TConversionJob job = ConversionRig::Mp3JobInto(out);
        job.encoder.outputFormat = format;
        // With Auto sampling each encoder may pick its own rate, for example 48 kHz for Opus. The
        // decode below resamples to 44100 so that byte counts compare with the image.
        job.encoder.audioSampling = QStringLiteral("Auto");
        ASSERT_EQ(rig.driver.actConvertExecute(rows, job).errorCount, 0);
        qsizetype bytes = 0;
        const QStringList pieces = QDir(out).entryList(QDir::Files, QDir::Name);
        ASSERT_EQ(pieces.size(), 4);
        for (const QString& piece : pieces) {
            QProcess ffmpeg;
            ffmpeg.start(QStringLiteral("ffmpeg"),
                         {"-nostdin", "-v", "error", "-i", QDir(out).filePath(piece), "-map", "0:a", "-ar",
                          "44100", "-ac", "2", "-f", "s16le", "-"});
            ffmpeg.waitForFinished(120000);
            bytes += ffmpeg.readAllStandardOutput().size();
        }
        // 4 * 2352 = 9408 bytes: at most one CUE frame of slack for each of the four pieces.
        EXPECT_LE(std::abs(bytes - imageBytes), 4 * kFrameBytes) << FormatRow(format).word;
    }
}

// PrepareFile is driven directly here, toggling chapter splitting, to see which rows an image, its
// sheet, an embedded sheet and a broken sheet give.
TEST(CueTracks, TheImageSplitsOnlyWithChaptersAndASheetThatCannotBeCutSaysWhy)
{
    QTemporaryDir work;
    const QString image = MakeImage(work.path(), "album.flac");
    ASSERT_TRUE(
        WriteText(work.filePath("album.cue"), QString::fromLatin1(kSheet).arg("album.flac").toUtf8()));
    // lost.cue names gone.flac, which is never created.
    ASSERT_TRUE(WriteText(work.filePath("lost.cue"), QString::fromLatin1(kSheet).arg("gone.flac").toUtf8()));
    ConversionRig rig;
    TAddContext ctx = MakeAddContext(rig.params, rig.strings);
    for (const bool split : {true, false}) {
        ctx.splitChapters = split;
        // The image named directly is split by the sheet beside it only when splitChapters is on:
        // five rows, against one row otherwise.
        const auto prepared = PrepareFile(image, true, ctx, rig.addRunner);
        ASSERT_TRUE(prepared);
        EXPECT_EQ(prepared->rows.size(), split ? 5u : 1u);
        // Named on its own, the sheet always lists its tracks, under the image's name.
        const auto bySheet = PrepareFile(work.filePath("album.cue"), true, ctx, rig.addRunner);
        ASSERT_TRUE(bySheet);
        // A sheet's rows stand under the image's path, not under the .cue file's.
        EXPECT_EQ(bySheet->fullName, image);
        EXPECT_EQ(bySheet->rows.size(), 5u);
    }
    // A sheet embedded in the image's CUESHEET tag cuts it as a sheet beside it would.
    const QString embedded = work.filePath("embedded.flac");
    // The embedded sheet's FILE line names rip.wav, which does not exist. Cutting still gives five
    // rows, so the image holding the tag is what gets cut.
    ASSERT_TRUE(
        RunFfmpegForTest({"-i", image, "-metadata", "CUESHEET=" + QString::fromLatin1(kSheet).arg("rip.wav"),
                          "-c:a", "copy", embedded}));
    ctx.splitChapters = true;
    const auto cut = PrepareFile(embedded, true, ctx, rig.addRunner);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->rows.size(), 5u);
    // No problem text for a good sheet. For a sheet whose audio is missing, the text names the
    // missing file.
    EXPECT_TRUE(CueSheetProblem(work.filePath("album.cue"), ctx).isEmpty());
    EXPECT_TRUE(CueSheetProblem(work.filePath("lost.cue"), ctx).contains("gone.flac"));
    // The same missing file makes PrepareFile give no result for the sheet.
    EXPECT_FALSE(PrepareFile(work.filePath("lost.cue"), true, ctx, rig.addRunner));
    // A folder's sheets are not files of their own.
    QStringList found = CollectFolderFiles(work.path(), ctx, std::atomic_bool(false), {}, nullptr, nullptr);
    // Sorted because only the set of files is checked, not the order of collection.
    found.sort();
    // Only the two audio files are listed; album.cue and lost.cue are left out.
    EXPECT_EQ(found, QStringList({image, embedded}));
}
