#pragma once
// The program's message boxes: the simple box for failures it expects, the standard
// error box for every other error, and the notice for a request the desktop refused.

#include <QString>

// A modal box with `text`, `caption`, one OK button and no icon, owned by the active
// window; returns when the user has closed it.
void SimpleMessageBox(const QString &text, const QString &caption);

// The standard error box's text: `message`, with a full stop appended when its last
// character sorts after ".".
QString ErrorBoxText(const QString &message);

// Shows the standard error box (caption: the application's display name, error icon,
// OK) for `message` once control is back in the event loop, one box at a time; boxes
// asked for while one is shown follow in turn.
void QueueErrorBox(const QString &message);

// Shows the standard error box at once and returns when it is closed.
void ShowErrorBoxNow(const QString &message);

// A non-modal notice that the desktop could not open `target`.
void ShowOpenFailedNotice(const QString &target);
