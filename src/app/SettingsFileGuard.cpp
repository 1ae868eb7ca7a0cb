// What the settings file allows, decided once at start-up before anything reads it.
#include "app/SettingsFileGuard.h"

#include "common/Files.h"
#include "common/IniFile.h"
#include "job/OutputFileOps.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

// Only the two UTF-16 byte-order marks count; unmarked UTF-16 goes the UTF-8 path and fails there.
bool IsUtf16Marked(const QByteArray& bytes)
{
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

// For example, 3,670,016 bytes gives "3.5".
QString MegaBytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1);
}

// Renames the file to "<name>.bad"; the message says where it went, or why it stayed.
TSettingsFileState SetAside(const QString& iniName, const QString& why)
{
    const QString bad = iniName + QStringLiteral(".bad");
    QString error;
    // If the rename fails, both flags are false, so the file is neither read nor overwritten; if
    // it succeeds, both are true because the name is free for a fresh file at exit.
    if (!ReplaceFileWith(iniName, bad, &error))
        return {false, false,
                QStringLiteral("The settings file \"%1\" %2. It could not be set aside (%3), so the program "
                               "starts with the default settings and will not save them.")
                    .arg(iniName, why, error)};
    return {true, true,
            QStringLiteral("The settings file \"%1\" %2. It was kept as \"%3\"; the program starts "
                           "with the default settings.")
                .arg(iniName, why, bad)};
}

} // namespace

bool LooksLikeSettingsText(const QByteArray& bytes)
{
    QString text;
    if (IsUtf16Marked(bytes)) {
        text = IniFile::DecodeText(bytes);
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8);
        text = utf8.decode(bytes);
        // Invalid UTF-8 is taken as binary data, not settings.
        if (utf8.hasError())
            return false;
    }
    // A NUL character marks binary data even when the bytes decode.
    if (text.contains(QChar(0)))
        return false;
    // A blank file passes, as one that holds no settings yet.
    if (text.trimmed().isEmpty())
        return true;
    return !IniFile::FromText(text).Sections().isEmpty();
}

TSettingsFileState PrepareSettingsFile(const QString& iniName)
{
    const QFileInfo info(iniName);
    // For a dangling symlink exists() is false but isSymLink() is true, so it falls through to the
    // regular-file check and is refused there.
    if (!info.exists() && !info.isSymLink())
        return {};
    if (!info.isFile())
        return {false, false,
                QStringLiteral("\"%1\" is not a regular file: settings are not read from it and will "
                               "not be saved.")
                    .arg(iniName)};
    // Write permission for this user, and the owner's write bit: root may write anything, but a file
    // its owner made read-only is meant to stay as it is.
    const bool locked = !info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner);
    // The same locked state is returned from three places; readable stays true unless the size
    // check clears it.
    TSettingsFileState lockedState{
        false, true,
        QStringLiteral("The settings file \"%1\" is read-only: changed settings will not be saved.")
            .arg(iniName)};
    // A locked oversized file can be neither renamed nor read, so readable is cleared before it is
    // returned.
    if (info.size() > kMaxSettingsFileSize) {
        lockedState.readable = false;
        if (locked)
            return lockedState;
        return SetAside(iniName,
                        QStringLiteral("is %1 MB, far more than settings take (at most 1 MB is read)")
                            .arg(MegaBytes(info.size())));
    }
    QByteArray bytes;
    QString error;
    // A read failure clears both flags, leaving the file alone for the whole run.
    if (!ReadFileBounded(iniName, bytes, &error, kMaxSettingsFileSize))
        return {
            false, false,
            QStringLiteral("The settings file cannot be read: %1. Settings will not be saved.").arg(error)};
    if (!LooksLikeSettingsText(bytes)) {
        // A locked file is never renamed, whatever its content.
        if (locked)
            return lockedState;
        return SetAside(iniName, QStringLiteral("cannot be read as settings"));
    }
    // A default state means writable, readable and no message.
    return locked ? lockedState : TSettingsFileState{};
}
