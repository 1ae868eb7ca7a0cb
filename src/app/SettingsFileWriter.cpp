// Replacing a small file in one piece, so a full disk or a crash never leaves half of it behind.
#include "app/SettingsFileWriter.h"

#include <QSaveFile>

bool WriteFileReplacing(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    // Unbuffered, so a short write (disk full, size limit) shows in write()'s result: a buffered
    // QSaveFile can commit a truncated file when only the final flush falls short.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}
