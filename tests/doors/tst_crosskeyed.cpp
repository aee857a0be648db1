#include "DoorsFixture.h"
#include "common/DataChanges.h"
#include "common/WriteChecks.h"
#include "design/WindowImagePrint.h"
#include "doors/CrossKeyedWindow.h"
#include "doors/DoorStore.h"
#include "doors/DoorWindows.h"
#include "doors/frmDoors.h"
#include "fixtures/MainPageStandIn.h"
#include "fixtures/OpenedInstallation.h"
#include "fixtures/WindowDriving.h"
#include "platform/HelpAccess.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace DoorsFixture;

namespace {

// Reads the display text of column 0 of every row in the list's model, so list contents compare as
// plain strings.
QStringList lines(const QListView* list) {
    QStringList shown;
    const QAbstractItemModel* model = list->model();
    for (int i = 0; i < model->rowCount(); ++i)
        shown << model->index(i, 0).data().toString();
    return shown;
}

// Joins the text of the first `count` labels with single blanks; count must not exceed 7.
QString texts(const std::array<QLabel*, 7>& labels, int count) {
    QStringList shown;
    for (int i = 0; i < count; ++i)
        shown << labels[static_cast<size_t>(i)]->text();
    return shown.join(QLatin1Char(' '));
}

void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
}

// Writes each key ID as KeyIDText stores and shows it, keeping empty entries empty, so expected
// values compare with box texts and stored columns.
QStringList padded(const QStringList& keys) {
    QStringList boxes;
    for (const QString& key : keys)
        boxes << (key.isEmpty() ? QString() : KeyIDText(key));
    return boxes;
}

// Extracts the PDF's text with the external pdftotext tool, layout kept and output sent to
// standard output. It waits up to 30 seconds; if the tool cannot run, the result is empty and the
// text checks fail.
QString pdfText(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// Each slot works on the installation init builds; m_system holds the worked system's number and
// m_dir is the folder for printed PDFs.
class TestCrossKeyed : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenedInstallation> m_install;
    QTemporaryDir m_dir;
    int m_system = 0;

    Database& db() { return *Shared().KeySystemDB; }
    // Matches the DoorID addDoor stores, system x 10000 + sequence, so door 1 of system 1234 is
    // 12340001.
    QString doorID(int sequence = 1) const { return QString::number(m_system * 10000 + sequence); }

    // The doors window opens the door's cross-key window, as the operator does.
    CrossKeyedWindow* openCrossKey(const QString& label = QStringLiteral("D1")) {
        auto* doors = qobject_cast<frmDoors*>(WindowDriving::showActive(QStringLiteral("frmDoors")));
        doors->cmbDoorLabel->lineEdit()->selectAll();
        QTest::keyClicks(doors->cmbDoorLabel->lineEdit(), label);
        click(doors->cmdViewXK);
        // An interchangeable-core system opens the other twin of the window, registered under its
        // own name.
        const QString twin =
            Shared().ICCoreSystem ? QStringLiteral("frmCrossKeyedIC") : QStringLiteral("frmCrossKeyed");
        auto* window = WindowRegistry::instance().window<CrossKeyedWindow>(twin);
        if (window) {
            window->activateWindow();
            QApplication::setActiveWindow(window);
            // Activation is awaited so later clicks and keys reach this window. The wait's outcome
            // is ignored, and a window that did not open comes back as null for the caller's
            // QVERIFY.
            [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(window);
        }
        return window;
    }

    void select(CrossKeyedWindow* w, const QString& keyID) {
        // An empty key ID means Assign To runs with no list line selected.
        if (keyID.isEmpty()) {
            w->lstKeyIDs->clearSelection();
            return;
        }
        for (int i = 0; i < w->lstKeyIDs->count(); ++i) {
            QListWidgetItem* item = w->lstKeyIDs->item(i);
            // List lines begin with the padded key ID, so a prefix match finds the key's line, and
            // a real click on it selects it as the operator would.
            if (item->text().startsWith(KeyIDText(keyID))) {
                QTest::mouseClick(w->lstKeyIDs->viewport(), Qt::LeftButton, {},
                                  w->lstKeyIDs->visualItemRect(item).center());
                return;
            }
        }
        QFAIL("no such key line");
    }

    void addKey(CrossKeyedWindow* w, const QString& keyID) {
        select(w, keyID);
        click(w->cmdAssignTo);
    }

    QStringList boxes(CrossKeyedWindow* w) {
        // Reads the six box texts in order, the form padded() gives expected values in.
        QStringList shown;
        for (QLineEdit* box : w->txtKeyID)
            shown << box->text();
        return shown;
    }

    void runAccess(CrossKeyedWindow* w, Messages::Answer answer = Messages::Answer::Ok) {
        // The answer is queued before the click because the confirmation appears while the click
        // is handled.
        m_install->messages.answer(answer);
        click(w->cmdAccess);
        QCOMPARE(m_install->messages.last().text, QStringLiteral("This will take several minutes! Are you sure?"));
        QCOMPARE(m_install->messages.last().title, QStringLiteral("Calculate Keys with Access"));
    }

private slots:
    void initTestCase() {
        RegisterDoorWindows();
        MainPageStandIn::registerAsMainPage();
        Messages::setTitleProvider([] { return Shared().AppTitle; });
        QVERIFY(m_dir.isValid());
    }

    void init() {
        m_system = openWorkedSystem(m_install);
        QVERIFY2(m_system > 0, m_install->ok() ? "" : qPrintable(m_install->error()));
        // D1 is marked cross-keyed with a blank eight-character cuts label, no hardware text and
        // no keyed date.
        QVERIFY(addDoor(db(), m_system, 1, QStringLiteral("D1"), QStringLiteral("Lab"), Blanks(8), QString(), 0, true));
        auto* main = WindowRegistry::instance().load<MainPageStandIn>(QStringLiteral("frmMain"));
        main->setText("lblNumofPins", QStringLiteral("5"));
        main->setCell(106, QStringLiteral("35246 "), QStringLiteral("GM"), 0);
        WindowRegistry::instance().show(QStringLiteral("frmMain"));
        Shared().FocusedKeyBox = 3; // left by a window of another door
    }

    void cleanup() {
        // Clearing the PDF target keeps a later slot from printing into this slot's folder;
        // resetting the installation discards its data.
        WindowPrintTarget::setPdfFile(QString());
        m_install.reset();
    }

    // Boxes loaded from the door's row (no box has had the focus), then one action.
    void addToAndRemove_data() {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("action"); // "add <key>", "add" with no line selected, "remove"
        QTest::addColumn<int>("focus");      // box given the focus first, 0 none
        QTest::addColumn<QStringList>("after");
        // Traced rows: a seventh key takes box 6, and a key already in a box changes nothing.
        // Assign To with nothing selected clears box 6 when all boxes are full and leaves them
        // alone otherwise. Remove From does nothing until a box has had the focus; it then drops
        // the focused key and moves later keys up only as far as the first empty box, so D stays
        // in box 4.
        const QStringList none(6, QString());
        QTest::newRow("add to an empty door") << none << "add AA1" << 0 << QStringList{"AA1", "", "", "", "", ""};
        QTest::newRow("add the key a box holds")
            << QStringList{"AA2", "AA1", "", "", "", ""} << "add AA1" << 0 << QStringList{"AA2", "AA1", "", "", "", ""};
        QTest::newRow("a seventh key replaces box 6") << QStringList{"K1", "K2", "K3", "K4", "K5", "K6"} << "add AA1"
                                                      << 0 << QStringList{"K1", "K2", "K3", "K4", "K5", "AA1"};
        QTest::newRow("no line selected, a free box")
            << QStringList{"K1", "", "", "", "", ""} << "add" << 0 << QStringList{"K1", "", "", "", "", ""};
        QTest::newRow("no line selected, all full") << QStringList{"K1", "K2", "K3", "K4", "K5", "K6"} << "add" << 0
                                                    << QStringList{"K1", "K2", "K3", "K4", "K5", ""};
        QTest::newRow("remove before any focus")
            << QStringList{"A", "B", "C", "", "", ""} << "remove" << 0 << QStringList{"A", "B", "C", "", "", ""};
        QTest::newRow("remove box 2") << QStringList{"A", "B", "C", "", "", ""} << "remove" << 2
                                      << QStringList{"A", "C", "", "", "", ""};
        QTest::newRow("remove box 1 before a gap")
            << QStringList{"A", "", "", "D", "", ""} << "remove" << 1 << QStringList{"", "", "", "D", "", ""};
    }
    void addToAndRemove() {
        QFETCH(QStringList, stored);
        QFETCH(QString, action);
        QFETCH(int, focus);
        QFETCH(QStringList, after);
        const QStringList storedKeys = padded(stored);
        // Stores the door's six boxes as the window will read them, with empty entries as empty
        // strings.
        QVERIFY(
            db().exec(QStringLiteral("INSERT INTO CrossKeyed (SystemNumber, DoorID, KeyID1, KeyID2, KeyID3, KeyID4, "
                                     "KeyID5, KeyID6) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      QVariantList{m_system, doorID()} + QVariantList(storedKeys.begin(), storedKeys.end())));
        CrossKeyedWindow* w = openCrossKey();
        QVERIFY(w);
        QCOMPARE(boxes(w), storedKeys);
        // Opening resets the focused box that init left at 3 to 0, so no box counts as focused
        // yet.
        QCOMPARE(Shared().FocusedKeyBox, 0);
        if (focus > 0) {
            click(w->txtKeyID[static_cast<size_t>(focus - 1)]);
            QCOMPARE(Shared().FocusedKeyBox, focus);
        }
        if (action == QLatin1String("remove"))
            click(w->cmdRemoveFrom);
        else
            addKey(w, action.mid(4));
        QCOMPARE(boxes(w), padded(after));
    }

    void addToKeysTheDoorToABoxOneKeyOfTheSystem() {
        // Another door agreeing in its first 12 characters keeps its key.
        QVERIFY(addDoor(db(), m_system, 2, QStringLiteral("D1 and more")));
        CrossKeyedWindow* w = openCrossKey();
        click(w->txtKeyID[0]);
        QTest::keyClicks(w->txtKeyID[0], QStringLiteral("zz9"));
        // After Assign To with no line selected, the box shows ZZ9 upper-cased and padded. D1's
        // cuts label stays blank because no key of the system carries that ID.
        addKey(w, QString());
        QCOMPARE(w->txtKeyID[0]->text(), KeyIDText(QStringLiteral("ZZ9")));
        QCOMPARE(doorField(db(), m_system, QStringLiteral("D1"), QStringLiteral("CutsLabel")).toString(), Blanks(8));
        w->txtKeyID[0]->clear();
        // With box 1 empty, AA2 goes there and becomes D1's cuts label at once, without Save,
        // while the door D1 and more keeps its blank label.
        addKey(w, QStringLiteral("AA2"));
        QCOMPARE(doorField(db(), m_system, QStringLiteral("D1"), QStringLiteral("CutsLabel")).toString(),
                 KeyIDText(QStringLiteral("AA2")));
        QCOMPARE(doorField(db(), m_system, QStringLiteral("D1 and more"), QStringLiteral("CutsLabel")).toString(),
                 Blanks(8));

        // Save adds one row, then rewrites it.
        click(w->cmdSave);
        QCOMPARE(count(db(),
                       QStringLiteral("SELECT COUNT(*) FROM CrossKeyed WHERE SystemNumber = ? AND DoorID = ? AND "
                                      "KeyID1 = ? AND KeyID2 = ''"),
                       {m_system, doorID(), KeyIDText(QStringLiteral("AA2"))}),
                 1);
        // AA1 fills box 2, and the second Save rewrites the same row rather than adding one.
        addKey(w, QStringLiteral("AA1"));
        click(w->cmdSave);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM CrossKeyed")), 1);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM CrossKeyed WHERE KeyID2 = ?"),
                       {KeyIDText(QStringLiteral("AA1"))}),
                 1);
        // Without the right nothing is saved.
        Shared().PermIssueKeys = false;
        // AA1 already sits in box 2, so adding it changes nothing. Clearing box 2 makes any save
        // visible, and the stored KeyID2 staying AA1 shows nothing was written.
        addKey(w, QStringLiteral("AA1"));
        w->txtKeyID[1]->clear();
        click(w->cmdSave);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM CrossKeyed WHERE KeyID2 = ?"),
                       {KeyIDText(QStringLiteral("AA1"))}),
                 1);
    }

    // The cross-key window shows D1; another workstation (its own connection, no notice) deletes it, changes it,
    // deletes it and stores D9 under its number, or stores D1's cross-keying. Save writes nothing and says so once,
    // naming D1.
    void saveOnADoorChangedMeanwhileSaysSoOnce_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        // A door changed meanwhile gets a message naming it, and a deleted door gets a message of
        // its own.
        const QString changed = ChangedMeanwhileMessage(QStringLiteral("The door D1"));
        QTest::newRow("door deleted") << "DELETE FROM Doors; DELETE FROM CrossKeyed"
                                      << GoneDoorMessage(QStringLiteral("D1"));
        QTest::newRow("door changed") << "UPDATE Doors SET DoorDescription = 'Store'" << changed;
        QTest::newRow("number taken") << "DELETE FROM Doors; DELETE FROM CrossKeyed; D9" << changed;
        QTest::newRow("cross-keying saved")
            << "UPDATE CrossKeyed SET KeyID1 = 'AA1'"
            << ChangedMeanwhileMessage(QStringLiteral("The cross-keying of the door D1"));
    }
    void saveOnADoorChangedMeanwhileSaysSoOnce() {
        QFETCH(QString, change);
        QFETCH(QString, message);
        CrossKeyedWindow* w = openCrossKey();
        QVERIFY(w);
        addKey(w, QStringLiteral("AA2"));
        addKey(w, QStringLiteral("AA1"));
        {
            // The second connection lives only in this block, so it is closed before Save, and no
            // notice of its changes reaches this window.
            auto other = Database::open(db().path());
            QVERIFY(other);
            for (const QString& statement : change.split(QStringLiteral("; "))) {
                // The token D9 adds a new door under sequence 1, the DoorID D1 had, after the
                // deletes before it.
                if (statement == QLatin1String("D9"))
                    QVERIFY(addDoor(*other, m_system, 1, QStringLiteral("D9"), QStringLiteral("Boiler room")));
                else
                    QVERIFY2(other->exec(statement), qPrintable(other->lastError()));
            }
        }
        // Snapshots every door's label, description, cross-keyed flag and cuts label plus each
        // stored cross-keying. Comparing the snapshots around Save catches any write to either
        // table.
        const auto state = [this] {
            return db().scalar(QStringLiteral("SELECT group_concat(DoorLabel || '|' || DoorDescription || '|' || "
                                              "Crosskeyed || '|' || CutsLabel, ';') FROM Doors"))
                       .toString() +
                   db().scalar(QStringLiteral("SELECT group_concat(DoorID || '|' || KeyID1 || '|' || KeyID2, ';') "
                                              "FROM CrossKeyed"))
                       .toString();
        };
        const QString before = state();
        // Earlier messages are dropped so the check sees exactly the messages Save shows.
        m_install->messages.clearShown();
        click(w->cmdSave);
        QCOMPARE(m_install->messages.texts(), QStringList{message});
        QCOMPARE(state(), before);
        // The window shows the door as the file now holds it.
        if (change.startsWith(QLatin1String("UPDATE Doors")))
            QCOMPARE(w->txtDoorDescription->text(), QStringLiteral("Store"));
    }

    // The other workstation deletes D1 (and renames a key) while the window shows it. The first Add To or Save
    // writes nothing and says so; the window then shows the file: no door, the keys as now stored. Further Add To and
    // Save have no door to write to and say nothing more.
    void aDoorDeletedMeanwhileIsSaidOnceAndTheWindowShowsTheFile_data() {
        QTest::addColumn<bool>("bySave");
        QTest::newRow("Add To") << false;
        QTest::newRow("Save") << true;
    }
    void aDoorDeletedMeanwhileIsSaidOnceAndTheWindowShowsTheFile() {
        QFETCH(bool, bySave);
        CrossKeyedWindow* w = openCrossKey();
        QVERIFY(w);
        addKey(w, QStringLiteral("AA2"));
        {
            auto other = Database::open(db().path());
            QVERIFY(other);
            QVERIFY(other->exec(QStringLiteral("DELETE FROM Doors")));
            QVERIFY(other->exec(QStringLiteral("DELETE FROM CrossKeyed")));
            // Renaming AA1 to AA8 lets the checks after the first action show that the key list
            // was read again from the file.
            QVERIFY(other->exec(QStringLiteral("UPDATE Patterns SET Label = ? WHERE SystemNumber = ? AND Label = ?"),
                                {KeyIDText(QStringLiteral("AA8")), m_system, KeyIDText(QStringLiteral("AA1"))}));
        }
        m_install->messages.clearShown();
        if (bySave)
            click(w->cmdSave);
        else
            addKey(w, QStringLiteral("AA2"));
        QCOMPARE(m_install->messages.texts(), QStringList{GoneDoorMessage(QStringLiteral("D1"))});
        QCOMPARE(w->txtDoorLabel->text(), QString());
        QCOMPARE(w->txtDoorDescription->text(), QString());
        QCOMPARE(boxes(w), QStringList(6, QString()));
        QVERIFY(!w->lstKeyIDs->findItems(QStringLiteral("AA8"), Qt::MatchStartsWith).isEmpty());
        QVERIFY(w->lstKeyIDs->findItems(QStringLiteral("AA1"), Qt::MatchStartsWith).isEmpty());

        // These later actions find no door. The shown messages, not cleared since, must still be
        // the single one from before, and neither table gains a row.
        addKey(w, QStringLiteral("AA2"));
        addKey(w, QStringLiteral("AA8"));
        click(w->cmdSave);
        QCOMPARE(m_install->messages.texts(), QStringList{GoneDoorMessage(QStringLiteral("D1"))});
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM Doors")), 0);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM CrossKeyed")), 0);
        // The keys chosen still give the cylinder's pinning.
        QCOMPARE(boxes(w), padded({"AA2", "AA8", "", "", "", ""}));
    }

    // AA2 renamed meanwhile: by another workstation (no notice reaches this one) Add To keys nothing and says so; by
    // the main page of this one (its save tells the open windows) the list shows the new key ID at once.
    void addToKeysOnlyAKeyIDTheFileHolds() {
        CrossKeyedWindow* w = openCrossKey();
        QVERIFY(w);
        // This rename goes through this window's own connection but sends no DataChanges notice,
        // so the list still shows AA2 when it is selected.
        const QString rename = QStringLiteral("UPDATE Patterns SET Label = ? WHERE SystemNumber = ? AND Label = ?");
        QVERIFY(db().exec(rename, {KeyIDText(QStringLiteral("AA8")), m_system, KeyIDText(QStringLiteral("AA2"))}));
        m_install->messages.clearShown();
        addKey(w, QStringLiteral("AA2"));
        // Add To checks the key ID against the file: it reports AA2 unknown, leaves the cuts label
        // blank and reloads the list.
        QCOMPARE(m_install->messages.texts(), QStringList{UnknownKeyIDMessage(QStringLiteral("AA2"))});
        QCOMPARE(doorField(db(), m_system, QStringLiteral("D1"), QStringLiteral("CutsLabel")).toString(), Blanks(8));
        QVERIFY(!w->lstKeyIDs->findItems(QStringLiteral("AA8"), Qt::MatchStartsWith).isEmpty());
        QVERIFY(w->lstKeyIDs->findItems(QStringLiteral("AA2"), Qt::MatchStartsWith).isEmpty());

        QVERIFY(db().exec(rename, {KeyIDText(QStringLiteral("AA7")), m_system, KeyIDText(QStringLiteral("AA1"))}));
        // After the notice the list drops AA1 at once, with no action in the window.
        DataChanges::changed(ChangedRow::KeyRecords, m_system);
        QVERIFY(w->lstKeyIDs->findItems(QStringLiteral("AA1"), Qt::MatchStartsWith).isEmpty());
        w->txtKeyID[0]->clear();
        addKey(w, QStringLiteral("AA7"));
        QCOMPARE(doorField(db(), m_system, QStringLiteral("D1"), QStringLiteral("CutsLabel")).toString(),
                 KeyIDText(QStringLiteral("AA7")));
    }

    void aSystemOfHighNumberStoresItsDoorIDAsDigits() {
        // System 1234 is inserted straight into KeySystem rather than made by Create. Its door's
        // DoorID, 1234 x 10000 + 1, must show and be stored as the digits 12340001.
        QVERIFY(db().exec(QStringLiteral("INSERT INTO KeySystem (SystemID, SystemName, NumberOfPins) VALUES (1234, "
                                         "'Far Site', 5)")));
        QVERIFY(setPatterns(db(), 1234, workedPatterns()));
        loadSystem(1234);
        QVERIFY(addDoor(db(), 1234, 1, QStringLiteral("High"), {}, Blanks(8), QString(), 0, true));
        CrossKeyedWindow* w = openCrossKey(QStringLiteral("High"));
        QVERIFY(w);
        QCOMPARE(w->txtDoorID->text(), QStringLiteral("12340001"));
        addKey(w, QStringLiteral("AA1"));
        click(w->cmdSave);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM CrossKeyed WHERE SystemNumber = 1234 AND "
                                            "DoorID = '12340001'")),
                 1);
    }

    void workedExample_data() {
        QTest::addColumn<bool>("ic");
        QTest::newRow("standard") << false;
        QTest::newRow("interchangeable core") << true;
    }
    void workedExample() {
        QFETCH(bool, ic);
        // The interchangeable-core run gets control cuts 40000 for its control and driver pins.
        loadSystem(m_system, 5, ic, ic ? QStringLiteral("40000") : QString());
        CrossKeyedWindow* w = openCrossKey();
        QVERIFY(w);
        QCOMPARE(w->interchangeableCore(), ic);
        if (ic) {
            // Before Pinning the core shows a chamber for each of the system's five pins, no more.
            for (const auto* row : {&w->XlblDrivePins, &w->XlblControlPins, &w->XlblTopPins, &w->XlblBottomPins}) {
                int shown = 0;
                for (QLabel* chamber : *row)
                    shown += chamber->isVisibleTo(w) ? 1 : 0;
                QCOMPARE(shown, 5);
            }
        }
        addKey(w, QStringLiteral("AA1"));
        addKey(w, QStringLiteral("AA2"));

        // Cancelling the confirmation leaves every result list and label empty.
        runAccess(w, Messages::Answer::Cancel);
        QVERIFY(lines(w->lstChanges).isEmpty());
        QVERIFY(w->lblBottomPins->text().isEmpty());

        // Running the calculation twice checks that a repeat gives the same output.
        for (int run = 0; run < 2; ++run) {
            runAccess(w);
            // Bottom pins take the smallest cut at each position over master 35246 and the keys
            // 15246 and 35848; position 1 has 3, 1 and 3, giving 1, hence 15246. The top-pin row
            // holds the differences where cuts differ: 3 - 1 = 2, 8 - 2 = 6 and 8 - 6 = 2.
            QCOMPARE(w->lblBottomPins->text(), QStringLiteral("15246"));
            QCOMPARE(w->lblTopPins[0]->text(), QStringLiteral("2 6 2   "));
            QCOMPARE(w->lblCuts[0]->text(), QStringLiteral("35246 "));
            QCOMPARE(w->lblCuts[1]->text(), QStringLiteral("15246"));
            QCOMPARE(Shared().MasterCuts, QStringLiteral("35246 "));
            QCOMPARE(lines(w->lstChanges), (QStringList{QStringLiteral("12      - AA1         Office"),
                                                        QStringLiteral("20      - AA2         Store")}));
            QCOMPARE(lines(w->lstMasterSort), (QStringList{QStringLiteral("3       - GM          Grand master"),
                                                           QStringLiteral("7       - BM1         Block master")}));
            // Positions 1, 3 and 5 each have two cuts, giving 2 x 2 x 2 = 8 combinations. The four
            // not cut by GM, BM1, AA1 or AA2 are the phantom keys listed.
            QCOMPARE(lines(w->lstAllCuts), (QStringList{QStringLiteral("15248"), QStringLiteral("15846"),
                                                        QStringLiteral("35248"), QStringLiteral("35846")}));
            QCOMPARE(w->Label7->text(), ic ? QStringLiteral("Phantom Keys") : QStringLiteral("4 Phantom Keys"));
            QVERIFY(!w->Picture1->isVisible());
            if (ic) {
                // Position 1 follows the pin-stack sums: control cut 4 gives driver 13 - 4 = 9 and
                // control pin 23 - 1 - 2 - 9 = 11, written B. The other positions have control cut
                // 0, hence driver D, 13.
                QCOMPARE(texts(w->XlblBottomPins, 5), QStringLiteral("1 5 2 4 6"));
                QCOMPARE(texts(w->XlblTopPins, 5), QStringLiteral("2 0 6 0 2"));
                QCOMPARE(texts(w->XlblControlPins, 5), QStringLiteral("B 5 2 6 2"));
                QCOMPARE(texts(w->XlblDrivePins, 5), QStringLiteral("9 D D D D"));
                QCOMPARE(texts(w->XlblBot, 2), QStringLiteral(".180 .240"));   // Dexter bottom pins 1 and 5
                QCOMPARE(texts(w->XlblTop, 2), QStringLiteral(".030 \u0020")); // top 2, top 0 unset
            }
        }
        // Setting DOORS_SHOTS saves pictures of the window at full and at minimum size into that
        // folder.
        const QString path = qEnvironmentVariable("DOORS_SHOTS");
        if (!path.isEmpty()) {
            const QString name = ic ? QStringLiteral("/frmCrossKeyedIC") : QStringLiteral("/frmCrossKeyed");
            w->grab().save(path + name + QStringLiteral(".png"));
            w->resize(w->minimumSize());
            w->grab().save(path + name + QStringLiteral("-small.png"));
        }
        QVERIFY(w->minimumHeight() <= 700); // fits a 768-pixel screen with its title bar and task bar

        // A key-box change clears what described the other cylinder, in both twins.
        w->txtKeyID[1]->clear();
        QVERIFY(lines(w->lstChanges).isEmpty());
        QVERIFY(lines(w->lstMasterSort).isEmpty());
        QVERIFY(lines(w->lstAllCuts).isEmpty());
        QVERIFY(w->lblBottomPins->text().isEmpty());
        // Label7 loses its phantom count once the results are cleared.
        QCOMPARE(w->Label7->text(), QStringLiteral("Phantom Keys"));
    }

    void withoutThePinningRightNoCutsAreShown() {
        // Clearing the pinning right before the window opens disables Pinning and hides the
        // all-cuts list.
        Shared().PermReadPrintPinning = false;
        CrossKeyedWindow* w = openCrossKey();
        QVERIFY(!w->cmdPinning->isEnabled());
        QVERIFY(w->lstAllCuts->isHidden());
        addKey(w, QStringLiteral("AA1"));
        addKey(w, QStringLiteral("AA2"));
        // Access still lists the change keys and the masters but fills no cuts or pin labels.
        runAccess(w);
        QCOMPARE(lines(w->lstChanges).size(), 2);
        QCOMPARE(lines(w->lstMasterSort).size(), 2);
        QVERIFY(w->lblCuts[0]->text().isEmpty());
        QVERIFY(w->lblBottomPins->text().isEmpty());
        QVERIFY(w->lblTopPins[0]->text().isEmpty());

        // The print shows the door, its keys and who has access, but no cuts.
        const QString pdf = m_dir.filePath(QStringLiteral("noright.pdf"));
        // Printing goes to this PDF file instead of a printer; cleanup resets the target.
        WindowPrintTarget::setPdfFile(pdf);
        click(w->cmdPrint);
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("D1")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("AA2")));
        QVERIFY(text.contains(QStringLiteral("Block master")));
        // Neither the master cuts nor a phantom key's cuts may appear in the printed text.
        QVERIFY(!text.contains(QStringLiteral("35246")));
        QVERIFY(!text.contains(QStringLiteral("15248")));
    }

    void printsWithCutsForThePinningRight() {
        CrossKeyedWindow* w = openCrossKey();
        addKey(w, QStringLiteral("AA1"));
        addKey(w, QStringLiteral("AA2"));
        runAccess(w);
        const QString pdf = m_dir.filePath(QStringLiteral("cuts.pdf"));
        WindowPrintTarget::setPdfFile(pdf);
        click(w->cmdPrint);
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Cross Keyed Door D1")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Lab")));
        QVERIFY(text.contains(QStringLiteral("Master        35246")));
        QVERIFY(text.contains(QStringLiteral("Bottom Pins   15246")));
        QVERIFY(text.contains(QStringLiteral("4 Phantom Keys")));
        QVERIFY(text.contains(QStringLiteral("15848")) || text.contains(QStringLiteral("35848")));
        // The only message shown so far is the Access confirmation, so printing raised none.
        QVERIFY(m_install->messages.shown().size() == 1);
        // A printer that fails: the document is cancelled and the operator told.
        WindowPrintTarget::setPdfFile(m_dir.filePath(QStringLiteral("no/such/folder/x.pdf")));
        click(w->cmdPrint);
        QCOMPARE(m_install->messages.last().text, QStringLiteral("Check Printer Connection and retry."));
        QCOMPARE(m_install->messages.last().title, QStringLiteral("Printer Not Found"));
        WindowPrintTarget::setPdfFile(pdf);
        QCOMPARE(HelpAccess::context(w), 110);
        // Without the right to run reports nothing prints.
        Shared().PermRunReports = false;
        // The file is removed first so its absence shows the click wrote nothing.
        QFile::remove(pdf);
        click(w->cmdPrint);
        QVERIFY(!QFile::exists(pdf));
    }
};

// QTEST_MAIN creates the full application object the widgets need, unlike the appless mains of the
// design tests.
QTEST_MAIN(TestCrossKeyed)
#include "tst_crosskeyed.moc"
