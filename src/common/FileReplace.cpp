// Replacing a small file in one piece, so a full disk or a crash never leaves half of it behind.
#include "common/FileReplace.h"

#include <QSaveFile>

bool WriteFileReplacing(const QString& path, const QByteArray& bytes)
{
    return WriteFileReplacing(path, bytes, nullptr);
}

bool WriteFileReplacing(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile f(path);
    const auto fail = [&f, error] {
        if (error)
            *error = f.errorString();
        return false;
    };
    // Unbuffered, so a short write (disk full, size limit) shows in write()'s result: a buffered
    // QSaveFile can commit a truncated file when only the final flush falls short.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail();
    if (f.write(bytes) != bytes.size()) {
        fail();
        f.cancelWriting();
        return false;
    }
    if (!f.commit())
        return fail();
    return true;
}
