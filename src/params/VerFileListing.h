// The version files of the shared tools folders beside the program folder, listed once for all tools.
#pragma once

#include <QString>
#include <QStringList>
#include <mutex>
#include <thread>

/// The version-file search of one program folder. The folders are listed at the first search and
/// the listing serves every later search and every tool (a start lists them once); the version files
/// themselves are read afresh at each search. Safe to search from several threads at once.
class VerFileListing
{
  public:
    /// For the program folder startDir: "<parent>/_common", then "<parent>", 3 levels deep. A parent
    /// that is a system folder is searched only at its own level unless it holds a "_common" folder.
    explicit VerFileListing(QString startDir);
    /// Waits for a listing set going by ListAhead.
    ~VerFileListing();
    VerFileListing(const VerFileListing&) = delete;
    VerFileListing& operator=(const VerFileListing&) = delete;

    /// Lists the folders on a thread of its own, so a crowded parent folder is read while the start
    /// goes on; the first search waits for it. Once per listing.
    void ListAhead() const;

    /// The tool file beside the first version file whose [MAIN] tool/bits/ver equal the wanted
    /// values (ignoring case); empty when none matches or that file is missing. The parent's search
    /// follows the shared folder's only when the shared folder gave nothing.
    QString Find(const QString& tool, const QString& bits, const QString& version) const;

  private:
    struct Lists
    {
        QStringList common; // version files under "<parent>/_common", in search order
        QStringList parent; // version files under "<parent>"
    };
    const Lists& Listed() const;

    QString m_startDir;
    mutable std::once_flag m_listedOnce;
    mutable Lists m_lists;
    mutable std::once_flag m_aheadOnce;
    mutable std::thread m_ahead;
};
