#pragma once
// A single-selection list of text lines, with the selection rules of a classic list box.
//
// Click() is raised after a mouse press, a drag with the primary button held or a key
// press on the list has changed the selected line; never when code changes it, and never
// because the list gets the focus. A list that gets the focus with nothing selected shows
// the focus rectangle on its first line but selects nothing; the first arrow key then
// selects the line under the rectangle. DblClick() is raised on a primary-button double
// click. The user cannot clear the selection.
//
// The lines are a model over text: lines added one by one, or a list of Windows-1252
// texts the owner already holds (SetAnsiLines), decoded only when a line is drawn or
// searched, so that a list of a million lines costs little more than its owner's list.

#include <QAbstractListModel>
#include <QListView>
#include <QStringList>

#include <string>
#include <string_view>
#include <vector>

class ListBoxLines;

class ListBox : public QListView
{
    Q_OBJECT
    Q_PROPERTY(int itemHeight READ ItemHeight WRITE setItemHeight)
public:
    explicit ListBox(QWidget *parent = nullptr);

    void Clear();
    void Add(const QString &line);
    // Shows `lines` (Windows-1252 texts) in place of the list's lines. The list reads
    // them until Clear, Add or SetAnsiLines is called again; the caller keeps them alive
    // and unchanged until then.
    void SetAnsiLines(const std::vector<std::string_view> *lines);
    void SetAnsiLines(const std::vector<std::string> *lines);
    int Count() const;

    // A line's text, and where it is drawn in the viewport.
    QString Line(int row) const;
    QRect LineRect(int row) const;
    void ScrollToLine(int row);
    // The line with the focus rectangle, or -1.
    int CurrentRow() const;

    // The selected line, or -1. The focus rectangle alone does not select a line.
    int ItemIndex() const;
    void SetItemIndex(int index);

    int ItemHeight() const { return m_itemHeight; }
    void setItemHeight(int height);

signals:
    void Click();
    void DblClick();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;

private:
    template <typename Handle>
    void UserInput(Handle &&handle);
    void FirstMoveKey(QKeyEvent *event);

    ListBoxLines *m_lines;
    int m_itemHeight = 13;
    int m_inputDepth = 0; // > 0 while a user's input event is being handled
};
