// Error log entries and saving the log as a text file.
#include "run/ErrorLog.h"

#include <QLocale>
#include <QSaveFile>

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
    if (entryNumber > 0) {
        m_lines << QStringLiteral("Error # %1").arg(entryNumber);
        m_lines << QString(10, QChar('-'));
    }
    const QLocale locale = QLocale::system();
    m_lines << QStringLiteral("Date & Time: ") + locale.toString(when.date(), QLocale::ShortFormat) +
                   QStringLiteral(" / ") + locale.toString(when.time(), QLocale::LongFormat);
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_lines << normalized.split(QChar('\n'));
    m_lines << QString(69, QChar('-'));
}

QString TErrorLog::Text() const
{
    QString text;
    for (const QString& line : m_lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

bool TErrorLog::SaveToFile(const QString& path, QString* error) const
{
    QSaveFile f(path);
    // Unbuffered: a full disk must fail the save, not be hidden in the final flush.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    const QByteArray bytes = Text().toUtf8();
    if (f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}
