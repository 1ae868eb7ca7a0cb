// The mirror's state in an SQLite file in the target folder: one row per source file.
#pragma once

#include "mirror/MirrorRecord.h"

#include <QHash>
#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

/// Every call may come from any thread: the connection lives on a thread of its own (Qt's SQL
/// connections belong to the thread that made them), and each call waits for its statement.
class MirrorDatabase
{
  public:
    static constexpr int kSchemaVersion = 1;
    static constexpr const char* kFileName = ".vorcasta-mirror.db";

    enum class OpenResult {
        Opened,   ///< an existing state
        Created,  ///< none was there: a new, empty state
        Rebuilt,  ///< a damaged one was set aside (SetAsideNote says where); a new, empty state
        Refused,  ///< made by a newer version: left alone, nothing may be done (Error says why)
        Unusable, ///< cannot be opened or made (Error says why)
    };

    MirrorDatabase();
    ~MirrorDatabase();
    MirrorDatabase(const MirrorDatabase&) = delete;
    MirrorDatabase& operator=(const MirrorDatabase&) = delete;

    OpenResult Open(const QString& targetFolder);
    const QString& Error() const { return m_error; }
    const QString& SetAsideNote() const { return m_note; }

    /// Every record, by source path.
    QHash<QString, TMirrorRecord> LoadAll();
    bool Put(const TMirrorRecord& record);
    bool Remove(const QString& source);

  private:
    void Call(const std::function<void()>& work);
    void Loop();
    OpenResult OpenHere(const QString& path);
    bool SetAside(const QString& path, const QString& why);

    QString m_connection;
    QString m_error;
    QString m_note;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_work;
    bool m_quit = false;
    std::thread m_thread;
};
