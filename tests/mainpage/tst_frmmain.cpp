/*
 * Drives the main key-system page through simulated clicks and typing, then checks what it shows,
 * the shared state returned by Shared(), and the rows written to the database. Each test opens a
 * fresh OpenedKeySystem, shows the registered "frmMain" window, picks cells from the ChgKey array,
 * and types into the key panel. It then leaves the cell, by clicking another cell or moving to
 * another page, because leaving is what the tests expect to save or refuse the typed record.
 * Messages the page raises are collected in system.messages, and any confirmation answer is set
 * there before the click that asks it. Cell states are read as two digits: the units digit gives
 * the cell's relation to the selection (0 none, 1 selected, 2 sub key, 3 above, 4 below), and 10
 * or more marks a cell drawn solid because it holds a key ID.
 */
#include "common/FixedWidthText.h"
#include "common/TextEncoder.h"
#include "fixtures/OpenedKeySystem.h"
#include "fixtures/WindowDriving.h"
#include "mainpage/LineList.h"
#include "mainpage/PageCellImage.h"
#include "mainpage/frmMain.h"
#include "platform/FieldNavigation.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QtTest>

// The main page on a system created as a user creates it: the page shown, a cell selected by a click, a key record
// typed and saved when another cell is clicked.
class TestMainPage : public QObject {
    Q_OBJECT

    static frmMain* showMainPage() {
        // qobject_cast yields null when the shown window is not a frmMain, which is why every
        // caller follows this with QVERIFY(page).
        return qobject_cast<frmMain*>(WindowDriving::showActive(QStringLiteral("frmMain")));
    }
    // The widget holding the page frame; cell positions are mapped into it so they share
    // coordinates with the legend's geometry.
    static QWidget* client(frmMain* page) { return page->frmPage->parentWidget(); }
    // Clicks at the centre, then processes pending events so that selection and saving slots
    // triggered by the click have run before the test reads any state.
    static void click(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        QCoreApplication::processEvents();
    }
    // Clicks first so the field has focus and its focus handling has run; the typed text is then
    // added to whatever the field held.
    static void typeInto(QWidget* field, const QString& text) {
        click(field);
        QTest::keyClicks(field, text);
    }
    // Deletes by key presses rather than setText, so the field sees the same edits a user makes;
    // at most 20 characters go, so longer text would partly remain.
    static void clearByKeys(QLineEdit* field) {
        click(field);
        QTest::keyClick(field, Qt::Key_End);
        for (int i = 0; i < 20; ++i)
            QTest::keyClick(field, Qt::Key_Backspace);
    }
    // The leading characters of a cell's "tag" hold the cuts shown for that cell, as the master
    // check in pageLoadShowsTheSystemAndItsLevels relies on; the index is cast because ChgKey is
    // indexed by size_t.
    static QString tagOf(frmMain* page, int cell) {
        return page->ChgKey[static_cast<size_t>(cell)]->property("tag").toString();
    }
    // Finds the Label stored for a cell: the first `pins` characters of its tag are passed through
    // EncodeText, then matched against the same-length prefix of Patterns.Cuts for the system.
    static QString labelOf(Database& db, int system, const QString& tag, int pins) {
        QString key = tag.left(pins);
        // The query below uses key as EncodeText leaves it; the returned flag is kept only to
        // silence the unused-result warning.
        [[maybe_unused]] const bool encoded = EncodeText(key);
        return db
            .scalar(QStringLiteral("SELECT Label FROM Patterns WHERE SystemNumber = ? AND substr(Cuts, 1, ?) = ?"),
                    {system, pins, key})
            .toString();
    }

    // The page bar's thumb pressed, dragged until it names `toPage`, and let go. While it is held the page number
    // follows it.
    static void dragThumbTo(frmMain* page, int toPage) {
        // The handle's rectangle is asked of the style rather than computed, so the press lands on
        // the thumb whatever style draws the bar.
        QScrollBar* bar = page->scrlPage;
        // The option is filled from the bar's own range, value and steps; the style needs all of
        // them to place the handle where the bar paints it.
        QStyleOptionSlider thumb;
        thumb.initFrom(bar);
        thumb.orientation = Qt::Horizontal;
        thumb.state |= QStyle::State_Horizontal;
        thumb.minimum = bar->minimum();
        thumb.maximum = bar->maximum();
        // Position and value are equal because the thumb is at rest when the drag starts.
        thumb.sliderPosition = thumb.sliderValue = bar->value();
        thumb.singleStep = bar->singleStep();
        thumb.pageStep = bar->pageStep();
        thumb.subControls = QStyle::SC_All;
        const QRect handle =
            bar->style()->subControlRect(QStyle::CC_ScrollBar, &thumb, QStyle::SC_ScrollBarSlider, bar);
        // The handle centre is mapped from bar coordinates into page coordinates, because the
        // events below go to the page's window.
        QPoint at = bar->mapTo(page, handle.center());
        // Press, moves and release go to the QWindow, so Qt routes them as real input with the
        // button held and the bar that took the press keeps receiving the moves.
        QWindow* window = page->windowHandle();
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        // Moves one pixel at a time and stops as soon as the thumb reaches toPage; the bar's width
        // bounds the loop, so a thumb that never gets there ends in a failed compare rather than
        // an endless loop.
        for (int step = 0; step < bar->width() && bar->sliderPosition() < toPage; ++step) {
            at += QPoint(1, 0);
            QTest::mouseMove(window, at);
        }
        // An exact compare: stepping one pixel at a time, any overshoot past toPage fails here.
        QCOMPARE(bar->sliderPosition(), toPage);
        // Checked while the button is still down: the page number already follows the thumb before
        // release.
        QCOMPARE(page->lblCurrentPage->text(), QString::number(toPage));
        QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }

private slots:
    // Installed once, before the first test function of the run, so every test drives the page
    // with FieldNavigation in place.
    void initTestCase() { FieldNavigation::install(); }

    // Each row gives the pin count as the page shows it, the master key's cuts, and how many of
    // the level cells 104 to 108 hold a key.
    void pageLoadShowsTheSystemAndItsLevels_data() {
        QTest::addColumn<QString>("pins");
        QTest::addColumn<QString>("master");
        QTest::addColumn<int>("levels");
        QTest::newRow("4 pins") << "4"
                                << "2468" << 2;
        QTest::newRow("7 pins") << "7"
                                << "2468246" << 5;
    }
    // Loads a system and checks its name, pin count, page range, the master at the top level, the
    // empty levels above it, and the first cell selected.
    void pageLoadShowsTheSystemAndItsLevels() {
        QFETCH(QString, pins);
        QFETCH(QString, master);
        QFETCH(int, levels);
        OpenedKeySystem system(pins, master);
        QVERIFY(system.created());
        // Made non-empty before the page shows, so the isEmpty check further down proves the page
        // load clears it.
        Shared().ControlKeyCuts = QStringLiteral("999"); // left from a system opened before
        frmMain* page = showMainPage();
        QVERIFY(page);
        QCOMPARE(page->lblSystem->text(), QStringLiteral("North Campus"));
        QCOMPARE(page->lblNumofPins->text(), pins);
        QCOMPARE(Shared().NumPins, pins.toInt());
        QVERIFY(Shared().ControlKeyCuts.isEmpty());
        QVERIFY(!page->lblControlKey->isVisible());
        // The page's maximum label and the bar's maximum must both equal the highest page number
        // stored for the system.
        const int highest = system.db()
                                .scalar(QStringLiteral("SELECT max(PageNumber) FROM Patterns WHERE SystemNumber = ?"),
                                        {system.systemID})
                                .toInt();
        QCOMPARE(page->lblMaxPage->text(), QString::number(highest));
        QCOMPARE(page->scrlPage->maximum(), highest);
        // The top level holds the master key; the levels above it hold nothing.
        const int top = 101 + pins.toInt();
        QCOMPARE(tagOf(page, top).left(pins.toInt()), master);
        for (int level = 104; level <= 108; ++level)
            QCOMPARE(tagOf(page, level) == EmptyCellTag, level - 104 >= levels);
        // The first key of a system whose cuts start at depth 0 is 0000000: it is a key like any other.
        QVERIFY(page->ChgKey[0]->isEnabled());
        // State 15 is the one exception the relation checks below allow; the first key, enabled,
        // must not be in it.
        QVERIFY(page->cellState(0) != 15);
        // The first cell is selected and its cuts shown.
        QCOMPARE(Shared().CurrentPosition, 0);
        QCOMPARE(page->lblCuts->text(), tagOf(page, 0));
        // Units digit 1: the cell is drawn as the selection.
        QCOMPARE(page->cellState(0) % 10, 1);
    }

    // Rows give the cell clicked, the cells expected as its sub keys (base 2), above it (base 3)
    // and below it (base 4), the level label drawn bold, and lblBlockMasterID's text, where "cell"
    // accepts any text except "N/A".
    void selectionMarksTheRelatedCells_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QList<int>>("subKeys");
        QTest::addColumn<QList<int>>("above");
        QTest::addColumn<QList<int>>("below");
        QTest::addColumn<QString>("highlighted");
        QTest::addColumn<QString>("blockRow");
        QTest::newRow("change key 21") << 21 << QList<int>{} << QList<int>{24, 81, 84, 101, 104, 108} << QList<int>{}
                                       << ""
                                       << "cell";
        QTest::newRow("block master 64") << 64 << QList<int>{60, 61, 62, 63} << QList<int>{84, 103, 104} << QList<int>{}
                                         << "lblBlockMaster"
                                         << "cell";
        QTest::newRow("line master 85") << 85 << QList<int>{5, 25, 45, 65} << QList<int>{89, 104} << QList<int>{}
                                        << "lblLineMaster"
                                        << "N/A";
        QTest::newRow("area master 84") << 84 << QList<int>{0, 3, 20, 63} << QList<int>{104, 108}
                                        << QList<int>{4, 24, 44, 64, 80, 83} << "lblAreaMaster"
                                        << "N/A";
        QTest::newRow("column master 102")
            << 102 << QList<int>{40, 58} << QList<int>{104} << QList<int>{44, 49, 54, 59} << "lblColumnMaster"
            << "N/A";
        QTest::newRow("group master 106")
            << 106 << QList<int>{0, 78} << QList<int>{107, 108} << QList<int>{4, 80, 103, 104, 105} << "lblGroupMaster"
            << "All for this Page";
    }
    // Selects a cell and checks how every listed cell is drawn relative to it, which level label
    // is bold, and what the block master row shows.
    void selectionMarksTheRelatedCells() {
        QFETCH(int, selected);
        QFETCH(QList<int>, subKeys);
        QFETCH(QList<int>, above);
        QFETCH(QList<int>, below);
        QFETCH(QString, highlighted);
        QFETCH(QString, blockRow);
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        QWidget* cell = page->ChgKey[static_cast<size_t>(selected)];
        QVERIFY(cell->isEnabled());
        click(cell);
        QCOMPARE(Shared().CurrentPosition, selected);
        QCOMPARE(page->cellState(selected) % 10, 1);
        // A listed cell passes when its units digit equals the expected base, or when its state is
        // 15.
        auto check = [&](const QList<int>& cells, int base) {
            for (int c : cells) {
                const int state = page->cellState(c);
                QVERIFY2(state == 15 || state % 10 == base,
                         qPrintable(QStringLiteral("cell %1 state %2, wanted base %3").arg(c).arg(state).arg(base)));
            }
        };
        check(subKeys, 2);
        check(above, 3);
        check(below, 4);
        // A cell unrelated to the selection.
        if (selected != 21)
            QCOMPARE(page->cellState(21) % 10 == 0 || page->cellState(21) == 15,
                     !subKeys.contains(21) && selected != 84 && selected != 106);
        // Exactly the named level label is bold; for change key 21, highlighted is empty, so none
        // of the five may be.
        for (QLabel* level : {page->lblBlockMaster, page->lblLineMaster, page->lblAreaMaster, page->lblColumnMaster,
                              page->lblGroupMaster})
            QCOMPARE(level->font().bold(), level->objectName() == highlighted);
        if (blockRow == QLatin1String("cell"))
            QVERIFY(page->lblBlockMasterID->text() != QLatin1String("N/A"));
        else
            QCOMPARE(page->lblBlockMasterID->text(), blockRow);
    }

    // Types a whole key record in lower case, leaves the cell, and checks how each field is
    // stored: key ID and keyway upper-cased and padded with blanks, department upper-cased,
    // description as typed.
    void typedKeyRecordIsSavedWhenAnotherCellIsChosen() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        click(page->ChgKey[0]);
        const QString tag = tagOf(page, 0);
        typeInto(page->txtKeyID, QStringLiteral("ab12"));
        typeInto(page->txtKeyway, QStringLiteral("sc1"));
        typeInto(page->cmbDepartment->lineEdit(), QStringLiteral("sales office"));
        typeInto(page->txtDescription, QStringLiteral("Front door"));
        // The typing alone must mark the record as changed; the save happens only at the next
        // click.
        QVERIFY(page->recordChanged());
        // Leaving the cell triggers the save; a new key ID is saved without any message, as the
        // next check requires.
        click(page->ChgKey[1]);
        QVERIFY2(system.messages.texts().isEmpty(), qPrintable(system.messages.texts().join('|')));
        // "ab12" is stored as "AB12" padded with eight blanks to twelve characters, the same form
        // the later queries match on.
        QCOMPARE(labelOf(system.db(), system.systemID, tag, 7), QStringLiteral("AB12        "));
        QSqlQuery row = system.db().select(
            QStringLiteral("SELECT KeyWay, Department, Description FROM Patterns WHERE SystemNumber = ? AND "
                           "Label = 'AB12        '"),
            {system.systemID});
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), QStringLiteral("SC1     "));
        QCOMPARE(row.value(1).toString(), QStringLiteral("SALES OFFICE"));
        QCOMPARE(row.value(2).toString(), QStringLiteral("Front door"));
        // The key ID is also registered once in AllKeys, and the department is added to the
        // Department table.
        QCOMPARE(system.db()
                     .scalar(QStringLiteral("SELECT count(*) FROM AllKeys WHERE SystemNumber = ? AND KeyID = "
                                            "'AB12        '"),
                             {system.systemID})
                     .toInt(),
                 1);
        QCOMPARE(
            system.db()
                .scalar(QStringLiteral("SELECT Department FROM Department WHERE SystemNumber = ?"), {system.systemID})
                .toString(),
            QStringLiteral("SALES OFFICE"));
        // The saved key shows its key-ID picture and label.
        QCOMPARE(page->cellState(0), 10);
        QCOMPARE(page->ChgKey[0]->property("CellLabel").toString().trimmed(), QStringLiteral("AB12"));

        // The same key ID on a second key is refused and stored nowhere else.
        const QString secondTag = tagOf(page, 1);
        typeInto(page->txtKeyID, QStringLiteral("AB12"));
        typeInto(page->txtKeyway, QStringLiteral("zz"));
        // Leaving cell 1 tries to save the duplicate key ID; the single message shown is the
        // refusal.
        click(page->ChgKey[2]);
        QCOMPARE(system.messages.texts(),
                 QStringList{QStringLiteral("That Key Label is unavailable, Choose another one")});
        // Cell 1's label keeps its blank value and AllKeys still holds only AB12.
        QCOMPARE(labelOf(system.db(), system.systemID, secondTag, 7), Blanks(19));
        QCOMPARE(system.db().scalar(QStringLiteral("SELECT count(*) FROM AllKeys")).toInt(), 1);
        // The key stays chosen with what was typed, pending: the typed keyway never reaches another cell's record.
        QCOMPARE(Shared().CurrentPosition, 1);
        QCOMPARE(page->txtKeyID->text(), QStringLiteral("AB12"));
        QCOMPARE(page->txtKeyway->text().toUpper(), QStringLiteral("ZZ"));
        QVERIFY(page->recordChanged());
    }

    // A master's description longer than its label ends in "..." within the label, never cut within a letter, and
    // its tooltip holds the whole text; a short one shows whole, without a tooltip.
    void longMasterDescriptionEndsInDots() {
        // Gives cells 104 and 105 key IDs and descriptions, each saved by the next click, then
        // selects cell 21 so both show in its master rows.
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        const QString longText =
            QStringLiteral("Main entrance, plant rooms and every stairwell door of the north wing");
        click(page->ChgKey[104]);
        typeInto(page->txtKeyID, QStringLiteral("PM1"));
        typeInto(page->txtDescription, longText);
        click(page->ChgKey[105]);
        typeInto(page->txtKeyID, QStringLiteral("BM1"));
        typeInto(page->txtDescription, QStringLiteral("Library"));
        click(page->ChgKey[21]);
        QCOMPARE(page->lblPageMasterID->text().trimmed(), QStringLiteral("PM1"));

        QLabel* cut = page->lblPageMasterDesc;
        QVERIFY2(cut->text().endsWith(QLatin1String("...")), qPrintable(cut->text()));
        QVERIFY(cut->text().size() > 10);
        // The part before "..." is a prefix of the full text, so the cut falls between characters
        // and nothing is altered.
        QVERIFY(longText.startsWith(cut->text().chopped(3)));
        // The elided text fits the label's contents width, and is more than ten characters, so it
        // is not cut down to nearly nothing.
        QVERIFY(cut->fontMetrics().horizontalAdvance(cut->text()) <= cut->contentsRect().width());
        QCOMPARE(cut->toolTip(), longText);
        QCOMPARE(page->lblBaseMasterDesc->text(), QStringLiteral("Library"));
        QCOMPARE(page->lblBaseMasterDesc->toolTip(), QString());
        // The label lies within the window.
        QVERIFY(cut->geometry().right() < cut->parentWidget()->width());
    }

    // Rows give an INSERT run with the system number as its one parameter, the key ID typed over
    // K1 (empty clears it), and the refusal expected. Key IDs in these tables are padded to twelve
    // characters.
    void renamingIsRefusedWhileUnitsOrDoorsCarryTheKeyID_data() {
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("typed"); // the key ID typed over K1; empty: K1 cleared
        QTest::addColumn<QString>("message");
        QTest::newRow("units") << "INSERT INTO UsertoUnit (SystemNumber, KeyID, UnitID, UserID) VALUES (?, "
                                  "'K1          ', 'K1-1', 'E1')"
                               << "K2"
                               << "There are Key Units Issued for K1 - Delete all Key Units before renaming!";
        QTest::newRow("doors") << "INSERT INTO Doors (SystemNumber, DoorLabel, CutsLabel) VALUES (?, 'D1', "
                                  "'K1          ')"
                               << "K2"
                               << "There are Doors Assigned to K1 - Delete all Assignments before renaming!";
        // A cross-keyed door is keyed to its first key only; its cylinder is pinned for every key it names.
        const QString crossKeyed = QStringLiteral("INSERT INTO CrossKeyed (SystemNumber, DoorID, KeyID1, KeyID2) "
                                                  "VALUES (?, '10001', %1, %2)");
        const QString crossKeyedMessage =
            QStringLiteral("There are Doors Cross-keyed to K1 - Delete all Cross-keying before renaming!");
        QTest::newRow("cross-keyed as second key, renamed")
            << crossKeyed.arg(QStringLiteral("'AB9         '"), QStringLiteral("'K1          '")) << "K2"
            << crossKeyedMessage;
        QTest::newRow("cross-keyed as second key, cleared")
            << crossKeyed.arg(QStringLiteral("'AB9         '"), QStringLiteral("'K1          '")) << ""
            << crossKeyedMessage;
        // Here KeyID2 holds K1, padded to twelve, followed by a description; the refusal is still
        // expected.
        QTest::newRow("cross-keyed as a list line with its description, renamed")
            << crossKeyed.arg(QStringLiteral("'AB9         '"), QStringLiteral("'K1          Front door'")) << "K2"
            << crossKeyedMessage;
    }
    // Saves K1 on cell 0, makes another table refer to it, then tries to rename or clear it; the
    // rename must be refused and no key row may change.
    void renamingIsRefusedWhileUnitsOrDoorsCarryTheKeyID() {
        QFETCH(QString, insert);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        const QString tag = tagOf(page, 0);
        typeInto(page->txtKeyID, QStringLiteral("K1"));
        click(page->ChgKey[1]);
        QCOMPARE(labelOf(system.db(), system.systemID, tag, 7), QStringLiteral("K1          "));
        QVERIFY(system.db().exec(insert, {system.systemID}));
        // Snapshots every column of the Patterns rows with a non-blank Label and the AllKeys rows
        // with a non-blank KeyID, in rowid order, so any write to them shows as a difference.
        const auto keyRows = [&] {
            QStringList rows;
            for (const char* table : {"Patterns", "AllKeys"}) {
                QSqlQuery q = system.db().select(
                    QStringLiteral("SELECT * FROM %1 WHERE rtrim(%2) <> '' ORDER BY rowid")
                        .arg(QLatin1String(table), QLatin1String(qstrcmp(table, "AllKeys") ? "Label" : "KeyID")));
                while (q.next())
                    for (int i = 0; i < q.record().count(); ++i)
                        rows << q.value(i).toString();
            }
            return rows;
        };
        const QStringList before = keyRows();

        click(page->ChgKey[0]);
        clearByKeys(page->txtKeyID);
        QTest::keyClicks(page->txtKeyID, typed);
        // The answer is set before the click that prompts, so the confirmation is answered as soon
        // as it is asked; the refusal must still appear among the messages.
        system.messages.answer(Messages::Answer::Yes);
        click(page->ChgKey[1]);
        QVERIFY2(system.messages.texts().contains(message), qPrintable(system.messages.texts().join('|')));
        QCOMPARE(labelOf(system.db(), system.systemID, tag, 7), QStringLiteral("K1          "));
        QCOMPARE(keyRows(), before);
    }

    // A cross-keyed door names up to six keys; the key may stand in any of the six boxes, and in each it keeps its
    // key ID: neither a rename nor a clear is saved, and the user reads why.
    void aKeyCrossKeyedInAnyOfTheSixBoxesKeepsItsKeyID_data() {
        QTest::addColumn<int>("box");
        for (int box = 1; box <= 6; ++box)
            QTest::addRow("key box %d", box) << box;
    }
    // Saves AB-111 on cell 0, places it in one of the six key columns of a cross-keyed door, then
    // checks that neither a rename nor a clear goes through.
    void aKeyCrossKeyedInAnyOfTheSixBoxesKeepsItsKeyID() {
        QFETCH(int, box);
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        const QString tag = tagOf(page, 0);
        typeInto(page->txtKeyID, QStringLiteral("AB-111"));
        click(page->ChgKey[1]);
        QCOMPARE(labelOf(system.db(), system.systemID, tag, 7), QStringLiteral("AB-111      "));
        // The door's other boxes name other keys, the box before it the door's first key.
        QStringList boxes;
        // For box 3, the row gets KeyID1 AB-201, KeyID2 AB-202, KeyID3 AB-111, then AB-204 to
        // AB-206; the system number is the first bound value.
        QVariantList values{system.systemID};
        for (int i = 1; i <= 6; ++i) {
            boxes << QStringLiteral("KeyID%1").arg(i);
            values << (i == box ? QStringLiteral("AB-111      ") : QStringLiteral("AB-%1       ").arg(200 + i));
        }
        // The column list KeyID1 to KeyID6 comes from boxes, matching the six placeholders after
        // DoorID.
        QVERIFY(system.db().exec(QStringLiteral("INSERT INTO CrossKeyed (SystemNumber, DoorID, %1) VALUES (?, '10001', "
                                                "?, ?, ?, ?, ?, ?)")
                                     .arg(boxes.join(QStringLiteral(", "))),
                                 values));
        const QString refusal =
            QStringLiteral("There are Doors Cross-keyed to AB-111 - Delete all Cross-keying before renaming!");
        // Two attempts, a rename to AB-711 and a clear; messages are reset before each, so each
        // check sees only its own attempt.
        for (const QString& typed : {QStringLiteral("AB-711"), QString()}) {
            system.messages.clearShown();
            click(page->ChgKey[0]);
            clearByKeys(page->txtKeyID);
            QTest::keyClicks(page->txtKeyID, typed);
            system.messages.answer(Messages::Answer::Yes);
            click(page->ChgKey[1]);
            QVERIFY2(system.messages.texts().contains(refusal),
                     qPrintable(typed + ": " + system.messages.texts().join('|')));
            // After each attempt the label is unchanged, and the trimmed AllKeys key IDs
            // concatenated for the system are just AB-111, so no second row was added.
            QCOMPARE(labelOf(system.db(), system.systemID, tag, 7), QStringLiteral("AB-111      "));
            QCOMPARE(
                system.db()
                    .scalar(QStringLiteral("SELECT group_concat(rtrim(KeyID)) FROM AllKeys WHERE SystemNumber = ?"),
                            {system.systemID})
                    .toString(),
                QStringLiteral("AB-111"));
        }
    }

    // Saves a key ID, clears it, answers the confirmation Yes, and checks that the key is fully
    // released.
    void clearingAKeyIDReleasesIt() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        const QString tag = tagOf(page, 0);
        typeInto(page->txtKeyID, QStringLiteral("GONE1"));
        click(page->ChgKey[1]);
        QCOMPARE(system.db().scalar(QStringLiteral("SELECT count(*) FROM AllKeys")).toInt(), 1);
        click(page->ChgKey[0]);
        clearByKeys(page->txtKeyID);
        system.messages.answer(Messages::Answer::Yes);
        click(page->ChgKey[1]);
        // The confirmation question is the only message; clearing a key ID with nothing referring
        // to it raises no refusal.
        QCOMPARE(system.messages.texts(),
                 QStringList{QStringLiteral("Are you sure you want to save changes to this record?")});
        // No AllKeys row remains, the label is back to its blank value, and cell 0 is drawn with
        // neither selection nor key ID (state below 10, units 0).
        QCOMPARE(system.db().scalar(QStringLiteral("SELECT count(*) FROM AllKeys")).toInt(), 0);
        QCOMPARE(labelOf(system.db(), system.systemID, tag, 7), Blanks(19));
        QCOMPARE(page->cellState(0) % 10, 0);
        QVERIFY(page->cellState(0) < 10);
    }

    // Withdraws both rights before the page shows, then types a key ID and leaves the cell;
    // nothing may be shown or saved.
    void withoutTheRightsNothingIsSavedAndCutsAreHidden() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        Shared().PermAlterKeyInformation = false;
        Shared().PermReadPrintPinning = false;
        frmMain* page = showMainPage();
        QVERIFY(page);
        // The cuts are masked with eight asterisks and the pinning button is disabled.
        QCOMPARE(page->lblCuts->text(), QStringLiteral("********"));
        QVERIFY(!page->cmdPinning->isEnabled());
        typeInto(page->txtKeyID, QStringLiteral("NOPE"));
        // SaveBeforeLeaving is called directly as well as through the leaving click; neither may
        // write a row or show a message.
        page->SaveBeforeLeaving();
        click(page->ChgKey[1]);
        QVERIFY(system.messages.texts().isEmpty());
        QCOMPARE(system.db().scalar(QStringLiteral("SELECT count(*) FROM AllKeys")).toInt(), 0);
    }

    // Deletes page 1's row for cell 5, types a key ID, moves to page 2 with the bar's arrow, and
    // checks the page change saves the key, keeps the selected cell, and re-enables cells per
    // page.
    void pageChangeKeepsTheCellAndEnablesCellsThatHoldKeys() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        // Page 1 loses the key of cell 5; page 2 keeps its own.
        QVERIFY(system.db().exec(
            QStringLiteral("DELETE FROM Patterns WHERE SystemNumber = ? AND PageNumber = 1 AND Position = 5"),
            {system.systemID}));
        frmMain* page = showMainPage();
        QVERIFY(page);
        // With no Patterns row for cell 5 on page 1, its cell is disabled.
        QVERIFY(!page->ChgKey[5]->isEnabled());
        click(page->ChgKey[3]);
        typeInto(page->txtKeyID, QStringLiteral("PG1"));
        // A click on the bar's right arrow.
        QTest::mouseClick(page->scrlPage, Qt::LeftButton, {},
                          QPoint(page->scrlPage->width() - 4, page->scrlPage->height() / 2));
        QCoreApplication::processEvents();
        QCOMPARE(Shared().CurrentPage, 2);
        QCOMPARE(page->lblCurrentPage->text(), QStringLiteral("2"));
        // The cell number carries over to the new page: cell 3 stays selected, and PG1 is
        // registered once by the move.
        QCOMPARE(Shared().CurrentPosition, 3);
        QCOMPARE(
            system.db().scalar(QStringLiteral("SELECT count(*) FROM AllKeys WHERE KeyID = 'PG1         '")).toInt(), 1);
        // Page 2 still has a row for cell 5, so its cell is enabled and can be selected.
        QVERIFY(page->ChgKey[5]->isEnabled());
        click(page->ChgKey[5]);
        QCOMPARE(Shared().CurrentPosition, 5);
    }

    // Switches between the two layouts, checking cell sizes, the switch picture shown, the frame's
    // placement and the legend; images are saved to the temp directory for inspection.
    void layoutSwitchAndActivation() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        QCOMPARE(page->iconSet(), 0);
        // Icon set 0 is the compact layout with 15 by 7 cells; icon set 1 doubles them to 30 by
        // 14.
        QCOMPARE(page->ChgKey[0]->size(), QSize(15, 7));
        click(page->Picture1[0]);
        QCOMPARE(page->iconSet(), 1);
        QCOMPARE(page->ChgKey[0]->size(), QSize(30, 14));
        QVERIFY(page->Picture1[1]->isVisible());
        QVERIFY(!page->Picture1[0]->isVisible());
        QCOMPARE(page->frmPage->geometry(), QRect(232, 1, 348, 438));
        page->grab().save(QDir::temp().filePath(QStringLiteral("frmMain-large.png")));
        click(page->Picture1[1]);
        QCOMPARE(page->iconSet(), 0);
        QCOMPARE(page->ChgKey[84]->geometry().topLeft(), QPoint(4, 84));
        click(page->cmdLegend);
        QVERIFY(page->frmLegend->isVisible());
        page->grab().save(QDir::temp().filePath(QStringLiteral("frmMain-compact.png")));

        // Back from another window: the cell is selected again, once, in the compact layout.
        click(page->Picture1[0]);
        click(page->ChgKey[22]);
        WindowRegistry::instance().hide(QStringLiteral("frmMain"));
        Shared().CurrentPosition = 22;
        QVERIFY(showMainPage());
        QCOMPARE(page->iconSet(), 0);
        QCOMPARE(page->cellState(22) % 10, 1);
    }

    // The main page reads cleanly in both layouts, with every key given a key ID (solid cells) and the legend shown:
    // no two cells touch, every cell lies inside the page frame below its title, no label's text is cut, the legend
    // fits its captions, and nothing shows half under another part of the page.
    void pageReadsCleanlyInBothLayouts_data() {
        QTest::addColumn<bool>("large");
        QTest::newRow("compact") << false;
        QTest::newRow("large") << true;
    }
    // Gives every key a label and a description and the system a long note, then checks the layout
    // in both sizes with the master rows and the legend filled in.
    void pageReadsCleanlyInBothLayouts() {
        QFETCH(bool, large);
        OpenedKeySystem system;
        QVERIFY(system.created());
        // Label 'K' || Serial makes every cell a key with a key ID, so each is drawn solid.
        QVERIFY(system.db().exec(QStringLiteral("UPDATE Patterns SET Label = 'K' || Serial, Description = 'Door ' || "
                                                "Serial WHERE SystemNumber = ?"),
                                 {system.systemID}));
        QVERIFY(system.db().exec(QStringLiteral("UPDATE KeySystem SET Notes = ? WHERE SystemID = ?"),
                                 {QStringLiteral("Rekeyed in 2024 after the east wing was added; restricted keyway, "
                                                 "cards kept at the front desk"),
                                  system.systemID}));
        frmMain* page = showMainPage();
        QVERIFY(page);
        if (large)
            click(page->Picture1[0]);
        QCOMPARE(page->iconSet(), large ? 1 : 0);
        // Selecting group master 106 fills every master row, including the "All for this Page"
        // block row.
        click(page->ChgKey[106]); // every master row filled, "All for this Page" among them
        const QString layout = QLatin1String(large ? "large" : "compact");
        page->grab().save(QDir::temp().filePath(QStringLiteral("frmMain-masters-%1.png").arg(layout)));
        click(page->cmdLegend);
        QVERIFY(page->frmLegend->isVisible());
        page->grab().save(QDir::temp().filePath(QStringLiteral("frmMain-legend-%1.png").arg(layout)));

        // Cells: apart from each other, inside the frame's contents, clear of the layout switch.
        QStyleOptionGroupBox frame;
        frame.initFrom(page->frmPage);
        frame.text = page->frmPage->title();
        frame.lineWidth = 1;
        frame.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect contents = page->frmPage->style()->subControlRect(QStyle::CC_GroupBox, &frame,
                                                                      QStyle::SC_GroupBoxContents, page->frmPage);
        const QRect titleArea = page->frmPage->style()->subControlRect(QStyle::CC_GroupBox, &frame,
                                                                       QStyle::SC_GroupBoxLabel, page->frmPage);
        const QWidget* layoutSwitch = page->Picture1[large ? 1 : 0];
        // Each cell must lie inside the frame's contents, clear of its title and of the visible
        // layout switch.
        for (int i = 0; i < CellCount; ++i) {
            const QRect cell = page->ChgKey[static_cast<size_t>(i)]->geometry();
            QVERIFY2(contents.contains(cell) && !cell.intersects(titleArea),
                     qPrintable(QStringLiteral("cell %1 outside the frame's contents").arg(i)));
            QVERIFY2(!cell.intersects(layoutSwitch->geometry()), qPrintable(QString::number(i)));
            // The cell is grown by one pixel on each side before the test, so cells that merely
            // share an edge count as touching; every pair is checked once.
            for (int j = i + 1; j < CellCount; ++j)
                QVERIFY2(!cell.adjusted(-1, -1, 1, 1).intersects(page->ChgKey[static_cast<size_t>(j)]->geometry()),
                         qPrintable(QStringLiteral("cells %1 and %2 touch: %3,%4 %5x%6 and %7,%8")
                                        .arg(i)
                                        .arg(j)
                                        .arg(cell.x())
                                        .arg(cell.y())
                                        .arg(cell.width())
                                        .arg(cell.height())
                                        .arg(page->ChgKey[static_cast<size_t>(j)]->x())
                                        .arg(page->ChgKey[static_cast<size_t>(j)]->y())));
        }
        QVERIFY(page->cellState(0) >= 10); // drawn solid: it has a key ID

        // Every label shows its whole text.
        for (const QLabel* label : page->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty() || label->wordWrap())
                continue;
            // Trailing blanks are dropped before measuring, since key IDs are stored padded.
            QString shown = label->text(); // the blanks that pad a key ID take no room on screen
            while (shown.endsWith(QLatin1Char(' ')))
                shown.chop(1);
            QVERIFY2(label->fontMetrics().horizontalAdvance(shown) <= label->contentsRect().width(),
                     qPrintable(label->objectName() + QStringLiteral(": ") + label->text()));
            const QRect inWindow(label->mapTo(page, QPoint(0, 0)), label->size());
            QVERIFY2(page->rect().contains(inWindow), qPrintable(label->objectName()));
        }

        // No cell shows half under the legend.
        for (const PageCellImage* image : page->ChgKey) {
            const QRect cell(image->mapTo(client(page), QPoint(0, 0)), image->size());
            QVERIFY2(!cell.intersects(page->frmLegend->geometry()) || page->frmLegend->geometry().contains(cell),
                     qPrintable(image->objectName()));
        }

        // What lies under the page frame or the legend lies wholly under it: no fragments beside them.
        QWidget* client = page->frmPage->parentWidget();
        const QList<QWidget*> covers =
            large ? QList<QWidget*>{page->frmPage, page->frmLegend} : QList<QWidget*>{page->frmLegend};
        const QObjectList stacked = client->children();
        for (QWidget* cover : covers) {
            for (QObject* object : stacked) {
                auto* under = qobject_cast<QWidget*>(object);
                if (!under || under == cover || !under->isVisible())
                    continue;
                // Only widgets stacked beneath the cover can show half under it.
                if (stacked.indexOf(under) > stacked.indexOf(cover))
                    continue; // above it
                if (covers.contains(under))
                    continue;
                // A widget wholly inside another cover stacked above it cannot be seen, so its
                // overlap with this cover does not matter.
                const bool hiddenByAnother = std::any_of(covers.begin(), covers.end(), [&](QWidget* other) {
                    return other != cover && stacked.indexOf(other) > stacked.indexOf(under) &&
                           other->geometry().contains(under->geometry());
                });
                if (hiddenByAnother)
                    continue;
                QVERIFY2(!under->geometry().intersects(cover->geometry()) ||
                             cover->geometry().contains(under->geometry()),
                         qPrintable(under->objectName() + QStringLiteral(" half under ") + cover->objectName()));
            }
        }
    }

    // Each row names an expandable list, its own search box and button, and the heading shown
    // while it is expanded.
    void expandedListKeepsItsOwnSearchRow_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("heading");
        QTest::newRow("all key IDs") << "lstAllIDs"
                                     << "txtSearchAll"
                                     << "cmdKeyList"
                                     << "All Key IDs";
        QTest::newRow("key users") << "lstKeyUsers"
                                   << "txtSearchUser"
                                   << "cmdListUsers"
                                   << "Key Users";
    }
    // Tabbing into a list expands it; its search row must then sit beside the heading, and typing
    // there must reach that list's box rather than the doors' search.
    void expandedListKeepsItsOwnSearchRow() {
        QFETCH(QString, list);
        QFETCH(QString, search);
        QFETCH(QString, button);
        QFETCH(QString, heading);
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        auto* expanded = page->findChild<QWidget*>(list);
        auto* box = page->findChild<QLineEdit*>(search);
        auto* listButton = page->findChild<QPushButton*>(button);
        WindowDriving::tabInto(expanded);
        QCOMPARE(page->Label30->text(), heading);
        // The expanded list must be taller than 2000 twips converted to pixels.
        QVERIFY(expanded->height() > PixelsOfTwips(2000));
        page->grab().save(QDir::temp().filePath(QStringLiteral("frmMain-%1.png").arg(list)));
        // The heading's row holds the list's own search box and button, in view; the doors' row gives way.
        for (QWidget* control : {static_cast<QWidget*>(box), static_cast<QWidget*>(listButton)}) {
            QVERIFY(control->isVisible());
            QVERIFY(!control->geometry().intersects(expanded->geometry()));
            QVERIFY(!control->geometry().intersects(page->Label30->geometry()));
            // The control's centre must lie within 6 pixels vertically of the heading's centre, so
            // it sits on the heading's row.
            QVERIFY(qAbs(control->geometry().center().y() - page->Label30->geometry().center().y()) < 6);
        }
        QVERIFY(!page->txtSearchDoor->isVisible());
        QVERIFY(!page->cmdListDoors->isVisible());
        // A filter typed beside the heading goes to that list's box.
        WindowDriving::clickOn(box);
        QTest::keyClicks(box, QStringLiteral("K"));
        QCOMPARE(box->text(), QStringLiteral("K"));
        QCOMPARE(page->txtSearchDoor->text(), QString());
    }

    // The key panel's tab order: key ID, keyway, department, description; each Tab goes to
    // whichever widget has focus at the time.
    void tabOrderOfTheKeyPanel() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        WindowDriving::clickOn(page->txtKeyID);
        QCOMPARE(QApplication::focusWidget(), page->txtKeyID);
        for (QWidget* next : {static_cast<QWidget*>(page->txtKeyway), static_cast<QWidget*>(page->cmbDepartment),
                              static_cast<QWidget*>(page->txtDescription)}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    // With every Patterns row gone, showing the page must fail and raise one message naming the
    // system.
    void aSystemWithoutKeysLeavesTheMainPageUnloaded() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        QVERIFY(system.db().exec(QStringLiteral("DELETE FROM Patterns")));
        QVERIFY(!WindowRegistry::instance().show(QStringLiteral("frmMain")));
        QCOMPARE(system.messages.texts(),
                 QStringList{QStringLiteral("The key system \"North Campus\" holds no keys and cannot be shown.")});
    }

    // A key ID typed on page 1 and left by a page move is registered where the key is: page 1 and its own cell,
    // never the page the move goes to. The move itself still goes where the user asked.
    void pageMoveRegistersTheKeyWhereItIs_data() {
        QTest::addColumn<QString>("move");
        QTest::addColumn<int>("toPage");
        QTest::addColumn<int>("toCell");
        QTest::newRow("thumb dragged to page 3") << "drag" << 3 << 21;
        QTest::newRow("bar's right arrow clicked") << "arrow" << 2 << 21;
        QTest::newRow("key of page 5 clicked in the key-ID list") << "list" << 5 << 0;
    }
    void pageMoveRegistersTheKeyWhereItIs() {
        QFETCH(QString, move);
        QFETCH(int, toPage);
        QFETCH(int, toCell);
        OpenedKeySystem system;
        QVERIFY(system.created());
        const int s = system.systemID;
        // A key of page 5 with a key ID, for the key-ID list.
        QVERIFY(system.db().exec(QStringLiteral("UPDATE Patterns SET Label = 'P5KEY       ', Department = 'STORES' "
                                                "WHERE SystemNumber = ? AND PageNumber = 5 AND Position = 0"),
                                 {s}));
        frmMain* page = showMainPage();
        QVERIFY(page);
        QVERIFY(page->scrlPage->maximum() >= 5);
        click(page->ChgKey[21]);
        // PAGE1 is typed on page 1's cell 21 and left pending; the move below is what saves it.
        typeInto(page->txtKeyID, QStringLiteral("PAGE1"));

        QScrollBar* bar = page->scrlPage;
        if (move == QLatin1String("drag")) {
            dragThumbTo(page, toPage);
        } else if (move == QLatin1String("arrow")) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 4, bar->height() / 2));
        } else {
            // Opens the key-ID list and searches it from the bottom for the line starting with
            // "P5KEY "; the line is scrolled into view before its centre is clicked.
            click(page->cmdKeyList);
            const QStringList lines = page->lstAllIDs->lines();
            int row = int(lines.size()) - 1;
            while (row >= 0 && !lines[row].startsWith(QLatin1String("P5KEY ")))
                --row;
            QVERIFY2(row >= 0, qPrintable(lines.join('|')));
            LineList* list = page->lstAllIDs;
            const QModelIndex line = list->model()->index(row, 0);
            list->scrollTo(line);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(line).center());
        }
        QCoreApplication::processEvents();

        QVERIFY2(system.messages.texts().isEmpty(), qPrintable(system.messages.texts().join('|')));
        // Exactly one AllKeys row holds PAGE1, with page 1 and position 21, and page 1's Patterns
        // row for cell 21 holds the label.
        QSqlQuery registered = system.db().select(
            QStringLiteral("SELECT PageNumber, Position FROM AllKeys WHERE SystemNumber = ? AND KeyID = "
                           "'PAGE1       '"),
            {s});
        QVERIFY(registered.next());
        QCOMPARE(registered.value(0).toInt(), 1);
        QCOMPARE(registered.value(1).toInt(), 21);
        QVERIFY(!registered.next());
        QCOMPARE(
            system.db()
                .scalar(QStringLiteral("SELECT rtrim(Label) FROM Patterns WHERE SystemNumber = ? AND PageNumber = 1 "
                                       "AND Position = 21"),
                        {s})
                .toString(),
            QStringLiteral("PAGE1"));
        // The page moved to, with its cell selected.
        QCOMPARE(Shared().CurrentPage, toPage);
        QCOMPARE(page->lblCurrentPage->text(), QString::number(toPage));
        QCOMPARE(Shared().CurrentPosition, toCell);
        // The cell moved to was never given a key ID here: it shows no date of creation, not the date of PAGE1.
        QCOMPARE(page->lblDate->text(), QStringLiteral("Date Created: "));
    }

    // Two keys an older file stored with one key ID (cell 4 of page 1 and cell 5 of page 2) are listed in lines that
    // read the same: a click on each line shows the key of that line, each once.
    void aKeyIDListLineLeadsToTheKeyItShows() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        const QList<QPoint> keys{{1, 4}, {2, 5}}; // page, cell
        for (const QPoint& key : keys)
            QVERIFY(system.db().exec(QStringLiteral("UPDATE Patterns SET Label = 'DUP         ' WHERE SystemNumber = ? "
                                                    "AND PageNumber = ? AND Position = ?"),
                                     {system.systemID, key.x(), key.y()}));
        frmMain* page = showMainPage();
        QVERIFY(page);

        // page * 1000 + cell gives one number per key: page 1 cell 4 is 1004, page 2 cell 5 is
        // 2005; the encoding holds while cells stay below 1000.
        QSet<int> shown; // page * 1000 + cell
        for (int line = 0; line < keys.size(); ++line) {
            click(page->cmdKeyList);
            // The list must hold two lines that read the same, one for each key.
            QCOMPARE(page->lstAllIDs->count(), keys.size());
            QCOMPARE(page->lstAllIDs->line(line), page->lstAllIDs->line(0));
            const QModelIndex index = page->lstAllIDs->model()->index(line, 0);
            page->lstAllIDs->scrollTo(index);
            QTest::mouseClick(page->lstAllIDs->viewport(), Qt::LeftButton, {},
                              page->lstAllIDs->visualRect(index).center());
            QCoreApplication::processEvents();
            QCOMPARE(page->txtKeyID->text(), QStringLiteral("DUP"));
            QCOMPARE(page->lblCurrentPage->text(), QString::number(Shared().CurrentPage));
            shown.insert(Shared().CurrentPage * 1000 + Shared().CurrentPosition);
        }
        // Both keys must be reached, so each line led to a different key.
        QCOMPARE(shown, (QSet<int>{1004, 2005}));
    }

    // A key ID held by another key, typed before the thumb is dragged to another page: the save is refused and the
    // page shown stays, with the key chosen, as when the bar's arrow is clicked.
    void refusedKeyIDKeepsThePageAfterADrag() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        click(page->ChgKey[0]);
        typeInto(page->txtKeyID, QStringLiteral("TAKEN"));
        click(page->ChgKey[21]);
        typeInto(page->txtKeyID, QStringLiteral("TAKEN"));
        // dragThumbTo has already checked that the page number showed 3 while the thumb was held;
        // after the refusal, the bar and label must be back at 1.
        dragThumbTo(page, 3);
        QCOMPARE(system.messages.texts(),
                 QStringList{QStringLiteral("That Key Label is unavailable, Choose another one")});
        QCOMPARE(Shared().CurrentPage, 1);
        QCOMPARE(page->scrlPage->value(), 1);
        QCOMPARE(page->lblCurrentPage->text(), QStringLiteral("1"));
        QCOMPARE(Shared().CurrentPosition, 21);
        // Still one AllKeys row and one Patterns row labelled TAKEN: the second key was not saved.
        QCOMPARE(system.db().scalar(QStringLiteral("SELECT count(*) FROM AllKeys")).toInt(), 1);
        QCOMPARE(system.db()
                     .scalar(QStringLiteral("SELECT count(*) FROM Patterns WHERE SystemNumber = ? AND rtrim(Label) = "
                                            "'TAKEN'"),
                             {system.systemID})
                     .toInt(),
                 1);
    }
};

// Creates the application and runs each private slot as a test; the .moc include supplies the
// meta-object code for the Q_OBJECT class declared in this .cpp.
QTEST_MAIN(TestMainPage)
#include "tst_frmmain.moc"
