// The dialogs behind the default askers.
#include "windows/FileAsker.h"

#include <QFileDialog>

// Each asker wraps a lambda with no captures, so it holds no state and copies freely into any
// window.
FileAsker OpenFileDialogAsker()
{
    return [](QWidget* parent, const QString& caption, const QString& start, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, caption, start, filter);
    };
}

// Returns the chosen name, or an empty string when the user cancels the dialog.
FileAsker SaveFileDialogAsker()
{
    return [](QWidget* parent, const QString& caption, const QString& start, const QString& filter) {
        return QFileDialog::getSaveFileName(parent, caption, start, filter);
    };
}
