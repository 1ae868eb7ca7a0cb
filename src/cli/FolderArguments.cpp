// Folders named on the command line, searched the way the window's "Add folder" searches them.
#include "FolderArguments.h"

#include "analysis/FileRow.h"
#include "app/RunParams.h"
#include "filelist/FileAdder.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Only an argument that does not start with '-' (after leading blanks) and that exists as a
// directory counts. An option whose value names a folder is never expanded.
bool NamesFolder(const QString& arg)
{
    return !WithoutLeadingBlanks(arg).startsWith(QChar('-')) && QFileInfo(arg).isDir();
}

} // namespace

ExpandedArguments ExpandFolderArguments(const QStringList& args, const std::atomic_bool& stop)
{
    TAddContext ctx;
    ctx.acceptAllMediaFiles = true;
    ExpandedArguments result;
    for (const QString& arg : args) {
        if (!NamesFolder(arg)) {
            result.args << arg;
            continue;
        }
        const QFileInfo folder(arg);
        // Listing and entering the folder need both read and execute rights. Without them, the
        // folder is reported rather than searched.
        if (!folder.isReadable() || !folder.isExecutable()) {
            result.problems << arg + QStringLiteral(": cannot read the folder (permission denied)");
            continue;
        }
        QStringList notUtf8;
        const QStringList files = CollectFolderFiles(folder.absoluteFilePath(), ctx, stop, {}, &notUtf8);
        for (const QString& name : std::as_const(notUtf8))
            result.problems << name + QStringLiteral(": ") + NotUtf8Reason();
        // The folder is called empty only when the search was not stopped and found no file with
        // an unusable name either, so neither case is reported twice.
        if (files.isEmpty() && notUtf8.isEmpty() && !stop)
            result.problems << arg + QStringLiteral(": no media file in the folder or its sub-folders");
        result.args << files;
        // The files and the folder are both keyed by absolute name, so NoteAddedFolders can find a
        // row's folder from its file name.
        const QString added = AbsoluteFileName(folder.absoluteFilePath());
        for (const QString& file : files)
            result.addedFrom.insert(AbsoluteFileName(file), added);
    }
    return result;
}

// A row whose file came from no named folder keeps the addedFrom it already had, because that is
// the lookup's default.
void NoteAddedFolders(QList<TFileRow>& rows, const ExpandedArguments& expanded)
{
    for (TFileRow& row : rows)
        row.addedFrom = expanded.addedFrom.value(AbsoluteFileName(GetNgFullFileName(row)), row.addedFrom);
}
