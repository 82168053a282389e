#include "RadioGroup.h"

#include <QFontMetrics>
#include <QRadioButton>

RadioGroup::RadioGroup(QWidget *parent)
    : QGroupBox(parent)
{
}

void RadioGroup::setItems(const QStringList &items)
{
    for (QRadioButton *button : m_buttons)
        delete button;
    m_buttons.clear();
    m_items = items;
    m_index = -1;
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i], this);
        button->setObjectName(QStringLiteral("%1_item%2").arg(objectName()).arg(i));
        button->setAccessibleName(items[i]);
        button->setAutoExclusive(false); // exclusivity is ours, so "none selected" can exist
        connect(button, &QRadioButton::toggled, this, [this, i](bool checked) { OnButtonToggled(i, checked); });
        button->show();
        m_buttons.push_back(button);
    }
    Arrange();
}

QRadioButton *RadioGroup::Button(int index) const
{
    return index >= 0 && index < int(m_buttons.size()) ? m_buttons[size_t(index)] : nullptr;
}

void RadioGroup::SetItemIndex(int index)
{
    if (index < -1 || index >= int(m_buttons.size()))
        index = -1;
    if (index == m_index)
        return;
    const int old = m_index;
    m_index = index;
    if (QRadioButton *previous = Button(old)) {
        const QSignalBlocker block(previous);
        previous->setChecked(false);
    }
    if (QRadioButton *current = Button(index)) {
        const QSignalBlocker block(current);
        current->setChecked(true);
    }
    emit Click();
}

void RadioGroup::OnButtonToggled(int index, bool checked)
{
    if (checked) {
        SetItemIndex(index);
    } else if (index == m_index) {
        // The selected item cannot be unchecked by a click on it.
        const QSignalBlocker block(m_buttons[size_t(index)]);
        m_buttons[size_t(index)]->setChecked(true);
    }
}

void RadioGroup::resizeEvent(QResizeEvent *event)
{
    QGroupBox::resizeEvent(event);
    Arrange();
}

void RadioGroup::Arrange()
{
    if (m_buttons.empty())
        return;
    // Items share the height below the caption evenly, as a classic radio group lays them out.
    const int top = QFontMetrics(font()).height() + 2;
    const int bottom = height() - 4;
    const int count = int(m_buttons.size());
    const int step = std::max(1, (bottom - top) / count);
    const int buttonHeight = std::min(step, QFontMetrics(font()).height() + 6);
    for (int i = 0; i < count; ++i) {
        const int y = top + i * step + (step - buttonHeight) / 2;
        m_buttons[size_t(i)]->setGeometry(8, y, width() - 16, buttonHeight);
    }
}
