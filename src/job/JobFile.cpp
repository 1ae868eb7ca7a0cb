// A job file for GNU parallel: the claimed rows as shell lines, written whole or not at all.
#include "job/JobFile.h"

#include <QDir>
#include <QSaveFile>

namespace {

// Both LF and CR are checked because either one would end the job line early: ToBytes writes one
// command per line.
bool HasLineBreak(const QString& text)
{
    return text.contains(QChar('\n')) || text.contains(QChar('\r'));
}

} // namespace

JobFile::JobFile(TJobFileSetup setup) : m_setup(std::move(setup))
{
    // In relative mode only the -cover= value is rewritten; mid(7) skips the seven characters of
    // "-cover=". Without relative mode every setting stays as given.
    if (!m_setup.relative)
        return;
    // The cover travels like the inputs (GNU parallel's --basefile): relative to the same folder.
    for (QString& arg : m_setup.settings)
        if (arg.startsWith(QLatin1String("-cover=")))
            arg = QStringLiteral("-cover=") + QDir(m_setup.baseDir).relativeFilePath(arg.mid(7));
}

// A line break is refused in both modes. A tab is refused only in relative mode, because there it
// separates the COMMAND, INPUT and OUTPUT columns.
QString JobFile::LinePath(const QString& path, QString* error) const
{
    if (HasLineBreak(path)) {
        *error = QStringLiteral("a job line cannot hold a name with a line break: ") + path;
        return {};
    }
    if (!m_setup.relative)
        return path;
    if (path.contains(QChar('\t'))) {
        *error = QStringLiteral("a job line without shared storage cannot hold a name with a tab: ") + path;
        return {};
    }
    const QString relative = QDir(m_setup.baseDir).relativeFilePath(path);
    // A relative form that climbs out of baseDir or stays absolute (another drive on Windows) lies
    // outside it. For example, baseDir /w and path /x/a.mp3 give "../x/a.mp3", which is refused.
    if (relative.startsWith(QLatin1String("../")) || relative == QLatin1String("..") ||
        QDir::isAbsolutePath(relative)) {
        *error = QStringLiteral("not below the working folder %1 (job lines without shared storage "
                                "name files relative to it): %2")
                     .arg(m_setup.baseDir, path);
        return {};
    }
    return relative;
}

bool JobFile::Add(const QString& input, const QString& output, const TJobPlace& place, QString* error)
{
    QString unused;
    // LinePath always gets somewhere to write its reason, even when the caller passes no error
    // pointer.
    QString* why = error ? error : &unused;
    TJobRow row;
    row.place = place;
    row.exportTime = m_setup.exportTime;
    row.settings = m_setup.settings;
    row.input = LinePath(input, why);
    // The output is checked only after the input succeeded, so *error keeps the reason of the
    // first path that failed.
    row.output = row.input.isEmpty() ? QString() : LinePath(output, why);
    if (row.input.isEmpty() || row.output.isEmpty())
        return false;
    m_rows << row;
    return true;
}

QByteArray JobFile::ToBytes() const
{
    QByteArray bytes;
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        TJobRow row = m_rows[i];
        // Ids are given at write time from the position, 1 to count, so they follow the order of
        // the Add calls.
        row.id = i + 1;
        row.count = count;
        QString line = JobLineText(m_setup.program, JobRowArguments(row));
        if (m_setup.relative)
            line += QChar('\t') + row.input + QChar('\t') + row.output;
        bytes += line.toUtf8() + '\n';
    }
    return bytes;
}

bool JobFile::SaveToFile(QString* error) const
{
    QSaveFile file(m_setup.fileName);
    // QSaveFile writes to a temporary file and commit replaces the target, so a failure leaves any
    // earlier file as it was. The && chain stops at the first failed step.
    const bool saved = file.open(QIODevice::WriteOnly) && file.write(ToBytes()) >= 0 && file.commit();
    if (!saved && error)
        *error = file.errorString();
    return saved;
}
