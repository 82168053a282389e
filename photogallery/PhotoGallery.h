#pragma once
// The Photo Gallery window: the disc's field photographs by category, sub-type and
// photograph. It opens on the gallery's index file and lookup lists (an error there keeps
// it from opening) and on every folder the index names, all read before it is built
// (GalleryContent), so that choosing a photograph reads nothing to learn whether it is
// there. It shows the chosen photograph fitted to its picture area with its description,
// photographer and map unit, or why it cannot be shown. The only window that reads disc
// files itself.

#include "DiscLookup.h"
#include "Form.h"
#include "GalleryContent.h"
#include "PhotoFind.h"
#include "PhotoIndex.h"
#include "PictureLoader.h"
#include "ui_PhotoGallery.h"

#include <QMenu>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TPhotoForm : public Form
{
    Q_OBJECT
public:
    // Reads the gallery's files here (ReadGalleryContent); throws when a lookup list
    // cannot be read or an index line cannot be cut into a record.
    explicit TPhotoForm(QWidget *owner = nullptr);
    // Opens on the files read beforehand, perhaps on another thread; throws their error.
    explicit TPhotoForm(std::unique_ptr<GalleryContent> content, QWidget *owner = nullptr);
    ~TPhotoForm() override;

    // The controls, as laid out in forms/PhotoGallery.ui.
    Ui::TPhotoForm ui;

    void FormCreate();
    void CatGroupClick();
    void SubTypesListBoxClick();
    void ListPhotos(int subType);
    void jpgListBoxClick();
    void CloseButtonClick();

    // The photograph shown, at full size: opened by the desktop's image viewer, copied
    // to the clipboard upright, or saved as it is to a folder the user picks. Nothing
    // happens while the chosen photograph is not the one shown (it failed to load).
    void OpenShownPhoto();
    void CopyShownPhoto();
    void SaveShownPhoto();
    // The Properties window of the photograph shown (Alt+Enter), run modally.
    void ShowProperties();
    // The picture's menu of those three and of the Find window, shown at `globalPos`.
    void ShowPictureMenu(QPoint globalPos);
    QMenu *PictureMenu() const { return m_pictureMenu; }

    // The Find window (Ctrl+F), beside the gallery; made when first asked for.
    void ShowFind();
    TPhotoFind *FindWindow() const { return m_find; }
    // Shows record `index` through the window's own controls, as a person would choose
    // it: the first category whose sub-type list holds the record's value (Field Station
    // first) or whose flag the record has, that sub-type, then the photograph. Returns
    // why it cannot be shown, or an empty text when it is.
    QString ShowRecord(std::size_t index);
    // The native path of the photograph shown; empty when none is.
    const std::string &ShownPhotoPath() const { return m_shownPath; }
    // The chosen photograph is being decoded: the picture and texts shown are still the
    // previous ones, until it is ready or fails.
    bool PhotoAwaited() const { return m_awaited.has_value(); }
    const PictureLoader &Pictures() const { return *m_pictures; }
    // The full-resolution pictures of the zoomed view.
    const PictureLoader &Details() const { return *m_details; }

    // Read access for tests.
    int CategoryCode() const { return Category; }
    int ColumnIndex() const { return Column; }
    const PhotoCatalogue &Catalogue() const { return *PhotoRecords; }

private:
    // The category's sub-type list, or null for a category without one.
    const std::vector<std::string> *SubTypeList() const;
    // Fills jpgListBox with `names` and shows the first of them.
    void ShowPhotoList(std::vector<std::string_view> names);
    // The native path of the photograph on line `row` of jpgListBox when it is a file on
    // the disc; empty otherwise. Found among the folders read when the window was built.
    const std::string &LinePath(int row);
    PictureRequest Request(const std::string &path) const;
    // The photographs after line `row` in the direction of movement, to decode ahead.
    std::vector<PictureRequest> RequestsAhead(int row);
    void PictureLoaded(const PictureRequest &request, const LoadedPicture &loaded);
    // The picture was zoomed: its full-resolution detail is decoded, once a photograph.
    void PictureZoomed();
    // The photograph's picture and its texts, together; when the picture could not be
    // loaded, why in its place, and the photograph's own texts.
    void ShowPhoto(const std::string &name, const std::string &path, const LoadedPicture &loaded);

    std::uint8_t Category = 0; // 1 to 9, the chosen category
    std::int32_t Column = 0;   // the record field the category compares
    std::unique_ptr<PhotoCatalogue> PhotoRecords; // the records and the lookup lists
    std::unique_ptr<DiscLookup> m_discFiles;      // the disc's folders, each read once
    std::vector<std::string_view> m_photoNames;   // jpgListBox's lines, as in the records
    std::unordered_map<int, std::string> m_linePaths; // LinePath's answers for this list
    std::string m_shownPath;                      // the photograph shown, when it is the chosen one
    std::string m_shownName;                      // its name as listed
    QMenu *m_pictureMenu = nullptr;
    std::vector<QAction *> m_shownPhotoActions; // the menu's actions on the photograph shown
    TPhotoFind *m_find = nullptr;
    QAction *m_propertiesAction = nullptr;

    // The chosen photograph while its picture is decoded.
    struct AwaitedPhoto {
        int row;
        std::string name;
        std::string path;
    };
    std::optional<AwaitedPhoto> m_awaited;
    int m_lastRow = -1;   // the photograph list's line chosen before
    int m_direction = 1;  // +1 down the list, -1 up
    std::unique_ptr<PictureLoader> m_pictures;
    std::unique_ptr<PictureLoader> m_details; // one kept: a 24-megapixel picture is 96 MB
};
