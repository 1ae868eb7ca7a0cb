// Where a window asks the user for a file name: the system's dialog by default, replaceable so
// tests answer at once instead of racing a modal dialog.
#pragma once

#include <QString>
#include <functional>

class QWidget;

/// Asks for a file (caption, starting file or folder, filter); empty when the user cancels.
using FileAsker = std::function<QString(QWidget* parent, const QString& caption, const QString& start,
                                        const QString& filter)>;

/// The system's dialog for a file to read.
FileAsker OpenFileDialogAsker();
/// The system's dialog for a file to write.
FileAsker SaveFileDialogAsker();
