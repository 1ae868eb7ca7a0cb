// The parts the windows that show a text share: the read-only text box and the Copy, Save and
// Close commands with their keys.
#pragma once

class QAction;
class QHBoxLayout;
class QPlainTextEdit;
class QPushButton;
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

struct TextWindowButtons
{
    QPushButton* copy = nullptr;
    QPushButton* save = nullptr;
    QPushButton* close = nullptr;
    QHBoxLayout* row = nullptr; // the busy sign, a stretch, then the three buttons
};

/// Buttons that trigger the window's Copy, Save and Close commands, in one row after the busy sign.
TextWindowButtons NewTextWindowButtons(QWidget& window, const TextWindowActions& actions, QWidget* busy);
