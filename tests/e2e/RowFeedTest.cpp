// A conversion that starts while its later rows are still being added.
#include "ConversionHarness.h"

#include "MediaFixtures.h"
#include "TestFiles.h"
#include "analysis/FileRow.h"
#include "job/InputPath.h"
#include "run/RowFeed.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <climits>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Hands out one file's rows at a time, the next one gapMs after the last, as adding does with files
// still under analysis.
class TricklingFeed : public RowFeed
{
  public:
    TricklingFeed(const QList<TFileRow>& rows, int gapMs) : m_gapMs(gapMs)
    {
        for (const TFileRow& row : rows) {
            if (m_files.isEmpty() || GetNgFullFileName(row) != GetNgFullFileName(m_files.last().first()))
                m_files.append(QList<TFileRow>());
            m_files.last() << row;
        }
        m_clock.start();
    }

    QStringList PendingInputs() const override
    {
        QStringList inputs;
        for (qsizetype i = m_next; i < m_files.size(); ++i)
            inputs << GetNgFullFileName(m_files[i].first());
        return inputs;
    }

    QList<TFileRow> Take(int waitMs) override
    {
        if (Ended())
            return {};
        const qint64 due = m_gapMs - m_clock.elapsed();
        if (due > 0)
            QThread::msleep(std::min<qint64>(due, waitMs));
        if (m_clock.elapsed() < m_gapMs)
            return {};
        m_clock.restart();
        return m_files[m_next++];
    }

    bool Ended() const override { return m_next >= m_files.size(); }
    qsizetype FilesHanded() const { return m_next; }

  private:
    const int m_gapMs;
    QList<QList<TFileRow>> m_files;
    qsizetype m_next = 0;
    QElapsedTimer m_clock;
};

struct RunRecord
{
    QStringList commands;
    QMap<QString, QMap<QString, QString>> outputs; // file name -> ffprobe's view, tags included
    QStringList statuses;
    QList<TRowOutcome> outcomes;
    int errors = 0;
    QByteArray songMp3; // the input that an earlier row's output would be named as
};

} // namespace

// Rows handed over while the first ones convert give what the whole list given at once gives: the
// same commands, output names (an output never takes the name of an input still to come), tags
// (automatic track numbers count the whole list), statuses and errors.
TEST(RowFeed, RowsThatComeDuringTheConversionConvertAsTheWholeListWould)
{
    const MediaFixtures& m = MediaFixtures::Get();
    struct Case
    {
        const char* name;
        int jobs;
        bool customTags;
        TOverwriteParams outputExists;
    };
    const QList<Case> cases = {{"one job, copied tags, overwritten outputs", 1, false, opOverwrite},
                               {"two jobs, numbered tracks, renamed outputs", 2, true, opRename}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMap<bool, RunRecord> records;
        qsizetype handedAtFirstStart = -1;
        for (const bool fed : {false, true}) {
            QTemporaryDir work;
            // "song.wav" converts to the name of "song.mp3", which comes after it.
            QStringList files;
            for (const QString& f : {m.wav, m.mp3Tagged, m.flvMp3, m.mkvChapters, m.garbageFlv, m.wav}) {
                const QString name =
                    files.size() == 0 ? QStringLiteral("song.wav")
                    : files.size() == 1
                        ? QStringLiteral("song.mp3")
                        : QStringLiteral("%1-%2").arg(files.size()).arg(QFileInfo(f).fileName());
                ASSERT_TRUE(QFile::copy(f, work.filePath(name)));
                files << work.filePath(name);
            }
            ConversionRig rig;
            const QString log = work.filePath("runs.log");
            rig.params.ffmpeg = WriteLoggingFFmpeg(work.path(), log);
            const QList<TFileRow> rows = rig.RowsFor(files);
            TConversionJob job = ConversionRig::Mp3JobInto(work.path());
            job.jobs = c.jobs;
            job.output.outputExists = c.outputExists;
            if (c.customTags) {
                job.tags.tagMode = kTagAddCustom;
                job.tags.autoNumbering = true;
                job.tags.artist = QStringLiteral("Feed");
            }
            TricklingFeed feed(rows, 150);
            if (fed) {
                rig.observer.onInput = [&](int) {
                    if (handedAtFirstStart < 0)
                        handedAtFirstStart = feed.FilesHanded();
                };
                rig.driver.actConvertExecute({}, job, &feed);
            } else {
                rig.driver.actConvertExecute(rows, job);
            }
            RunRecord& r = records[fed];
            for (const QStringList& run : LoggedRuns(log))
                r.commands << run.join(' ').replace(work.path(), "WORK");
            for (const QString& f : QDir(work.path()).entryList(QDir::Files, QDir::Name))
                if (f.endsWith(".mp3") && !files.contains(work.filePath(f)))
                    r.outputs.insert(f, ProbeAudio(work.filePath(f)));
            for (int i = 0; i < rows.size(); ++i) {
                r.statuses << rig.observer.Status(i);
                r.outcomes << rig.observer.Outcome(i);
            }
            r.errors = rig.driver.ErrorLog().ErrorCount();
            r.songMp3 = ReadAll(work.filePath("song.mp3"));
        }
        std::sort(records[false].commands.begin(), records[false].commands.end());
        std::sort(records[true].commands.begin(), records[true].commands.end());
        EXPECT_EQ(records[true].commands, records[false].commands);
        EXPECT_EQ(records[true].outputs, records[false].outputs);
        EXPECT_EQ(records[true].statuses, records[false].statuses);
        EXPECT_EQ(records[true].outcomes, records[false].outcomes);
        EXPECT_EQ(records[true].errors, records[false].errors);
        EXPECT_EQ(records[true].errors, 1) << "the garbage file";
        EXPECT_EQ(records[true].songMp3, ReadAll(m.mp3Tagged)) << "the input song.mp3 is kept as it was";
        EXPECT_EQ(records[true].outputs.size(), 8) << records[true].outputs.keys().join(", ").toStdString();
        if (c.customTags) {
            EXPECT_EQ(handedAtFirstStart, 6) << "track numbers wait for the whole list";
            EXPECT_EQ(records[true].outputs.first().value("track").section('/', 1), "9");
        } else {
            EXPECT_LT(handedAtFirstStart, 3) << "the first row started while the others were added";
        }
    }
}

// An Abort while the conversion waits for files still being added ends the run at once.
TEST(RowFeed, AbortDoesNotWaitForTheRowsToCome)
{
    const MediaFixtures& m = MediaFixtures::Get();
    QTemporaryDir work;
    ConversionRig rig;
    const QList<TFileRow> rows = rig.RowsFor({m.flvMp3, m.wav});
    TricklingFeed feed(rows.mid(1), 600000);
    std::thread abort([&rig] {
        QThread::msleep(1500);
        rig.driver.RequestAbort();
    });
    QElapsedTimer clock;
    clock.start();
    const TConversionResult result =
        rig.driver.actConvertExecute(rows.mid(0, 1), ConversionRig::Mp3JobInto(work.path()), &feed);
    const qint64 elapsed = clock.elapsed();
    abort.join();
    EXPECT_LT(elapsed, 20000) << "the run waited for the next file";
    EXPECT_TRUE(result.aborted);
    EXPECT_EQ(rig.observer.Outcome(0), TRowOutcome::Ok);
    EXPECT_EQ(rig.observer.Outcome(1), TRowOutcome::NotStarted);
}

// While files are still coming, the progress counts each of them and weighs it as an average row: a
// first row that is done is not the whole run.
TEST(RowFeed, ProgressCountsTheFilesStillToCome)
{
    QTemporaryDir work;
    QStringList files;
    for (int i = 1; i <= 4; ++i) {
        files << work.filePath(QStringLiteral("tone%1.wav").arg(i));
        ASSERT_TRUE(QFile::copy(MediaFixtures::Get().wav, files.last()));
    }
    ConversionRig rig;
    const QList<TFileRow> rows = rig.RowsFor(files);
    TricklingFeed feed(rows, 400);
    int maxPercent = -1;
    int minTotal = INT_MAX;
    rig.observer.onJobs = [&](const TJobsProgress& progress) {
        if (feed.Ended())
            return;
        maxPercent = std::max(maxPercent, progress.percent);
        minTotal = std::min(minTotal, progress.total);
    };
    TConversionJob job = ConversionRig::Mp3JobInto(work.filePath("out"));
    job.jobs = 1;
    rig.driver.actConvertExecute({}, job, &feed);
    EXPECT_EQ(rig.observer.Outcome(3), TRowOutcome::Ok);
    EXPECT_EQ(minTotal, 4);
    EXPECT_GE(maxPercent, 0) << "a report came while files were still coming";
    EXPECT_LE(maxPercent, 75);
}
