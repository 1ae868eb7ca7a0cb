// A folder tree watched for changes through inotify: one watch per folder, new folders joining.
#include "mirror/FolderWatch.h"

#include <QDirIterator>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// The mask covers finished writes, in-place changes, attribute changes, entries made, deleted or
// moved in and out, and the watched folder itself going away; IN_ONLYDIR makes the add fail on
// anything that is not a folder, and IN_DONT_FOLLOW keeps a symbolic link from being followed to a
// folder outside the tree.
constexpr uint32_t kEvents = IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                             IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;

} // namespace

FolderWatch::FolderWatch(QString root, QObject* parent) : QObject(parent), m_root(std::move(root)) {}

FolderWatch::~FolderWatch()
{
    // The notifier goes before the descriptor it polls is closed, so it never watches a closed
    // descriptor.
    m_notifier.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FolderWatch::Start(QString* error)
{
    // Nonblocking, so the read loop in Read ends when the queue is drained (read returns -1)
    // instead of blocking the event loop.
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const int rootWatch = ::inotify_add_watch(m_fd, m_root.toLocal8Bit().constData(), kEvents);
    if (rootWatch < 0) {
        if (error)
            *error = m_root + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // The root's descriptor is stored first so events inside it resolve to a path when a new
    // subfolder has to be joined.
    m_folders.insert(rootWatch, m_root);
    AddTree(m_root);
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &FolderWatch::Read);
    return true;
}

void FolderWatch::AddTree(const QString& folder)
{
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString sub = it.next();
        // A subfolder that cannot be watched (gone meanwhile, no permission, watch limit reached)
        // is skipped; the others stay watched.
        const int wd = ::inotify_add_watch(m_fd, sub.toLocal8Bit().constData(), kEvents);
        if (wd >= 0)
            m_folders.insert(wd, sub);
    }
}

void FolderWatch::Read()
{
    // Aligned for inotify_event so the casts below read aligned headers; one read may return many
    // events, and the loop repeats until the queue is empty.
    alignas(inotify_event) char buffer[16384];
    bool changed = false;
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Each record is a fixed header followed by len bytes of zero-padded name, so the next
            // record starts after both.
            at += ssize_t(sizeof(inotify_event)) + event->len;
            changed = true;
            // The kernel dropped this watch (its folder was deleted or moved away); forgetting the
            // descriptor keeps a reused number from lending a stale path.
            if (event->mask & IN_IGNORED) {
                m_folders.remove(event->wd);
                continue;
            }
            // A folder made or moved in: watched too, with whatever it already holds.
            if ((event->mask & IN_ISDIR) && (event->mask & (IN_CREATE | IN_MOVED_TO)) && event->len > 0) {
                const QString folder =
                    m_folders.value(event->wd) + QChar('/') + QString::fromLocal8Bit(event->name);
                const int wd = ::inotify_add_watch(m_fd, folder.toLocal8Bit().constData(), kEvents);
                if (wd >= 0)
                    m_folders.insert(wd, folder);
                // Subfolders created or moved in before the new watch existed are caught by
                // walking the new folder too.
                AddTree(folder);
            }
        }
    }
    // Every event of one call, including a queue overflow, comes out as a single Changed signal.
    if (changed)
        Q_EMIT Changed();
}
