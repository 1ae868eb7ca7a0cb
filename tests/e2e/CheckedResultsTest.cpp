// A converted row is plainly OK only when nothing casts doubt on it: damage met in the source, an
// output shorter than its source, or (when asked) a written file that does not decode.
#include "ConversionHarness.h"

#include "DamagedMedia.h"
#include "MediaFixtures.h"
#include "TestFiles.h"
#include "job/OutputSettings.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Each source gets its own rig and output folder, so logs and outcomes never mix between cases.
TEST(CheckedResults, DoubtfulResultsAreNeverPlainOkAndCleanOnesAre)
{
    const DamagedMedia& damaged = DamagedMedia::Get();
    struct Case
    {
        const char* name;
        QString input;
        TRowOutcome outcome;
        QStringList logHas;
    };
    // logHas lists fragments that must each appear in the error log; an empty list means the log
    // must be empty.
    const Case cases[] = {
        {"MP3 cut short",
         damaged.truncatedMp3,
         TRowOutcome::OkWarnings,
         {"the output is 4.", "the source's part is 10.0 s: the end is missing."}},
        {"FLV overwritten in the middle",
         damaged.damagedFlv,
         TRowOutcome::OkWarnings,
         {"decoding error(s) in the source", "Packet mismatch"}},
        {"FLV with a part cut out",
         damaged.gappedFlv,
         TRowOutcome::OkWarnings,
         {"decoding error(s) in the source", "%) shorter than its source"}},
        {"clean MP3", damaged.cleanMp3, TRowOutcome::Ok, {}},
        {"clean WAV", MediaFixtures::Get().wav, TRowOutcome::Ok, {}},
    };
    for (const Case& c : cases) {
        QTemporaryDir out;
        ConversionRig rig;
        const QList<TFileRow> rows = rig.RowsFor({c.input});
        // Each source file must give exactly one row, with no chapter rows.
        ASSERT_EQ(rows.size(), 1) << c.name;
        const TConversionResult result =
            rig.driver.actConvertExecute(rows, ConversionRig::Mp3JobInto(out.path()));
        EXPECT_EQ(rig.observer.Outcome(0), c.outcome) << c.name;
        EXPECT_EQ(result.errorCount, 0) << c.name;
        const QString log = rig.driver.ErrorLog().Text();
        // Warnings and the log go together: clean cases leave it empty, and doubtful ones always
        // write to it.
        EXPECT_EQ(log.isEmpty(), c.logHas.isEmpty()) << c.name << ": " << log.toStdString();
        for (const QString& part : c.logHas)
            EXPECT_TRUE(log.contains(part)) << c.name << ": " << log.toStdString();
        // The status text reads "OK with warnings" only for OkWarnings, and is empty otherwise.
        EXPECT_EQ(rig.observer.Status(0), c.outcome == TRowOutcome::OkWarnings ? "OK with warnings" : "")
            << c.name;
        // A warning keeps the file: it is the best the source allows.
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 1) << c.name;
    }
}

TEST(CheckedResults, VerifyingRefusesADamagedOutputAndKeepsTheEarlierFile)
{
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    ASSERT_FALSE(ffmpeg.isEmpty());
    QTemporaryDir work;
    const QString out = work.filePath("out");
    QDir().mkpath(out);
    // An encoder that exits 0 over a file it damaged: 4 KiB in the middle overwritten.
    const QString damaging = work.filePath("ffmpeg-that-damages");
    // The script runs the real ffmpeg with every argument and passes on any failure; it then takes
    // the last argument under $OUT as the output file and overwrites 4096 bytes from its midpoint
    // with random data, keeping the length, so a 200000-byte file is damaged at bytes 100000 to
    // 104095.
    WriteText(damaging, QStringLiteral("#!/bin/sh\n"
                                       "\"$FFMPEG\" \"$@\" || exit $?\n"
                                       "for a in \"$@\"; do case \"$a\" in \"$OUT\"/*) f=$a;; esac; done\n"
                                       "[ -n \"$f\" ] || exit 0\n"
                                       "size=$(stat -c %s \"$f\")\n"
                                       "dd if=/dev/urandom of=\"$f\" bs=1 seek=$((size / 2)) count=4096 "
                                       "conv=notrunc 2>/dev/null\n"));
    QFile::setPermissions(damaging, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Set in this process, so the script launched as a child inherits them.
    qputenv("FFMPEG", ffmpeg.toLocal8Bit());
    qputenv("OUT", out.toLocal8Bit());
    // The path where the conversion's output is expected, so the Overwrite mode has an existing
    // file to replace.
    const QString earlier = out + "/damaged_clean.mp3";

    struct Case
    {
        const char* name;
        QString encoder;
        bool verify;
        TRowOutcome outcome;
    };
    const Case cases[] = {
        {"damaged, not verified: nothing tells", damaging, false, TRowOutcome::OkOverwritten},
        {"damaged, verified", damaging, true, TRowOutcome::Failed},
        {"clean, verified", ffmpeg, true, TRowOutcome::OkOverwritten},
    };
    for (const Case& c : cases) {
        // Rewritten before each case, so every case starts from the same 16-byte placeholder.
        WriteText(earlier, QByteArray("the earlier file"));
        ConversionRig rig;
        // Chooses which executable the conversion runs as ffmpeg: the damaging script or the real
        // one.
        rig.params.ffmpeg = c.encoder;
        const QList<TFileRow> rows = rig.RowsFor({DamagedMedia::Get().cleanMp3});
        ASSERT_EQ(rows.size(), 1);
        TConversionJob job = ConversionRig::Mp3JobInto(out);
        job.output.outputExists = opOverwrite;
        job.verifyOutputs = c.verify;
        const TConversionResult result = rig.driver.actConvertExecute(rows, job);
        EXPECT_EQ(rig.observer.Outcome(0), c.outcome) << c.name;
        const QString log = rig.driver.ErrorLog().Text();
        if (c.outcome == TRowOutcome::Failed) {
            EXPECT_EQ(result.errorCount, 1) << c.name;
            EXPECT_TRUE(
                log.contains("the written file did not decode cleanly when checked; it was not kept!"))
                << log.toStdString();
            // A refused output leaves the earlier file untouched.
            EXPECT_EQ(ReadAll(earlier), QByteArray("the earlier file")) << c.name;
        } else {
            EXPECT_TRUE(log.isEmpty()) << c.name << ": " << log.toStdString();
            // More than 100000 bytes means a real MP3 replaced the placeholder; the unverified
            // damaged case also ends here, which shows nothing detected the damage.
            EXPECT_GT(ReadAll(earlier).size(), 100000) << c.name;
        }
        // Counting hidden files too shows that no temporary file is left beside the result.
        EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden).size(), 1) << c.name; // no hidden leftover
    }
}
