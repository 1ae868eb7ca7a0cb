// The command-line window.
#include "windows/CmdLineWindow.h"
#include "windows/StyleLook.h"
#include "windows/TextWindowParts.h"

#include "lang/AppStrings.h"
#include "windows/CentreOnOwner.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// "Text files (*.TXT)" as Qt's dialog wants it.
QString SaveFilter(const QString& caption)
{
    const int open = caption.indexOf(QChar('('));
    if (open < 0)
        return caption;
    return caption.left(open).trimmed() + QStringLiteral(" (") + caption.mid(open + 1).chopped(1).toLower() +
           QChar(')');
}

} // namespace

// A dialog to the desktop, so it stays transient for the main window: a window of the plain kind
// falls behind it at the first click in the list it follows.
CmdLineWindow::CmdLineWindow(QWidget* owner)
    : QWidget(owner,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)
{
    setObjectName(QStringLiteral("FormCmdLine"));
    setMinimumSize(500, 150);
    resize(760, 260);

    m_me = NewTextBox(this);
    m_me->document()->setDocumentMargin(6);
    // Long commands wrap at any character, so a path is never cut off at the window's edge.
    m_me->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The window takes the text box's colour.
    setBackgroundRole(m_me->viewport()->backgroundRole());
    setAutoFillBackground(true);

    m_busy = new QLabel(QStringLiteral("…"), this);
    m_busy->setObjectName(QStringLiteral("lblBusy"));
    m_busy->hide();

    const TextWindowActions actions = AddTextWindowActions(*this);
    m_actCopy = actions.copy;
    m_actSave = actions.save;
    m_actClose = actions.close;
    connect(m_actCopy, &QAction::triggered, this, &CmdLineWindow::CopyAll);
    connect(m_actSave, &QAction::triggered, this, &CmdLineWindow::Save);
    connect(m_actClose, &QAction::triggered, this, &QWidget::close);

    const TextWindowButtons buttonRow = NewTextWindowButtons(*this, actions, m_busy);
    m_btnCopy = buttonRow.copy;
    m_btnSave = buttonRow.save;
    m_btnClose = buttonRow.close;
    QHBoxLayout* buttons = buttonRow.row;
    buttons->setContentsMargins(6, 4, 6, 6);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_me, 1);
    layout->addLayout(buttons);
}

void CmdLineWindow::ApplyTexts(const TAppStrings& strings)
{
    setWindowTitle(strings.Main.CommandLineInfo);
    m_actCopy->setText(strings.FileInfo.actCopy);
    m_actSave->setText(strings.FileInfo.actSave);
    m_actClose->setText(strings.Main.Close);
    m_btnCopy->setText(strings.FileInfo.btnCopy);
    m_btnCopy->setToolTip(strings.FileInfo.actCopy);
    m_btnSave->setText(strings.FileInfo.actSave);
    m_btnClose->setText(strings.Main.Close);
    m_saveCaption = strings.FileInfo.actSave;
    m_saveFilter = SaveFilter(strings.FileInfo.dlgSaveFilter);
}

void CmdLineWindow::SetMonospaceFont(const QFont& font)
{
    m_me->setFont(font);
}

void CmdLineWindow::ShowBuilding()
{
    m_me->clear();
    m_busy->show();
}

void CmdLineWindow::SetText(const QString& text)
{
    m_busy->hide();
    m_me->setPlainText(text);
    Q_EMIT TextShown();
}

QString CmdLineWindow::Text() const
{
    return m_me->toPlainText();
}

bool CmdLineWindow::SaveTo(const QString& fileName, QString* error) const
{
    QSaveFile file(fileName);
    QByteArray bytes = Text().toUtf8();
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes.append('\n');
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

void CmdLineWindow::CopyAll()
{
    QGuiApplication::clipboard()->setText(Text());
}

void CmdLineWindow::Save()
{
    const QString name = QFileDialog::getSaveFileName(this, m_saveCaption, QString(), m_saveFilter);
    if (name.isEmpty())
        return;
    QString error;
    if (!SaveTo(name, &error))
        QMessageBox::warning(this, windowTitle(), name + QStringLiteral("\n") + error);
}

void CmdLineWindow::showEvent(QShowEvent* event)
{
    CentreOnOwnerOnce(*this, m_placed);
    QWidget::showEvent(event);
}

void CmdLineWindow::SetStyleColors(const TStyleColorSet& colors)
{
    m_me->setStyleSheet(TextBoxSheet(colors));
}
