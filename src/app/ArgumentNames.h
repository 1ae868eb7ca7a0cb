// File arguments of the programs: names the tools cannot take, and names the file list left out.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class FileListModel;

/// The arguments (after the program name) whose bytes are not UTF-8: Qt's file names would turn
/// them into another name, maybe another file's. Each shown with its odd bytes as \xNN.
QStringList NamesNotUtf8(int argc, char** argv);
/// The bytes as text, every byte that is not part of a UTF-8 character written \xNN.
QString ShownBytes(const QByteArray& raw);

/// The file arguments that named no row of the list (missing, not a media file), by the list's own
/// duplicate test, so a link to a listed file is listed. underWay: full names of files still being
/// added, which will be rows.
QStringList LeftOutFiles(const QStringList& args, const FileListModel& model,
                         const QStringList& underWay = {}, const QString& cueEncoding = {});
