// Error log entries and saving the log as a text file.
#include "run/ErrorLog.h"

#include "common/FileReplace.h"

#include <QLocale>

// The lines and the count are cleared together, so the next CountError after a clear numbers its
// entry 1 again.
void TErrorLog::ClearErrorLog()
{
    m_lines.clear();
    m_errorCount = 0;
}

void TErrorLog::AddErrorLogEntry(const QString& text, int entryNumber)
{
    AddErrorLogEntry(text, entryNumber, QDateTime::currentDateTime());
}

void TErrorLog::AddErrorLogEntry(const QString& text, int entryNumber, const QDateTime& when)
{
    // An entry number of 0 or less leaves out the "Error # n" heading and its hyphens, so the
    // entry starts with its date line.
    if (entryNumber > 0) {
        m_lines << QStringLiteral("Error # %1").arg(entryNumber);
        m_lines << QString(10, QChar('-'));
    }
    const QLocale locale = QLocale::system();
    m_lines << QStringLiteral("Date & Time: ") + locale.toString(when.date(), QLocale::ShortFormat) +
                   QStringLiteral(" / ") + locale.toString(when.time(), QLocale::LongFormat);
    // CR LF and LF both split the text into stored lines, and a lone CR stays inside its line;
    // Text() later ends every stored line with CR LF again.
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_lines << normalized.split(QChar('\n'));
    m_lines << QString(69, QChar('-'));
}

QString TErrorLog::Text() const
{
    QString text;
    // Every line gets its CR LF, the last one too, and an empty log gives an empty string.
    for (const QString& line : m_lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

bool TErrorLog::SaveToFile(const QString& path, QString* error) const
{
    return WriteFileReplacing(path, Text().toUtf8(), error);
}
