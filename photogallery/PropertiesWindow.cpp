#include "PropertiesWindow.h"

#include "Utils.h"

#include <QApplication>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <thread>

const std::array<const char *, TPhotoProperties::LineCount> TPhotoProperties::kLabels{
    "File:",  "Taken:",        "Camera:",     "Exposure:", "Aperture:", "Focal length:",
    "Picture size:", "File size:", "Latitude:", "Longitude:", "Altitude:",
};

TPhotoProperties::TPhotoProperties(const std::string &nativePath, const QString &name, QWidget *owner)
    : QDialog(owner)
{
    setObjectName("PhotoProperties");
    setWindowTitle(QStringLiteral("Properties of %1").arg(name));

    auto *form = new QFormLayout;
    for (int line = 0; line < LineCount; ++line) {
        auto *edit = new QLineEdit(this);
        edit->setReadOnly(true);
        edit->setMinimumWidth(360); // the title, with a long name, too
        // Read only, and looking it: the window's colour, no frame.
        QPalette look = edit->palette();
        look.setColor(QPalette::Base, look.color(QPalette::Window));
        edit->setPalette(look);
        edit->setFrame(false);
        edit->setText(line == FileName ? name : QStringLiteral("Reading\u2026"));
        auto *label = new QLabel(QString::fromLatin1(kLabels[std::size_t(line)]), this);
        label->setBuddy(edit); // names the line for assistive tools
        form->addRow(label, edit);
        m_lines[std::size_t(line)] = edit;
    }

    auto *buttons = new QDialogButtonBox(this);
    m_showOnMap = buttons->addButton(QStringLiteral("Show on &Map"), QDialogButtonBox::ActionRole);
    m_showOnMap->setObjectName("ShowOnMap");
    m_showOnMap->setEnabled(false);
    m_showOnMap->setAutoDefault(false);
    QPushButton *close = buttons->addButton(QDialogButtonBox::Close);
    close->setObjectName("CloseProperties");
    close->setDefault(true);
    connect(m_showOnMap, &QPushButton::clicked, this, &TPhotoProperties::ShowOnMap);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    close->setFocus();

    // The thread may outlive the window (a read stuck on a slow drive); what it brings
    // then goes nowhere.
    const QPointer<TPhotoProperties> window(this);
    std::thread([window, nativePath] {
        const PhotoProperties properties = ReadPhotoProperties(nativePath);
        QMetaObject::invokeMethod(
            qApp, [window, properties] {
                if (window)
                    window->SetProperties(properties);
            },
            Qt::QueuedConnection);
    }).detach();
}

QString TPhotoProperties::LineText(Line line) const
{
    return m_lines[std::size_t(line)]->text();
}

void TPhotoProperties::SetProperties(const PhotoProperties &p)
{
    m_properties = p;
    const auto set = [this](Line line, const QString &text) {
        m_lines[std::size_t(line)]->setText(text);
        m_lines[std::size_t(line)]->setCursorPosition(0);
    };
    set(Taken, p.taken.isEmpty() ? PropertyText::kNotRecorded : p.taken);
    set(Camera, PropertyText::Camera(p.make, p.model));
    set(Exposure, PropertyText::Exposure(p.exposure));
    set(Aperture, PropertyText::Aperture(p.fNumber));
    set(FocalLength, PropertyText::FocalLength(p.focalLength));
    set(PictureSize, PropertyText::PictureSize(p.pixels));
    set(FileSize, p.fileBytes < 0 ? QStringLiteral("The file cannot be read") : PropertyText::FileSize(p.fileBytes));
    set(Latitude, PropertyText::Latitude(p.position));
    set(Longitude, PropertyText::Longitude(p.position));
    set(Altitude, PropertyText::Altitude(p.position));
    m_showOnMap->setEnabled(p.position.has_value());
    m_showOnMap->setToolTip(p.position ? QString() : QStringLiteral("The photograph records no position"));
    m_ready = true;
}

void TPhotoProperties::ShowOnMap()
{
    if (m_properties.position)
        ShellOpen(GeoUri(*m_properties.position).toStdString());
}
