// Tags as an independent reader sees them: a Python script over mutagen, run on one file.
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

/// The JSON the script prints for the file (its first argument); an object {"error": …} when the
/// script fails. Debian's own interpreter has mutagen (a python3 earlier on PATH may not).
inline QJsonDocument RunMutagenScript(const char* script, const QStringList& args)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + args);
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return QJsonDocument(
            QJsonObject{{QStringLiteral("error"), QString::fromUtf8(python.readAllStandardError())}});
    return QJsonDocument::fromJson(python.readAllStandardOutput());
}

inline QJsonDocument RunMutagenScript(const char* script, const QString& file)
{
    return RunMutagenScript(script, QStringList{file});
}
