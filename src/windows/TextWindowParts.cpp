// The text windows' shared parts.
#include "windows/TextWindowParts.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>

// Each call makes a new box owned by parent. The name goes in as Latin-1 and is "me" when none is
// given.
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
    // The actions are children of the window and are deleted with it. Copy gets no key here.
    a.copy = new QAction(&window);
    a.copy->setObjectName(QStringLiteral("actCopy"));
    a.save = new QAction(&window);
    a.save->setObjectName(QStringLiteral("actSave"));
    a.save->setShortcut(QKeySequence::Save);
    a.close = new QAction(&window);
    a.close->setObjectName(QStringLiteral("actEsc"));
    a.close->setShortcut(Qt::Key_Escape);
    // The actions must be added to the window for their keys to fire at all. The window shortcut
    // context then limits Ctrl+S and Esc to the time this window is active.
    window.addActions({a.copy, a.save, a.close});
    for (QAction* action : {a.copy, a.save, a.close})
        action->setShortcutContext(Qt::WindowShortcut);
    return a;
}

TextWindowButtons NewTextWindowButtons(QWidget& window, const TextWindowActions& actions, QWidget* busy)
{
    TextWindowButtons b;
    // Each button is a child of the window and only forwards its click to its action. The action's
    // triggered signal is therefore the one place where the behaviour is connected.
    const auto button = [&window](const char* name, QAction* action) {
        auto* pushButton = new QPushButton(&window);
        pushButton->setObjectName(QString::fromLatin1(name));
        QObject::connect(pushButton, &QPushButton::clicked, action, &QAction::trigger);
        return pushButton;
    };
    b.copy = button("btnCopy", actions.copy);
    b.save = button("btnSave", actions.save);
    b.close = button("btnClose", actions.close);
    // The row has no parent yet: the caller puts it into the window's layout, which then owns it.
    b.row = new QHBoxLayout;
    b.row->addWidget(busy);
    b.row->addStretch();
    b.row->addWidget(b.copy);
    b.row->addWidget(b.save);
    b.row->addWidget(b.close);
    return b;
}
