#pragma once
// The About window: the disc's banner, the credits (title, authors, citation, contacts,
// sales) in a scrolling text box, and a "Contact" group of web and e-mail links that
// open through the desktop. "ReadMe" hands the disc's read-me file to the desktop and
// leaves the window open; "Ok" closes it. The window keeps nothing: what the user types
// into the credits goes with it.

#include "Form.h"
#include "ui_about.h"

class TAboutBox : public Form
{
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *owner);

    Ui::TAboutBox ui;

    void CloseButtonClick();
    void OkButtonClick();

protected:
    void showEvent(QShowEvent *event) override;
};
