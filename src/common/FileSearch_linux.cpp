// Folder entries Qt cannot name: read with the system's own directory calls.
#include "common/FileSearch.h"

#include <QFile>
#include <dirent.h>
#include <memory>

namespace {

bool RoundTrips(const QByteArray& raw)
{
    return QFile::encodeName(QFile::decodeName(raw)) == raw;
}

} // namespace

QStringList UndecodableEntries(const QString& folder)
{
    QStringList names;
    // An unopenable folder gives an empty list, and the deleter closes the stream on every return.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(QFile::encodeName(folder).constData()), closedir);
    if (!dir)
        return names;
    const QString prefix = folder.endsWith(QChar('/')) ? folder : folder + QChar('/');
    while (const dirent* entry = readdir(dir.get())) {
        const QByteArray raw(entry->d_name);
        // A name whose bytes change on decoding and re-encoding has no QString path Qt's listing
        // could reach.
        if (!RoundTrips(raw))
            names << prefix + ShownNameBytes(raw);
    }
    return names;
}
