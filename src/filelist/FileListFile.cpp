// Reading and writing list files.
#include "filelist/FileListFile.h"

#include "common/FileReplace.h"
#include "common/Files.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

QString DecodeText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    // The mark itself says the byte order; the generic UTF-16 decoder would assume the host's.
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringConverter::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringConverter::Utf16BE).decode(bytes.mid(2));
    // A decoder object is used so that hasError can report invalid UTF-8. In that case the whole
    // input is read again as Latin-1, which maps every byte to a character and cannot fail.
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
    // CR LF is replaced first. Otherwise the lone-CR replacement would turn each CR LF into two
    // line ends and leave an empty line between them.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A text that ends in a line end leaves one empty string after the split, and that string is
    // dropped. "a\r\nb\r\n" gives ["a","b"]. Empty input splits into [""], which becomes [].
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray EncodeFileList(const QStringList& names, QStringList* refused)
{
    QByteArray bytes;
    for (const QString& name : names) {
        // Such a name is skipped rather than written, so the remaining names keep their order.
        if (name.contains(QChar('\n')) || name.contains(QChar('\r'))) {
            if (refused)
                *refused << name;
            continue;
        }
        bytes += name.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

QStringList ListLinesRelativeTo(const QStringList& lines, const QString& listDir)
{
    const QDir dir(listDir);
    QStringList names;
    names.reserve(lines.size());
    for (const QString& line : lines)
        names << (line.isEmpty() || QDir::isAbsolutePath(line) ? line : dir.filePath(line));
    return names;
}

bool ReadFileList(const QString& path, QStringList& lines, QString* errorText)
{
    QByteArray bytes;
    if (!ReadFileBounded(path, bytes, errorText))
        return false;
    // The list file's absolute folder is the base, so the same list gives the same names whatever
    // the current folder is.
    lines = ListLinesRelativeTo(DecodeFileListLines(bytes), QFileInfo(path).absolutePath());
    return true;
}

bool WriteFileList(const QString& path, const QStringList& names, QString* errorText, QStringList* refused)
{
    return WriteFileReplacing(path, EncodeFileList(names, refused), errorText);
}
