// The publication catalogue: counts, folders and the shape of every entry.

#include "Catalogue.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <stdexcept>

// Checks the built-in publication tables against fixed expectations. Rows for the category test
// are written out by hand, while those for the entry and uniqueness tests are generated from the
// catalogue itself, so new entries are covered without touching the test. Each check then looks
// its category up by number, and the range test pins down how numbers outside the table are
// answered. Adding a category means extending the hand-written rows, the expected count and the
// label patterns together.
class TestCatalogue : public QObject {
    Q_OBJECT

private slots:
    void categories_data();
    void categories();
    void entries_data();
    void entries();
    void fileNamesUniqueWithinCategory_data();
    void fileNamesUniqueWithinCategory();
    void codesOutsideRange_data();
    void codesOutsideRange();
};

void TestCatalogue::categories_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("radioItem");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("count");
    // The folders keep the backslash form and the trailing separator; a changed number of entries
    // in the catalogue must be matched in the last column.
    QTest::newRow("0 papers") << 0 << "PDN Papers" << "publications\\adobe_pdfs\\pdn_papers\\" << 10;
    QTest::newRow("1 bedrock maps") << 1 << "ZRV Bedrock Geology Maps" << "publications\\adobe_pdfs\\zrv_maps\\" << 6;
    QTest::newRow("2 surficial maps") << 2 << "WFA Surficial Geology Maps"
                                      << "publications\\adobe_pdfs\\wfa_surficial_maps\\" << 4;
    QTest::newRow("3 other figures") << 3 << "Other Figures" << "publications\\adobe_pdfs\\unpub_figs\\" << 6;
}

void TestCatalogue::categories()
{
    QFETCH(int, category);
    QFETCH(QString, radioItem);
    QFETCH(QString, folder);
    QFETCH(int, count);
    QCOMPARE(PubCategoryCount, 4);
    QCOMPARE(QString::fromLatin1(PubCategory(category).RadioItem), radioItem);
    QCOMPARE(QString::fromLatin1(PubCategory(category).Folder), folder);
    QVERIFY(folder.endsWith(QLatin1Char('\\')));
    QCOMPARE(static_cast<int>(PubEntries(category).size()), count);
}

void TestCatalogue::entries_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QByteArray>("label");
    QTest::addColumn<QByteArray>("fileName");
    QTest::addColumn<QByteArray>("description");
    for (int c = 0; c < PubCategoryCount; ++c)
        for (const PubEntry &e : PubEntries(c))
            QTest::addRow("%d %s", c, e.Label) << c << QByteArray(e.Label) << QByteArray(e.FileName)
                                               << QByteArray(e.Description);
}

void TestCatalogue::entries()
{
    QFETCH(int, category);
    QFETCH(QByteArray, label);
    QFETCH(QByteArray, fileName);
    QFETCH(QByteArray, description);

    for (const QByteArray &text : {label, fileName, description})
        for (char ch : text)
            QVERIFY2(ch >= 0x20 && ch < 0x7F, text.constData()); // plain ASCII, no control bytes

    QVERIFY(!label.isEmpty());
    QVERIFY2(!label.startsWith(' ') && !label.endsWith(' '), label.constData());

    QVERIFY2(fileName.endsWith(".pdf"), fileName.constData());
    // Longer than the four characters of ".pdf", so a bare extension does not pass.
    QVERIFY2(fileName.size() > 4, fileName.constData());
    QVERIFY2(!fileName.contains(' '), fileName.constData());
    QVERIFY2(!fileName.contains('\\') && !fileName.contains('/'), fileName.constData());

    // Exactly one leading blank is part of the stored text, and something must follow it.
    QVERIFY2(description.startsWith(' '), description.constData());
    QVERIFY2(!description.startsWith("  "), description.constData());
    QVERIFY2(description.size() > 1 && !description.endsWith(' '), description.constData());

    // The shape of the label fixed for each category.
    static const QRegularExpression shapes[] = {
        // "Surname, 1998", "Surname & Other, 2001", "Surname et al., 1999", "Surname, 1999a"
        QRegularExpression(QStringLiteral("^[A-Z][a-z]+( & [A-Z][a-z]+| et al\\.)?, (19|20)\\d\\d[a-z]?$")),
        // "Area (46B/12) 1:50 000" or "Mineral Occurrences 46B/12"
        QRegularExpression(QStringLiteral("^([A-Z][A-Za-z ]+ \\(\\d\\d[A-P]/\\d\\d\\) 1:\\d+ 000"
                                          "|Mineral Occurrences \\d\\d[A-P]/\\d\\d)$")),
        // "NE 46B/12 - Area"
        QRegularExpression(QStringLiteral("^(NE|NW|SE|SW) \\d\\d[A-P]/\\d\\d - [A-Z][A-Za-z ]+$")),
        QRegularExpression(QStringLiteral("^[A-Z][A-Za-z -]+$")),
    };
    const QString text = QString::fromLatin1(label);
    // The patterns are indexed by category number, so their order must follow the catalogue's and
    // a further category needs a further pattern.
    QVERIFY2(shapes[category].match(text).hasMatch(), label.constData());
    // Surficial map descriptions have a fixed form as well: " WFA Map 12" and " WFA Map 12A"
    // match, " WFA Map 12a" does not.
    if (category == 2)
        QVERIFY2(QRegularExpression(QStringLiteral("^ WFA Map \\d+[A-Z]?$"))
                     .match(QString::fromLatin1(description)).hasMatch(),
                 description.constData());
}

void TestCatalogue::fileNamesUniqueWithinCategory_data()
{
    QTest::addColumn<int>("category");
    for (int c = 0; c < PubCategoryCount; ++c)
        QTest::addRow("%s", PubCategory(c).RadioItem) << c;
}

void TestCatalogue::fileNamesUniqueWithinCategory()
{
    QFETCH(int, category);
    QSet<QByteArray> names, labels;
    for (const PubEntry &e : PubEntries(category)) {
        // File names are compared in lower case, so "A.pdf" and "a.pdf" count as duplicates;
        // labels are compared exactly as written.
        QVERIFY2(!names.contains(QByteArray(e.FileName).toLower()), e.FileName);
        QVERIFY2(!labels.contains(QByteArray(e.Label)), e.Label);
        names.insert(QByteArray(e.FileName).toLower());
        labels.insert(QByteArray(e.Label));
    }
}

void TestCatalogue::codesOutsideRange_data()
{
    QTest::addColumn<int>("category");
    QTest::newRow("minus one") << -1;
    // Categories are numbered from 0, so the count itself is the first number past the end.
    QTest::newRow("count") << PubCategoryCount;
    QTest::newRow("255") << 255;
}

void TestCatalogue::codesOutsideRange()
{
    QFETCH(int, category);
    // The two lookups differ for a bad number: the entry list comes back empty, so a loop over it
    // does nothing, while the category lookup throws.
    QVERIFY(PubEntries(category).empty());
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, PubCategory(category));
}

// These checks need no event loop, so no application object is created.
QTEST_APPLESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
