/*
 * Polls the application's widgets every 5 ms, so it needs a running event loop, which a modal
 * box's own loop provides.
 */
#include "MessageBoxCatcher.h"

#include <QAbstractButton>
#include <QApplication>

MessageBoxCatcher::MessageBoxCatcher()
{
    connect(&m_timer, &QTimer::timeout, this, &MessageBoxCatcher::Poll);
    m_timer.start(5);
}

void MessageBoxCatcher::Poll()
{
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (!box || !box->isVisible() || box->property("caught").toBool())
            continue;
        // Marked before the callback runs: if that spins the event loop, the next poll must not
        // record the box again.
        box->setProperty("caught", true);
        m_boxes.push_back({box->text(), box->windowTitle(), box->icon(), box->isModal(), box->textFormat()});
        if (m_beforeAnswer)
            m_beforeAnswer(*box);
        const auto buttons = box->buttons();
        if (!buttons.isEmpty())
            buttons.first()->click();
        else
            box->close();
    }
}
