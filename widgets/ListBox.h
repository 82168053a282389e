#pragma once
// A single-selection list of text lines. Click() is raised when the user changes the
// selection with the mouse or the keyboard, never when code does; DblClick() on a double
// click.

#include <QListWidget>

class ListBox : public QListWidget
{
    Q_OBJECT
    Q_PROPERTY(int itemHeight READ ItemHeight WRITE setItemHeight)
public:
    explicit ListBox(QWidget *parent = nullptr);

    void Clear();
    void Add(const QString &line);
    int Count() const { return count(); }

    // The selected line, or -1.
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int index);

    int ItemHeight() const { return m_itemHeight; }
    void setItemHeight(int height);

signals:
    void Click();
    void DblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;

private:
    int m_itemHeight = 13;
    int m_codeChanges = 0; // > 0 while code changes the selection
};
