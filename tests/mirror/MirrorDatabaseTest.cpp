// The mirror's state file: records kept across runs, a damaged file set aside, a newer one refused.
#include "mirror/MirrorDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs the sqlite3 command-line program with the database path and one statement as its two
// arguments, waits up to ten seconds and returns trimmed standard output; standard error is not
// read, so a failing statement gives empty text.
QString Sqlite(const QString& db, const QString& sql)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {db, sql});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Full path of the state file inside the temporary folder, built from the class's own file-name
// constant.
QString DbPath(const QTemporaryDir& dir)
{
    return dir.filePath(QLatin1String(MirrorDatabase::kFileName));
}

} // namespace

TEST(MirrorDatabase, RecordsLastAcrossRunsInWalMode)
{
    QTemporaryDir dir;
    // The space and the non-ASCII letter check that paths survive the round trip, and the two
    // records differ in their last number (0 and 789).
    const TMirrorRecord done{"a/b ł.flac", 123, 456, "hash", "a/b ł.mp3", TMirrorOutcome::Done, 0};
    const TMirrorRecord pending{"c.flac", 1, 2, "hash", "c.mp3", TMirrorOutcome::Pending, 789};
    {
        MirrorDatabase db;
        ASSERT_EQ(db.Open(dir.path()), MirrorDatabase::OpenResult::Created) << db.Error().toStdString();
        ASSERT_TRUE(db.Put(done));
        ASSERT_TRUE(db.Put(pending));
        // A record that is put and then removed must not come back, which is why the reload
        // expects exactly two records.
        ASSERT_TRUE(db.Put({"gone.flac", 1, 1, "hash", "", TMirrorOutcome::Failed, 0}));
        ASSERT_TRUE(db.Remove("gone.flac"));
    }
    // Checked after the first instance has gone out of scope, through the external tool, so the
    // journal mode must be stored in the file itself.
    EXPECT_EQ(Sqlite(DbPath(dir), "PRAGMA journal_mode"), "wal");
    MirrorDatabase db;
    // Opened rather than Created, because the file from the first run now exists.
    ASSERT_EQ(db.Open(dir.path()), MirrorDatabase::OpenResult::Opened);
    const QHash<QString, TMirrorRecord> records = db.LoadAll();
    ASSERT_EQ(records.size(), 2);
    // value() yields a default record for a missing key, so a lost record fails the comparison
    // instead of crashing.
    EXPECT_EQ(records.value(done.source), done);
    EXPECT_EQ(records.value(pending.source), pending);
}

TEST(MirrorDatabase, DamagedStateIsSetAsideAndANewOneBegins)
{
    // Two kinds of damage: plain text, and a 16-byte header followed by 4080 filler bytes (4096 in
    // all); the explicit length 16 keeps the embedded zero, where the one-argument constructor
    // would stop in front of it.
    for (const QByteArray& damage : {QByteArray("not a database at all"),
                                     QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\x5a')}) {
        // A fresh folder for each case, so exactly one set-aside copy can be expected each time.
        QTemporaryDir dir;
        QFile f(DbPath(dir));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damage);
        f.close();
        MirrorDatabase db;
        ASSERT_EQ(db.Open(dir.path()), MirrorDatabase::OpenResult::Rebuilt) << db.Error().toStdString();
        EXPECT_TRUE(db.SetAsideNote().contains("set aside")) << db.SetAsideNote().toStdString();
        EXPECT_TRUE(db.LoadAll().isEmpty());
        // QDir::Hidden is part of the filter so that a set-aside name beginning with a dot is
        // still listed.
        const QStringList aside =
            QDir(dir.path())
                .entryList({QString(MirrorDatabase::kFileName) + ".damaged-*"}, QDir::Files | QDir::Hidden);
        ASSERT_EQ(aside.size(), 1);
        // The set-aside copy must hold the damaged bytes unchanged.
        EXPECT_EQ(ReadAll(dir.filePath(aside.first())), damage);
    }
}

TEST(MirrorDatabase, StateOfANewerVersionIsRefusedAndLeftAlone)
{
    QTemporaryDir dir;
    {
        MirrorDatabase db;
        ASSERT_EQ(db.Open(dir.path()), MirrorDatabase::OpenResult::Created);
        ASSERT_TRUE(db.Put({"a.flac", 1, 2, "hash", "a.mp3", TMirrorOutcome::Done, 0}));
    }
    // The stored user_version is raised one above the schema version the class knows, after the
    // first instance has closed the file.
    Sqlite(DbPath(dir), QStringLiteral("PRAGMA user_version=%1").arg(MirrorDatabase::kSchemaVersion + 1));
    // Bytes taken before Open, to show that a refused open leaves the file exactly as it was.
    const QByteArray before = ReadAll(DbPath(dir));
    MirrorDatabase db;
    EXPECT_EQ(db.Open(dir.path()), MirrorDatabase::OpenResult::Refused);
    EXPECT_TRUE(db.Error().contains("newer version")) << db.Error().toStdString();
    EXPECT_EQ(ReadAll(DbPath(dir)), before);
    // The earlier record is still readable with the external tool.
    EXPECT_EQ(Sqlite(DbPath(dir), "SELECT output FROM sources"), "a.mp3");
}
