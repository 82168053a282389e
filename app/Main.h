#pragma once
// The main window: the disc's cover picture, two logo buttons that open the two home
// pages, and a black bar of buttons that reach everything on the disc. It keeps the
// size it was laid out with.

#include "ui_Main.h"

#include <QWidget>

class TForm1 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm1(QWidget *owner = nullptr);

    Ui::TForm1 ui;

    int FixedLeftValue() const { return FixedLeft; }
    int FixedTopValue() const { return FixedTop; }
    int FixedWidthValue() const { return FixedWidth; }
    int FixedHeightValue() const { return FixedHeight; }

    void MapsButtonClick();
    void DatabaseButtonClick();
    void PublicationButtonClick();
    void PhotoButtonClick();
    void DocButtonClick();
    void AboutButtonClick();
    void ExploreButtonClick();
    void ExitButtonClick();
    void ZRVButtonClick();
    void WFAButtonClick();
    void FormResize();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    int FixedLeft = 0;
    int FixedTop = 0;
    int FixedWidth = 0;
    int FixedHeight = 0;
    bool m_centred = false;
};

// The main window, while the program runs.
extern TForm1 *Form1;
