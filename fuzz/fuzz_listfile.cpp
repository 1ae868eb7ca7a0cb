// Fuzz target: file lists (.lst, any byte-order mark) and the folder list read from disk.
#include "FuzzInput.h"
#include "app/ListFile.h"
#include "filelist/FileListFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    const QStringList lines = DecodeFileListLines(bytes);
    const QStringList names = ListLinesRelativeTo(lines, QStringLiteral("/base"));
    FuzzCheck(names.size() == lines.size());
    EncodeFileList(names);

    // The folder list is read from a file: one per process, rewritten for every input.
    static const QString path = QDir::temp().filePath(
        QStringLiteral("vorcasta-fuzz-%1.dirlist").arg(QCoreApplication::applicationPid()));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(bytes);
        file.close();
        QList<TListFileRec> folders;
        LoadListFile(path, folders, true);
        RemoveDuplicateDirs(folders, true);
        LoadComboList(folders);
        ListFileText(folders, true, QStringLiteral("c"), true);
    }
    return 0;
}
