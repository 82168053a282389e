#include "ListBox.h"

#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace {

// Gives every line the list's fixed height.
class FixedHeightDelegate : public QStyledItemDelegate
{
public:
    FixedHeightDelegate(const ListBox *list)
        : QStyledItemDelegate(const_cast<ListBox *>(list)), m_list(list) {}
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(m_list->ItemHeight());
        return size;
    }

private:
    const ListBox *m_list;
};

} // namespace

ListBox::ListBox(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setItemDelegate(new FixedHeightDelegate(this));
    connect(this, &QListWidget::currentRowChanged, this, [this](int) {
        if (m_codeChanges == 0)
            emit Click();
    });
}

void ListBox::Clear()
{
    ++m_codeChanges;
    clear();
    --m_codeChanges;
}

void ListBox::Add(const QString &line)
{
    ++m_codeChanges;
    addItem(line);
    --m_codeChanges;
}

void ListBox::SetItemIndex(int index)
{
    ++m_codeChanges;
    setCurrentRow(index);
    --m_codeChanges;
}

void ListBox::setItemHeight(int height)
{
    m_itemHeight = std::max(1, height);
    doItemsLayout();
}

void ListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit DblClick();
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex &index, const QEvent *event) const
{
    // The user cannot clear the selection of a single-selection list: neither a Ctrl-click
    // on the selected line nor a click on the empty space below the lines.
    const auto flags = QListWidget::selectionCommand(index, event);
    if (!index.isValid() || flags.testFlag(QItemSelectionModel::Deselect))
        return QItemSelectionModel::NoUpdate;
    return flags;
}
