// The error log of a conversion: one numbered entry per failed encoder run, kept in memory.
#pragma once

#include <QDateTime>
#include <QStringList>

class TErrorLog
{
  public:
    /// Empties the log and sets the error count to 0 (start of every conversion).
    void ClearErrorLog();
    /// Appends one entry: "Error # n" and ten hyphens (only for n > 0), the date and time line,
    /// the text (may hold several lines) and 69 hyphens.
    void AddErrorLogEntry(const QString& text, int entryNumber);
    /// Same, with a fixed time (the log shows the moment of the failure).
    void AddErrorLogEntry(const QString& text, int entryNumber, const QDateTime& when);

    int ErrorCount() const { return m_errorCount; }
    /// Counts one more failed run and returns the new count (the entry number).
    int CountError() { return ++m_errorCount; }
    const QStringList& Lines() const { return m_lines; }
    bool IsEmpty() const { return m_lines.isEmpty(); }
    /// The whole log with CR LF line ends.
    QString Text() const;
    /// Writes the log as UTF-8 text with CR LF line ends; false (with *error set) when the file
    /// cannot be written. The log itself stays as it is.
    bool SaveToFile(const QString& path, QString* error = nullptr) const;

    static QString DefaultFileName() { return QStringLiteral("Vorcasta_Errors.log"); }

  private:
    QStringList m_lines;
    int m_errorCount = 0;
};
