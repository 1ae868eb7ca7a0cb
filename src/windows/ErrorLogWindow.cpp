// The error log window.
#include "windows/ErrorLogWindow.h"
#include "windows/StyleLook.h"
#include "windows/TextWindowParts.h"
#include "windows/WindowLayering.h"

#include "common/FileReplace.h"
#include "lang/AppStrings.h"
#include "run/ErrorLog.h"

#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

ErrorLogWindow::ErrorLogWindow(const QString& saveDir, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_saveDir(saveDir)
{
    setObjectName(QStringLiteral("FormErrors"));
    MarkAlwaysOnTop(this);
    setMinimumSize(400, 200);
    resize(640, 400);
    m_me = NewTextBox(this);
    m_me->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_me->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    m_btnClearLog = new QPushButton(this);
    m_btnClearLog->setObjectName(QStringLiteral("btnClearLog"));
    m_btnSaveLog = new QPushButton(this);
    m_btnSaveLog->setObjectName(QStringLiteral("btnSaveLog"));
    m_btnClose = new QPushButton(this);
    m_btnClose->setObjectName(QStringLiteral("btnClose"));
    // Enter must not close the window while the user reads the log.
    for (QPushButton* b : {m_btnClearLog, m_btnSaveLog, m_btnClose})
        b->setAutoDefault(false);
    connect(m_btnClearLog, &QPushButton::clicked, m_me, &QPlainTextEdit::clear);
    connect(m_btnSaveLog, &QPushButton::clicked, this, &ErrorLogWindow::SaveLog);
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_btnClearLog);
    buttons->addWidget(m_btnSaveLog);
    buttons->addStretch();
    buttons->addWidget(m_btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(m_me, 1);
    auto* margins = new QVBoxLayout;
    margins->setContentsMargins(6, 0, 6, 0);
    margins->addLayout(buttons);
    layout->addLayout(margins);
}

void ErrorLogWindow::ApplyTexts(const TAppStrings& strings)
{
    const TErrorsModuleStrings& e = strings.Errors;
    setWindowTitle(e.Caption);
    m_btnClearLog->setText(e.actClearLog);
    m_btnSaveLog->setText(e.actSaveLog);
    m_btnClose->setText(e.actClose);
    m_filterText = e.dlgSaveLogFilter;
}

void ErrorLogWindow::SetLog(const TErrorLog& log)
{
    m_me->setPlainText(log.Lines().join(QChar('\n')));
}

QString ErrorLogWindow::Text() const
{
    return m_me->toPlainText();
}

bool ErrorLogWindow::SaveLogTo(const QString& path, QString* error) const
{
    QString text = m_me->toPlainText();
    text.replace(QChar('\n'), QStringLiteral("\r\n"));
    if (!text.isEmpty())
        text += QStringLiteral("\r\n");
    return WriteFileReplacing(path, text.toUtf8(), error);
}

void ErrorLogWindow::ShowHide()
{
    if (isVisible()) {
        hide();
        return;
    }
    show();
    raise();
}

void ErrorLogWindow::SaveLog()
{
    const QString start = QDir(m_saveDir).filePath(TErrorLog::DefaultFileName());
    QFileDialog dialog(this, m_btnSaveLog->text(), start, m_filterText + QStringLiteral(" (*.log)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("log"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString error;
    if (!SaveLogTo(dialog.selectedFiles().first(), &error))
        QMessageBox::warning(this, windowTitle(), error);
}

void ErrorLogWindow::SetStyleColors(const TStyleColorSet& colors)
{
    m_me->setStyleSheet(TextBoxSheet(colors));
}
