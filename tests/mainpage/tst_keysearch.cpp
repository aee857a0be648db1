/*
 * Checks the main page's key searches against a small fixed list of pattern rows. Each search (by
 * label, cuts, serial or description) takes the rows, the typed text and a pin count of 5, and
 * returns a hit. describe turns that hit into one line of text, and the data table pairs each
 * typed text with the line it should give. Other slots check an empty row list, the upper-master
 * test on a hit, how stored descriptions are normalised, how search text is split into words, and
 * the description list built from every row's description.
 */
#include "mainpage/KeySearch.h"

#include <QtTest>

namespace {

// Builds a PatternRow field by field; serial defaults to 0 and description to empty, so callers
// needing only page, cell, label and cuts can stop there.
PatternRow row(int page, int position, const QString& label, const QString& cuts, double serial = 0,
               const QString& description = {}) {
    PatternRow r;
    r.page = page;
    r.position = position;
    r.label = label;
    r.cuts = cuts;
    r.serial = serial;
    r.description = description;
    return r;
}

// Rows in page and position order, as the searches read them.
std::vector<PatternRow> system() {
    // Labels are padded to 12 characters and cuts carry five pins plus one stored trailing
    // character (a blank or '*'). The page 1 cell 190 row is the one whose label and cuts the
    // tests expect to give "no cell" rather than a hit.
    return {
        row(1, 0, "ABC 2       ", "13579 ", 1, "Main door east"),
        row(1, 3, "            ", "13571 ", 2, "  blank start"),
        row(1, 17, "ABC         ", "13573*", 12, "Main door east"),
        row(2, 5, "ABCD        ", "33579 ", 12.5, "Boiler room\r\nbasement   "),
        row(2, 106, "GM          ", "99999 ", 300, "Group master"),
        row(3, 17, "KEYROOM00012", "55555 ", 400, "Main door west"),
        row(1, 190, "ANGLE       ", "77777 ", 500, ""),
    };
}

} // namespace

class TestKeySearch : public QObject {
    Q_OBJECT

    static QString describe(const KeySearchHit& hit) {
        // Every outcome but Found returns a fixed word, so a single string comparison checks both
        // the outcome and, for a hit, its page, cell and cuts.
        switch (hit.outcome) {
        case KeySearchHit::Outcome::NoRows:
            return "no rows";
        case KeySearchHit::Outcome::NotFound:
            return "not found";
        case KeySearchHit::Outcome::NoCell:
            return "no cell";
        case KeySearchHit::Outcome::Found:
            break;
        }
        // The expected lines show five-character cuts ("13573" for the stored "13573*"), so the
        // hit's cuts hold only the pin characters.
        return QString("page %1 cell %2 cuts %3").arg(hit.page).arg(hit.position).arg(hit.cuts);
    }

private slots:
    // Each row names the search to run, the text typed into it and the describe line expected
    // back.
    void searches_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // Key ID: the text itself or the first word of a label, any letter case.
        QTest::newRow("label abc finds ABC 2 first") << "label"
                                                     << "abc"
                                                     << "page 1 cell 0 cuts 13579";
        // "ABC 2" matches the whole label of the first row as well as its first word does, so both
        // reach page 1 cell 0.
        QTest::newRow("label with second word") << "label"
                                                << "ABC 2"
                                                << "page 1 cell 0 cuts 13579";
        // A label must match a whole first word, not a prefix: "AB" matches neither "ABC" nor
        // "ABCD".
        QTest::newRow("label AB is no prefix") << "label"
                                               << "AB"
                                               << "not found";
        // "abcd" skips the rows labelled "ABC 2" and "ABC" and lands on page 2 cell 5.
        QTest::newRow("label abcd") << "label"
                                    << "abcd"
                                    << "page 2 cell 5 cuts 33579";
        QTest::newRow("label of 12 characters") << "label"
                                                << "keyroom00012"
                                                << "page 3 cell 17 cuts 55555";
        // Trailing blanks in the typed label are ignored, so the 12-character padded text matches
        // like "abcd" does.
        QTest::newRow("label padded to 12 from a door") << "label"
                                                        << "ABCD        "
                                                        << "page 2 cell 5 cuts 33579";
        // Empty text matches the all-blank label at page 1 cell 3, not the first row at cell 0.
        QTest::newRow("empty label finds the first unlabelled key") << "label"
                                                                    << ""
                                                                    << "page 1 cell 3 cuts 13571";
        QTest::newRow("label of the angle-cuts row") << "label"
                                                     << "angle"
                                                     << "no cell";
        // A label found at cell 106 of page 2 is reported like any other cell.
        QTest::newRow("label of an upper master") << "label"
                                                  << "gm"
                                                  << "page 2 cell 106 cuts 99999";
        // Cuts: exactly the first NumPins characters.
        QTest::newRow("cuts") << "cuts"
                              << "13573"
                              << "page 1 cell 17 cuts 13573";
        // Only the first five typed characters count, so "135739" finds "13573*" even though the
        // sixth characters differ.
        QTest::newRow("cuts longer than the pins") << "cuts"
                                                   << "135739"
                                                   << "page 1 cell 17 cuts 13573";
        // Fewer typed characters than pins never matches, even though "1357" begins two stored
        // cuts.
        QTest::newRow("cuts shorter than the pins") << "cuts"
                                                    << "1357"
                                                    << "not found";
        // Cuts matching the cell 190 row give "no cell", as the label search of that row does.
        QTest::newRow("cuts of the control row") << "cuts"
                                                 << "77777"
                                                 << "no cell";
        // Serial numbers in their shortest decimal form.
        QTest::newRow("serial 12") << "serial"
                                   << "12"
                                   << "page 1 cell 17 cuts 13573";
        // The typed text must equal the serial's shortest decimal form: 12.5 matches, while "012",
        // "12.0" and " 12" below all fail though they read as 12.
        QTest::newRow("serial 12.5") << "serial"
                                     << "12.5"
                                     << "page 2 cell 5 cuts 33579";
        QTest::newRow("serial 012") << "serial"
                                    << "012"
                                    << "not found";
        QTest::newRow("serial 12.0") << "serial"
                                     << "12.0"
                                     << "not found";
        QTest::newRow("serial with a blank") << "serial"
                                             << " 12"
                                             << "not found";
        // Descriptions: the chosen entry exactly, nothing when no entry is chosen.
        QTest::newRow("description") << "description"
                                     << "Main door east"
                                     << "page 1 cell 0 cuts 13579";
        // The stored "Boiler room\r\nbasement   " is matched after its line break becomes two
        // blanks and its trailing blanks go.
        QTest::newRow("description with line break") << "description"
                                                     << "Boiler room  basement"
                                                     << "page 2 cell 5 cuts 33579";
        QTest::newRow("description is no prefix") << "description"
                                                  << "Main door"
                                                  << "not found";
        // Empty text finds nothing, even though the cell 190 row has an empty description.
        QTest::newRow("no description chosen") << "description"
                                               << ""
                                               << "not found";
    }
    // All four searches run with five pins; any search name other than the first three falls
    // through to the description search.
    void searches() {
        QFETCH(QString, search);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        const std::vector<PatternRow> rows = system();
        KeySearchHit hit;
        if (search == "label")
            hit = FindByLabel(rows, typed, 5);
        else if (search == "cuts")
            hit = FindByCuts(rows, typed, 5);
        else if (search == "serial")
            hit = FindBySerial(rows, typed, 5);
        else
            hit = FindByDescription(rows, typed, 5);
        // Comparing the describe line checks the outcome and, for a hit, its place and cuts in one
        // step.
        QCOMPARE(describe(hit), expected);
    }

    // With no rows, every search gives NoRows, even a description search with empty text, before
    // any matching is tried.
    void emptySystemEndsSilently() {
        QCOMPARE(describe(FindByLabel({}, "A", 5)), QString("no rows"));
        QCOMPARE(describe(FindByCuts({}, "12345", 5)), QString("no rows"));
        QCOMPARE(describe(FindByDescription({}, "", 5)), QString("no rows"));
    }

    // PM sits at cell 104 and BM at cell 105 of the same page; only the hit at 105 counts as an
    // upper master.
    void upperMastersAreThoseAbovePageMaster() {
        std::vector<PatternRow> rows{row(4, 104, "PM", "11111 "), row(4, 105, "BM", "22222 ")};
        QVERIFY(!FindByLabel(rows, "PM", 5).isUpperMaster());
        QVERIFY(FindByLabel(rows, "BM", 5).isUpperMaster());
    }

    // Each data row pairs a stored description with the text it should show once normalised.
    void normalisedDescription_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("trailing blanks") << "Office   "
                                         << "Office";
        QTest::newRow("line break pair") << "A\r\nB"
                                         << "A  B";
        // An older file's line breaks of LF or CR alone show as the pair does: never one line over three.
        QTest::newRow("lone breaks of an older file") << "A\rB\nC"
                                                      << "A  B  C";
        // "\n\r" is a lone LF followed by a lone CR, not a pair, so D and E end up four blanks
        // apart.
        QTest::newRow("every form in one") << "A\r\nB\rC\nD\n\rE"
                                           << "A  B  C  D    E";
        QTest::newRow("empty") << ""
                               << "";
    }
    void normalisedDescription() {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(NormalisedDescription(stored), shown);
    }

    // Words are split at single blanks and the list ends at the first empty word, so a double
    // blank stops it and a leading blank yields no words at all.
    void searchWords_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("three words") << "main door lock" << QStringList{"main", "door", "lock"};
        QTest::newRow("two blanks end the list") << "main  door" << QStringList{"main"};
        QTest::newRow("trailing blank") << "main " << QStringList{"main"};
        QTest::newRow("leading blank") << " main" << QStringList{};
        QTest::newRow("empty") << "" << QStringList{};
        // Thirteen one-letter words all come back, so the list has no cap at eleven.
        QTest::newRow("more than eleven words")
            << "a b c d e f g h i j k l m" << QString("a b c d e f g h i j k l m").split(' ');
    }
    void searchWords() {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QCOMPARE(SearchWords(text), words);
    }

    // With empty search text the list holds the stored descriptions sorted, with the duplicate
    // "Main door east" kept; the empty description and "  blank start" are not among them.
    void descriptionList_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("every description, duplicates kept, sorted")
            << ""
            << QStringList{"Boiler room  basement", "Group master", "Main door east", "Main door east",
                           "Main door west"};
        // Any one matching word is enough, and a description matching two words ("door", "east")
        // or stored twice appears once.
        QTest::newRow("any word, each once") << "door east" << QStringList{"Main door east", "Main door west"};
        QTest::newRow("one word of three is enough") << "xyz boiler lock" << QStringList{"Boiler room  basement"};
        QTest::newRow("letter case") << "MASTER" << QStringList{"Group master"};
        QTest::newRow("description beginning with blanks found by word") << "blank" << QStringList{"  blank start"};
        // Twenty-six one-letter words list all five non-empty descriptions, each once.
        QTest::newRow("many words") << "a b c d e f g h i j k l m n o p q r s t u v w x y z"
                                    << QStringList{"  blank start", "Boiler room  basement", "Group master",
                                                   "Main door east", "Main door west"};
    }
    // The index is built from every row's description in row order, including the empty one.
    void descriptionList() {
        QFETCH(QString, search);
        QFETCH(QStringList, lines);
        QStringList stored;
        for (const PatternRow& r : system())
            stored << r.description;
        const DescriptionIndex index(stored);
        QCOMPARE(index.lines(search), lines);
    }
};

// The searches need no windows, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestKeySearch)
#include "tst_keysearch.moc"
