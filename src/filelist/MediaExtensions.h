// Which files the list accepts: the Flash video and media extension lists and the open-dialog mask.
#pragma once

#include <QString>
#include <QStringList>

/// "FLV,F4V,F4P,F4A,F4B", upper case, in this order.
const QStringList& FlashVideoExtensions();
/// The 77 media extensions, upper case, in their fixed order.
const QStringList& MediaExtensions();

/// The text after the last "." of the file's name part, upper-cased; empty without a dot.
QString UpperFileExt(const QString& fileName);

/// True when the upper-cased extension of the name equals an entry of the media list.
bool IsMediaFileExt(const QString& fileName);

/// Upper-cases and trims ext, drops one leading "." and compares with the Flash video list.
bool IsFlashVideoExt(const QString& ext);

/// The accepted test: media list when acceptAllMediaFiles, else the Flash video list.
bool IsAcceptedFile(const QString& fileName, bool acceptAllMediaFiles);

/// Pattern part of the add-files dialog filter ("*.flv;*.f4v;..." or the whole media list).
QString OpenDialogMask(bool acceptAllMediaFiles);
