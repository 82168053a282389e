#pragma once
// Driving the program's windows in tests as a user would: showing them, clicking buttons
// and radio items, running one under RunModal, reading the tab order.

#include "Form.h"
#include "ImageAspect.h"
#include "ListBox.h"
#include "RadioGroup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

// Shows a window and waits until it is on screen.
void ShowWindow(QWidget &window);

// A user's left click on a button.
void Click(QAbstractButton *button);

// A user's click on a radio item, on its indicator.
void ClickItem(RadioGroup *group, int item);

// The texts of a list box's lines, in order.
QStringList Lines(const ListBox *list);

// The colour a picture shows near its top-left corner: "red", "green" or "blue" when
// plainly so, else its name (#rrggbb); "none" when it holds no picture.
QString ShownColour(TImageAspect *picture);

// The controls in the order Tab visits them from the window's focus; radio items count
// as their group.
QStringList TabOrder(QWidget &window);

// The visible top-level window of type W, or null.
template <class W>
W *VisibleWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<W *>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

// Runs `act` once, as soon as a modal window is up: the window a main-window button
// opens, at once or, for the photo gallery, once its files have been read (its progress
// window does not count). Keep the returned timer until then.
inline std::unique_ptr<QTimer> OnceModalShows(std::function<void()> act)
{
    auto timer = std::make_unique<QTimer>();
    QTimer *poll = timer.get();
    QObject::connect(poll, &QTimer::timeout, [poll, act = std::move(act)] {
        const QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() == QStringLiteral("GalleryProgress"))
            return;
        poll->stop();
        act();
    });
    timer->start(1);
    return timer;
}

// Runs RunModal<W>() and, once its window is shown, `act` on it. False when no window of
// type W appeared (the modal loop is then ended so the test can go on).
template <class W>
bool RunModalAndAct(const std::function<void(W &)> &act)
{
    bool acted = false;
    QTimer::singleShot(0, [&] {
        W *window = VisibleWindow<W>();
        if (!window) {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
            return;
        }
        acted = true;
        act(*window);
    });
    RunModal<W>();
    return acted;
}

// Clicks `button` of the main window and, once the modal window of type W it opens is up,
// runs `act` on it and closes it if `act` did not. False when no such window came up.
template <class W>
bool OpenFromMain(QAbstractButton *button, const std::function<void(W &)> &act)
{
    bool acted = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *window = qobject_cast<W *>(QApplication::activeModalWidget());
        if (acted || !window)
            return;
        acted = true;
        act(*window);
        if (window->isVisible())
            window->close();
    });
    poll.start(2);
    Click(button);
    return acted;
}
