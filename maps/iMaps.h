#pragma once
// The Interactive Maps window: the user picks one of four GIS viewers and one of five
// map projects, and "Open" hands the project file that the disc carries for exactly that
// viewer and project to the desktop, with the project's folder as the current directory.
// "Install ArcExplorer" starts the viewer's setup program from the disc.

#include "Form.h"
#include "ui_iMaps.h"

#include <cstdint>

class TInteractiveMaps : public Form
{
    Q_OBJECT
public:
    explicit TInteractiveMaps(QWidget *owner = nullptr);

    // The controls, as laid out in forms/iMaps.ui.
    Ui::TInteractiveMaps ui;

    int ViewerCode() const { return Viewer; }
    int MapProjectCode() const { return MapProject; }

    void ViewersGroupClick();
    void MapGroupClick();
    void LbButton1Click();
    void ExitClick();
    void ArcExplorerButtonClick();

protected:
    void FormClose(TCloseAction &Action) override;

private:
    std::uint8_t Viewer = 0;     // 0..3: the row of the viewer table
    std::uint8_t MapProject = 0; // 0..4: the row of the project table
};
