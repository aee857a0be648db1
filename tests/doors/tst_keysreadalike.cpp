#include "DoorsFixture.h"
#include "common/DataChanges.h"
#include "doors/CrossKeyedWindow.h"
#include "doors/DoorLines.h"
#include "doors/DoorStore.h"
#include "doors/DoorWindows.h"
#include "doors/frmDoors.h"
#include "fixtures/MainPageStandIn.h"
#include "fixtures/OpenedInstallation.h"
#include "fixtures/WindowDriving.h"
#include "platform/NameForm.h"
#include "platform/ShownName.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

// Keys of an older file whose IDs read alike: one stored with a direction control, one without. Each list line, each
// key box and each write acts on the key picked, as stored; and doors of an older file that share a DoorID are found
// by the row the window read.
using namespace DoorsFixture;

namespace {

// The map window as far as the doors window hands over to it.
class MapStandIn : public RegisteredWindow {};

const QString TurnedKey = QStringLiteral("K\u202E25"); // reads "K25" once the control is left out
const QString PlainKey = QStringLiteral("K25");
const QString MarkedKey = QStringLiteral("\u200EK28"); // the only key reading "K28"

void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
}

// Clicks the line of the list that shows `text` (as the list shows it, direction controls left out) somewhere in it.
void clickLineHolding(QListWidget* list, const QString& text) {
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        if (!item->text().contains(text))
            continue;
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        return;
    }
    QFAIL(qPrintable(QStringLiteral("no line holding %1").arg(text)));
}

void typeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

QStringList labelsOf(const QListWidget* list) {
    QStringList labels;
    for (int i = 0; i < list->count(); ++i)
        labels << TrimBlanks(list->item(i)->text().left(DoorLineLabelWidth));
    return labels;
}

} // namespace

class TestKeysReadAlike : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenedInstallation> m_install;
    int m_system = 0;

    Database& db() { return *Shared().KeySystemDB; }

    frmDoors* open() { return qobject_cast<frmDoors*>(WindowDriving::showActive(QStringLiteral("frmDoors"))); }

    QString stored(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toString(); }

    // Opens the door of label-box line `line` as the user picks it from the box's list.
    static void pickLabelLine(frmDoors* doors, int line) {
        doors->cmbDoorLabel->showPopup();
        QAbstractItemView* view = doors->cmbDoorLabel->view();
        const QModelIndex index = view->model()->index(line, 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        QCoreApplication::processEvents(); // the list closed, as the user's next step finds it
    }

    // Two doors of an older file sharing the DoorID of sequence 2 (D-102 Boiler, then Attic), Boiler cross-keyed to
    // AA1 when `firstCrossKeyed`; their rows.
    QList<qint64> addTwins(bool firstCrossKeyed) {
        QList<qint64> rows;
        const double shared = double(qint64(m_system) * 10000 + 2);
        const QStringList descriptions{QStringLiteral("Boiler"), QStringLiteral("Attic")};
        for (int i = 0; i < 2; ++i) {
            if (!db().exec(QStringLiteral("INSERT INTO Doors (SystemNumber, DoorID, DoorLabel, DoorDescription, "
                                          "DoorLocation, CutsLabel, Text1, Text2, Sing1, Sing2, Long1, Crosskeyed, "
                                          "LinkMapID) VALUES (?, ?, 'D-102', ?, '', '        ', '', '', 16776960, 0, "
                                          "0, ?, 0)"),
                           {m_system, shared, descriptions[i], i == 0 && firstCrossKeyed ? -1 : 0}))
                return {};
            rows << db().scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
        }
        if (firstCrossKeyed &&
            !db().exec(QStringLiteral("INSERT INTO CrossKeyed (SystemNumber, DoorID, KeyID1, KeyID2, KeyID3, KeyID4, "
                                      "KeyID5, KeyID6) VALUES (?, ?, ?, '', '', '', '', '')"),
                       {m_system, DoorIDText(shared), KeyIDText(QStringLiteral("AA1"))}))
            return {};
        return rows;
    }

private slots:
    void initTestCase() {
        RegisterDoorWindows();
        MainPageStandIn::registerAsMainPage();
    }

    void init() {
        m_system = openWorkedSystem(m_install);
        QVERIFY2(m_system > 0, m_install->ok() ? "" : qPrintable(m_install->error()));
        // The turned twin first in the file, where a lookup by what the lines show would find it first.
        QList<Pattern> patterns = workedPatterns();
        patterns << Pattern{30, TurnedKey, QStringLiteral("15844"), false, QStringLiteral("Turned twin")}
                 << Pattern{31, PlainKey, QStringLiteral("35844"), false, QStringLiteral("Plain twin")}
                 << Pattern{32, MarkedKey, QStringLiteral("15242"), false, QStringLiteral("Store room")};
        QVERIFY(setPatterns(db(), m_system, patterns));
        QVERIFY(
            addDoor(db(), m_system, 1, QStringLiteral("D-101"), QStringLiteral("Turned door"), KeyIDText(TurnedKey)));
        QVERIFY(addDoor(db(), m_system, 2, QStringLiteral("D-102"), QStringLiteral("Plain door"), KeyIDText(PlainKey)));
        QVERIFY(addDoor(db(), m_system, 3, QStringLiteral("D-103"), QStringLiteral("Lab")));
        WindowRegistry::instance().show(QStringLiteral("frmMain"));
    }

    void cleanup() { m_install.reset(); }

    // The doors window: the key line picked, by its description, lists that key's doors alone, and Add To keys D-103
    // to that key, as stored.
    void addToKeysTheDoorToTheKeyLinePicked_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("keyID");
        QTest::addColumn<QString>("keyedDoor");
        QTest::newRow("the plain twin") << QStringLiteral("Plain twin") << PlainKey << QStringLiteral("D-102");
        QTest::newRow("the turned twin") << QStringLiteral("Turned twin") << TurnedKey << QStringLiteral("D-101");
    }
    void addToKeysTheDoorToTheKeyLinePicked() {
        QFETCH(QString, line);
        QFETCH(QString, keyID);
        QFETCH(QString, keyedDoor);
        frmDoors* doors = open();
        QVERIFY(doors);
        QStringList twinLines;
        for (int i = 0; i < doors->lstKeyIDs->count(); ++i) {
            if (doors->lstKeyIDs->item(i)->text().startsWith(QLatin1String("K25 ")))
                twinLines << doors->lstKeyIDs->item(i)->text();
        }
        QCOMPARE(twinLines.size(), 2);
        clickLineHolding(doors->lstKeyIDs, line);
        QCOMPARE(labelsOf(doors->lstKeyedDoors), QStringList{keyedDoor});
        clickLineHolding(doors->lstAllDoors, QStringLiteral("Lab"));
        click(doors->cmdAssignTo);
        QVERIFY2(m_install->messages.texts().isEmpty(), qPrintable(m_install->messages.texts().join('|')));
        QCOMPARE(stored(QStringLiteral("SELECT CutsLabel FROM Doors WHERE DoorLabel = 'D-103'")), KeyIDText(keyID));
        QCOMPARE(labelsOf(doors->lstKeyedDoors), QStringList({keyedDoor, QStringLiteral("D-103")}));
        // The other twin's line lists its own door alone.
        clickLineHolding(doors->lstKeyIDs, line == QLatin1String("Plain twin") ? QStringLiteral("Turned twin")
                                                                               : QStringLiteral("Plain twin"));
        QCOMPARE(labelsOf(doors->lstKeyedDoors).size(), 1);
        QVERIFY(labelsOf(doors->lstKeyedDoors).first() != keyedDoor);
        // The keyed box shows the key ID as names show, never a control.
        pickLabelLine(doors, 2);
        QCOMPARE(doors->cmbDoorLabel->currentText(), QStringLiteral("D-103"));
        QCOMPARE(TrimBlanks(doors->txtKeyedTo->text()), QStringLiteral("K25"));
    }

    // The cross-keying window: the key line picked goes into box 1 as stored (shown without its control), Add To keys
    // the door to it and Save stores it, without a word; opened again and saved untouched, the file keeps it.
    void crossKeyingStoresTheKeyLinePicked_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("keyID");
        QTest::newRow("a key ID stored with a mark") << QStringLiteral("Store room") << MarkedKey;
        QTest::newRow("the plain twin") << QStringLiteral("Plain twin") << PlainKey;
        QTest::newRow("the turned twin") << QStringLiteral("Turned twin") << TurnedKey;
    }
    void crossKeyingStoresTheKeyLinePicked() {
        QFETCH(QString, line);
        QFETCH(QString, keyID);
        frmDoors* doors = open();
        QVERIFY(doors);
        pickLabelLine(doors, 2);
        QCOMPARE(doors->cmbDoorLabel->currentText(), QStringLiteral("D-103"));
        click(doors->ckCrossKeyed);
        click(doors->cmdViewXK);
        auto* window = WindowRegistry::instance().window<CrossKeyedWindow>(QStringLiteral("frmCrossKeyed"));
        QVERIFY(window);
        clickLineHolding(window->lstKeyIDs, line);
        click(window->cmdAssignTo);
        QCOMPARE(window->txtKeyID[0]->text(), KeyIDText(WithoutDirectionControls(keyID)));
        click(window->cmdSave);
        QVERIFY2(m_install->messages.texts().isEmpty(), qPrintable(m_install->messages.texts().join('|')));
        const QString doorID = DoorIDText(double(qint64(m_system) * 10000 + 3));
        const auto keyID1 = [&] {
            return stored(QStringLiteral("SELECT KeyID1 FROM CrossKeyed WHERE SystemNumber = ? AND DoorID = ?"),
                          {m_system, doorID});
        };
        QCOMPARE(TrimTrailingBlanks(keyID1()), keyID);
        QCOMPARE(stored(QStringLiteral("SELECT CutsLabel FROM Doors WHERE DoorLabel = 'D-103'")), KeyIDText(keyID));
        // The pinning is the picked key's.
        click(window->cmdPinning);
        const QString cuts = line == QLatin1String("Store room")   ? QStringLiteral("15242")
                             : line == QLatin1String("Plain twin") ? QStringLiteral("35844")
                                                                   : QStringLiteral("15844");
        QVERIFY2(window->lblCuts[1]->text().remove(QLatin1Char(' ')).startsWith(cuts),
                 qPrintable(window->lblCuts[1]->text()));
        click(window->cmdDone);

        click(doors->cmdViewXK);
        window = WindowRegistry::instance().window<CrossKeyedWindow>(QStringLiteral("frmCrossKeyed"));
        QVERIFY(window);
        QCOMPARE(TrimBlanks(window->txtKeyID[0]->text()), WithoutDirectionControls(keyID));
        click(window->txtKeyID[0]);
        click(window->cmdSave);
        QVERIFY2(m_install->messages.texts().isEmpty(), qPrintable(m_install->messages.texts().join('|')));
        QCOMPARE(TrimTrailingBlanks(keyID1()), keyID);
        // A second key added to box 2 moves up, as stored, when box 1 is emptied (double-clicked).
        const bool storeRoom = line == QLatin1String("Store room");
        clickLineHolding(window->lstKeyIDs, storeRoom ? QStringLiteral("Turned twin") : QStringLiteral("Store room"));
        click(window->cmdAssignTo);
        QTest::mouseDClick(window->txtKeyID[0], Qt::LeftButton);
        QCOMPARE(TrimBlanks(window->txtKeyID[0]->text()), storeRoom ? QStringLiteral("K25") : QStringLiteral("K28"));
        QCOMPARE(window->txtKeyID[1]->text(), QString());
        click(window->cmdSave);
        QVERIFY2(m_install->messages.texts().isEmpty(), qPrintable(m_install->messages.texts().join('|')));
        QCOMPARE(TrimTrailingBlanks(keyID1()), storeRoom ? TurnedKey : MarkedKey);
        click(window->cmdDone);
    }

    // The map is handed the door picked, its label and key ID as stored, with or without the right to issue keys
    // (which saves the door first); the doors window shows them without their controls. A door whose label reads
    // alike stands beside it.
    void theMapIsHandedTheDoorAsStored_data() {
        QTest::addColumn<bool>("issueKeys");
        QTest::newRow("with the right to issue keys") << true;
        QTest::newRow("without it") << false;
    }
    void theMapIsHandedTheDoorAsStored() {
        QFETCH(bool, issueKeys);
        const QString label = QStringLiteral("D-\u202E105");
        QVERIFY(addDoor(db(), m_system, 5, label, QStringLiteral("Turned label"), KeyIDText(TurnedKey)));
        QVERIFY(addDoor(db(), m_system, 6, QStringLiteral("D-105"), QStringLiteral("Plain label")));
        Shared().PermIssueKeys = issueKeys;
        if (!WindowRegistry::instance().isRegistered(QStringLiteral("frmMap")))
            WindowRegistry::instance().registerWindow(QStringLiteral("frmMap"), [] { return new MapStandIn; });
        frmDoors* doors = open();
        QVERIFY(doors);
        pickLabelLine(doors, 3);
        QCOMPARE(doors->cmbDoorLabel->currentText(), QStringLiteral("D-105"));
        QCOMPARE(TrimBlanks(doors->txtKeyedTo->text()), QStringLiteral("K25"));
        click(doors->cmdAttachMap);
        QVERIFY2(m_install->messages.texts().isEmpty(), qPrintable(m_install->messages.texts().join('|')));
        QCOMPARE(Shared().MapDoorLabel, label);
        QCOMPARE(Shared().MapDoorKeyID, KeyIDText(TurnedKey));
        QCOMPARE(Shared().CurrentDoorID, double(qint64(m_system) * 10000 + 5));
        WindowRegistry::instance().unload(QStringLiteral("frmMap"));
    }

    // Two hardware types that read alike: each line of the hardware list stands for its own type, and the line
    // picked is the type stored on the door (D-103 given the first line, D-104 the second).
    void theHardwareLinePickedIsTheTypeStored() {
        const QStringList types{QStringLiteral("Mortise"), QStringLiteral("Mor\u202Etise")};
        QVERIFY(db().exec(QStringLiteral("UPDATE Doors SET Text1 = ? WHERE DoorLabel = 'D-101'"), {types[0]}));
        QVERIFY(db().exec(QStringLiteral("UPDATE Doors SET Text1 = ? WHERE DoorLabel = 'D-102'"), {types[1]}));
        QVERIFY(addDoor(db(), m_system, 4, QStringLiteral("D-104"), QStringLiteral("Vault")));
        frmDoors* doors = open();
        QVERIFY(doors);
        for (int line = 0; line < 2; ++line) {
            pickLabelLine(doors, 2 + line);
            QCOMPARE(doors->cmbDoorLabel->currentText(), QStringLiteral("D-10%1").arg(3 + line));
            QCOMPARE(doors->cmbHardware->count(), 2);
            QCOMPARE(doors->cmbHardware->itemText(line), QStringLiteral("Mortise"));
            doors->cmbHardware->showPopup();
            QAbstractItemView* view = doors->cmbHardware->view();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(view->model()->index(line, 0)).center());
            QCoreApplication::processEvents();
            QCOMPARE(doors->cmbHardware->currentText(), QStringLiteral("Mortise"));
            click(doors->cmdSave);
            QVERIFY2(m_install->messages.texts().isEmpty(), qPrintable(m_install->messages.texts().join('|')));
        }
        QStringList picked{stored(QStringLiteral("SELECT Text1 FROM Doors WHERE DoorLabel = 'D-103'")),
                           stored(QStringLiteral("SELECT Text1 FROM Doors WHERE DoorLabel = 'D-104'"))};
        picked.sort();
        QStringList expected = types;
        expected.sort();
        QCOMPARE(picked, expected);
    }

    // Twins of an older file sharing a DoorID: the one shown here gets a DoorID of its own at another workstation
    // (handed there to the cross-keying or the map). The write here finds the door by the row it read: the door was
    // changed, not deleted; the window shows it with its new DoorID and the typing kept, and the next try writes.
    void aTwinGivenItsOwnDoorIDElsewhereIsChangedNotDeleted_data() {
        QTest::addColumn<int>("twin");
        QTest::addColumn<QString>("write");
        QTest::newRow("save, the first twin") << 0 << QStringLiteral("save");
        QTest::newRow("save, the second twin") << 1 << QStringLiteral("save");
        QTest::newRow("key, the second twin") << 1 << QStringLiteral("key");
    }
    void aTwinGivenItsOwnDoorIDElsewhereIsChangedNotDeleted() {
        QFETCH(int, twin);
        QFETCH(QString, write);
        QVERIFY(db().exec(QStringLiteral("DELETE FROM Doors WHERE DoorLabel = 'D-102'")));
        const QList<qint64> rows = addTwins(false);
        QCOMPARE(rows.size(), 2);
        frmDoors* doors = open();
        QVERIFY(doors);
        const QStringList descriptions{QStringLiteral("Boiler"), QStringLiteral("Attic")};
        pickLabelLine(doors, 1 + twin);
        QCOMPARE(doors->txtDoorDescription->text(), descriptions[twin]);
        const double own = double(qint64(m_system) * 10000 + 7);
        {
            const QSignalBlocker unheard(&DataChanges::instance());
            const std::unique_ptr<Database> other = Database::open(db().path());
            QVERIFY(other);
            QVERIFY(other->exec(QStringLiteral("UPDATE Doors SET DoorID = ? WHERE rowid = ?"), {own, rows[twin]}));
        }
        const auto row = [&](qint64 r) {
            return stored(
                QStringLiteral(
                    "SELECT CAST(DoorID AS INTEGER) || '|' || DoorDescription || '|' || DoorLocation || '|' || "
                    "trim(CutsLabel) FROM Doors WHERE rowid = ?"),
                {r});
        };
        const QString twinBefore = row(rows[1 - twin]);
        m_install->messages.clearShown();
        if (write == QLatin1String("save")) {
            typeInto(doors->txtDoorLocation, QStringLiteral("Basement"));
            click(doors->cmdSave);
        } else {
            clickLineHolding(doors->lstKeyIDs, QStringLiteral("Office"));
            clickLineHolding(doors->lstAllDoors, descriptions[twin]);
            click(doors->cmdAssignTo);
        }
        QCOMPARE(m_install->messages.texts(), QStringList{ChangedDoorMessage(QStringLiteral("D-102"))});
        QCOMPARE(row(rows[twin]), QStringLiteral("%1|%2||").arg(DoorIDText(own), descriptions[twin]));
        if (write == QLatin1String("save")) {
            QCOMPARE(doors->txtDoorID->text(), DoorIDText(own));
            QCOMPARE(doors->txtDoorDescription->text(), descriptions[twin]);
            QCOMPARE(doors->txtDoorLocation->text(), QStringLiteral("Basement"));
            click(doors->cmdSave);
            QCOMPARE(row(rows[twin]), QStringLiteral("%1|%2|Basement|").arg(DoorIDText(own), descriptions[twin]));
        } else {
            clickLineHolding(doors->lstAllDoors, descriptions[twin]);
            click(doors->cmdAssignTo);
            QCOMPARE(row(rows[twin]), QStringLiteral("%1|%2||AA1").arg(DoorIDText(own), descriptions[twin]));
        }
        QCOMPARE(m_install->messages.texts().size(), 1);
        QCOMPARE(row(rows[1 - twin]), twinBefore);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM Doors WHERE DoorLabel = 'D-102'")), 2);
    }

    // A twin that never carried cross-keying, ticked and handed to the cross-keying window, gets a DoorID of its own
    // and starts with no cross-keying: nothing of its cross-keyed twin's.
    void aTwinTickedNowStartsWithNoCrossKeying() {
        QVERIFY(db().exec(QStringLiteral("DELETE FROM Doors WHERE DoorLabel = 'D-102'")));
        const QList<qint64> rows = addTwins(true);
        QCOMPARE(rows.size(), 2);
        frmDoors* doors = open();
        QVERIFY(doors);
        pickLabelLine(doors, 2);
        QCOMPARE(doors->txtDoorDescription->text(), QStringLiteral("Attic"));
        QVERIFY(!doors->ckCrossKeyed->isChecked());
        click(doors->ckCrossKeyed);
        click(doors->cmdViewXK);
        QVERIFY2(m_install->messages.texts().isEmpty(), qPrintable(m_install->messages.texts().join('|')));
        auto* window = WindowRegistry::instance().window<CrossKeyedWindow>(QStringLiteral("frmCrossKeyed"));
        QVERIFY(window);
        for (QLineEdit* box : window->txtKeyID)
            QCOMPARE(box->text(), QString());
        const QString own = stored(QStringLiteral("SELECT DoorID FROM Doors WHERE rowid = ?"), {rows[1]});
        QCOMPARE(window->txtDoorID->text(), DoorIDText(own.toDouble()));
        const auto keysOf = [&](const QString& doorID) {
            return stored(QStringLiteral("SELECT group_concat(trim(KeyID1) || trim(KeyID2) || trim(KeyID3) || "
                                         "trim(KeyID4) || trim(KeyID5) || trim(KeyID6), '|') FROM CrossKeyed WHERE "
                                         "SystemNumber = ? AND DoorID = ?"),
                          {m_system, doorID});
        };
        QCOMPARE(keysOf(DoorIDText(own.toDouble())), QString(""));
        QCOMPARE(keysOf(DoorIDText(double(qint64(m_system) * 10000 + 2))), QStringLiteral("AA1"));
        click(window->cmdDone);
    }
};

QTEST_MAIN(TestKeysReadAlike)
#include "tst_keysreadalike.moc"
