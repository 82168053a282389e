#pragma once
// The Databases window: the user picks one of the disc's two field-data databases, and
// "Open" hands its file to the desktop with the database folder as the current
// directory. The window reads nothing itself.

#include "Form.h"
#include "ui_Database.h"

#include <cstdint>

class TDatabaseForm : public Form
{
    Q_OBJECT
public:
    explicit TDatabaseForm(QWidget *owner = nullptr);

    // The controls, as laid out in forms/Database.ui.
    Ui::TDatabaseForm ui;

    int FieldDatabaseCode() const { return FieldDatabase; }

    void DatabaseGroupClick();
    void OKButtonClick();
    void CloseButtonClick();

private:
    std::uint8_t FieldDatabase = 0; // 0 bedrock, 1 surficial
};
