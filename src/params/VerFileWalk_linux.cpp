// One folder of the version-file walk read with the system's own directory calls. A parent of
// thousands of folders is read at every start: the entry types come with the names, so a folder costs
// an open and a read or two, and only links and the rare entry of unknown type are looked up.
#include "params/VerFileWalk.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class EntryKind { Folder, FolderLink, Other };

EntryKind KindOf(int folderFd, const char* name, unsigned char type)
{
    if (type == DT_DIR)
        return EntryKind::Folder;
    if (type != DT_LNK && type != DT_UNKNOWN)
        return EntryKind::Other;
    struct stat st
    {
    };
    if (type == DT_UNKNOWN) {
        if (fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return EntryKind::Other;
        if (!S_ISLNK(st.st_mode))
            return S_ISDIR(st.st_mode) ? EntryKind::Folder : EntryKind::Other;
    }
    if (fstatat(folderFd, name, &st, 0) != 0)
        return EntryKind::Other;
    return S_ISDIR(st.st_mode) ? EntryKind::FolderLink : EntryKind::Other;
}

bool EndsWithVer(const char* name)
{
    const size_t length = std::strlen(name);
    return length >= 4 && strcasecmp(name + length - 4, ".ver") == 0;
}

/// The name as text, or empty when it is no text in the system's encoding (Qt's listing skips those).
QString NameText(const char* name)
{
    const QByteArray raw = QByteArray::fromRawData(name, qsizetype(std::strlen(name)));
    if (std::all_of(raw.begin(), raw.end(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(raw);
    const QString text = QFile::decodeName(raw);
    return QFile::encodeName(text) == raw ? text : QString();
}

class FolderFd
{
  public:
    explicit FolderFd(const QString& folder)
        : m_fd(::open(QFile::encodeName(folder.isEmpty() ? QStringLiteral("/") : folder).constData(),
                      O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
    }
    ~FolderFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderFd(const FolderFd&) = delete;
    FolderFd& operator=(const FolderFd&) = delete;
    int Get() const { return m_fd; }

  private:
    int m_fd;
};

} // namespace

VerFolderEntries ReadVerFolder(const QString& folder, bool withSubFolders)
{
    VerFolderEntries entries;
    const FolderFd fd(folder);
    if (fd.Get() < 0)
        return entries;
    alignas(dirent64) char buffer[16384];
    for (;;) {
        const ssize_t filled = getdents64(fd.Get(), buffer, sizeof buffer);
        if (filled <= 0)
            return entries;
        for (ssize_t at = 0; at < filled;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            at += entry->d_reclen;
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                continue;
            const bool verName = EndsWithVer(name);
            if (!withSubFolders && !verName)
                continue;
            const EntryKind kind = KindOf(fd.Get(), name, entry->d_type);
            if (kind == EntryKind::Other && !verName)
                continue;
            if (kind != EntryKind::Other && !withSubFolders)
                continue;
            const QString text = NameText(name);
            if (text.isEmpty())
                continue;
            const QString path = folder + u'/' + text;
            if (kind == EntryKind::Other)
                entries.verFiles.append(path);
            else if (kind == EntryKind::Folder || !LinkLoopsBack(path, folder))
                entries.subFolders.append(path);
        }
    }
}
