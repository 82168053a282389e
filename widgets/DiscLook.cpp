#include "DiscLook.h"

#include "Colors.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

void ApplyDiscLook(QApplication &app)
{
    for (const char *family : {"MS Sans Serif", "Microsoft Sans Serif"})
        QFont::insertSubstitution(QString::fromLatin1(family), QStringLiteral("Liberation Sans"));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    font.setStyleHint(QFont::SansSerif);
    app.setFont(font);

    QPalette palette = app.palette();
    palette.setColor(QPalette::Window, TColorToQColor(clBtnFaceValue));
    palette.setColor(QPalette::Button, TColorToQColor(clBtnFaceValue));
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Base, TColorToQColor(clWindowValue));
    // A control that is switched off shows it in grey.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(QPalette::Disabled, role, TColorToQColor(clGrayTextValue));
    app.setPalette(palette);
}
