#include "Main.h"

#include "AnsiText.h"
#include "Application.h"
#include "Database.h"
#include "DiscPath.h"
#include "Form.h"
#include "ManualFile.h"
#include "MessageBoxes.h"
#include "GalleryOpening.h"
#include "PhotoGallery.h"
#include "Pictures.h"
#include "Publications.h"
#include "Utils.h"
#include "about.h"
#include "iMaps.h"


TForm1 *Form1 = nullptr;

namespace {

// A handler of the main window as its button runs it. An exception that leaves the
// handler (a window that cannot be built) is reported here, in the standard error box as
// the application object reports any other, instead of unwinding through the toolkit's
// button and event dispatch: those are built without exception support, so unwinding
// through them skips their clean-up and leaks what they hold.
auto Reported(TForm1 *form, void (TForm1::*handler)())
{
    return [form, handler] {
        try {
            (form->*handler)();
        } catch (...) {
            QueueErrorBox(ExceptionMessage(std::current_exception()));
        }
    };
}

} // namespace

TForm1::TForm1(QWidget *owner)
    : QWidget(owner)
{
    ui.setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    move(211, 131); // the designed place; the window is centred when first shown
    // The pictures at the screen's density (their @2x versions on high-density screens).
    ShowFormPicture(ui.Image2, QStringLiteral(":/forms/cover.jpg"));

    QPalette bar = ui.Panel1->palette();
    bar.setColor(QPalette::Window, Qt::black);
    bar.setColor(QPalette::WindowText, Qt::black); // its caption does not show on the bar
    ui.Panel1->setPalette(bar);
    ui.ZRVButton->setAccessibleName(QStringLiteral("ZRV home page"));
    ui.WFAButton->setAccessibleName(QStringLiteral("WFA home page"));
    ui.Image2->setAccessibleName(QStringLiteral("Cover picture"));
    ui.Panel1->setAccessibleName(QStringLiteral("Button bar"));

    connect(ui.MapsButton, &QAbstractButton::clicked, this, Reported(this, &TForm1::MapsButtonClick));
    connect(ui.DatabaseButton, &QAbstractButton::clicked, this, Reported(this, &TForm1::DatabaseButtonClick));
    connect(ui.PublicationButton, &QAbstractButton::clicked, this, Reported(this, &TForm1::PublicationButtonClick));
    connect(ui.PhotoButton, &QAbstractButton::clicked, this, Reported(this, &TForm1::PhotoButtonClick));
    connect(ui.DocButton, &QAbstractButton::clicked, this, Reported(this, &TForm1::DocButtonClick));
    connect(ui.AboutButton, &QAbstractButton::clicked, this, Reported(this, &TForm1::AboutButtonClick));
    connect(ui.ExploreButton, &QAbstractButton::clicked, this, Reported(this, &TForm1::ExploreButtonClick));
    connect(ui.ExitButton, &QAbstractButton::clicked, this, Reported(this, &TForm1::ExitButtonClick));
    connect(ui.ZRVButton, &QAbstractButton::clicked, this, Reported(this, &TForm1::ZRVButtonClick));
    connect(ui.WFAButton, &QAbstractButton::clicked, this, Reported(this, &TForm1::WFAButtonClick));

    FixedTop = y();
    FixedLeft = x();
    FixedHeight = height();
    FixedWidth = width();
}

void TForm1::MapsButtonClick()
{
    RunModal<TInteractiveMaps>();
}

void TForm1::DatabaseButtonClick()
{
    RunModal<TDatabaseForm>();
}

void TForm1::PublicationButtonClick()
{
    RunModal<TPublicationForm>();
}

void TForm1::PhotoButtonClick()
{
    // The gallery's files are read while this window goes on answering; Cancel while
    // they are read opens nothing.
    if (std::unique_ptr<GalleryContent> content = ReadGalleryContentWhileWaiting(this))
        RunModal<TPhotoForm>(std::move(content));
}

void TForm1::AboutButtonClick()
{
    RunModal<TAboutBox>(this);
}

void TForm1::DocButtonClick()
{
    ShellOpen(CdRoot() + ManualFile);
}

void TForm1::ExploreButtonClick()
{
    // The folder that holds the program, in the desktop's file manager.
    ShellOpen(CdRoot());
}

void TForm1::ZRVButtonClick()
{
    ShellOpen(QStringToAnsi(ui.ZRVButton->Hint()));
}

void TForm1::WFAButtonClick()
{
    ShellOpen(QStringToAnsi(ui.WFAButton->Hint()));
}

void TForm1::ExitButtonClick()
{
    close();
}

void TForm1::FormResize()
{
    // The window keeps its size: any change puts back the recorded bounds.
    move(FixedLeft, FixedTop);
    resize(FixedWidth, FixedHeight);
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (size() != QSize(FixedWidth, FixedHeight) && FixedWidth > 0)
        FormResize();
}

void TForm1::showEvent(QShowEvent *event)
{
    if (!m_centred) {
        m_centred = true;
        CentreOnScreen(this);
    }
    QWidget::showEvent(event);
}
