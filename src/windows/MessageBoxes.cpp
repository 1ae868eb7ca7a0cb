// The program's message boxes.
#include "windows/MessageBoxes.h"

#include <QMessageBox>

// Shows a modal warning with only an OK button over the parent, kept above other windows, and
// returns once closed.
void ShowWarning(QWidget* parent, const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("msgWarning"));
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.exec();
}
