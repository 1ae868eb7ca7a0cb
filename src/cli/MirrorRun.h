// The -mirror run of the headless tool: checks the folders, brings the state up to date, names the
// files to convert, and after the conversion says what the mirror did besides.
#pragma once

#include "FolderArguments.h"
#include "mirror/MirrorScan.h"

#include <QLockFile>
#include <QString>
#include <QTextStream>
#include <atomic>
#include <functional>
#include <memory>

struct AppSession;
struct CliOptions;
class MirrorDatabase;
class MirrorRecorder;

class MirrorRun
{
  public:
    MirrorRun(const CliOptions& options, QTextStream& out, QTextStream& err);
    ~MirrorRun();
    MirrorRun(const MirrorRun&) = delete;
    MirrorRun& operator=(const MirrorRun&) = delete;

    /// Everything before the conversion. Returns the exit code when the run ends here (refused,
    /// or nothing to convert), -1 when the files of Arguments() are to be converted.
    /// settings: what the tool does to the session's settings for this run.
    int Prepare(const std::function<void(AppSession&)>& settings, const std::atomic_bool& stop);
    /// The parameters with the files to convert, each noted as found in the source folder.
    const ExpandedArguments& Arguments() const { return m_named; }
    MirrorRecorder& Recorder() { return *m_recorder; }
    /// After the conversion: the mirror's own summary; the exit code, worse when the disk filled.
    int Finish(int exitCode);

  private:
    void PrintSummary() const;
    /// With -playlists=on: each output folder's playlist made equal to what the state holds.
    void KeepPlaylists();

    const CliOptions& m_options;
    QTextStream& m_out;
    QTextStream& m_err;
    QString m_source;
    QString m_target;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<MirrorDatabase> m_db;
    std::unique_ptr<MirrorRecorder> m_recorder;
    TMirrorScan m_scan;
    ExpandedArguments m_named;
};
