// The command-line window: the ffmpeg commands of the selected rows in the monospace font, with
// commands to copy them to the clipboard and to save them as a text file.
#pragma once

#include "common/StyleColors.h"

#include <QWidget>

class QAction;
class QFont;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TAppStrings;

class CmdLineWindow : public QWidget
{
    Q_OBJECT

  public:
    /// A window of its own that stays above its owner (the main window).
    explicit CmdLineWindow(QWidget* owner);

    void ApplyTexts(const TAppStrings& strings);
    /// The text box in the list's colours of a style (the platform's set: the look at start).
    void SetStyleColors(const TStyleColorSet& colors);
    void SetMonospaceFont(const QFont& font);

    /// Empties the text box while the commands are being built.
    void ShowBuilding();
    /// The commands, replacing whatever was shown.
    void SetText(const QString& text);
    QString Text() const;

    /// Writes the text as UTF-8; false with the file system's message when it cannot.
    bool SaveTo(const QString& fileName, QString* error) const;

  Q_SIGNALS:
    /// The text box received new commands.
    void TextShown();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void CopyAll();
    void Save();

    QPlainTextEdit* m_me = nullptr;
    QLabel* m_busy = nullptr;
    QAction* m_actCopy = nullptr;
    QAction* m_actSave = nullptr;
    QAction* m_actClose = nullptr;
    QPushButton* m_btnCopy = nullptr;
    QPushButton* m_btnSave = nullptr;
    QPushButton* m_btnClose = nullptr;
    QString m_saveCaption;
    QString m_saveFilter;
    bool m_placed = false;
};
