// The mirror's state in an SQLite file in the target folder: one row per source file.
#include "mirror/MirrorDatabase.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>
#include <future>

namespace {

// Each instance gets its own connection name, since Qt keys its SQL connections by name.
std::atomic_int g_connections{0};

int OutcomeNumber(TMirrorOutcome outcome)
{
    return static_cast<int>(outcome);
}

// Inverse of OutcomeNumber, which stores the enum's position (Done 0, Failed 1, Pending 2); any
// other stored number reads as Pending.
TMirrorOutcome OutcomeOf(int number)
{
    switch (number) {
    case 0:
        return TMirrorOutcome::Done;
    case 1:
        return TMirrorOutcome::Failed;
    default:
        return TMirrorOutcome::Pending;
    }
}

// A file that is no SQLite database at all would be "opened" and only fail at the first read.
bool LooksLikeSqlite(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // An SQLite file begins with these 15 characters plus a zero byte, which the 16-byte array
    // includes; an empty or shorter file fails the test and is set aside.
    return file.read(16) == QByteArray("SQLite format 3", 16);
}

bool Exec(QSqlDatabase& db, const QString& sql, QString* error = nullptr)
{
    QSqlQuery query(db);
    if (query.exec(sql))
        return true;
    if (error)
        *error = query.lastError().text();
    return false;
}

} // namespace

// m_thread is declared last, so the mutex, condition, queue and flag that Loop uses are
// constructed before the thread starts.
MirrorDatabase::MirrorDatabase()
    : m_connection(QStringLiteral("vorcasta-mirror-%1").arg(g_connections++)), m_thread([this] { Loop(); })
{
}

MirrorDatabase::~MirrorDatabase()
{
    // Closing and removing run on the worker thread that made the connection; the inner scope
    // releases the handle before removeDatabase.
    Call([this] {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connection, false);
            if (db.isValid())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
    });
    {
        const std::lock_guard lock(m_mutex);
        // Set under the lock so Loop's wait predicate sees it; work already queued still runs
        // first.
        m_quit = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void MirrorDatabase::Loop()
{
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || !m_work.empty(); });
            // Returns only when the queue is empty, so quitting never drops queued work.
            if (m_work.empty())
                return;
            work = std::move(m_work.front());
            m_work.pop_front();
        }
        // Runs outside the lock so other threads can queue while a statement executes.
        work();
    }
}

void MirrorDatabase::Call(const std::function<void()>& work)
{
    std::promise<void> done;
    {
        const std::lock_guard lock(m_mutex);
        // Captures work and done by reference, which stays valid because Call waits below until
        // set_value; Call must not be used from work already running on the worker thread, or it
        // waits forever.
        m_work.emplace_back([&] {
            work();
            done.set_value();
        });
    }
    m_wake.notify_all();
    done.get_future().wait();
}

MirrorDatabase::OpenResult MirrorDatabase::Open(const QString& targetFolder)
{
    OpenResult result = OpenResult::Unusable;
    Call([&] { result = OpenHere(targetFolder + QChar('/') + QLatin1String(kFileName)); });
    return result;
}

bool MirrorDatabase::SetAside(const QString& path, const QString& why)
{
    // The suffix is the current time to the second; QFile::rename does not overwrite, so a second
    // set-aside of the same name within that second fails with the error below.
    const QString aside = path + QStringLiteral(".damaged-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (!QFile::rename(path, aside)) {
        m_error =
            QStringLiteral("The mirror's state %1 is damaged (%2) and cannot be set aside").arg(path, why);
        return false;
    }
    // The write-ahead log and shared-memory files, when present, get the same suffix so they stay
    // beside the file they belong to; failures here are ignored.
    for (const char* companion : {"-wal", "-shm"})
        if (QFileInfo::exists(path + QLatin1String(companion)))
            QFile::rename(path + QLatin1String(companion), aside + QLatin1String(companion));
    m_note = QStringLiteral("The mirror's state %1 was damaged (%2): set aside as %3; it is rebuilt from the "
                            "outputs already there")
                 .arg(path, why, aside);
    return true;
}

MirrorDatabase::OpenResult MirrorDatabase::OpenHere(const QString& path)
{
    // Taken before anything touches the path: it decides between Created and Opened and whether a
    // failed check may set the file aside.
    const bool existed = QFileInfo::exists(path);
    bool rebuilt = false;
    // rebuilt records that the file was already set aside, so it is never set aside twice.
    if (existed && !LooksLikeSqlite(path)) {
        if (!SetAside(path, QStringLiteral("not a database")))
            return OpenResult::Unusable;
        rebuilt = true;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(path);
    if (!db.open()) {
        m_error = QStringLiteral("Cannot open the mirror's state %1: %2").arg(path, db.lastError().text());
        return OpenResult::Unusable;
    }
    QSqlQuery check(db);
    // quick_check yields a single "ok" row for a sound file; error rows or a failed statement
    // count as unreadable, and finish releases the statement before any close.
    const bool readable = check.exec(QStringLiteral("PRAGMA quick_check")) && check.next() &&
                          check.value(0).toString() == QLatin1String("ok");
    check.finish();
    // A file that did not exist before is not set aside even if the check fails.
    if (!readable && existed && !rebuilt) {
        db.close();
        if (!SetAside(path, QStringLiteral("its check failed")))
            return OpenResult::Unusable;
        rebuilt = true;
        // Reopening the same path now creates a new, empty file in place of the one set aside.
        if (!db.open()) {
            m_error =
                QStringLiteral("Cannot open the mirror's state %1: %2").arg(path, db.lastError().text());
            return OpenResult::Unusable;
        }
    }
    QSqlQuery version(db);
    const int found =
        version.exec(QStringLiteral("PRAGMA user_version")) && version.next() ? version.value(0).toInt() : 0;
    version.finish();
    if (found > kSchemaVersion) {
        db.close();
        m_error = QStringLiteral("The mirror's state %1 was written by a newer version of the program (state "
                                 "version %2, this one knows %3): it is left as it is")
                      .arg(path)
                      .arg(found)
                      .arg(kSchemaVersion);
        return OpenResult::Refused;
    }
    QString error;
    // The chain stops at the first failure and error holds its text; user_version is stamped last,
    // so a stamped file always has the table.
    const bool made =
        Exec(db, QStringLiteral("PRAGMA journal_mode=WAL"), &error) &&
        Exec(db, QStringLiteral("PRAGMA synchronous=NORMAL"), &error) &&
        Exec(db,
             QStringLiteral("CREATE TABLE IF NOT EXISTS sources (path TEXT PRIMARY KEY, size INTEGER, mtime "
                            "INTEGER, settings TEXT, output TEXT, outcome INTEGER, started INTEGER)"),
             &error) &&
        Exec(db, QStringLiteral("PRAGMA user_version=%1").arg(kSchemaVersion), &error);
    if (!made) {
        m_error = QStringLiteral("Cannot use the mirror's state %1: %2").arg(path, error);
        return OpenResult::Unusable;
    }
    if (rebuilt)
        return OpenResult::Rebuilt;
    // An existing file already at version 1 is Opened; an existing file at version 0 or a new one
    // is Created.
    return existed && found == kSchemaVersion ? OpenResult::Opened : OpenResult::Created;
}

QHash<QString, TMirrorRecord> MirrorDatabase::LoadAll()
{
    QHash<QString, TMirrorRecord> records;
    Call([&] {
        // When Open did not succeed the query fails and an empty hash comes back, the same as for
        // an empty table.
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        query.setForwardOnly(true);
        if (!query.exec(
                QStringLiteral("SELECT path, size, mtime, settings, output, outcome, started FROM sources")))
            return;
        while (query.next()) {
            TMirrorRecord r;
            r.source = query.value(0).toString();
            r.size = query.value(1).toLongLong();
            r.mtime = query.value(2).toLongLong();
            r.settings = query.value(3).toString();
            r.output = query.value(4).toString();
            r.outcome = OutcomeOf(query.value(5).toInt());
            r.started = query.value(6).toLongLong();
            records.insert(r.source, r);
        }
    });
    return records;
}

bool MirrorDatabase::Put(const TMirrorRecord& r)
{
    bool ok = false;
    Call([&] {
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        // path is the primary key, so Put replaces the whole row of a known source and inserts one
        // for a new source.
        query.prepare(
            QStringLiteral("INSERT OR REPLACE INTO sources (path, size, mtime, settings, output, outcome, "
                           "started) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        query.addBindValue(r.source);
        query.addBindValue(r.size);
        query.addBindValue(r.mtime);
        query.addBindValue(r.settings);
        query.addBindValue(r.output);
        query.addBindValue(OutcomeNumber(r.outcome));
        query.addBindValue(r.started);
        ok = query.exec();
    });
    return ok;
}

bool MirrorDatabase::Remove(const QString& source)
{
    bool ok = false;
    Call([&] {
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        query.prepare(QStringLiteral("DELETE FROM sources WHERE path = ?"));
        query.addBindValue(source);
        // Deleting a path that has no row still succeeds, touching zero rows.
        ok = query.exec();
    });
    return ok;
}
