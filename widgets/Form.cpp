#include "Form.h"

#include <QCloseEvent>
#include <QKeyEvent>

Form::Form(QWidget *owner)
    : QDialog(owner)
{
    // Caption bar with the close box; no help button and no resizing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
}

void Form::Close()
{
    close();
}

void Form::FormClose(TCloseAction &)
{
}

void Form::closeEvent(QCloseEvent *event)
{
    TCloseAction action = TCloseAction::caHide;
    FormClose(action);
    if (action == TCloseAction::caNone) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
    if (action == TCloseAction::caFree && !m_scopedOwned)
        deleteLater();
}

void Form::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the window the way its close box does, through FormClose.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}
