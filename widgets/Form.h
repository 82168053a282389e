#pragma once
// Base of the program's dialog windows: closing goes through FormClose (which may ask
// for the window to be freed), Escape closes as the close box does, Enter presses the
// window's default button, and RunModal() creates, runs and destroys one window.

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>
#include <initializer_list>
#include <memory>

class QPlainTextEdit;

enum class TCloseAction { caNone, caHide, caFree, caMinimize };

class Form : public QDialog
{
    Q_OBJECT
public:
    explicit Form(QWidget *owner = nullptr);

    // Ends the window: a modal window's loop returns once the current handler is done.
    void Close();

    // Set by the scoped owner of RunModal(): a request to free the window on close
    // is then left to that owner, so the window is destroyed exactly once.
    void SetScopedOwned(bool owned) { m_scopedOwned = owned; }

    // The button Enter presses when the focused control does not take Enter itself, so
    // the window's action is reached from the keyboard even by a button that never
    // takes the focus.
    void SetDefaultButton(QAbstractButton *button) { m_defaultButton = button; }

protected:
    // Called as the window closes; `action` starts as caHide and may be changed.
    virtual void FormClose(TCloseAction &action);

    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_scopedOwned = false;
    QPointer<QAbstractButton> m_defaultButton;
};

// Gives the keyboard back, when it ends, to the window that had it when it began: the
// window a modal window was opened from, with the focus on the control that opened it.
class KeyboardReturn
{
public:
    KeyboardReturn();
    ~KeyboardReturn();
    KeyboardReturn(const KeyboardReturn &) = delete;
    KeyboardReturn &operator=(const KeyboardReturn &) = delete;

private:
    QPointer<QWidget> m_window;
};

// Creates a window of type W, holds it in a scoped owner, runs it modally and destroys it
// when the modal call returns, also when an exception leaves it; the keyboard goes back
// to the window it was opened from. The result is not read.
template <class W, class... Args>
void RunModal(Args &&...args)
{
    const KeyboardReturn keyboardReturn;
    auto window = std::make_unique<W>(std::forward<Args>(args)...);
    window->SetScopedOwned(true);
    window->exec();
}

// Puts the controls in this tab order. A radio group stands for the radio items it makes
// at run time, which a layout's tab order cannot name. The first control takes the focus
// when the window opens.
void ChainTabOrder(std::initializer_list<QWidget *> controls);

// A classic memo's look: a narrow margin, and glyphs fitted to whole pixels as the
// classic bitmap font is, so a note's lines fit the widths they were written for.
void SetMemoLook(QPlainTextEdit *memo);

// Puts a top-level window, its frame included, in the middle of its screen's available
// area; once the window system has framed it, the real frame is put there.
void CentreOnScreen(QWidget *window);
