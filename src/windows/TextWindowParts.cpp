// The text windows' shared parts.
#include "windows/TextWindowParts.h"

#include <QAction>
#include <QPlainTextEdit>

QPlainTextEdit* NewTextBox(QWidget* parent, const char* name)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setFrameShape(QFrame::NoFrame);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return box;
}

TextWindowActions AddTextWindowActions(QWidget& window)
{
    TextWindowActions a;
    a.copy = new QAction(&window);
    a.copy->setObjectName(QStringLiteral("actCopy"));
    a.save = new QAction(&window);
    a.save->setObjectName(QStringLiteral("actSave"));
    a.save->setShortcut(QKeySequence::Save);
    a.close = new QAction(&window);
    a.close->setObjectName(QStringLiteral("actEsc"));
    a.close->setShortcut(Qt::Key_Escape);
    window.addActions({a.copy, a.save, a.close});
    for (QAction* action : {a.copy, a.save, a.close})
        action->setShortcutContext(Qt::WindowShortcut);
    return a;
}
