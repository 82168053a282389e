#include "PhotoGallery.h"

#include "AnsiText.h"
#include "DiscPath.h"
#include "MessageBoxes.h"
#include "PictureFile.h"
#include "PropertiesWindow.h"
#include "Utils.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>

#include <algorithm>
#include <array>
#include <string>

namespace {

// The categories, by CatGroup item: the category code, the record field it compares and
// its sub-type list (none for the three flag categories).
struct CategoryRow {
    std::uint8_t category;
    std::int32_t column;
    int list; // a PhotoCatalogue::List, or -1
};

constexpr std::array<CategoryRow, 9> kCategories{{
    {1, 1, PhotoCatalogue::StationList},    // Field Station
    {2, 2, PhotoCatalogue::MapUnitList},    // Map Unit
    {3, 3, PhotoCatalogue::UnitNameList},   // Map Unit Names
    {4, 4, PhotoCatalogue::TerraneList},    // Terrane
    {5, 10, PhotoCatalogue::StructureList}, // Structure
    {6, 9, -1},                             // Mineralization
    {7, 11, PhotoCatalogue::SurficialList}, // Surficial
    {8, 7, -1},                             // Scenery
    {9, 8, -1},                             // Camp && Crew
}};

void ShowMessage(const char *text)
{
    SimpleMessageBox(QString::fromLatin1(text), QApplication::applicationDisplayName());
}

} // namespace

TPhotoForm::TPhotoForm(QWidget *owner)
    : TPhotoForm(ReadGalleryContent(), owner)
{
}

TPhotoForm::TPhotoForm(std::unique_ptr<GalleryContent> content, QWidget *owner)
    : Form(owner)
{
    ui.setupUi(this);
    setFixedSize(742, 523);
    move(134, 134); // the designed place on the screen, not centred
    SetMemoLook(ui.Memo1);
    // The unit line shows the index's text as it is: never read as markup.
    ui.UnitLabel->setTextFormat(Qt::PlainText);
    // The picture takes the keyboard after the window's own controls, and when the
    // wheel zooms it, so that its keys (Escape, the arrows) act on what was zoomed.
    ui.ImageAspect1->setFocusPolicy(Qt::WheelFocus);
    ChainTabOrder({ui.CatGroup, ui.SubTypesListBox, ui.jpgListBox, ui.Memo1, ui.ImageAspect1});
    // "Unit:" labels the unit line for assistive tools, which read the line's own text.
    ui.Label2->setBuddy(ui.UnitLabel);

    m_pictureMenu = new QMenu(this);
    m_pictureMenu->setObjectName("PictureMenu");
    m_shownPhotoActions = {
        m_pictureMenu->addAction(QStringLiteral("Open in Image Viewer"), this, &TPhotoForm::OpenShownPhoto),
        m_pictureMenu->addAction(QStringLiteral("Copy Picture"), this, &TPhotoForm::CopyShownPhoto),
        m_pictureMenu->addAction(QStringLiteral("Save a Copy\u2026"), this, &TPhotoForm::SaveShownPhoto),
        m_pictureMenu->addAction(QStringLiteral("Properties\u2026"), this, &TPhotoForm::ShowProperties),
    };
    QAction *properties = m_shownPhotoActions.back();
    properties->setObjectName("PropertiesAction");
    properties->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_Return), QKeySequence(Qt::ALT | Qt::Key_Enter)});
    properties->setShortcutContext(Qt::WindowShortcut);
    addAction(properties); // Alt+Enter anywhere in the window
    m_propertiesAction = properties;
    m_pictureMenu->addSeparator();
    QAction *find = m_pictureMenu->addAction(QStringLiteral("Find Photographs\u2026"), this, &TPhotoForm::ShowFind);
    find->setObjectName("FindAction");
    find->setShortcut(QKeySequence::Find);
    find->setShortcutContext(Qt::WindowShortcut);
    addAction(find); // Ctrl+F anywhere in the window
    ui.ImageAspect1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui.ImageAspect1, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { ShowPictureMenu(ui.ImageAspect1->mapToGlobal(at)); });
    connect(ui.ImageAspect1, &TImageAspect::Activated, this, &TPhotoForm::OpenShownPhoto);
    // Greyed in the menu while nothing is shown; their keys stay live (each checks itself).
    connect(m_pictureMenu, &QMenu::aboutToHide, this, [this] {
        for (QAction *action : m_shownPhotoActions)
            action->setEnabled(true);
    });

    connect(ui.CatGroup, &RadioGroup::Click, this, &TPhotoForm::CatGroupClick);
    connect(ui.SubTypesListBox, &ListBox::Click, this, &TPhotoForm::SubTypesListBoxClick);
    connect(ui.jpgListBox, &ListBox::Click, this, &TPhotoForm::jpgListBoxClick);
    connect(ui.CloseButton, &QAbstractButton::clicked, this, &TPhotoForm::CloseButtonClick);

    m_pictures = std::make_unique<PictureLoader>();
    connect(m_pictures.get(), &PictureLoader::Loaded, this, &TPhotoForm::PictureLoaded);
    m_details = std::make_unique<PictureLoader>(nullptr, 1);
    connect(m_details.get(), &PictureLoader::Loaded, this, [this](const PictureRequest &request, const LoadedPicture &loaded) {
        if (request.path == m_shownPath)
            ui.ImageAspect1->SetDetail(loaded.picture);
    });
    connect(ui.ImageAspect1, &TImageAspect::ZoomChanged, this, &TPhotoForm::PictureZoomed);

    Column = 1;
    // The lists, the index and the folders as read before: a list or an index line that
    // could not be read keeps the window from opening; an index that could not be opened
    // is told before the window shows.
    PhotoRecords = std::move(content->records);
    m_discFiles = std::move(content->files);
    if (content->error)
        std::rethrow_exception(content->error);
    if (!content->indexOpened)
        ShowMessage("Error opening file photo gallery index file");
    FormCreate();
}

TPhotoForm::~TPhotoForm() = default;

void TPhotoForm::FormCreate()
{
    Category = 1;
    // The layout leaves the group without a selection, so this runs CatGroupClick.
    ui.CatGroup->SetItemIndex(0);
    ui.CatGroup->Button(0)->setFocus();
}

const std::vector<std::string> *TPhotoForm::SubTypeList() const
{
    const int item = ui.CatGroup->ItemIndex();
    if (item < 0 || item >= int(kCategories.size()) || kCategories[std::size_t(item)].list < 0)
        return nullptr;
    return &PhotoRecords->Lookup(PhotoCatalogue::List(kCategories[std::size_t(item)].list));
}

void TPhotoForm::CatGroupClick()
{
    const int item = ui.CatGroup->ItemIndex();
    if (item < 0 || item >= int(kCategories.size()))
        return;
    Category = kCategories[std::size_t(item)].category;
    Column = kCategories[std::size_t(item)].column;

    // The lines are the lookup list's own entries, read in place.
    if (const auto *list = SubTypeList())
        ui.SubTypesListBox->SetAnsiLines(list);
    else
        ui.SubTypesListBox->Clear();

    if (ui.SubTypesListBox->Count() > 0) {
        ui.SubTypesListBox->SetItemIndex(0);
        SubTypesListBoxClick();
    } else {
        // A flag category: the photographs whose field holds "1".
        ShowPhotoList(PhotoRecords->MatchPhotos(Column, "1"));
    }
}

void TPhotoForm::SubTypesListBoxClick()
{
    ListPhotos(ui.SubTypesListBox->ItemIndex());
}

void TPhotoForm::ListPhotos(int subType)
{
    const auto *list = SubTypeList();
    if (!list || subType < 0 || subType >= int(list->size()))
        return;
    ShowPhotoList(PhotoRecords->MatchPhotos(Column, (*list)[std::size_t(subType)]));
}

void TPhotoForm::ShowPhotoList(std::vector<std::string_view> names)
{
    // A photograph of the old list is no longer to be shown.
    m_awaited.reset();
    m_pictures->Forget();
    m_lastRow = -1;
    m_direction = 1;
    ui.jpgListBox->Clear(); // before the names it reads change
    m_photoNames = std::move(names);
    m_linePaths.clear();
    ui.jpgListBox->SetAnsiLines(&m_photoNames); // the names, read in place
    if (ui.jpgListBox->Count() > 0) {
        ui.jpgListBox->SetItemIndex(0);
        jpgListBoxClick();
    }
    // Otherwise the photograph shown last and its texts stay.
}

const std::string &TPhotoForm::LinePath(int row)
{
    const auto known = m_linePaths.find(row);
    if (known != m_linePaths.end())
        return known->second;
    const std::string_view name = m_photoNames[std::size_t(row)];
    // A name from the disc's index may lead anywhere on the disc, never off it, links
    // included; an absolute name (a leading separator or a drive) counts as missing.
    std::string path;
    if (!IsRootedPath(name))
        path = m_discFiles->FilePath(std::string(PhotoFolder) + std::string(name));
    return m_linePaths.emplace(row, std::move(path)).first->second;
}

PictureRequest TPhotoForm::Request(const std::string &path) const
{
    return {path, ui.ImageAspect1->size(), devicePixelRatioF()};
}

std::vector<PictureRequest> TPhotoForm::RequestsAhead(int row)
{
    constexpr int kAhead = 3; // with the one shown and those passed, within the pictures kept
    std::vector<PictureRequest> ahead;
    for (int step = 1; step <= kAhead; ++step) {
        const int next = row + step * m_direction;
        if (next < 0 || next >= int(m_photoNames.size()))
            break;
        const std::string &path = LinePath(next);
        if (!path.empty())
            ahead.push_back(Request(path));
    }
    return ahead;
}

void TPhotoForm::jpgListBoxClick()
{
    const int index = ui.jpgListBox->ItemIndex();
    if (index < 0 || index >= int(m_photoNames.size()))
        return;
    const std::string name(m_photoNames[std::size_t(index)]);
    const std::string path = LinePath(index);
    m_shownPath.clear(); // until this photograph is shown
    m_awaited.reset();   // a photograph chosen before is no longer to be shown
    ui.ImageAspect1->Fit();
    m_details->Forget();
    if (path.empty()) {
        m_pictures->Forget();
        ShowMessage("Yikes! File does not exist");
        return;
    }
    if (m_lastRow >= 0 && index != m_lastRow)
        m_direction = index > m_lastRow ? 1 : -1;
    m_lastRow = index;
    if (const std::optional<LoadedPicture> ready = m_pictures->Want(Request(path), RequestsAhead(index)))
        ShowPhoto(name, path, *ready);
    else
        m_awaited = AwaitedPhoto{index, name, path};
}

void TPhotoForm::PictureLoaded(const PictureRequest &request, const LoadedPicture &loaded)
{
    if (!m_awaited || m_awaited->path != request.path)
        return;
    const AwaitedPhoto photo = std::move(*m_awaited);
    m_awaited.reset();
    if (ui.jpgListBox->ItemIndex() == photo.row)
        ShowPhoto(photo.name, photo.path, loaded);
}

void TPhotoForm::ShowPhoto(const std::string &name, const std::string &path, const LoadedPicture &loaded)
{
    // A photograph that cannot be read or decoded (a scratched disc, a damaged file) says
    // why in the picture's place; its own texts are shown as for any other.
    QString failure;
    if (loaded.picture.isNull()) {
        failure = QStringLiteral("This photograph cannot be shown: %1.")
                      .arg(QString::fromLocal8Bit(loaded.failure.empty() ? "it cannot be loaded" : loaded.failure));
        ui.ImageAspect1->SetMessage(failure);
    } else {
        ui.ImageAspect1->SetPicture(loaded.picture, loaded.proportions, loaded.fullSize);
        m_shownPath = path;
        m_shownName = name;
    }
    ui.ImageAspect1->setAccessibleName(QStringLiteral("Photograph ") + AnsiToQString(name));
    ui.ImageAspect1->setAccessibleDescription(failure);

    ui.Memo1->clear();
    const std::optional<tagGEOSTRING> record = PhotoRecords->FindPhoto(name);
    if (!record)
        return;
    ui.Memo1->setPlainText(AnsiToQString(record->Description) + QStringLiteral("\n \nPhotographer: ")
                           + AnsiToQString(record->Photographer));
    if (failure.isEmpty())
        ui.ImageAspect1->setAccessibleDescription(AnsiToQString(record->Description));
    ui.UnitLabel->setText(AnsiToQString(record->UnitName) + QStringLiteral(" (") + AnsiToQString(record->MapUnit)
                          + QStringLiteral(")"));
    ui.UnitLabel->adjustSize();
    ui.Memo1->moveCursor(QTextCursor::Start);
    ui.Memo1->ensureCursorVisible();
}

void TPhotoForm::PictureZoomed()
{
    if (!ui.ImageAspect1->Zoom().Zoomed() || ui.ImageAspect1->HasDetail() || m_shownPath.empty())
        return;
    // At full size: no box to fit.
    if (const std::optional<LoadedPicture> ready = m_details->Want({m_shownPath, QSize(), 1.0}, {}))
        ui.ImageAspect1->SetDetail(ready->picture);
}

void TPhotoForm::CloseButtonClick()
{
    Close();
}

void TPhotoForm::ShowPictureMenu(QPoint globalPos)
{
    for (QAction *action : m_shownPhotoActions)
        action->setEnabled(!m_shownPath.empty());
    m_pictureMenu->popup(globalPos);
}

void TPhotoForm::ShowProperties()
{
    if (m_shownPath.empty())
        return;
    const KeyboardReturn keyboardReturn; // to the gallery when it closes, as desktops differ
    TPhotoProperties window(m_shownPath, AnsiToQString(m_shownName), this);
    window.exec();
}

void TPhotoForm::ShowFind()
{
    if (!m_find) {
        m_find = new TPhotoFind(*PhotoRecords, this);
        m_find->addAction(m_propertiesAction); // Alt+Enter there too: the photograph shown
        connect(m_find, &TPhotoFind::Chosen, this, [this](std::size_t record) {
            const QString why = ShowRecord(record);
            if (!why.isEmpty())
                m_find->TellNotShown(why);
        });
        // Beside the gallery when the screen has room there, else where the desktop puts it.
        const QRect screen = this->screen()->availableGeometry();
        const QPoint beside = frameGeometry().topRight() + QPoint(8, 0);
        if (screen.contains(QRect(beside, m_find->size())))
            m_find->move(beside);
    }
    m_find->show();
    m_find->raise();
    m_find->activateWindow();
    m_find->Query()->setFocus();
    m_find->Query()->selectAll();
}

QString TPhotoForm::ShowRecord(std::size_t index)
{
    if (index >= PhotoRecords->RecordCount())
        return QStringLiteral("This photograph is no longer in the gallery.");
    const tagGEOSTRING record = PhotoRecords->Record(index);
    for (std::size_t item = 0; item < kCategories.size(); ++item) {
        const CategoryRow &category = kCategories[item];
        const std::string_view value = record.Field(category.column);
        // The sub-type whose photographs the record is among, as the gallery compares.
        int subType = -1;
        std::string_view key = "1";
        if (category.list >= 0) {
            const auto &list = PhotoRecords->Lookup(PhotoCatalogue::List(category.list));
            const auto entry = std::find_if(list.begin(), list.end(),
                                            [value](const std::string &e) { return AnsiSameText(e, value); });
            if (entry == list.end())
                continue;
            subType = int(entry - list.begin());
            key = *entry;
        } else if (value != key) {
            continue;
        }
        // Its line in that list: the records before it that the list holds too.
        int row = 0;
        for (std::size_t earlier = 0; earlier < index; ++earlier)
            row += AnsiSameText(PhotoRecords->Record(earlier).Field(category.column), key) ? 1 : 0;

        ui.CatGroup->SetItemIndex(int(item)); // runs CatGroupClick when it changes
        if (subType >= 0 && ui.SubTypesListBox->ItemIndex() != subType) {
            ui.SubTypesListBox->SetItemIndex(subType);
            SubTypesListBoxClick();
        }
        if (row >= int(m_photoNames.size()) || m_photoNames[std::size_t(row)] != record.FileName)
            return QStringLiteral("This photograph cannot be found in the gallery's lists.");
        if (ui.jpgListBox->ItemIndex() != row) {
            ui.jpgListBox->SetItemIndex(row);
            jpgListBoxClick();
        }
        // Back in the gallery, the keyboard is on the photograph's line.
        ui.jpgListBox->setFocus();
        return {};
    }
    return QStringLiteral("This photograph is in none of the gallery's lists.");
}

void TPhotoForm::OpenShownPhoto()
{
    if (!m_shownPath.empty())
        ShellOpen(m_shownPath);
}

void TPhotoForm::CopyShownPhoto()
{
    if (m_shownPath.empty())
        return;
    // Full size and upright; no box to fit.
    const QImage full = LoadPictureFile(m_shownPath, QSize(), 1.0);
    if (!full.isNull())
        QGuiApplication::clipboard()->setImage(full);
}

void TPhotoForm::SaveShownPhoto()
{
    if (m_shownPath.empty())
        return;
    const QString source = QString::fromStdString(m_shownPath);
    QFileDialog dialog(this, QStringLiteral("Save a Copy"));
    dialog.setObjectName("SaveCopyDialog");
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString target = QDir(dialog.selectedFiles().first()).filePath(QFileInfo(source).fileName());
    if (QFileInfo::exists(target)) {
        SimpleMessageBox(QStringLiteral("A file named \u201C%1\u201D is already in that folder.").arg(QFileInfo(target).fileName()),
                         QApplication::applicationDisplayName());
        return;
    }
    if (QFile::copy(source, target)) {
        // A copy from a disc is read-only like its source; the user's copy is theirs.
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
        return;
    }
    SimpleMessageBox(QStringLiteral("Cannot save a copy as \u201C%1\u201D.").arg(target),
                     QApplication::applicationDisplayName());
}
