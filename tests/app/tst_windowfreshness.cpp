#include "app/ProgramWindows.h"
#include "doors/DoorStore.h"
#include "doors/frmDoors.h"
#include "fixtures/OpenedKeySystem.h"
#include "fixtures/WindowDriving.h"
#include "mainpage/PageCellImage.h"
#include "mainpage/frmMain.h"
#include "maps/MapLists.h"
#include "platform/FieldNavigation.h"
#include "shell/frmOpenFile.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

// Windows that stay open beside the main page while the main page (or another workstation) changes the rows they
// show: they list what the file holds, and their writes check the file. Each case drives two windows at once and
// reads the file afterwards.
class TestWindowFreshness : public QObject {
    Q_OBJECT

    static frmMain* showMainPage() {
        RegisterProgramWindows();
        return qobject_cast<frmMain*>(WindowDriving::showActive(QStringLiteral("frmMain")));
    }
    static bool loaded(const char* window) { return WindowRegistry::instance().isLoaded(QLatin1String(window)); }
    static QStringList keyIDsOf(const QListWidget* list) {
        QStringList keyIDs;
        for (int i = 0; i < list->count(); ++i)
            keyIDs << list->item(i)->text().left(12).trimmed();
        return keyIDs;
    }
    // Names key IDs on page 2 of the main page, one a cell from cell 7 on; each is saved as the next cell is chosen.
    static void nameKeys(frmMain* page, const QStringList& keyIDs) {
        page->scrlPage->setValue(2);
        int cell = 7;
        for (const QString& keyID : keyIDs) {
            WindowDriving::clickOn(page->ChgKey[cell]);
            WindowDriving::typeInto(page->txtKeyID, keyID);
            WindowDriving::clickOn(page->ChgKey[++cell]);
        }
    }
    static QString doorKey(OpenedKeySystem& system, int systemID, const QString& label) {
        return system.db()
            .scalar(QStringLiteral("SELECT CutsLabel FROM Doors WHERE SystemNumber = ? AND DoorLabel = ?"),
                    {systemID, label})
            .toString();
    }
    static bool addDoor(OpenedKeySystem& system, int systemID, int sequence, const QString& label) {
        return system.db().exec(QStringLiteral("INSERT INTO Doors (SystemNumber, DoorID, DoorLabel, DoorDescription, "
                                               "CutsLabel, LinkMapID) VALUES (?, ?, ?, 'Office', '        ', 0)"),
                                {systemID, double(systemID) * 10000 + sequence, label});
    }
    // The doors window shown beside the main page, as the main page's door list opens it.
    static frmDoors* showDoors() {
        return qobject_cast<frmDoors*>(WindowDriving::showActive(QStringLiteral("frmDoors")));
    }

private slots:
    void initTestCase() { FieldNavigation::install(); }

    // The main page renames AA2 to AB9 while the doors window is open: the doors window lists AB9 and keys a door to
    // it. Another workstation then renames AB9 (no notice reaches this one): Add To refuses it and keys nothing.
    void doorsWindowKeysOnlyKeyIDsTheFileHolds() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        nameKeys(page, {QStringLiteral("AA1"), QStringLiteral("AA2")});
        QVERIFY(addDoor(system, system.systemID, 1, QStringLiteral("D-101")));
        QVERIFY(addDoor(system, system.systemID, 2, QStringLiteral("D-102")));
        frmDoors* doors = showDoors();
        QVERIFY(doors);
        QCOMPARE(keyIDsOf(doors->lstKeyIDs), (QStringList{"AA1", "AA2"}));
        page->show(); // both stay up side by side
        WindowDriving::clickLine(doors->lstKeyIDs, QStringLiteral("AA1"));

        // The rename on the main page.
        WindowDriving::clickOn(page->ChgKey[8]);
        QCOMPARE(page->txtKeyID->text(), QStringLiteral("AA2"));
        page->txtKeyID->selectAll();
        QTest::keyClicks(page->txtKeyID, QStringLiteral("AB9"));
        system.messages.answer(Messages::Answer::Yes); // "Are you sure you want to save changes to this record?"
        WindowDriving::clickOn(page->ChgKey[9]);
        QCOMPARE(system.db()
                     .scalar(QStringLiteral("SELECT count(*) FROM Patterns WHERE SystemNumber = ? AND Label LIKE "
                                            "'AB9%'"),
                             {system.systemID})
                     .toInt(),
                 1);
        QCOMPARE(keyIDsOf(doors->lstKeyIDs), (QStringList{"AA1", "AB9"}));
        QCOMPARE(doors->lstKeyIDs->selectedItems().size(), 1); // the selection stays on AA1
        QVERIFY(doors->lstKeyIDs->selectedItems().first()->text().startsWith(QLatin1String("AA1")));

        // The door keyed to the new key ID, with the mouse.
        WindowDriving::clickLine(doors->lstKeyIDs, QStringLiteral("AB9"));
        WindowDriving::clickLine(doors->lstAllDoors, QStringLiteral("D-102"));
        WindowDriving::clickOn(doors->cmdAssignTo);
        QCOMPARE(doorKey(system, system.systemID, QStringLiteral("D-102")), QStringLiteral("AB9         "));
        QCOMPARE(doors->lstKeyedDoors->count(), 1);

        // Another workstation renames AB9 to AC1; this window still lists AB9 and tries to key D-101 to it.
        {
            auto other = Database::open(system.files.keySystemPath());
            QVERIFY(other);
            QVERIFY(other->exec(QStringLiteral("UPDATE Patterns SET Label = 'AC1         ' WHERE SystemNumber = ? "
                                               "AND Label = 'AB9         '"),
                                {system.systemID}));
        }
        WindowDriving::clickLine(doors->lstKeyIDs, QStringLiteral("AB9"));
        WindowDriving::clickLine(doors->lstAllDoors, QStringLiteral("D-101"));
        system.messages.clearShown();
        WindowDriving::clickOn(doors->cmdAssignTo);
        QCOMPARE(system.messages.texts(), QStringList{UnknownKeyIDMessage(QStringLiteral("AB9"))});
        QCOMPARE(doorKey(system, system.systemID, QStringLiteral("D-101")), QStringLiteral("        "));
        // The list now shows the file's key IDs.
        QCOMPARE(keyIDsOf(doors->lstKeyIDs), (QStringList{"AA1", "AC1"}));
    }

    // File - Open while the doors window, a report picker, the pinning picker and the search window are up: the
    // second system opens and none of them stays on the first system's rows. The doors window opened again lists the
    // second system's keys only, and its door is keyed to its own key.
    void systemSwitchClosesTheWindowsOfTheFormerSystem() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        const int first = system.systemID;
        NewSystemDefinition southCampus = StandardSystem(QStringLiteral("7"), QStringLiteral("1357135"));
        southCampus.systemName = QStringLiteral("South Campus");
        const CreateOutcome second = CreateKeySystem(system.db(), southCampus);
        QVERIFY(second.created);
        QVERIFY(addDoor(system, second.systemID, 1, QStringLiteral("E-201")));
        QVERIFY(system.db().exec(QStringLiteral("UPDATE Patterns SET Label = 'BB1         ' WHERE SystemNumber = ? "
                                                "AND PageNumber = 2 AND Position = 7"),
                                 {second.systemID}));
        frmMain* page = showMainPage();
        QVERIFY(page);
        nameKeys(page, {QStringLiteral("AA1")});
        QVERIFY(addDoor(system, first, 1, QStringLiteral("D-101")));
        QVERIFY(showDoors());
        WindowDriving::clickLine(WindowDriving::control<QListWidget>("frmDoors", "lstKeyIDs"), QStringLiteral("AA1"));
        for (const char* entry : {"mnuPrintDoors", "mnuPrintChart"})
            page->findChild<QAction*>(QLatin1String(entry))->trigger();
        WindowRegistry::instance().show(QStringLiteral("frmFindKey"));
        for (const char* window : {"frmDoors", "frmDoorsList", "frmPrintPinning", "frmFindKey"})
            QVERIFY2(loaded(window), window);

        // File - Open on the main page, the second system chosen in the chooser.
        page->show();
        page->findChild<QAction*>(QStringLiteral("mnuFileOpen"))->trigger();
        auto* chooser = WindowRegistry::instance().window<frmOpenFile>(QStringLiteral("frmOpenFile"));
        QVERIFY(chooser && chooser->isVisible());
        const QList<QListWidgetItem*> named =
            chooser->lstSystemFiles->findItems(QStringLiteral("South Campus"), Qt::MatchStartsWith);
        QCOMPARE(named.size(), 1);
        QListWidgetItem* item = named.first();
        QTest::mouseClick(chooser->lstSystemFiles->viewport(), Qt::LeftButton, {},
                          chooser->lstSystemFiles->visualItemRect(item).center());
        WindowDriving::clickOn(chooser->cmdOpen);
        QCoreApplication::processEvents();
        QCOMPARE(Shared().CurrentSystemID, second.systemID);
        for (const char* window : {"frmDoors", "frmDoorsList", "frmPrintPinning", "frmFindKey"})
            QVERIFY2(!loaded(window), window);

        frmDoors* doors = showDoors();
        QVERIFY(doors);
        QVERIFY(!keyIDsOf(doors->lstKeyIDs).contains(QStringLiteral("AA1")));
        QCOMPARE(keyIDsOf(doors->lstKeyIDs), QStringList{QStringLiteral("BB1")});
        WindowDriving::clickLine(doors->lstKeyIDs, QStringLiteral("BB1"));
        WindowDriving::clickLine(doors->lstAllDoors, QStringLiteral("E-201"));
        WindowDriving::clickOn(doors->cmdAssignTo);
        QCOMPARE(doorKey(system, second.systemID, QStringLiteral("E-201")), QStringLiteral("BB1         "));
        QCOMPARE(system.db()
                     .scalar(QStringLiteral("SELECT count(*) FROM Doors WHERE SystemNumber = ? AND CutsLabel LIKE "
                                            "'AA1%'"),
                             {second.systemID})
                     .toInt(),
                 0);
    }

    // A report picker and the pinning picker open beside the main page list a key ID the main page gives meanwhile,
    // and keep their search.
    void pickersListKeyIDsGivenMeanwhile_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("listed");
        const QStringList given{"AA1", "AA7"};
        QTest::newRow("doors by key") << "mnuPrintDoors"
                                      << "frmDoorsList" << given;
        QTest::newRow("key issue charts") << "mnuPrintKeyChart"
                                          << "frmPrintKeyPages" << given;
        // The fixed entry for the doors keyed to no key stays, whatever the search.
        QTest::newRow("unkeyed doors") << "mnuUnKeyed"
                                       << "frmUKDoorsList" << QStringList{"AA1", "AA7", "Unassigned"};
        QTest::newRow("pinning") << "mnuPrintChart"
                                 << "frmPrintPinning" << given;
    }
    void pickersListKeyIDsGivenMeanwhile() {
        QFETCH(QString, entry);
        QFETCH(QString, window);
        QFETCH(QStringList, listed);
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        nameKeys(page, {QStringLiteral("AA1")});
        page->findChild<QAction*>(entry)->trigger();
        QWidget* picker = WindowRegistry::instance().window(window);
        QVERIFY(picker && picker->isVisible());
        auto* keys = picker->findChild<QListWidget*>(QStringLiteral("lstAllKeys"));
        QVERIFY(keys);
        QVERIFY(keyIDsOf(keys).contains(QStringLiteral("AA1")));
        QVERIFY(!keyIDsOf(keys).contains(QStringLiteral("AA7")));
        WindowDriving::typeInto(picker->findChild<QLineEdit*>(QStringLiteral("txtSearch")), QStringLiteral("AA"));

        page->show();
        WindowDriving::clickOn(page->ChgKey[12]);
        WindowDriving::typeInto(page->txtKeyID, QStringLiteral("AA7"));
        WindowDriving::clickOn(page->ChgKey[13]);
        QCOMPARE(system.db()
                     .scalar(QStringLiteral("SELECT count(*) FROM Patterns WHERE SystemNumber = ? AND Label LIKE "
                                            "'AA7%'"),
                             {system.systemID})
                     .toInt(),
                 1);
        QCOMPARE(keyIDsOf(keys), listed);
    }

    // Each report picker open beside the window that changes what it lists shows the change: a hardware type saved in
    // the doors window, a key user added in the key users window, a department typed on the main page. Each change
    // tells only of the rows it changed, so a picker watching other rows misses it.
    void everyPickerFollowsTheRowsItLists_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("added");
        QTest::newRow("hardware totals") << "mnuHardware"
                                         << "frmPrintHardware"
                                         << "lstAllHardware"
                                         << "Mortise lock";
        QTest::newRow("keys by users") << "mnuKeysByUsers"
                                       << "frmKeysbyUsers"
                                       << "lstAllUsers"
                                       << "Lee Ann";
        QTest::newRow("keys by department") << "mnuKeysByDepartment"
                                            << "frmKeysbyDepartment"
                                            << "lstAllDepartments"
                                            << "SALES EAST";
    }
    void everyPickerFollowsTheRowsItLists() {
        QFETCH(QString, entry);
        QFETCH(QString, window);
        QFETCH(QString, list);
        QFETCH(QString, added);
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        page->findChild<QAction*>(entry)->trigger();
        QWidget* picker = WindowRegistry::instance().window(window);
        QVERIFY(picker && picker->isVisible());
        auto* lines = picker->findChild<QListWidget*>(list);
        QVERIFY(lines);
        auto listed = [&] {
            for (int i = 0; i < lines->count(); ++i) {
                if (lines->item(i)->text().startsWith(added))
                    return true;
            }
            return false;
        };
        QVERIFY(!listed());

        if (window == QLatin1String("frmPrintHardware")) {
            frmDoors* doors = showDoors();
            QVERIFY(doors);
            WindowDriving::typeInto(doors->cmbDoorLabel, QStringLiteral("D-201"));
            WindowDriving::typeInto(doors->cmbHardware, added);
            WindowDriving::clickOn(doors->cmdSave);
        } else if (window == QLatin1String("frmKeysbyUsers")) {
            QWidget* users = WindowDriving::showActive(QStringLiteral("frmKeyUsers"));
            QVERIFY(users);
            WindowDriving::clickOn(users->findChild<QPushButton*>(QStringLiteral("cmdNewUser")));
            WindowDriving::typeInto(users->findChild<QLineEdit*>(QStringLiteral("txtUserNumber")),
                                    QStringLiteral("1001"));
            WindowDriving::typeInto(users->findChild<QLineEdit*>(QStringLiteral("txtFirstName")),
                                    QStringLiteral("Ann"));
            WindowDriving::typeInto(users->findChild<QLineEdit*>(QStringLiteral("txtLastName")), QStringLiteral("Lee"));
            WindowDriving::clickOn(users->findChild<QPushButton*>(QStringLiteral("cmdAddUser")));
        } else {
            page->show();
            WindowDriving::activate(page);
            WindowDriving::clickOn(page->ChgKey[12]);
            WindowDriving::typeInto(page->txtKeyID, QStringLiteral("AA7"));
            WindowDriving::typeInto(page->cmbDepartment, QStringLiteral("sales east"));
            WindowDriving::clickOn(page->ChgKey[13]);
        }
        QVERIFY2(system.messages.texts().isEmpty(), qPrintable(system.messages.texts().join('|')));
        QVERIFY2(listed(), qPrintable(added));
    }

    // The map window saves a target to the shown door while the doors window waits hidden behind it (as Attach Map
    // leaves it), or stays up beside it: the doors window's button reads View Map without the door being loaded
    // again.
    void doorsWindowShowsTheMapTargetSavedMeanwhile_data() {
        QTest::addColumn<bool>("hidden");
        QTest::newRow("hidden behind the map") << true;
        QTest::newRow("beside the map") << false;
    }
    void doorsWindowShowsTheMapTargetSavedMeanwhile() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        QVERIFY(showMainPage());
        QVERIFY(addDoor(system, system.systemID, 1, QStringLiteral("D-101")));
        frmDoors* doors = showDoors();
        QVERIFY(doors);
        WindowDriving::typeInto(doors->cmbDoorLabel, QStringLiteral("D-101"));
        QCOMPARE(doors->loadedDoorID(), double(system.systemID) * 10000 + 1);
        QCOMPARE(doors->cmdAttachMap->text(), QStringLiteral("Attach &Map"));
        QFETCH(bool, hidden);
        if (hidden)
            WindowRegistry::instance().hide(QStringLiteral("frmDoors"));
        QString error;
        // The map window's save, of the door as that window shows it.
        MapLists::Door shown;
        QVERIFY(MapLists::FindDoor(Shared().DoorsRS, qint64(doors->loadedDoorID()), &shown));
        QVERIFY2(MapLists::SaveTarget(
                     system.db(), Shared().DoorsRS, nullptr,
                     {qint64(doors->loadedDoorID()), 3, QStringLiteral("Hall A"), 120, 80, 0xFFFF00, shown.row},
                     &error),
                 qPrintable(error));
        if (hidden)
            WindowRegistry::instance().show(QStringLiteral("frmDoors")); // the map window hands back
        QCOMPARE(doors->cmdAttachMap->text(), QStringLiteral("View &Map"));
        QCOMPARE(Shared().CurrentMapID, 3.0);
        QCOMPARE(doors->cmbDoorLabel->currentText(), QStringLiteral("D-101"));
    }

    // Attach Map with no map file available (the maps found unavailable after the doors window opened, as a map file
    // chosen under Map Files that cannot be read leaves them) says what it needs, opens no map window and writes
    // nothing.
    void attachMapWithoutAMapFileSaysSo() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        QVERIFY(showMainPage());
        QVERIFY(addDoor(system, system.systemID, 1, QStringLiteral("D-101")));
        frmDoors* doors = showDoors();
        QVERIFY(doors);
        WindowDriving::typeInto(doors->cmbDoorLabel, QStringLiteral("D-101"));
        Shared().MapsUnavailable = true;
        system.messages.clearShown();
        QVERIFY(doors->cmdAttachMap->isVisible() && doors->cmdAttachMap->isEnabled());
        QTest::mouseClick(doors->cmdAttachMap, Qt::LeftButton);
        QCOMPARE(system.messages.texts(),
                 QStringList{QStringLiteral("No map file is available for this key system, so the door cannot be "
                                            "placed on a map. Attach Map needs one: choose the system's map file "
                                            "under Assignments - Map Files, or the map folder under Edit - Network "
                                            "Settings.")});
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("frmMap")) ||
                !WindowRegistry::instance().window(QStringLiteral("frmMap"))->isVisible());
        QVERIFY(doors->isVisible());
    }
};

QTEST_MAIN(TestWindowFreshness)
#include "tst_windowfreshness.moc"
