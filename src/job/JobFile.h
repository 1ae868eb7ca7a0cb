// A job file for GNU parallel: one line per row, each converting its row alone on any host.
#pragma once

#include "job/JobLine.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

/// What every line of a job file shares.
struct TJobFileSetup
{
    QString fileName;
    QString program;       ///< vorcasta-cli as the hosts start it
    QStringList settings;  ///< the setting parameters, the same on every line
    qint64 exportTime = 0; ///< seconds since 1970 (UTC)
    /// No shared storage: paths relative to baseDir, each line "COMMAND<tab>INPUT<tab>OUTPUT" so that
    /// GNU parallel can send the input and bring the output back.
    bool relative = false;
    QString baseDir;
};

class JobFile
{
  public:
    JobFile() = default;
    explicit JobFile(TJobFileSetup setup);

    bool Active() const { return !m_setup.fileName.isEmpty(); }
    /// Takes a row whose output name is claimed. False with *error when the row cannot become a
    /// line (a line break in a name; with relative paths, a tab or a file outside the base folder).
    bool Add(const QString& input, const QString& output, const TJobPlace& place, QString* error);
    int Count() const { return int(m_rows.size()); }
    const QString& FileName() const { return m_setup.fileName; }

    /// The file contents: UTF-8, one line per row, each ended by LF.
    QByteArray ToBytes() const;
    /// Writes the file whole or not at all. False with the reason in *error.
    bool SaveToFile(QString* error = nullptr) const;

  private:
    /// The path as the line carries it; empty with *error when it cannot be carried.
    QString LinePath(const QString& path, QString* error) const;

    TJobFileSetup m_setup;
    QList<TJobRow> m_rows;
};
