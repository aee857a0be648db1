#include "app/ProgramWindows.h"
#include "common/WriteChecks.h"
#include "doors/frmDoors.h"
#include "doors/frmEditHardware.h"
#include "fixtures/HeldDataFile.h"
#include "fixtures/OpenedKeySystem.h"
#include "fixtures/WindowDriving.h"
#include "mainpage/LineList.h"
#include "mainpage/PageCellImage.h"
#include "mainpage/frmMain.h"
#include "platform/FieldNavigation.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

// Every window that shows a kind of row follows it when another window (or another workstation) changes it, and a
// window that could not read the file (held at another workstation) says so and reads again. Each case drives the
// windows with the mouse and the keyboard and reads the file afterwards.
class TestWindowsFollowRows : public QObject {
    Q_OBJECT

    static frmMain* showMainPage() {
        RegisterProgramWindows();
        return qobject_cast<frmMain*>(WindowDriving::showActive(QStringLiteral("frmMain")));
    }
    static frmDoors* showDoors() {
        return qobject_cast<frmDoors*>(WindowDriving::showActive(QStringLiteral("frmDoors")));
    }
    static void click(QWidget* target) {
        WindowDriving::activate(target->window());
        WindowDriving::clickOn(target);
        QCoreApplication::processEvents();
    }
    static void clickLine(QListWidget* list, const QString& start) {
        WindowDriving::activate(list->window());
        WindowDriving::clickLine(list, start);
        QCoreApplication::processEvents();
    }
    static void clickLine(LineList* list, const QString& start) {
        WindowDriving::activate(list->window());
        for (int row = 0; row < list->count(); ++row) {
            if (list->line(row).startsWith(start)) {
                const QModelIndex index = list->model()->index(row, 0);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
                QCoreApplication::processEvents();
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no line %1").arg(start)));
    }
    // Typed over what the field holds.
    static void typeOver(QWidget* field, const QString& text) {
        click(field);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }
    static void typeAtEnd(QWidget* field, const QString& text) {
        click(field);
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClicks(field, text);
    }
    static QStringList textsOf(const QListWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    static bool addDoor(OpenedKeySystem& system, int sequence, const QString& label, const QString& keyID = {},
                        const QString& hardware = {}) {
        return system.db().exec(QStringLiteral("INSERT INTO Doors (SystemNumber, DoorID, DoorLabel, DoorDescription, "
                                               "CutsLabel, Text1, LinkMapID) VALUES (?, ?, ?, 'Office', ?, ?, 0)"),
                                {system.systemID, double(system.systemID) * 10000 + sequence, label,
                                 keyID.isEmpty() ? QStringLiteral("        ") : keyID.leftJustified(12), hardware});
    }
    static QString doorField(OpenedKeySystem& system, const QString& label, const QString& field) {
        return system.db()
            .scalar(QStringLiteral("SELECT %1 FROM Doors WHERE SystemNumber = ? AND rtrim(DoorLabel) = ?").arg(field),
                    {system.systemID, label})
            .toString();
    }
    static int doorsLabelled(OpenedKeySystem& system, const QString& label) {
        return system.db()
            .scalar(QStringLiteral("SELECT count(*) FROM Doors WHERE SystemNumber = ? AND rtrim(DoorLabel) = ?"),
                    {system.systemID, label})
            .toInt();
    }
    // Another workstation's change, made on a connection of its own: no notice reaches this program.
    static void elsewhere(OpenedKeySystem& system, const QString& sql) {
        std::unique_ptr<Database> other = Database::open(system.files.keySystemPath());
        QVERIFY(other);
        QVERIFY2(other->exec(sql), qPrintable(other->lastError()));
    }
    // Key IDs named on page 2 of the main page, one a cell from cell 7 on; each is saved as the next cell is chosen.
    static void nameKeys(frmMain* page, const QStringList& keyIDs) {
        page->scrlPage->setValue(2);
        int cell = 7;
        for (const QString& keyID : keyIDs) {
            click(page->ChgKey[cell]);
            WindowDriving::typeInto(page->txtKeyID, keyID);
            click(page->ChgKey[++cell]);
        }
    }
    static QString busyText(OpenedKeySystem& system) {
        return Database::failureText(DataFault::InUse, system.files.keySystemPath(), QString(), QString());
    }

private slots:
    void initTestCase() {
        HeldDataFile::useShortBusyWait(); // before any file is opened
        FieldNavigation::install();
    }

    // The doors window shows D-101 with "Lever Lockset" while Edit - Hardware Descriptions (or another workstation)
    // renames it to "Lever Set". A description typed and saved in the doors window keeps the rename; the hardware box
    // shows the new name where a notice told the window. Renamed at another workstation, which sends no notice, the
    // door is no longer as the window showed it: the first save is refused, naming the door, and the window shows the
    // door as stored; the description typed again is saved.
    void aDoorSaveKeepsAHardwareRename_data() {
        QTest::addColumn<bool>("elsewhere");
        QTest::newRow("renamed in the hardware window") << false;
        QTest::newRow("renamed at another workstation") << true;
    }
    void aDoorSaveKeepsAHardwareRename() {
        QFETCH(bool, elsewhere);
        OpenedKeySystem system;
        QVERIFY(system.created());
        QVERIFY(addDoor(system, 1, QStringLiteral("D-101"), {}, QStringLiteral("Lever Lockset")));
        QVERIFY(showMainPage());
        frmDoors* doors = showDoors();
        QVERIFY(doors);
        WindowDriving::typeInto(doors->cmbDoorLabel, QStringLiteral("D-101"));
        QCOMPARE(doors->cmbHardware->currentText(), QStringLiteral("Lever Lockset"));

        if (elsewhere) {
            this->elsewhere(system,
                            QStringLiteral("UPDATE Doors SET Text1 = 'Lever Set' WHERE Text1 = 'Lever Lockset'"));
        } else {
            auto* hardware =
                qobject_cast<frmEditHardware*>(WindowDriving::showActive(QStringLiteral("frmEditHardware")));
            QVERIFY(hardware);
            clickLine(hardware->cmbHardware, QStringLiteral("Lever Lockset"));
            typeOver(hardware->txtChangeTo, QStringLiteral("Lever Set"));
            click(hardware->cmdSave);
            QCOMPARE(doorField(system, QStringLiteral("D-101"), QStringLiteral("Text1")), QStringLiteral("Lever Set"));
            QVERIFY(doors->isVisible());
            // The doors window follows: its box and its list hold the new name only.
            QCOMPARE(doors->cmbHardware->currentText(), QStringLiteral("Lever Set"));
            QCOMPARE(doors->cmbHardware->findText(QStringLiteral("Lever Lockset")), -1);
        }
        typeAtEnd(doors->txtDoorDescription, QStringLiteral(" 2"));
        click(doors->cmdSave);
        if (elsewhere) {
            QCOMPARE(system.messages.texts(), QStringList{ChangedMeanwhileMessage(QStringLiteral("The door D-101"))});
            QCOMPARE(doorField(system, QStringLiteral("D-101"), QStringLiteral("DoorDescription")),
                     QStringLiteral("Office"));
            QCOMPARE(doors->cmbHardware->currentText(), QStringLiteral("Lever Set"));
            // The description typed stays for the next Save.
            QCOMPARE(doors->txtDoorDescription->text(), QStringLiteral("Office 2"));
            system.messages.clearShown();
            click(doors->cmdSave);
        }

        QCOMPARE(doorField(system, QStringLiteral("D-101"), QStringLiteral("DoorDescription")),
                 QStringLiteral("Office 2"));
        QCOMPARE(doorField(system, QStringLiteral("D-101"), QStringLiteral("Text1")), QStringLiteral("Lever Set"));
        QVERIFY2(system.messages.texts().isEmpty(), qPrintable(system.messages.texts().join('|')));

        // Hardware the user types is saved.
        WindowDriving::typeInto(doors->cmbDoorLabel, QStringLiteral("D-101"));
        QCOMPARE(doors->cmbHardware->currentText(), QStringLiteral("Lever Set"));
        typeOver(doors->cmbHardware->lineEdit(), QStringLiteral("Deadbolt"));
        click(doors->cmdSave);
        QCOMPARE(doorField(system, QStringLiteral("D-101"), QStringLiteral("Text1")), QStringLiteral("Deadbolt"));
    }

    // The hardware window open beside the doors window lists the hardware a door is saved with, and keeps the
    // description chosen in it.
    void hardwareWindowListsHardwareSavedMeanwhile() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        QVERIFY(addDoor(system, 1, QStringLiteral("D-101"), {}, QStringLiteral("Lever Lockset")));
        QVERIFY(showMainPage());
        frmDoors* doors = showDoors();
        QVERIFY(doors);
        auto* hardware = qobject_cast<frmEditHardware*>(WindowDriving::showActive(QStringLiteral("frmEditHardware")));
        QVERIFY(hardware);
        QCOMPARE(textsOf(hardware->cmbHardware), QStringList{QStringLiteral("Lever Lockset")});
        clickLine(hardware->cmbHardware, QStringLiteral("Lever Lockset"));

        WindowDriving::typeInto(doors->cmbDoorLabel, QStringLiteral("D-102"));
        typeOver(doors->cmbHardware->lineEdit(), QStringLiteral("Padlock"));
        click(doors->cmdSave);
        QCOMPARE(doorField(system, QStringLiteral("D-102"), QStringLiteral("Text1")), QStringLiteral("Padlock"));

        QCOMPARE(textsOf(hardware->cmbHardware), (QStringList{"Lever Lockset", "Padlock"}));
        QCOMPARE(hardware->cmbHardware->selectedItems().size(), 1);
        QCOMPARE(hardware->cmbHardware->selectedItems().first()->text(), QStringLiteral("Lever Lockset"));
    }

    // The main page lists the doors key AA1 opens while the doors window keys, moves or deletes them: the list
    // follows, and a door another workstation deleted is not opened blank (a Save would add it anew).
    void mainPageDoorListFollowsTheDoors_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("deleted") << "delete" << QStringList{"D-102     Office"};
        QTest::newRow("moved to AA2") << "move" << QStringList{"D-102     Office"};
        QTest::newRow("another keyed to AA1")
            << "key" << QStringList{"D-101     Office", "D-102     Office", "D-103     Office"};
    }
    void mainPageDoorListFollowsTheDoors() {
        QFETCH(QString, change);
        QFETCH(QStringList, listed);
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        nameKeys(page, {QStringLiteral("AA1"), QStringLiteral("AA2")});
        QVERIFY(addDoor(system, 1, QStringLiteral("D-101"), QStringLiteral("AA1")));
        QVERIFY(addDoor(system, 2, QStringLiteral("D-102"), QStringLiteral("AA1")));
        QVERIFY(addDoor(system, 3, QStringLiteral("D-103")));
        frmDoors* doors = showDoors();
        QVERIFY(doors);
        page->show(); // both stay up side by side
        click(page->ChgKey[7]);
        click(page->cmdListDoors);
        QCOMPARE(page->lstActiveDoors->lines(), (QStringList{"D-101     Office", "D-102     Office"}));

        if (change == QLatin1String("delete")) {
            WindowDriving::typeInto(doors->cmbDoorLabel, QStringLiteral("D-101"));
            system.messages.answer(Messages::Answer::Yes);
            click(doors->cmdDelete);
            QCOMPARE(doorsLabelled(system, QStringLiteral("D-101")), 0);
        } else if (change == QLatin1String("move")) {
            clickLine(doors->lstKeyIDs, QStringLiteral("AA1"));
            clickLine(doors->lstKeyedDoors, QStringLiteral("D-101"));
            click(doors->cmdRemoveFrom);
            clickLine(doors->lstKeyIDs, QStringLiteral("AA2"));
            clickLine(doors->lstAllDoors, QStringLiteral("D-101"));
            click(doors->cmdAssignTo);
            QCOMPARE(doorField(system, QStringLiteral("D-101"), QStringLiteral("CutsLabel")),
                     QStringLiteral("AA2         "));
        } else {
            clickLine(doors->lstKeyIDs, QStringLiteral("AA1"));
            clickLine(doors->lstAllDoors, QStringLiteral("D-103"));
            click(doors->cmdAssignTo);
        }
        QCOMPARE(page->lstActiveDoors->lines(), listed);

        // Back on the main page, the list read again; another workstation deletes D-102: a click on it opens no blank
        // door, and the list shows the file.
        click(page->cmdListDoors);
        QVERIFY(page->lstActiveDoors->lines().contains(QStringLiteral("D-102     Office")));
        elsewhere(system, QStringLiteral("DELETE FROM Doors WHERE DoorLabel = 'D-102'"));
        system.messages.clearShown();
        clickLine(page->lstActiveDoors, QStringLiteral("D-102"));
        QCOMPARE(system.messages.texts(),
                 QStringList{QStringLiteral("The door D-102 was deleted at another workstation; the list now shows the "
                                            "file.")});
        QVERIFY(!page->lstActiveDoors->lines().join('|').contains(QLatin1String("D-102")));
        QVERIFY(doors->cmbDoorLabel->currentText() != QLatin1String("D-102"));
        click(doors->cmdSave);
        QCOMPARE(doorsLabelled(system, QStringLiteral("D-102")), 0);
    }

    // The doors window lists the doors keyed to the chosen key ID only: when a refresh finds the chosen key ID gone
    // (renamed on the main page), no key is chosen and "Assigned Doors" lists nothing, not the unkeyed doors.
    void assignedDoorsNeedAChosenKey() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        nameKeys(page, {QStringLiteral("AA1"), QStringLiteral("AA2")});
        QVERIFY(addDoor(system, 1, QStringLiteral("D-101")));
        QVERIFY(addDoor(system, 2, QStringLiteral("D-102"), QStringLiteral("AA2")));
        frmDoors* doors = showDoors();
        QVERIFY(doors);
        page->show();
        clickLine(doors->lstKeyIDs, QStringLiteral("AA1"));
        QCOMPARE(doors->lstKeyedDoors->count(), 0);

        click(page->ChgKey[7]);
        typeOver(page->txtKeyID, QStringLiteral("AB9"));
        system.messages.answer(Messages::Answer::Yes); // "Are you sure you want to save changes to this record?"
        click(page->ChgKey[9]);
        QCOMPARE(doors->lstKeyIDs->selectedItems().size(), 0);
        QCOMPARE(doors->lstKeyedDoors->count(), 0);

        clickLine(doors->lstKeyIDs, QStringLiteral("AA2"));
        QCOMPARE(textsOf(doors->lstKeyedDoors).join('|').left(5), QStringLiteral("D-102"));
    }

    // A window opened while another workstation holds the file for longer than the busy wait says so once, opens
    // with empty lists, and reads them when it is next activated after the file is free.
    void aWindowOpenedOnABusyFileReadsAgain_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("expected");
        QTest::newRow("doors: key IDs") << "frmDoors"
                                        << "lstKeyIDs"
                                        << "AA1";
        QTest::newRow("doors: doors") << "frmDoors"
                                      << "lstAllDoors"
                                      << "D-101";
        QTest::newRow("departments") << "frmDepartments"
                                     << "lstDepartment"
                                     << "SALES";
        QTest::newRow("key users: key IDs") << "frmKeyUsers"
                                            << "lstKeyIDs"
                                            << "AA1";
        QTest::newRow("doors by key: key IDs") << "frmDoorsList"
                                               << "lstAllKeys"
                                               << "AA1";
        QTest::newRow("hardware") << "frmEditHardware"
                                  << "cmbHardware"
                                  << "Lever Lockset";
        QTest::newRow("search: departments") << "frmFindKey"
                                             << "lstDepartment"
                                             << "SALES";
    }
    void aWindowOpenedOnABusyFileReadsAgain() {
        QFETCH(QString, window);
        QFETCH(QString, list);
        QFETCH(QString, expected);
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        nameKeys(page, {QStringLiteral("AA1")});
        QVERIFY(addDoor(system, 1, QStringLiteral("D-101"), {}, QStringLiteral("Lever Lockset")));
        QVERIFY(
            system.db().exec(QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (?, 'SALES')"),
                             {system.systemID}));
        system.messages.clearShown();

        QWidget* opened = nullptr;
        {
            HeldDataFile other(system.files.keySystemPath());
            QVERIFY(other.held());
            opened = WindowDriving::showActive(window);
            QVERIFY(opened);
            auto* lines = opened->findChild<QListWidget*>(list);
            QVERIFY(lines);
            QCOMPARE(lines->count(), 0);
            QCOMPARE(system.messages.texts().size(), 1);
            QVERIFY2(system.messages.texts().first().contains(busyText(system)),
                     qPrintable(system.messages.texts().first()));
            // Coming back to it while the file is still held says so again.
            WindowDriving::activate(page);
            WindowDriving::activate(opened);
            QCOMPARE(system.messages.texts().size(), 2);
        }
        WindowDriving::activate(page);
        WindowDriving::activate(opened);
        auto* lines = opened->findChild<QListWidget*>(list);
        QVERIFY2(textsOf(lines).join('|').contains(expected), qPrintable(textsOf(lines).join('|')));
        QCOMPARE(system.messages.texts().size(), 2);
    }

    // A key save the file refuses (held at another workstation) keeps the typed description and the chosen key, on
    // the cell clicked or on the page scrolled to, so that trying again saves it.
    void aBusyKeySaveKeepsTheEdit_data() {
        QTest::addColumn<bool>("scroll");
        QTest::newRow("another cell clicked") << false;
        QTest::newRow("another page scrolled to") << true;
    }
    void aBusyKeySaveKeepsTheEdit() {
        QFETCH(bool, scroll);
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        nameKeys(page, {QStringLiteral("AA1")});
        click(page->ChgKey[7]);
        typeAtEnd(page->txtDescription, QStringLiteral("Boiler room"));
        auto leave = [&] {
            system.messages.answer(Messages::Answer::Yes); // "Are you sure you want to save changes to this record?"
            if (scroll) {
                QTest::keyClick(page->scrlPage, Qt::Key_PageDown);
                QCoreApplication::processEvents();
            } else {
                click(page->ChgKey[9]);
            }
        };
        {
            HeldDataFile other(system.files.keySystemPath());
            QVERIFY(other.held());
            system.messages.clearShown();
            leave();
            QCOMPARE(system.messages.texts().size(), 2);
            QVERIFY(system.messages.texts().last().contains(QLatin1String("Please try again in a moment.")));
            QCOMPARE(page->txtKeyID->text(), QStringLiteral("AA1"));
            QCOMPARE(page->txtDescription->toPlainText(), QStringLiteral("Boiler room"));
            QCOMPARE(Shared().CurrentPage, 2);
            QCOMPARE(page->scrlPage->value(), 2);
            QCOMPARE(Shared().CurrentPosition, 7);
        }
        leave();
        QCOMPARE(system.db()
                     .scalar(QStringLiteral("SELECT rtrim(Description) FROM Patterns WHERE SystemNumber = ? AND "
                                            "Label = 'AA1         '"),
                             {system.systemID})
                     .toString(),
                 QStringLiteral("Boiler room"));
        QCOMPARE(system.messages.texts().size(), 3);
    }
};

QTEST_MAIN(TestWindowsFollowRows)
#include "tst_windowsfollowrows.moc"
