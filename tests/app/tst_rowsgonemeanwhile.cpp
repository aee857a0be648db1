#include "app/ProgramWindows.h"
#include "doors/CrossKeyedWindow.h"
#include "doors/DoorStore.h"
#include "doors/frmDoors.h"
#include "fixtures/OpenedKeySystem.h"
#include "fixtures/WindowDriving.h"
#include "mainpage/PageCellImage.h"
#include "mainpage/frmMain.h"
#include "platform/FieldNavigation.h"
#include "shell/frmOpenFile.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

// Rows that vanish or stop being the open system's while a window still shows them: a door deleted at another
// workstation, a key system deleted or left in the chooser. No write lands on a door that is gone (nor on another door
// that took its row), the operator is told, and no window goes on showing or acting on the former rows.
class TestRowsGoneMeanwhile : public QObject {
    Q_OBJECT

    static frmMain* showMainPage() {
        RegisterProgramWindows();
        return qobject_cast<frmMain*>(WindowDriving::showActive(QStringLiteral("frmMain")));
    }
    static frmDoors* showDoors() {
        return qobject_cast<frmDoors*>(WindowDriving::showActive(QStringLiteral("frmDoors")));
    }
    static bool loaded(const char* window) { return WindowRegistry::instance().isLoaded(QLatin1String(window)); }
    static QStringList labelsOf(const QListWidget* list) {
        QStringList labels;
        for (int i = 0; i < list->count(); ++i)
            labels << list->item(i)->text().section(QLatin1Char(' '), 0, 0);
        return labels;
    }
    static QStringList labelsOf(const QComboBox* box) {
        QStringList labels;
        for (int i = 0; i < box->count(); ++i)
            labels << box->itemText(i).trimmed();
        return labels;
    }
    // Key ID AA1 in cell 7 of page 2, given on the main page.
    static void nameKeyAA1(frmMain* page) {
        page->scrlPage->setValue(2);
        WindowDriving::clickOn(page->ChgKey[7]);
        WindowDriving::typeInto(page->txtKeyID, QStringLiteral("AA1"));
        WindowDriving::clickOn(page->ChgKey[8]);
    }
    static bool addDoor(Database& db, int systemID, int sequence, const QString& label,
                        const QString& cutsLabel = QStringLiteral("        "), bool crossKeyed = false) {
        return db.exec(QStringLiteral("INSERT INTO Doors (SystemNumber, DoorID, DoorLabel, DoorDescription, CutsLabel, "
                                      "Crosskeyed, LinkMapID) VALUES (?, ?, ?, 'Office', ?, ?, 0)"),
                       {systemID, double(systemID) * 10000 + sequence, label, cutsLabel, crossKeyed ? -1 : 0});
    }
    static QVariant doorField(OpenedKeySystem& system, const QString& label, const QString& field) {
        return system.db().scalar(
            QStringLiteral("SELECT \"%1\" FROM Doors WHERE SystemNumber = ? AND DoorLabel = ?").arg(field),
            {system.systemID, label});
    }
    static int count(OpenedKeySystem& system, const QString& sql, const QVariantList& values) {
        return system.db().scalar(sql, values).toInt();
    }
    // Another workstation on the same file: no notice of its writes reaches this one.
    static bool otherWorkstation(OpenedKeySystem& system, const QString& statement, const QVariantList& values) {
        auto other = Database::open(system.files.keySystemPath());
        return other && other->exec(statement, values);
    }
    // The chooser of File - Open on the main page, with the system chosen by its number.
    static frmOpenFile* chooseInFileOpen(frmMain* page, int systemID) {
        page->show();
        page->findChild<QAction*>(QStringLiteral("mnuFileOpen"))->trigger();
        auto* chooser = WindowRegistry::instance().window<frmOpenFile>(QStringLiteral("frmOpenFile"));
        if (!chooser || !chooser->isVisible())
            return nullptr;
        QListWidget* list = chooser->lstSystemFiles;
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->data(Qt::UserRole).toInt() == systemID) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
                return chooser;
            }
        }
        return nullptr;
    }
    static int secondSystem(OpenedKeySystem& system) {
        NewSystemDefinition southCampus = StandardSystem(QStringLiteral("7"), QStringLiteral("1357135"));
        southCampus.systemName = QStringLiteral("South Campus");
        return CreateKeySystem(system.db(), southCampus).systemID;
    }

private slots:
    void initTestCase() { FieldNavigation::install(); }

    // Another workstation deletes door D-102 and adds D-103 (which takes D-102's row number in the file) while the
    // doors window lists D-102: Add To (keying it to AA1) or Remove (taking it off AA1) writes nothing, on D-102 or on
    // D-103, says so, and the window's lists show the doors the file holds.
    void keyingADoorDeletedElsewhere_data() {
        QTest::addColumn<bool>("remove");
        QTest::newRow("Add To") << false;
        QTest::newRow("Remove") << true;
    }
    void keyingADoorDeletedElsewhere() {
        QFETCH(bool, remove);
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        nameKeyAA1(page);
        const QString keyAA1 = QStringLiteral("AA1         ");
        const QString unkeyed = QStringLiteral("        ");
        const QString wasKeyed = remove ? keyAA1 : unkeyed;
        QVERIFY(addDoor(system.db(), system.systemID, 1, QStringLiteral("D-101")));
        QVERIFY(addDoor(system.db(), system.systemID, 2, QStringLiteral("D-102"), wasKeyed));
        frmDoors* doors = showDoors();
        QVERIFY(doors);
        WindowDriving::clickLine(doors->lstKeyIDs, QStringLiteral("AA1"));
        WindowDriving::clickLine(remove ? doors->lstKeyedDoors : doors->lstAllDoors, QStringLiteral("D-102"));

        QVERIFY(otherWorkstation(system,
                                 QStringLiteral("DELETE FROM Doors WHERE SystemNumber = ? AND DoorLabel = 'D-102'"),
                                 {system.systemID}));
        QVERIFY(otherWorkstation(system,
                                 QStringLiteral("INSERT INTO Doors (SystemNumber, DoorID, DoorLabel, CutsLabel, "
                                                "LinkMapID) VALUES (?, ?, 'D-103', ?, 0)"),
                                 {system.systemID, double(system.systemID) * 10000 + 3, wasKeyed}));
        QCOMPARE(count(system, QStringLiteral("SELECT rowid FROM Doors WHERE DoorLabel = 'D-103'"), {}),
                 2); // the row D-102 had
        system.messages.clearShown();
        WindowDriving::clickOn(remove ? doors->cmdRemoveFrom : doors->cmdAssignTo);

        QCOMPARE(system.messages.texts(), QStringList{GoneDoorMessage(QStringLiteral("D-102"))});
        QCOMPARE(count(system,
                       QStringLiteral("SELECT count(*) FROM Doors WHERE SystemNumber = ? AND DoorLabel = "
                                      "'D-102'"),
                       {system.systemID}),
                 0);
        QCOMPARE(doorField(system, QStringLiteral("D-103"), QStringLiteral("CutsLabel")).toString(), wasKeyed);
        QCOMPARE(doorField(system, QStringLiteral("D-101"), QStringLiteral("CutsLabel")).toString(), unkeyed);
        QCOMPARE(labelsOf(doors->lstAllDoors), (QStringList{"D-101", "D-103"}));
        QCOMPARE(labelsOf(doors->cmbDoorLabel), (QStringList{"D-101", "D-103"}));
        QCOMPARE(labelsOf(doors->lstKeyedDoors), remove ? QStringList{"D-103"} : QStringList{});
    }

    // The shown door D-101 is deleted at another workstation while the operator edits its description: Save writes
    // nothing (no edit, no door made again) and says so; the fields stay, and a second Save adds the door anew.
    void savingADoorDeletedElsewhere() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        QVERIFY(showMainPage());
        QVERIFY(addDoor(system.db(), system.systemID, 1, QStringLiteral("D-101")));
        QVERIFY(addDoor(system.db(), system.systemID, 2, QStringLiteral("D-102")));
        frmDoors* doors = showDoors();
        QVERIFY(doors);
        WindowDriving::typeInto(doors->cmbDoorLabel, QStringLiteral("D-101"));
        QCOMPARE(doors->txtDoorDescription->text(), QStringLiteral("Office"));
        WindowDriving::clickOn(doors->txtDoorDescription);
        QTest::keyClick(doors->txtDoorDescription, Qt::Key_End); // the box selects its text on focus
        QTest::keyClicks(doors->txtDoorDescription, QStringLiteral(" and boiler room"));

        QVERIFY(otherWorkstation(system,
                                 QStringLiteral("DELETE FROM Doors WHERE SystemNumber = ? AND DoorLabel = 'D-101'"),
                                 {system.systemID}));
        system.messages.clearShown();
        WindowDriving::clickOn(doors->cmdSave);
        QCOMPARE(system.messages.texts(), QStringList{GoneDoorSaveMessage(QStringLiteral("D-101"))});
        QCOMPARE(count(system, QStringLiteral("SELECT count(*) FROM Doors WHERE SystemNumber = ?"), {system.systemID}),
                 1);
        QCOMPARE(doorField(system, QStringLiteral("D-102"), QStringLiteral("DoorDescription")).toString(),
                 QStringLiteral("Office"));
        QCOMPARE(labelsOf(doors->lstAllDoors), QStringList{"D-102"});
        QCOMPARE(labelsOf(doors->cmbDoorLabel), QStringList{"D-102"});
        QCOMPARE(doors->cmbDoorLabel->currentText(), QStringLiteral("D-101"));
        QCOMPARE(doors->txtDoorDescription->text(), QStringLiteral("Office and boiler room"));

        // Asked for now: Save again adds it.
        system.messages.clearShown();
        WindowDriving::clickOn(doors->cmdSave);
        QVERIFY2(system.messages.texts().isEmpty(), qPrintable(system.messages.texts().join('|')));
        QCOMPARE(doorField(system, QStringLiteral("D-101"), QStringLiteral("DoorDescription")).toString(),
                 QStringLiteral("Office and boiler room"));
        QVERIFY(doorField(system, QStringLiteral("D-101"), QStringLiteral("DoorID")).toDouble() !=
                double(system.systemID) * 10000 + 1);
        QCOMPARE(labelsOf(doors->lstAllDoors), (QStringList{"D-101", "D-102"}));
    }

    // The cross-key window of D-101 is open when another workstation deletes the door: Save keeps no keys for it and
    // says so once, naming the door, and the doors window, shown again by Done, no longer lists the door.
    void crossKeyingADoorDeletedElsewhere() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        QVERIFY(showMainPage());
        QVERIFY(addDoor(system.db(), system.systemID, 1, QStringLiteral("D-101"), QStringLiteral("        "), true));
        QVERIFY(addDoor(system.db(), system.systemID, 2, QStringLiteral("D-102")));
        frmDoors* doors = showDoors();
        QVERIFY(doors);
        WindowDriving::typeInto(doors->cmbDoorLabel, QStringLiteral("D-101"));
        QVERIFY(doors->cmdViewXK->isEnabled());
        WindowDriving::clickOn(doors->cmdViewXK);
        auto* crossKey = WindowRegistry::instance().window<CrossKeyedWindow>(QStringLiteral("frmCrossKeyed"));
        QVERIFY(crossKey && crossKey->isVisible());
        QCOMPARE(crossKey->txtDoorLabel->text(), QStringLiteral("D-101"));
        WindowDriving::typeInto(crossKey->txtKeyID[0], QStringLiteral("AA1"));

        QVERIFY(otherWorkstation(system,
                                 QStringLiteral("DELETE FROM Doors WHERE SystemNumber = ? AND DoorLabel = 'D-101'"),
                                 {system.systemID}));
        system.messages.clearShown();
        WindowDriving::clickOn(crossKey->cmdSave);
        QCOMPARE(system.messages.texts(), QStringList{GoneDoorMessage(QStringLiteral("D-101"))});
        QVERIFY(system.messages.texts().first().startsWith(QStringLiteral("The door D-101 is no longer a door")));
        QCOMPARE(count(system,
                       QStringLiteral("SELECT count(*) FROM CrossKeyed WHERE SystemNumber = ? AND KeyID1 <> ''"),
                       {system.systemID}),
                 0);

        WindowDriving::clickOn(crossKey->cmdDone);
        QCoreApplication::processEvents();
        QTRY_VERIFY(doors->isVisible());
        QCOMPARE(labelsOf(doors->lstAllDoors), QStringList{"D-102"});
        QCOMPARE(labelsOf(doors->cmbDoorLabel), QStringList{"D-102"});
    }

    // File - Open, and the open system deleted in the chooser while its doors, key users and departments windows are
    // up: they close, so none of them shows or writes rows of a system that is gone.
    void deletingTheOpenSystemClosesItsWindows() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        const int other = secondSystem(system);
        QVERIFY(other > 0);
        frmMain* page = showMainPage();
        QVERIFY(page);
        QVERIFY(addDoor(system.db(), system.systemID, 1, QStringLiteral("D-101")));
        QVERIFY(showDoors());
        for (const char* window : {"frmKeyUsers", "frmDepartments"})
            QVERIFY2(WindowDriving::showActive(QLatin1String(window)), window);

        frmOpenFile* chooser = chooseInFileOpen(page, system.systemID);
        QVERIFY(chooser);
        for (const char* window : {"frmDoors", "frmKeyUsers", "frmDepartments"})
            QVERIFY2(loaded(window), window); // File - Open alone leaves them up
        system.messages.answer(Messages::Answer::Yes);
        WindowDriving::clickOn(chooser->cmdDelete);
        QCoreApplication::processEvents();

        QCOMPARE(count(system, QStringLiteral("SELECT count(*) FROM KeySystem WHERE SystemID = ?"), {system.systemID}),
                 0);
        QCOMPARE(Shared().CurrentSystemID, 0);
        for (const char* window : {"frmDoors", "frmKeyUsers", "frmDepartments"})
            QVERIFY2(!loaded(window), window);
        QVERIFY(chooser->isVisible());
        QCOMPARE(chooser->lstSystemFiles->count(), 1);
        QCOMPARE(chooser->lstSystemFiles->item(0)->data(Qt::UserRole).toInt(), other);
    }

    // The key users or departments window is up when File - Open opens another system: it closes, and opened again
    // it lists the second system's rows only, so nothing it does lands on the first system's key users.
    void keyUsersAndDepartmentsFollowTheOpenSystem_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("first");  // a line only the first system has
        QTest::addColumn<QString>("second"); // a line only the second system has
        QTest::newRow("key users") << "frmKeyUsers"
                                   << "lstKeyHolders"
                                   << "EMP042"
                                   << "EMP777";
        QTest::newRow("departments") << "frmDepartments"
                                     << "lstDepartment"
                                     << "SALES"
                                     << "FACILITIES";
    }
    void keyUsersAndDepartmentsFollowTheOpenSystem() {
        QFETCH(QString, window);
        QFETCH(QString, list);
        QFETCH(QString, first);
        QFETCH(QString, second);
        OpenedKeySystem system;
        QVERIFY(system.created());
        const int other = secondSystem(system);
        QVERIFY(other > 0);
        const QString user = QStringLiteral("INSERT INTO KeyUsers (SystemNumber, UserID, UserIDNumber, Lastname, "
                                            "Firstname) VALUES (?, 1, ?, ?, 'JOHN')");
        QVERIFY(system.db().exec(user, {system.systemID, QStringLiteral("EMP042"), QStringLiteral("SMITH")}));
        QVERIFY(system.db().exec(user, {other, QStringLiteral("EMP777"), QStringLiteral("JONES")}));
        const QString department = QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (?, ?)");
        QVERIFY(system.db().exec(department, {system.systemID, QStringLiteral("SALES")}));
        QVERIFY(system.db().exec(department, {other, QStringLiteral("FACILITIES")}));
        const auto lines = [&] {
            QStringList shown;
            if (auto* l = WindowDriving::control<QListWidget>(qPrintable(window), qPrintable(list)))
                for (int i = 0; i < l->count(); ++i)
                    shown << l->item(i)->text();
            return shown.join(QLatin1Char('|'));
        };

        frmMain* page = showMainPage();
        QVERIFY(page);
        QVERIFY(WindowDriving::showActive(window));
        QVERIFY2(lines().contains(first), qPrintable(lines()));

        frmOpenFile* chooser = chooseInFileOpen(page, other);
        QVERIFY(chooser);
        WindowDriving::clickOn(chooser->cmdOpen);
        QCoreApplication::processEvents();
        QCOMPARE(Shared().CurrentSystemID, other);
        QVERIFY(!WindowRegistry::instance().isLoaded(window));

        QVERIFY(WindowDriving::showActive(window));
        QVERIFY2(lines().contains(second), qPrintable(lines()));
        QVERIFY2(!lines().contains(first), qPrintable(lines()));
    }
};

QTEST_MAIN(TestRowsGoneMeanwhile)
#include "tst_rowsgonemeanwhile.moc"
