// Checks on the file arguments of the programs.
#include "app/ArgumentNames.h"

#include "analysis/CueSheet.h"
#include "app/RunParams.h"
#include "common/FileSearch.h"
#include "filelist/FileListModel.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

bool RoundTrips(const QByteArray& raw)
{
    return QFile::encodeName(QFile::decodeName(raw)) == raw;
}

} // namespace

QString ShownBytes(const QByteArray& raw)
{
    return ShownNameBytes(raw);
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

QStringList LeftOutFiles(const QStringList& args, const FileListModel& model, const QStringList& underWay,
                         const QString& cueEncoding)
{
    const QSet<QString> comingRows(underWay.cbegin(), underWay.cend());
    QStringList leftOut;
    for (const QString& name : args) {
        if (WithoutLeadingBlanks(name).startsWith(QChar('-')) ||
            name.endsWith(QStringLiteral(".lst"), Qt::CaseInsensitive))
            continue;
        QString file = ExistingNamedFile(name);
        // A sheet is listed as the tracks of the file it names.
        if (!file.isEmpty() && IsCueSheetName(file) &&
            !comingRows.contains(QFileInfo(file).absoluteFilePath())) {
            QString error;
            const std::optional<TCueSheet> sheet = ReadCueSheetFile(file, cueEncoding, &error);
            file = sheet ? sheet->file : QString();
        }
        if (file.isEmpty())
            leftOut << name;
        // The list's own duplicate test: another name of a listed file (a link) is listed once, like
        // a name given twice.
        else if (const QString path = QFileInfo(file).absoluteFilePath();
                 !comingRows.contains(path) && !model.IsFileOnList(path))
            leftOut << name;
    }
    return leftOut;
}
