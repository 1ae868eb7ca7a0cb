// What a picture file's own header says it is (JPEG or PNG, its size), and whether it is whole.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

/// A JPEG or PNG picture as its bytes describe it.
struct TPictureHeader
{
    QString mimeType; // "image/jpeg" or "image/png"
    int width = 0;
    int height = 0;
};

/// The header of a whole JPEG or PNG picture; nothing with *fault (why, in a few words) when the
/// bytes are another kind of file, a damaged header or a picture cut short.
std::optional<TPictureHeader> ReadPictureHeader(const QByteArray& data, QString* fault);
