// The parts the windows that show a text share: the read-only text box and the Copy, Save and
// Close commands with their keys.
#pragma once

class QAction;
class QPlainTextEdit;
class QWidget;

/// A read-only text box without a frame, its vertical scroll bar always shown; named "me" unless
/// another name is given. Wrapping and fonts stay the caller's.
QPlainTextEdit* NewTextBox(QWidget* parent, const char* name = "me");

struct TextWindowActions
{
    QAction* copy = nullptr;
    QAction* save = nullptr;  // Ctrl+S
    QAction* close = nullptr; // Esc
};

/// Copy, Save and Close added to the window, their keys working only inside it.
TextWindowActions AddTextWindowActions(QWidget& window);
