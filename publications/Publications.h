#pragma once
// The Publications window: the disc's PDF publications by category. Choosing a category
// fills the list with its publications; the status bar shows the description of the
// one selected; "Open" (or a double click on a line) hands its PDF to the desktop and
// closes the window. The window builds its own copy of the catalogue when it is created,
// and "Install Acrobat Reader" starts the PDF reader's setup program from the disc.

#include "Form.h"
#include "ui_Publications.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TPublicationForm : public Form
{
    Q_OBJECT
public:
    // An ordered list of disc texts: kept in the order appended, duplicates allowed.
    using StringList = std::vector<std::string>;

    explicit TPublicationForm(QWidget *owner = nullptr);
    ~TPublicationForm() override;

    Ui::TPublicationForm ui;

    void BuildCatalogue();
    void FillPubList(std::uint8_t category);

    void PDFGroupClick();
    void PubListClick();
    void OKButtonClick();
    void PubListDblClick();
    void CloseButtonClick();
    void InstallButtonClick();

    // Read access for tests.
    int PubCategoryCode() const { return PubCategory; }
    const StringList &PubFileList(int category) const { return *PubFiles.at(std::size_t(category)); }
    const StringList &PubDescriptionList(int category) const { return *PubDescriptions.at(std::size_t(category)); }

private:
    std::uint8_t PubCategory = 0; // the category last chosen in PDFGroup
    // The catalogue, by category code: file names, then descriptions.
    std::array<std::unique_ptr<StringList>, 4> PubFiles;
    std::array<std::unique_ptr<StringList>, 4> PubDescriptions;
};
