// The output names one conversion run holds: reserved on disk (or, for a script, in memory), the
// run's inputs by identity, the hidden files the encoder writes to, and the clean-up of leftovers.
#pragma once

#include "job/OutputFileOps.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class OutputClaims
{
  public:
    enum class Mode {
        Files,  ///< a real run: a free name is created at once, so no other run can take it
        Script, ///< a saved script: names are only remembered, nothing is created
    };
    explicit OutputClaims(Mode mode = Mode::Files);

    /// The job's input files; an output that is one of them (by identity, not by name) is never
    /// overwritten.
    void SetInputs(const QStringList& inputs);
    bool IsInput(const QString& path) const;
    /// True when this run already wrote (or reserved) the path: a later row must not replace it.
    bool IsOurs(const QString& path) const;

    /// True when the name is in use: a file (leftovers of ours for it are cleaned first) or a
    /// name this run holds.
    bool Taken(const QString& path);
    enum class ClaimResult {
        Claimed, ///< the name is this run's now
        Taken,   ///< another file or run has it
        Failed,  ///< the folder cannot hold it (the encoder's run will report why)
    };
    /// Reserves a free name (its folder is made when missing).
    ClaimResult Claim(const QString& path);
    /// Remembers an existing file the run will replace, so later rows leave it alone.
    void Keep(const QString& path);

    /// A new empty hidden file beside the output for the encoder to write; empty when none can
    /// be made (*error says why).
    QString CreateTempFor(const QString& output, QString* error = nullptr);
    /// After a good run: the hidden file replaces the final name.
    bool Commit(const QString& temp, const QString& output, QString* error = nullptr);
    /// After a failed or aborted run: the hidden file goes, and so does the reservation of the
    /// final name when this run made it and nothing was written to it since.
    void Discard(const QString& temp, const QString& output);

    /// Deletes this run's hidden files of that output left by a run that no longer exists, and
    /// the empty reservation such a run left under the final name. True when one was deleted.
    bool CleanLeftovers(const QString& output);

    /// The output name that was one of the inputs in the last naming (empty when none).
    const QString& InputClash() const { return m_inputClash; }
    void SetInputClash(const QString& path) { m_inputClash = path; }

  private:
    struct TReserved
    {
        QString path;
        TFileIdentity identity;
    };

    Mode m_mode;
    QList<TFileIdentity> m_inputs;
    QSet<QString> m_ours;        // names written or reserved by this run
    QList<TReserved> m_reserved; // empty files this run created under final names
    QString m_inputClash;
};
