/*
 * Tests BuildNewSystemRows, which checks the entries for a new key system and, when it accepts
 * them, lays out the pattern rows to store. The helpers start from a valid 6-pin definition and
 * change only the fields a case names. They also copy the built rows into PatternRow form, so that
 * PlacePage can read them back as the main page would. The data-driven cases check refusal
 * message, focus field and title, then row counts per page and per cell, agreement with
 * ChangeKeyPreview's page tallies, where master-level rows land, and the extra row for the system
 * type. Each test builds its own result, and no state is shared between tests.
 */
#include "common/PageCellModel.h"
#include "design/ChangeKeyPreview.h"
#include "design/NewSystemRows.h"
#include "fixtures/NewSystemDefinitions.h"

#include <QMap>
#include <QSet>
#include <QtTest>

// A 6-pin system that passes every check; each case changes what it needs.
static NewSystemDefinition Valid() {
    // Only the pin count and master key are passed; the other StandardSystem arguments are left to
    // that function.
    return StandardSystem(QStringLiteral("6"), QStringLiteral("246824"));
}

// Takes its arguments in the order the test tables list them and reorders them for StandardSystem,
// which expects the master key second.
static NewSystemDefinition System(const QString& pins, const QString& minimum, const QString& maximum,
                                  const QString& increment, const QString& safety, const QString& master) {
    return StandardSystem(pins, master, minimum, maximum, increment, safety);
}

// Overwrites only the fields named in the map, so each refusal case differs from the valid
// baseline in just what it tests. Values are read as strings, except permCreateSystem (bool) and
// type (int).
static NewSystemDefinition Changed(const QVariantMap& changes) {
    NewSystemDefinition d = Valid();
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        const QString value = it.value().toString();
        const QString& field = it.key();
        if (field == "permCreateSystem") {
            d.permCreateSystem = it.value().toBool();
        } else if (field == "systemName") {
            d.systemName = value;
        } else if (field == "systemAddress") {
            d.systemAddress = value;
        } else if (field == "notes") {
            d.notes = value;
        } else if (field == "minimumPin") {
            d.minimumPin = value;
        } else if (field == "maximumPin") {
            d.maximumPin = value;
        } else if (field == "increment") {
            d.increment = value;
        } else if (field == "numberOfPins") {
            d.numberOfPins = value;
        } else if (field == "safetyFactor") {
            d.safetyFactor = value;
        } else if (field == "masterKey") {
            d.masterKey = value;
        } else if (field == "type") {
            // The tables store the type as an int, cast from SystemType with static_cast, because
            // the map holds QVariant values.
            d.type = static_cast<SystemType>(it.value().toInt());
        } else if (field == "angleValues") {
            d.angleValues = value;
        } else if (field == "controlKey") {
            d.controlKey = value;
        } else {
            // An unknown key aborts the run, so a misspelt field name cannot silently leave the
            // baseline unchanged and make a case pass for the wrong reason.
            qFatal("unknown field %s", qPrintable(field));
        }
    }
    return d;
}

static int Digit(QChar c) {
    // Maps '0'..'9' to 0..9, for example '7' gives 7; there is no range check on the character.
    return c.unicode() - '0';
}

// Compares each adjacent pair among the first pins characters, so the trailing flag character is
// ignored. For "2468" with safety 1, |2-4| = 2 > 1 gives true; with safety 2 every step is 2 and
// the result is false.
static bool BreaksSafety(const QString& cuts, int pins, int safety) {
    for (int p = 0; p + 1 < pins; ++p) {
        if (std::abs(Digit(cuts[p]) - Digit(cuts[p + 1])) > safety) {
            return true;
        }
    }
    return false;
}

// The rows as the main page reads them back, in Serial order.
static std::vector<PatternRow> AsStored(const std::vector<NewPatternRow>& rows) {
    // Keeps the order of the built rows, which laysOutCompleteSystems verifies is serial order
    // (serial i+1 at index i).
    std::vector<PatternRow> stored;
    for (const NewPatternRow& row : rows) {
        PatternRow p;
        p.page = row.pageNumber;
        p.position = row.position;
        p.cuts = row.cuts;
        p.serial = row.serial;
        p.master = row.master;
        stored.push_back(p);
    }
    return stored;
}

class TestNewSystemRows : public QObject {
    Q_OBJECT

private slots:
    // Each _data slot fills the table that QFETCH reads in the slot of the same name without the
    // suffix.
    void refusesEntries_data();
    void refusesEntries();
    void laysOutCompleteSystems_data();
    void laysOutCompleteSystems();
    void agreesWithThePreview_data();
    void agreesWithThePreview();
    void placesMasterLevelsOnTheirLowestPage();
    void keepsTwoPageCutsInAFourPinPageMaster();
    void addsTheSystemTypeRow_data();
    void addsTheSystemTypeRow();
};

void TestNewSystemRows::refusesEntries_data() {
    // Each case lists the fields changed from the baseline and the expected message, focus field
    // and title. The title is empty except for pin variance errors.
    QTest::addColumn<QVariantMap>("changes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focusField");
    QTest::addColumn<QString>("title");

    const QString rangeHint =
        QStringLiteral(" Every cut of the Master Key should lie between the smallest and the largest cut.");
    const int angled = static_cast<int>(SystemType::AngledCut);
    const int icCore = static_cast<int>(SystemType::ICCore23);

    // Without the right to create a system the entries are still refused, but with an empty
    // message, focus field and title.
    QTest::newRow("no right to create: nothing said")
        << QVariantMap{{"permCreateSystem", false}} << QString() << QString() << QString();
    QTest::newRow("blank name") << QVariantMap{{"systemName", "   "}} << "The Name of Key System is required"
                                << "txtSystemName" << QString();
    // Both the name and the pin count are wrong, yet only the name message is expected: the checks
    // run in order and the first failure is reported.
    QTest::newRow("first failing check wins")
        << QVariantMap{{"systemName", ""}, {"numberOfPins", "9"}} << "The Name of Key System is required"
        << "txtSystemName" << QString();
    QTest::newRow("name over 50") << QVariantMap{{"systemName", QString(51, 'N')}}
                                  << "The Name of Key System may hold at most 50 characters"
                                  << "txtSystemName" << QString();
    QTest::newRow("address over 50") << QVariantMap{{"systemAddress", QString(51, 'A')}}
                                     << "The System Address may hold at most 50 characters"
                                     << "txtSystemAddress" << QString();
    QTest::newRow("notes over 250") << QVariantMap{{"notes", QString(251, 'x')}}
                                    << "The Notes may hold at most 250 characters"
                                    << "txtNotes" << QString();
    // The master is lengthened to 8 cuts as well, so the pin count is the only thing that is out
    // of range.
    QTest::newRow("8 pins") << QVariantMap{{"numberOfPins", "8"}, {"masterKey", "24682468"}}
                            << "The Number of Pins must be 4, 5, 6 or 7"
                            << "txtNumberofPins" << QString();
    QTest::newRow("pins not a number") << QVariantMap{{"numberOfPins", "x"}}
                                       << "The Number of Pins must be 4, 5, 6 or 7"
                                       << "txtNumberofPins" << QString();
    QTest::newRow("smallest cut 5") << QVariantMap{{"minimumPin", "5"}} << "The smallest cut (Min.) must be 0 to 4"
                                    << "txtMinimumPin" << QString();
    QTest::newRow("largest cut 4") << QVariantMap{{"maximumPin", "4"}} << "The largest cut (Max.) must be 5 to 9"
                                   << "txtMaximumPin" << QString();
    // Both ends of the largest-cut range 5..9 are tested, and "10" is refused like "4".
    QTest::newRow("largest cut 10") << QVariantMap{{"maximumPin", "10"}} << "The largest cut (Max.) must be 5 to 9"
                                    << "txtMaximumPin" << QString();
    QTest::newRow("increment 0") << QVariantMap{{"increment", "0"}} << "The Increment must be 1, 2, 3 or 4"
                                 << "txtIncrement" << QString();
    QTest::newRow("increment 5") << QVariantMap{{"increment", "5"}} << "The Increment must be 1, 2, 3 or 4"
                                 << "txtIncrement" << QString();
    QTest::newRow("safety factor 1") << QVariantMap{{"safetyFactor", "1"}} << "The Safety Factor must be 2 to 9"
                                     << "txtSafetyFactor" << QString();
    // This is the only kind of refusal that carries a title, and its focus goes to the smallest
    // cut field, not to the increment.
    QTest::newRow("single increment over six depths")
        << QVariantMap{{"increment", "1"}, {"maximumPin", "5"}}
        << "Keyloom II is limited to a pin variance of 5 when creating a Single Increment System"
        << "txtMinimumPin"
        << "Pin Variance Error";
    // With the baseline cut range, "1.4" gets the same pin variance refusal as increment 1,
    // instead of being refused as outside 1..4.
    QTest::newRow("increment 1.4 is enumerated as 1")
        << QVariantMap{{"increment", "1.4"}}
        << "Keyloom II is limited to a pin variance of 5 when creating a Single Increment System"
        << "txtMinimumPin"
        << "Pin Variance Error";
    QTest::newRow("short master") << QVariantMap{{"masterKey", "24682"}} << "You need 6 Cuts for Master Key"
                                  << "txtMasterKey" << QString();
    // A blank inside the master is refused as a non-digit, even though the length is right.
    QTest::newRow("master with a blank") << QVariantMap{{"masterKey", "2468 4"}}
                                         << "The Master Key may hold only the digits 0 to 9"
                                         << "txtMasterKey" << QString();
    QTest::newRow("angled cut without angle values")
        << QVariantMap{{"type", angled}, {"angleValues", "  "}} << "An Angled Cut system needs its Angle Values"
        << "txtAngle" << QString();
    // The blank check passes here; the refusal comes from a character that the Angle Values cannot
    // store.
    QTest::newRow("angle values that cannot be stored")
        << QVariantMap{{"type", angled}, {"angleValues", QStringLiteral("LR\u4E2DLRC")}}
        << "The Angle Values hold characters that cannot be stored"
        << "txtAngle" << QString();
    QTest::newRow("IC core without control key")
        << QVariantMap{{"type", icCore}} << "An IC Core 23 system needs its Control Key"
        << "txtControlKey" << QString();
    QTest::newRow("control key too short")
        << QVariantMap{{"type", icCore}, {"controlKey", "3575"}} << "You need 6 Cuts for Control Key"
        << "txtControlKey" << QString();
    QTest::newRow("control key with a letter")
        << QVariantMap{{"type", icCore}, {"controlKey", "35753A"}} << "The Control Key may hold only the digits 0 to 9"
        << "txtControlKey" << QString();
    // The bounds for the control key are the smallest and largest cut, and the message quotes
    // them: with maximum 8, cut 9 is out and the text reads "0 and 8".
    QTest::newRow("control cut above the largest cut")
        << QVariantMap{{"type", icCore}, {"maximumPin", "8"}, {"controlKey", "357539"}}
        << "Each cut of the Control Key must lie between 0 and 8"
        << "txtControlKey" << QString();
    // With minimum 2, the final cut 1 falls below the range, and the text reads "2 and 9".
    QTest::newRow("control cut below the smallest cut")
        << QVariantMap{{"type", icCore}, {"minimumPin", "2"}, {"controlKey", "357531"}}
        << "Each cut of the Control Key must lie between 2 and 9"
        << "txtControlKey" << QString();
    // The adjacent differences in 357573 are 2, 2, 2, 2 and 4; the last exceeds the safety factor
    // 3.
    QTest::newRow("control key breaks the safety factor")
        << QVariantMap{{"type", icCore}, {"safetyFactor", "3"}, {"controlKey", "357573"}}
        << "Adjacent cuts of the Control Key may differ by at most the Safety Factor"
        << "txtControlKey" << QString();
    // Five non-master cuts at the first position: 5 x 4 x 4 x 4 pages.
    QTest::newRow("more than 300 pages")
        << QVariantMap{{"numberOfPins", "7"},
                       {"minimumPin", "1"},
                       {"maximumPin", "5"},
                       {"increment", "1"},
                       {"masterKey", "0333333"}}
        << "These cuts and this Master Key give 320 pages; a key system holds at most 300 pages." + rangeHint
        << "txtMasterKey" << QString();
    // Five non-master cuts at the last position: the fifth takes the first cut's cell again.
    QTest::newRow("two keys in one cell")
        << QVariantMap{{"numberOfPins", "4"},
                       {"minimumPin", "1"},
                       {"maximumPin", "5"},
                       {"increment", "1"},
                       {"masterKey", "3330"}}
        << "These cuts and this Master Key place two keys in one cell of page 1." + rangeHint << "txtMasterKey"
        << QString();
    // One cut per position (4 of 4..5 by 2): the page positions hold only the master's cut.
    QTest::newRow("no page") << QVariantMap{{"numberOfPins", "5"},
                                            {"minimumPin", "4"},
                                            {"maximumPin", "5"},
                                            {"masterKey", "44000"}}
                             << "These cuts and this Master Key give no page of change keys"
                             << "txtMasterKey" << QString();
    // Unlike the "no page" case, a page exists here, but its cell 0 gets no key, and the message
    // names page 1.
    QTest::newRow("page without its first cell")
        << QVariantMap{{"numberOfPins", "4"}, {"minimumPin", "4"}, {"maximumPin", "5"}, {"masterKey", "4444"}}
        << "These cuts and this Master Key leave page 1 without a key in its first cell"
        << "txtMasterKey" << QString();
}

void TestNewSystemRows::refusesEntries() {
    QFETCH(QVariantMap, changes);
    QFETCH(QString, message);
    QFETCH(QString, focusField);
    QFETCH(QString, title);

    // Each case runs through Changed, so only the listed fields differ from the valid baseline.
    const NewSystemRows result = BuildNewSystemRows(Changed(changes));
    QVERIFY(!result.verdict.accepted);
    QCOMPARE(result.verdict.message, message);
    QCOMPARE(result.verdict.focusField, focusField);
    QCOMPARE(result.verdict.title, title);
    // A refusal must come with no rows at all, not a partial layout.
    QVERIFY(result.rows.empty());
}

void TestNewSystemRows::laysOutCompleteSystems_data() {
    QTest::addColumn<NewSystemDefinition>("definition");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("rowCount");
    // Counts start at FirstLevelCell and step one cell per master level; there is one level fewer
    // than there are pins.
    QTest::addColumn<QVector<int>>("levelRows"); // rows at 104, 105, ...

    // 421 is 4 pages times the 104 cells 0..103, plus 4 rows at cell 104 and 1 at cell 105. Each
    // extra pin multiplies the pages by 4: 16×104+21 gives 1685, and 64×104+85 gives 6741.
    QTest::newRow("4 pins") << System("4", "0", "9", "2", "9", "2468") << 4 << 421 << QVector<int>{4, 1};
    QTest::newRow("5 pins, safety factor 2")
        << System("5", "0", "9", "2", "2", "24682") << 16 << 1685 << QVector<int>{16, 4, 1};
    QTest::newRow("6 pins") << System("6", "0", "9", "2", "7", "135791") << 64 << 6741 << QVector<int>{64, 16, 4, 1};
    QTest::newRow("7 pins") << System("7", "0", "9", "2", "9", "1357913") << 256 << 26965
                            << QVector<int>{256, 64, 16, 4, 1};
    // Cuts 0, 3, 6, 9 with the master at 0: three non-master cuts per row position place 51 keys on a page (27
    // change keys, 9 block, 9 line, 3 area and 3 column masters) and leave the other cells without a row.
    QTest::newRow("4 pins, increment 3") << System("4", "0", "9", "3", "9", "0000") << 3 << 3 * 51 + 3 + 1
                                         << QVector<int>{3, 1};
}

void TestNewSystemRows::laysOutCompleteSystems() {
    QFETCH(NewSystemDefinition, definition);
    QFETCH(int, pages);
    QFETCH(int, rowCount);
    QFETCH(QVector<int>, levelRows);

    const NewSystemRows result = BuildNewSystemRows(definition);
    QVERIFY2(result.verdict.accepted, qPrintable(result.verdict.message));
    QCOMPARE(result.pageCount, pages);
    QCOMPARE(static_cast<int>(result.rows.size()), rowCount);

    const int pins = definition.numberOfPins.toInt();
    QCOMPARE(result.system.numberOfPins, pins);
    QCOMPARE(result.system.masterKey, definition.masterKey);
    QCOMPARE(result.system.systemName, definition.systemName);
    // A newly built system carries map file ID 0.
    QCOMPARE(result.system.mapFileID, 0);

    QSet<QPair<int, int>> cells;
    QMap<int, int> rowsAtPosition;
    // Starting at 1 means page numbers must begin at 1 or later and never fall as the serials
    // rise.
    int previousPage = 1;
    for (size_t i = 0; i < result.rows.size(); ++i) {
        const NewPatternRow& row = result.rows[i];
        QCOMPARE(row.serial, static_cast<int>(i) + 1);
        QVERIFY(row.pageNumber >= previousPage && row.pageNumber <= pages);
        previousPage = row.pageNumber;
        // A cell on a page may hold at most one row; a second row for the same page and position
        // fails here.
        QVERIFY2(!cells.contains({row.pageNumber, row.position}),
                 qPrintable(QStringLiteral("page %1 cell %2 twice").arg(row.pageNumber).arg(row.position)));
        cells.insert({row.pageNumber, row.position});
        // The highest cell is 101+pins, which for 4 pins is 105, the last master-level cell.
        QVERIFY(row.position >= 0 && row.position <= 101 + pins);
        ++rowsAtPosition[row.position];
        QCOMPARE(row.cuts.size(), pins + 1);
        // The flag character is '*' exactly when the cuts break the system's safety factor, and a
        // blank otherwise.
        QCOMPARE(row.cuts.right(1),
                 QString(BreaksSafety(row.cuts, pins, result.system.safetyFactor) ? QStringLiteral("*") : " "));
        // The master flag depends only on the position, as CheckMaster reports it.
        QCOMPARE(row.master, CheckMaster(row.position));
    }
    // Every page has exactly one row in cell 0, its first key.
    QCOMPARE(rowsAtPosition.value(0), pages);
    for (int level = 0; level < levelRows.size(); ++level) {
        QCOMPARE(rowsAtPosition.value(FirstLevelCell + level), levelRows[level]);
    }

    // Every page shows its own first key and resolves each master level to the row written for it.
    const std::vector<PatternRow> stored = AsStored(result.rows);
    for (int page = 1; page <= pages; ++page) {
        // Reads the stored rows back for one page, the same way the main page places them.
        const PageCells shown = PlacePage(stored, {}, page, definition.masterKey, pins, true);
        QVERIFY(!shown[0].isEmpty());
        for (int cell = FirstLevelCell; cell < CellCount; ++cell) {
            // Cells from FirstLevelCell up to 101+pins must show a row, and the cells above that,
            // up to CellCount, must stay empty; for 4 pins those are the cells above 105.
            const bool hasLevel = cell <= 101 + pins;
            QCOMPARE(shown[cell].isEmpty(), !hasLevel);
            if (hasLevel) {
                // Serials are 1-based indexes into rows, as the loop above verified.
                const NewPatternRow& row = result.rows[static_cast<size_t>(shown[cell].serial) - 1];
                QVERIFY2(row.position == cell, qPrintable(QStringLiteral("page %1 level %2").arg(page).arg(cell)));
                QVERIFY(row.master);
            }
        }
    }
}

void TestNewSystemRows::agreesWithThePreview_data() {
    QTest::addColumn<NewSystemDefinition>("definition");
    // The cases cover a tight safety factor, single increment and increment 3, so the preview is
    // compared across different cut sets.
    QTest::newRow("5 pins, safety factor 2") << System("5", "0", "9", "2", "2", "24682");
    QTest::newRow("6 pins, single increment") << System("6", "1", "5", "1", "3", "513524");
    QTest::newRow("7 pins, increment 3") << System("7", "0", "9", "3", "4", "3691470");
}

void TestNewSystemRows::agreesWithThePreview() {
    QFETCH(NewSystemDefinition, definition);

    const NewSystemRows result = BuildNewSystemRows(definition);
    QVERIFY2(result.verdict.accepted, qPrintable(result.verdict.message));
    // The preview gets the same six entry strings that the definition holds.
    const ChangeKeyPreviewResult preview =
        ChangeKeyPreview::Run({definition.minimumPin, definition.maximumPin, definition.increment,
                               definition.numberOfPins, definition.safetyFactor, definition.masterKey});
    QCOMPARE(result.pageCount, preview.pageCount);

    // The tally for a page counts its non-master rows whose flag is blank, meaning the cuts keep
    // within the safety factor. It is indexed by page minus one and must match the preview's tally
    // exactly.
    QVector<int> usable(result.pageCount, 0);
    for (const NewPatternRow& row : result.rows) {
        if (!row.master && row.cuts.endsWith(QLatin1Char(' '))) {
            ++usable[row.pageNumber - 1];
        }
    }
    QCOMPARE(usable, preview.pageTallies);
}

void TestNewSystemRows::placesMasterLevelsOnTheirLowestPage() {
    const NewSystemDefinition definition = System("6", "0", "9", "2", "9", "135791");
    const NewSystemRows result = BuildNewSystemRows(definition);
    QVERIFY(result.verdict.accepted);

    // The lowest page whose derived key each level key is.
    QMap<QString, int> lowestPage[LevelCount];
    for (const NewPatternRow& row : result.rows) {
        if (row.position == 0) {
            // Only the first 6 characters are passed, which drops the flag character; an empty
            // level key means that level has no key and is skipped.
            const std::array<QString, 5> levels = LevelKeys(row.cuts.left(6), definition.masterKey, 6);
            for (int level = 0; level < LevelCount; ++level) {
                const QString& key = levels[static_cast<size_t>(level)];
                if (!key.isEmpty() && !lowestPage[level].contains(key)) {
                    lowestPage[level].insert(key, row.pageNumber);
                }
            }
        }
    }
    int levelRows = 0;
    for (const NewPatternRow& row : result.rows) {
        if (row.position >= FirstLevelCell) {
            ++levelRows;
            const int level = row.position - FirstLevelCell;
            // Every level row must sit on the lowest page that derives its key, not on a later
            // page that derives the same key.
            QCOMPARE(row.pageNumber, lowestPage[level].value(row.cuts.left(6)));
        }
    }
    // 64+16+4+1 are the level row counts expected for 6 pins in laysOutCompleteSystems.
    QCOMPARE(levelRows, 64 + 16 + 4 + 1);
    QCOMPARE(lowestPage[3].keys(), QStringList{"135791"}); // the top level is the master key
}

void TestNewSystemRows::keepsTwoPageCutsInAFourPinPageMaster() {
    // Master 2 4 6 8: the page key of page 2 is 4 0 0 0, so its page master is 4 0 6 8, the cuts of its column
    // master 100 as well; both rows are written and the page master, written later, shows in cell 104.
    const NewSystemRows result = BuildNewSystemRows(System("4", "0", "9", "2", "9", "2468"));
    QVERIFY(result.verdict.accepted);
    // Maps each position on page 2 to its cuts; positions on a page are unique, so no entry is
    // overwritten.
    QMap<int, QString> pageTwo;
    for (const NewPatternRow& row : result.rows) {
        if (row.pageNumber == 2) {
            pageTwo.insert(row.position, row.cuts);
        }
    }
    // The stored cuts keep the trailing blank flag, so these are 5 characters each.
    QCOMPARE(pageTwo.value(0), QStringLiteral("4000 "));
    QCOMPARE(pageTwo.value(104), QStringLiteral("4068 "));
    // Cell 100 holds the same cuts as the page master in cell 104, and both rows are kept rather
    // than merged.
    QCOMPARE(pageTwo.value(100), QStringLiteral("4068 "));
}

void TestNewSystemRows::addsTheSystemTypeRow_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("position"); // 0: no row
    QTest::addColumn<QString>("cuts");

    QTest::newRow("standard") << static_cast<int>(SystemType::Standard) << 0 << QString();
    QTest::newRow("angled cut") << static_cast<int>(SystemType::AngledCut) << 190 << "LRCLRC ";
    QTest::newRow("IC core 23") << static_cast<int>(SystemType::ICCore23) << 200 << "357531 ";
}

void TestNewSystemRows::addsTheSystemTypeRow() {
    QFETCH(int, type);
    QFETCH(int, position);
    QFETCH(QString, cuts);

    // The boxes of the other types keep their texts; only the chosen type's row is written.
    const NewSystemRows result =
        BuildNewSystemRows(Changed({{"type", type}, {"angleValues", "LRCLRC"}, {"controlKey", "357531"}}));
    QVERIFY2(result.verdict.accepted, qPrintable(result.verdict.message));
    int typeRows = 0;
    for (const NewPatternRow& row : result.rows) {
        // Type rows are recognised by their position alone, at FirstUnplacedPosition or above; 190
        // and 200 are the positions this table expects.
        typeRows += row.position >= FirstUnplacedPosition ? 1 : 0;
    }
    QCOMPARE(typeRows, position == 0 ? 0 : 1);
    // The type row, when present, is written last, so it is the back of the vector and its serial
    // equals the row count.
    const NewPatternRow& last = result.rows.back();
    // For a standard system no type row exists, and the last row is an ordinary placed one.
    if (position == 0) {
        QVERIFY(last.position < FirstUnplacedPosition);
        return;
    }
    QCOMPARE(last.position, position);
    // The type row is always attached to page 1, with its cuts followed by the blank flag like any
    // other row.
    QCOMPARE(last.pageNumber, 1);
    QCOMPARE(last.cuts, cuts);
    QVERIFY(!last.master);
    QCOMPARE(last.serial, static_cast<int>(result.rows.size()));
}

// Runs the tests without constructing a QApplication, since none of them needs an event loop or
// widgets.
QTEST_APPLESS_MAIN(TestNewSystemRows)
#include "tst_newsystemrows.moc"
