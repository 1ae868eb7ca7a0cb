// The -mirror run of the headless tool: checks the folders, brings the state up to date, names the
// files to convert, and after the conversion says what the mirror did besides.
#include "MirrorRun.h"

#include "CliOptions.h"
#include "JsonResults.h"
#include "app/AppLifecycle.h"
#include "app/RunParams.h"
#include "app/SessionJob.h"
#include "job/OutputFormats.h"
#include "mirror/MirrorDatabase.h"
#include "mirror/MirrorPlaylists.h"
#include "mirror/MirrorRecorder.h"
#include "mirror/MirrorSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Prepare returns these codes when the run ends early, and -1 when the conversion is to follow.
enum { kExitFailed = 1, kExitUnusable = 2 };

// Relative paths are resolved against the current folder and cleaned, so "." and ".." parts go:
// "out/../music" run from /data gives /data/music.
QString AbsoluteClean(const QString& path)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

} // namespace

MirrorRun::MirrorRun(const CliOptions& options, QTextStream& out, QTextStream& err)
    : m_options(options), m_out(out), m_err(err)
{
}

MirrorRun::~MirrorRun() = default;

int MirrorRun::Prepare(const std::function<void(AppSession&)>& settings, const std::atomic_bool& stop)
{
    QString outDir;
    for (const QString& arg : m_options.programArgs) {
        const QString param = WithoutLeadingBlanks(arg);
        // Matched case-insensitively; 8 is the length of "-OUTDIR=", and the last such parameter
        // wins.
        if (param.toUpper().startsWith(QLatin1String("-OUTDIR=")))
            outDir = RunParamValue(param, 8);
        else if (!param.startsWith(QChar('-'))) {
            m_err << "-mirror= takes no file or folder of its own: " << arg << Qt::endl;
            return kExitUnusable;
        }
    }
    if (outDir.isEmpty()) {
        m_err << "-mirror= needs the output folder: -outdir=FOLDER" << Qt::endl;
        return kExitUnusable;
    }
    m_source = AbsoluteClean(m_options.mirror);
    m_target = AbsoluteClean(outDir);
    if (const QString problem = MirrorFoldersProblem(m_source, m_target); !problem.isEmpty()) {
        m_err << problem << Qt::endl;
        return kExitUnusable;
    }
    if (!QDir().mkpath(m_target)) {
        m_err << m_target << ": cannot make the output folder" << Qt::endl;
        return kExitUnusable;
    }
    // The lock file sits in the target and tryLock(0) does not wait; the lock lasts as long as
    // m_lock.
    m_lock = std::make_unique<QLockFile>(m_target + QStringLiteral("/.vorcasta-mirror.lock"));
    if (!m_lock->tryLock(0)) {
        // LockFailedError means another process holds the lock; any other lock error is taken as
        // the folder being unwritable, exit 1 rather than 2.
        if (m_lock->error() == QLockFile::LockFailedError) {
            m_err << m_target << ": another mirror run works on this folder" << Qt::endl;
            return kExitUnusable;
        }
        // Nothing is done yet, and the state stays as it was.
        m_err << m_target << ": cannot write in the output folder (is the disk full?)" << Qt::endl;
        return kExitFailed;
    }

    // The settings the conversion will run with, for the fingerprint of the outputs.
    AppSession probe;
    StartUpEnv env;
    env.args = m_options.programArgs;
    env.readOnly = true;
    env.overrideSettings = settings;
    StartUp(probe, env);
    const TConversionJob job = SessionJob(probe, {false, m_options.jobs, m_options.verify});
    const QString ext = QString::fromLatin1(FormatRow(job.encoder.outputFormat).extension);

    m_db = std::make_unique<MirrorDatabase>();
    const MirrorDatabase::OpenResult opened = m_db->Open(m_target);
    // Only Refused and Unusable end the run.
    if (opened == MirrorDatabase::OpenResult::Refused || opened == MirrorDatabase::OpenResult::Unusable) {
        m_err << m_db->Error() << Qt::endl;
        return kExitUnusable;
    }
    if (!m_db->SetAsideNote().isEmpty())
        m_err << m_db->SetAsideNote() << Qt::endl;

    TMirrorScanInput in;
    in.source = m_source;
    in.target = m_target;
    in.settings = MirrorSettingsHash(job);
    in.namePattern = job.output.namePattern;
    in.fixedExt = ext.isEmpty() ? QString() : QChar('.') + ext;
    // When the state was not simply opened, existing outputs may be taken over by their names.
    in.adoptByName = opened != MirrorDatabase::OpenResult::Opened;
    in.prune = m_options.prune;
    in.pictures = m_options.pictures;
    // The watcher only starts a run once the source was quiet for the settling time: a file changed
    // since then came during the run, and waits for the next one (a second of the clock's slack).
    in.settleMs = m_options.settle ? std::max(0, *m_options.settle * 1000 - 1000) : 0;
    m_scan = ScanMirror(in, *m_db, stop);
    for (const QString& problem : std::as_const(m_scan.problems))
        m_err << problem << Qt::endl;

    // The found files follow the tool's own parameters, each marked as added from the source
    // folder.
    m_named.args = m_options.programArgs + m_scan.convert;
    for (const QString& file : std::as_const(m_scan.convert))
        m_named.addedFrom.insert(file, m_source);
    // Made before the early return, so Recorder() is valid whenever -1 is returned.
    m_recorder = std::make_unique<MirrorRecorder>(*m_db, m_target, m_scan.sourceOf);
    if (!m_scan.convert.isEmpty())
        return -1;
    if (m_options.json)
        m_out << SummaryJson({}, m_scan.problems.isEmpty() ? 0 : kExitFailed) << Qt::endl;
    else
        m_out << "0 converted" << Qt::endl;
    // This path ends the run here, so it does the playlists and mirror summary that Finish would.
    KeepPlaylists();
    PrintSummary();
    return m_scan.problems.isEmpty() ? 0 : kExitFailed;
}

void MirrorRun::KeepPlaylists()
{
    if (!m_options.playlists || !m_db)
        return;
    const TMirrorPlaylists lists = WriteMirrorPlaylists(m_target, m_db->LoadAll());
    for (const QString& problem : lists.problems) {
        m_err << problem << Qt::endl;
        // Added to the scan's problems, so Finish, or Prepare's own return, makes an exit code of
        // 0 into 1.
        m_scan.problems << problem;
    }
}

void MirrorRun::PrintSummary() const
{
    if (m_options.json) {
        const QJsonObject mirror{{QStringLiteral("type"), QStringLiteral("mirror")},
                                 {QStringLiteral("unchanged"), m_scan.unchanged},
                                 {QStringLiteral("adopted"), m_scan.adopted},
                                 {QStringLiteral("pruned"), m_scan.pruned},
                                 {QStringLiteral("waiting"), m_scan.waiting},
                                 {QStringLiteral("pictures"), m_scan.picturesCopied},
                                 {QStringLiteral("leftoversRemoved"), m_scan.leftovers}};
        m_out << QJsonDocument(mirror).toJson(QJsonDocument::Compact) << Qt::endl;
        return;
    }
    // The text line gives three of the counts; the JSON object also has waiting, pictures and
    // leftovers removed.
    m_out << "Mirror: " << m_scan.unchanged << " unchanged, " << m_scan.adopted
          << " taken over as they were, " << m_scan.pruned << " removed (source gone)" << Qt::endl;
}

int MirrorRun::Finish(int exitCode)
{
    // The playlists are written before the problems are checked, so their problems count toward
    // the exit code.
    KeepPlaylists();
    PrintSummary();
    if (m_recorder && m_recorder->DiskFull()) {
        m_err << m_target
              << ": the disk is full; the mirror stopped, the files converted and its state are kept"
              << Qt::endl;
        // A full disk keeps an exit code that is already nonzero and turns 0 into 1.
        return exitCode == 0 ? kExitFailed : exitCode;
    }
    if (!m_scan.problems.isEmpty() && exitCode == 0)
        return kExitFailed;
    return exitCode;
}
