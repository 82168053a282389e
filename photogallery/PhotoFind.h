#pragma once
// The gallery's Find window: a search field and, as the user types, the photographs whose
// words match (PhotoSearch), each listed by its file name and the start of its
// description, with their count. Choosing one (Enter, a double click or "Show") asks the
// gallery to show it. The window is the gallery's own: it lives beside it and reads its
// catalogue, which outlives it.

#include "PhotoIndex.h"
#include "PhotoSearch.h"

#include <QAbstractListModel>
#include <QDialog>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

// The matches as the list shows them: one line a record, made only when it is drawn.
class PhotoMatchList : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit PhotoMatchList(const PhotoCatalogue &records, QObject *parent = nullptr);

    void SetMatches(std::vector<std::size_t> records);
    const std::vector<std::size_t> &Matches() const { return m_matches; }

    // "NAME  description…": the description cut after kDescriptionStart characters.
    static constexpr int kDescriptionStart = 60;
    QString Line(std::size_t record) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    const PhotoCatalogue &m_records;
    std::vector<std::size_t> m_matches;
};

class TPhotoFind : public QDialog
{
    Q_OBJECT
public:
    explicit TPhotoFind(const PhotoCatalogue &records, QWidget *owner = nullptr);
    ~TPhotoFind() override;

    QLineEdit *Query() const { return m_query; }
    QCheckBox *IgnoreAccents() const { return m_ignoreAccents; }
    QListView *MatchView() const { return m_list; }
    QLabel *CountLabel() const { return m_count; }
    const std::vector<std::size_t> &Matches() const { return m_model->Matches(); }

    // Lists the matches of the query now in the search field (the field's own change
    // does this as the user types).
    void Search();
    // Asks for the match on `row` of the list to be shown.
    void Choose(int row);
    // Says in the count's place why the photograph chosen could not be shown.
    void TellNotShown(const QString &why);

    // "No photographs found", "1 photograph found", "N photographs found"; nothing for an
    // empty query.
    static QString CountText(std::size_t count, bool queried);

signals:
    void Chosen(std::size_t record);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The keyboard goes back to the gallery when the window closes.
    void hideEvent(QHideEvent *event) override;

private:
    const PhotoSearch &Searcher();
    void SetCount(const QString &text);

    const PhotoCatalogue &m_records;
    // Made when first needed, one for each setting of the accents option.
    std::array<std::unique_ptr<PhotoSearch>, 2> m_searches;
    std::string m_lastQuery; // the folded-for-nothing query the matches are for
    bool m_lastAccents = false;

    QLineEdit *m_query = nullptr;
    QCheckBox *m_ignoreAccents = nullptr;
    QLabel *m_count = nullptr;
    QListView *m_list = nullptr;
    QPushButton *m_show = nullptr;
    PhotoMatchList *m_model = nullptr;
};
