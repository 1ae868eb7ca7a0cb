// Reading and writing list files.
#include "filelist/FileListFile.h"

#include "common/FileReplace.h"

#include <QFile>
#include <QStringDecoder>

namespace {

QString DecodeText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringConverter::Utf16, QStringConverter::Flag::ConvertInitialBom);
        QString text = decoder.decode(bytes);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

} // namespace

QStringList DecodeFileListLines(const QByteArray& bytes)
{
    QString text = DecodeText(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray EncodeFileList(const QStringList& names)
{
    QByteArray bytes;
    for (const QString& name : names) {
        bytes += name.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

bool ReadFileList(const QString& path, QStringList& lines, QString* errorText)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    lines = DecodeFileListLines(bytes);
    return true;
}

bool WriteFileList(const QString& path, const QStringList& names, QString* errorText)
{
    return WriteFileReplacing(path, EncodeFileList(names), errorText);
}
