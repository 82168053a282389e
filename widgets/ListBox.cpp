#include "ListBox.h"

#include "AnsiText.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QStyledItemDelegate>

#include <type_traits>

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

bool IsMoveKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

} // namespace

// The list's lines: its own, or borrowed Windows-1252 texts.
class ListBoxLines : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override
    {
        if (parent.isValid())
            return 0;
        return m_views ? int(m_views->size()) : m_strings ? int(m_strings->size()) : int(m_own.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        return Text(index.row());
    }

    QString Text(int row) const
    {
        if (row < 0 || row >= rowCount())
            return {};
        if (m_views)
            return AnsiToQString((*m_views)[std::size_t(row)]);
        if (m_strings)
            return AnsiToQString((*m_strings)[std::size_t(row)]);
        return m_own[row];
    }

    void Clear()
    {
        beginResetModel();
        m_own.clear();
        m_views = nullptr;
        m_strings = nullptr;
        endResetModel();
    }

    void Add(const QString &line)
    {
        if (m_views || m_strings)
            Clear();
        const int row = int(m_own.size());
        beginInsertRows({}, row, row);
        m_own.append(line);
        endInsertRows();
    }

    template <typename Text>
    void Borrow(const std::vector<Text> *lines)
    {
        beginResetModel();
        m_own.clear();
        m_views = nullptr;
        m_strings = nullptr;
        if constexpr (std::is_same_v<Text, std::string>)
            m_strings = lines;
        else
            m_views = lines;
        endResetModel();
    }

private:
    QStringList m_own;
    const std::vector<std::string_view> *m_views = nullptr;
    const std::vector<std::string> *m_strings = nullptr;
};

ListBox::ListBox(QWidget *parent)
    : QListView(parent), m_lines(new ListBoxLines(this))
{
    setModel(m_lines);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setItemDelegate(new FixedHeightDelegate(this));
}

void ListBox::Clear()
{
    m_lines->Clear();
}

void ListBox::Add(const QString &line)
{
    m_lines->Add(line);
}

void ListBox::SetAnsiLines(const std::vector<std::string_view> *lines)
{
    m_lines->Borrow(lines);
}

void ListBox::SetAnsiLines(const std::vector<std::string> *lines)
{
    m_lines->Borrow(lines);
}

int ListBox::Count() const
{
    return m_lines->rowCount();
}

QString ListBox::Line(int row) const
{
    return m_lines->Text(row);
}

QRect ListBox::LineRect(int row) const
{
    return visualRect(m_lines->index(row, 0));
}

void ListBox::ScrollToLine(int row)
{
    scrollTo(m_lines->index(row, 0));
}

int ListBox::CurrentRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

int ListBox::ItemIndex() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void ListBox::SetItemIndex(int index)
{
    // Out of range: no line, nothing selected.
    const QModelIndex line = m_lines->index(index, 0);
    if (!line.isValid()) {
        selectionModel()->clear();
        return;
    }
    selectionModel()->setCurrentIndex(line, QItemSelectionModel::ClearAndSelect);
}

void ListBox::setItemHeight(int height)
{
    m_itemHeight = std::max(1, height);
    doItemsLayout();
}

// Runs one input event through the list; Click follows if the event changed the selected
// line. Nested events (a double click handled as a press) raise it once, at the end.
template <typename Handle>
void ListBox::UserInput(Handle &&handle)
{
    const int before = ItemIndex();
    ++m_inputDepth;
    {
        const auto done = qScopeGuard([this] { --m_inputDepth; });
        handle();
    }
    if (m_inputDepth > 0)
        return;
    const int after = ItemIndex();
    // The view can select on a release away from the pressed line, which keeps the focus
    // rectangle on the pressed one; keys must move on from the selected line.
    if (after >= 0 && CurrentRow() != after)
        selectionModel()->setCurrentIndex(model()->index(after, 0), QItemSelectionModel::NoUpdate);
    if (after != before)
        emit Click();
}

void ListBox::mousePressEvent(QMouseEvent *event)
{
    UserInput([&] { QListView::mousePressEvent(event); });
}

void ListBox::mouseMoveEvent(QMouseEvent *event)
{
    // With the button held the selection follows the mouse, also through the moves the
    // view makes up while it scrolls during such a drag.
    UserInput([&] { QListView::mouseMoveEvent(event); });
}

void ListBox::mouseReleaseEvent(QMouseEvent *event)
{
    UserInput([&] { QListView::mouseReleaseEvent(event); });
}

void ListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    UserInput([&] { QListView::mouseDoubleClickEvent(event); });
    if (event->button() == Qt::LeftButton)
        emit DblClick();
}

void ListBox::keyPressEvent(QKeyEvent *event)
{
    UserInput([&] {
        if (ItemIndex() < 0 && Count() > 0 && IsMoveKey(event->key()))
            FirstMoveKey(event);
        else
            QListView::keyPressEvent(event); // also the search by typed letters
    });
}

// A movement key in a list with nothing selected. The focus rectangle (on the first line
// if focus-in did not place it) marks where the user is: an arrow selects that line, the
// other keys move from it and select where they land.
void ListBox::FirstMoveKey(QKeyEvent *event)
{
    if (!currentIndex().isValid())
        selectionModel()->setCurrentIndex(model()->index(0, 0), QItemSelectionModel::NoUpdate);
    if (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down)
        QListView::keyPressEvent(event);
    if (ItemIndex() < 0) // an arrow, or a key whose move stayed on the rectangle's line
        selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
    scrollTo(currentIndex());
    event->accept();
}

void ListBox::inputMethodEvent(QInputMethodEvent *event)
{
    UserInput([&] { QListView::inputMethodEvent(event); }); // committed text searches too
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex &index, const QEvent *event) const
{
    // The user cannot clear the selection of a single-selection list: neither a Ctrl-click
    // on the selected line nor a click on the empty space below the lines.
    const auto flags = QListView::selectionCommand(index, event);
    if (!index.isValid() || flags.testFlag(QItemSelectionModel::Deselect))
        return QItemSelectionModel::NoUpdate;
    return flags;
}
