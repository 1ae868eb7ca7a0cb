// The error log window: the failed runs of the last conversion as text, to read, save or clear.
#pragma once

#include "common/StyleColors.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class TAppStrings;
class TErrorLog;

class ErrorLogWindow : public QDialog
{
    Q_OBJECT

  public:
    /// saveDir: where the save dialog starts (the program folder, or the settings folder when
    /// installed); parent: the main window, which it stays above.
    explicit ErrorLogWindow(const QString& saveDir, QWidget* parent = nullptr);

    void ApplyTexts(const TAppStrings& strings);
    /// The text box in the list's colours of a style (the platform's set: the look at start).
    void SetStyleColors(const TStyleColorSet& colors);
    /// The log's text replaces the window's.
    void SetLog(const TErrorLog& log);
    QString Text() const;
    /// The window's text with CR LF line ends; false (and *error) when the file cannot be written.
    bool SaveLogTo(const QString& path, QString* error = nullptr) const;
    /// actShowHideFormErrors: shows the window when hidden, hides it when shown.
    void ShowHide();

  private:
    void SaveLog();

    QString m_saveDir;
    QString m_filterText;
    QPlainTextEdit* m_me = nullptr;
    QPushButton* m_btnClearLog = nullptr;
    QPushButton* m_btnSaveLog = nullptr;
    QPushButton* m_btnClose = nullptr;
};
