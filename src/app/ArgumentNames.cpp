// Checks on the file arguments of the programs.
#include "app/ArgumentNames.h"

#include "app/RunParams.h"
#include "filelist/FileListModel.h"
#include "analysis/FileRow.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

bool RoundTrips(const QByteArray& raw)
{
    return QFile::encodeName(QFile::decodeName(raw)) == raw;
}

qsizetype Utf8Length(uchar lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    return lead >= 0xC0 ? 2 : 0;
}

} // namespace

QString ShownBytes(const QByteArray& raw)
{
    QString shown;
    for (qsizetype i = 0; i < raw.size();) {
        const uchar lead = uchar(raw.at(i));
        const qsizetype length = Utf8Length(lead);
        const QByteArray piece = raw.mid(i, length);
        if (length > 0 && piece.size() == length && RoundTrips(piece)) {
            shown += QFile::decodeName(piece);
            i += length;
            continue;
        }
        shown += QStringLiteral("\\x") + QString::number(lead, 16).toUpper().rightJustified(2, QChar('0'));
        ++i;
    }
    return shown;
}

QStringList NamesNotUtf8(int argc, char** argv)
{
    QStringList names;
    for (int i = 1; i < argc; ++i) {
        const QByteArray raw(argv[i]);
        if (!RoundTrips(raw))
            names << ShownBytes(raw);
    }
    return names;
}

QStringList LeftOutFiles(const QStringList& args, const FileListModel& model)
{
    QSet<QString> listed;
    for (const TFileRow& row : model.Rows())
        listed.insert(GetNgFullFileName(row));
    QStringList leftOut;
    for (const QString& name : args) {
        if (WithoutLeadingBlanks(name).startsWith(QChar('-')) ||
            name.endsWith(QStringLiteral(".lst"), Qt::CaseInsensitive))
            continue;
        const QString file = ExistingNamedFile(name);
        if (file.isEmpty() || !listed.contains(QFileInfo(file).absoluteFilePath()))
            leftOut << name;
    }
    return leftOut;
}
