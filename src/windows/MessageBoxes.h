// The program's message boxes: titled "Vorcasta", with a warning icon, above other windows.
#pragma once

#include <QString>

class QWidget;

/// A modal warning over the parent, waiting for OK.
void ShowWarning(QWidget* parent, const QString& text, const QString& title = QStringLiteral("Vorcasta"));
