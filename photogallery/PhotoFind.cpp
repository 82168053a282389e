/*
 * Turns the search text into a list of record numbers and passes the chosen one on. A change of
 * the text or of the accents box runs Search, which gets the numbers from a PhotoSearch, hands
 * them to the PhotoMatchList model and updates the count and the Show button. The model stores
 * numbers only and takes its text from the catalogue when the view asks. Activating a line or
 * pressing Show leads to Choose, which emits the record number; TellNotShown lets the receiver
 * answer with a reason.
 */
#include "PhotoFind.h"

#include "AnsiText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

PhotoMatchList::PhotoMatchList(const PhotoCatalogue &records, QObject *parent)
    : QAbstractListModel(parent), m_records(records)
{
}

void PhotoMatchList::SetMatches(std::vector<std::size_t> records)
{
    // The swap must stay between the two reset calls, or the view would go on using rows of the
    // old list. A reset also drops the view's current row.
    beginResetModel();
    m_matches = std::move(records);
    endResetModel();
}

QString PhotoMatchList::Line(std::size_t record) const
{
    const tagGEOSTRING photo = m_records.Record(record);
    // Converts at most 61 bytes, one past the limit, which is enough to tell whether the text goes
    // on. A result of 60 characters stays whole; one of 61 is cut to 60, trimmed and given an
    // ellipsis.
    QString description = AnsiToQString(photo.Description.substr(0, kDescriptionStart + 1));
    if (description.size() > kDescriptionStart)
        description = description.left(kDescriptionStart).trimmed() + QChar(0x2026);
    return AnsiToQString(photo.FileName) + QStringLiteral("  ") + description;
}

int PhotoMatchList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_matches.size());
}

QVariant PhotoMatchList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_matches.size()))
        return {};
    const std::size_t record = m_matches[std::size_t(index.row())];
    if (role == Qt::DisplayRole)
        return Line(record);
    if (role == Qt::AccessibleDescriptionRole) // the whole description, read with the line
        return AnsiToQString(m_records.Record(record).Description);
    if (role == Qt::ToolTipRole)
        return AnsiToQString(m_records.Record(record).FileName) + QChar('\n')
               + AnsiToQString(m_records.Record(record).Description);
    return {};
}

TPhotoFind::TPhotoFind(const PhotoCatalogue &records, QWidget *owner)
    : QDialog(owner), m_records(records)
{
    setObjectName("PhotoFind");
    setWindowTitle(QStringLiteral("Find Photographs"));

    auto *queryLabel = new QLabel(QStringLiteral("&Find:"), this);
    m_query = new QLineEdit(this);
    m_query->setObjectName("FindQuery");
    m_query->setPlaceholderText(QStringLiteral("Words of the description, station, unit or photographer"));
    queryLabel->setBuddy(m_query);

    m_ignoreAccents = new QCheckBox(QStringLiteral("Ignore &accents"), this);
    m_ignoreAccents->setObjectName("IgnoreAccents");

    m_count = new QLabel(this);
    m_count->setObjectName("MatchCount");

    m_model = new PhotoMatchList(records, this);
    m_list = new QListView(this);
    m_list->setObjectName("MatchList");
    m_list->setModel(m_model);
    m_list->setUniformItemSizes(true); // a hundred thousand lines are laid out at once
    m_list->setTextElideMode(Qt::ElideRight);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // a line's whole text is its tooltip
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setAccessibleName(QStringLiteral("Matching photographs"));
    auto *listLabel = new QLabel(QStringLiteral("&Photographs:"), this);
    listLabel->setBuddy(m_list);

    auto *buttons = new QDialogButtonBox(this);
    m_show = buttons->addButton(QStringLiteral("&Show"), QDialogButtonBox::AcceptRole);
    m_show->setObjectName("ShowMatch");
    QPushButton *close = buttons->addButton(QDialogButtonBox::Close);
    close->setObjectName("CloseFind");
    m_show->setDefault(true);

    auto *grid = new QGridLayout(this);
    grid->addWidget(queryLabel, 0, 0);
    grid->addWidget(m_query, 0, 1);
    grid->addWidget(m_ignoreAccents, 1, 1);
    grid->addWidget(listLabel, 2, 0, Qt::AlignTop);
    grid->addWidget(m_count, 2, 1);
    grid->addWidget(m_list, 3, 0, 1, 2);
    grid->addWidget(buttons, 4, 0, 1, 2);
    grid->setRowStretch(3, 1);
    resize(520, 420);
    setTabOrder(m_query, m_ignoreAccents);
    setTabOrder(m_ignoreAccents, m_list);

    connect(m_query, &QLineEdit::textChanged, this, &TPhotoFind::Search);
    connect(m_ignoreAccents, &QCheckBox::toggled, this, &TPhotoFind::Search);
    connect(m_list, &QListView::activated, this, [this](const QModelIndex &index) { Choose(index.row()); });
    connect(m_show, &QPushButton::clicked, this, [this] {
        const QModelIndex current = m_list->currentIndex();
        Choose(current.isValid() ? current.row() : 0);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // Down from the search field goes on to the list.
    m_query->installEventFilter(this);
    // No change signal has come yet, so this first run brings the count and the Show button into
    // line with the empty field. It needs the list, model and button made above.
    Search();
}

TPhotoFind::~TPhotoFind() = default;

QString TPhotoFind::CountText(std::size_t count, bool queried)
{
    if (!queried)
        return {};
    if (count == 0)
        return QStringLiteral("No photographs found");
    if (count == 1)
        return QStringLiteral("1 photograph found");
    return QStringLiteral("%1 photographs found").arg(count);
}

const PhotoSearch &TPhotoFind::Searcher()
{
    const bool accents = m_ignoreAccents->isChecked();
    // Slot 0 respects accents and slot 1 ignores them. Each search is kept once made, so switching
    // the option back and forth builds nothing again.
    std::unique_ptr<PhotoSearch> &search = m_searches[accents ? 1 : 0];
    if (!search)
        search = std::make_unique<PhotoSearch>(m_records, accents);
    return *search;
}

void TPhotoFind::Search()
{
    // A query with a character the disc's code page lacks can match no record.
    std::string query;
    const bool spelled = Utf8ToAnsi(m_query->text().toStdString(), query);
    const bool accents = m_ignoreAccents->isChecked();
    std::vector<std::size_t> matches;
    if (spelled) {
        // Matches() still holds the previous result here. Going from "gran" to "grani" filters
        // those matches, while deleting back to "gran" fails the prefix test and searches the
        // whole catalogue. The accents setting must be unchanged too, since the old matches were
        // found under it.
        const PhotoSearch &search = Searcher();
        // Typing on narrows the last query: only its matches can match.
        const bool narrows = accents == m_lastAccents && query.starts_with(m_lastQuery)
                             && !PhotoSearch::Folded(m_lastQuery, false).empty() && !Matches().empty()
                             && m_lastQuery.find_first_not_of(" \t") != std::string::npos;
        matches = narrows ? search.Narrow(query, Matches()) : search.Find(query);
        m_lastQuery = query;
    } else {
        // With the last query empty, the next one that can be spelled cannot narrow this empty
        // result and runs a full Find.
        m_lastQuery.clear();
    }
    m_lastAccents = accents;

    m_model->SetMatches(std::move(matches));
    // The reset left no current row, so the first match is made current for Show to act on.
    if (!Matches().empty())
        m_list->setCurrentIndex(m_model->index(0));
    m_show->setEnabled(!Matches().empty());
    // A field of spaces alone counts as no query and leaves the label empty, whereas text that
    // cannot be spelled in the code page reads "No photographs found".
    SetCount(CountText(Matches().size(), m_query->text().trimmed().size() > 0));
}

void TPhotoFind::SetCount(const QString &text)
{
    m_count->setText(text);
    // The label tells assistive tools of its new name; the list carries the count too,
    // so that it is read when the list takes the keyboard.
    m_list->setAccessibleDescription(text);
}

void TPhotoFind::Choose(int row)
{
    // Show passes row 0 when no line is current, so an empty list has to be turned away here.
    if (row < 0 || row >= int(Matches().size()))
        return;
    // Restores the count before the signal, wiping any earlier reason. A receiver may call
    // TellNotShown while the signal is being emitted, and setting the count afterwards would erase
    // its message.
    SetCount(CountText(Matches().size(), true));
    emit Chosen(Matches()[std::size_t(row)]);
}

void TPhotoFind::TellNotShown(const QString &why)
{
    SetCount(why);
}

void TPhotoFind::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // A spontaneous hide comes from the window system, such as minimising, and must not pull the
    // gallery forward. A gallery that is itself hidden is left alone.
    if (QWidget *gallery = parentWidget(); gallery && gallery->isVisible() && !event->spontaneous())
        gallery->activateWindow();
}

bool TPhotoFind::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_query && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The key only moves the focus: returning true swallows it, so the current row stays where
        // it was. With no matches the field keeps the keyboard.
        if ((key == Qt::Key_Down || key == Qt::Key_PageDown) && !Matches().empty()) {
            m_list->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
