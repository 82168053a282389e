/*
 * Drives widgets through Qt's test events and reads back what they show. The QVERIFY checks here
 * record a failure and leave only the helper, so the calling test carries on.
 */
#include "WindowDriving.h"

#include <QRadioButton>
#include <QtTest>

void ShowWindow(QWidget &window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

void Click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

void ClickItem(RadioGroup *group, int item)
{
    QRadioButton *button = group->Button(item);
    QVERIFY(button);
    // Aims near the left edge at mid-height, where the indicator is drawn, rather than at the
    // button's centre.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(7, button->height() / 2));
}

QStringList TabOrder(QWidget &window)
{
    QStringList order;
    QWidget *start = window.focusWidget();
    if (!start)
        return order;
    QWidget *widget = start;
    // The focus chain is a ring, so the walk ends on returning to its start.
    do {
        if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus)) {
            // Neighbouring buttons of one group collapse into a single entry bearing the group's
            // name.
            QWidget *control = qobject_cast<RadioGroup *>(widget->parentWidget()) ? widget->parentWidget() : widget;
            if (order.isEmpty() || order.last() != control->objectName())
                order << control->objectName();
        }
        widget = widget->nextInFocusChain();
    } while (widget != start);
    return order;
}

QStringList Lines(const ListBox *list)
{
    QStringList lines;
    for (int i = 0; i < list->Count(); ++i)
        lines << list->Line(i);
    return lines;
}

QString ShownColour(TImageAspect *picture)
{
    if (picture->Picture().isNull())
        return "none";
    // Renders the widget itself, so scaling and painting count, not just the stored picture.
    const QColor c = picture->grab().toImage().pixelColor(4, 4);
    if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
        return "red";
    if (c.green() > 200 && c.red() < 60 && c.blue() < 60)
        return "green";
    if (c.blue() > 200 && c.red() < 60 && c.green() < 60)
        return "blue";
    return c.name();
}
