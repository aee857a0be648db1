#include "app/ProgramWindows.h"
#include "fixtures/OpenedKeySystem.h"
#include "fixtures/WindowDriving.h"
#include "mainpage/LineList.h"
#include "mainpage/PageCellImage.h"
#include "mainpage/frmMain.h"
#include "platform/FieldNavigation.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

// The main page with every window of the program registered: each menu entry reaches its window, the main page
// stays or hides as the entry says and comes back when the window closes, pending key edits are saved first where
// the entry leaves the key, and the lists hand over to the key, door and key-user windows.
class TestMainPageRouting : public QObject {
    Q_OBJECT

    static frmMain* showMainPage() {
        RegisterProgramWindows();
        return qobject_cast<frmMain*>(WindowDriving::showActive(QStringLiteral("frmMain")));
    }
    static QAction* action(frmMain* page, const QString& name) { return page->findChild<QAction*>(name); }
    static bool visible(const QString& window) {
        QWidget* w = WindowRegistry::instance().window(window);
        return w && w->isVisible();
    }
    static void typeInto(QWidget* field, const QString& text) {
        WindowDriving::clickOn(field);
        QTest::keyClicks(field, text);
    }

private slots:
    void initTestCase() { FieldNavigation::install(); }

    void menuEntriesReachTheirWindows_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("mainStays");
        const QList<std::tuple<const char*, const char*, bool>> rows{
            {"mnuPrintDoors", "frmDoorsList", true},
            {"mnuHardware", "frmPrintHardware", false},
            {"mnuKeysByDepartment", "frmKeysbyDepartment", false},
            {"mnuKeysByUsers", "frmKeysbyUsers", true},
            {"mnuPrintKeyChart", "frmPrintKeyPages", true},
            {"mnuPrintChart", "frmPrintPinning", true},
            {"mnuUnKeyed", "frmUKDoorsList", true},
            {"mnuEditDepartment", "frmDepartments", true},
            {"mnuEditHardware", "frmEditHardware", false},
            {"mnuAssignDoors", "frmDoors", false},
            {"mnuAssignUsers", "frmKeyUsers", false},
            {"mnuPinSizes", "frmManufacturer", true},
            {"mnuMapFiles", "frmMapFiles", false},
            {"mnuCurrent", "frmFindKey", false},
            {"mnuReturned", "frmDBReturnKey", false},
            {"mnuLost", "frmDBLostKeys", false},
            {"mnuLicense", "frmLicense", true},
            {"mnuHelpAbout", "frmAbout", true},
            {"mnuUsersAdd", "frmPermissions", true},
            {"mnuNetwork", "frmNetwork", true},
            {"mnuCompanyInfo", "frmCompanyInfo", true},
        };
        for (const auto& [entry, window, stays] : rows)
            QTest::newRow(entry) << QString::fromLatin1(entry) << QString::fromLatin1(window) << stays;
    }
    void menuEntriesReachTheirWindows() {
        QFETCH(QString, entry);
        QFETCH(QString, window);
        QFETCH(bool, mainStays);
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        QAction* item = action(page, entry);
        QVERIFY2(item && item->isEnabled(), qPrintable(entry));
        item->trigger();
        QVERIFY2(visible(window), qPrintable(window));
        QCOMPARE(page->isVisible(), mainStays);
        // KEYLOOM_LOOK names a folder for pictures of the windows, to look at them.
        const QString look = qEnvironmentVariable("KEYLOOM_LOOK");
        if (!look.isEmpty())
            WindowRegistry::instance().window(window)->grab().save(
                QDir(look).filePath(window + QStringLiteral(".png")));
        WindowRegistry::instance().unload(window);
        QCoreApplication::processEvents();
        QVERIFY2(page->isVisible(), qPrintable(window + QStringLiteral(" did not hand back to the main page")));
    }

    void entriesLeavingTheKeySaveItFirst() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        typeInto(page->txtKeyID, QStringLiteral("G1"));
        action(page, QStringLiteral("mnuHardware"))->trigger(); // leaves without saving
        QCOMPARE(system.db().scalar(QStringLiteral("SELECT count(*) FROM AllKeys")).toInt(), 0);
        WindowRegistry::instance().unload(QStringLiteral("frmPrintHardware"));
        // The typed key is back in the panel, still to be saved.
        QCOMPARE(page->txtKeyID->text(), QStringLiteral("G1"));
        QVERIFY(page->recordChanged());
        action(page, QStringLiteral("mnuPrintDoors"))->trigger();
        QCOMPARE(
            system.db().scalar(QStringLiteral("SELECT count(*) FROM AllKeys WHERE KeyID = 'G1          '")).toInt(), 1);
    }

    // Ctrl+X is File - Exit for the window, but cuts text while a text box has the focus.
    void shortcutsOfTextEditingStayWithTheTextBoxes() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        typeInto(page->txtKeyID, QStringLiteral("CUT1"));
        page->txtKeyID->selectAll();
        QTest::keyClick(page->txtKeyID, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(page->txtKeyID->text(), QString());
        QVERIFY(!visible(QStringLiteral("frmExit")));
        page->cmdLegend->setFocus(Qt::TabFocusReason);
        QTest::keyClick(page->cmdLegend, Qt::Key_X, Qt::ControlModifier);
        QVERIFY(visible(QStringLiteral("frmExit")));
    }

    void entriesWithoutTheirRightDoNothing() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        Shared().PermIssueKeys2 = false;
        Shared().PermRunReports = false;
        frmMain* page = showMainPage();
        QVERIFY(page);
        for (const char* entry : {"mnuAssignDoors", "mnuPrintDoors", "mnuPrintKeys"}) {
            QAction* item = action(page, QLatin1String(entry));
            QVERIFY(!item->isEnabled());
            item->setEnabled(true); // reached anyway, as by a shortcut
            item->trigger();
        }
        QVERIFY(!visible(QStringLiteral("frmDoors")));
        QVERIFY(!visible(QStringLiteral("frmDoorsList")));
        QVERIFY(page->isVisible());
        QVERIFY(!page->cmdPrintPage->isEnabled());
    }

    void listsHandOverToTheirWindows() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        // Key ID AA1 on page 2, cell 7, held by a user and keyed to a door.
        page->scrlPage->setValue(2);
        WindowDriving::clickOn(page->ChgKey[7]);
        typeInto(page->txtKeyID, QStringLiteral("AA1"));
        WindowDriving::clickOn(page->ChgKey[8]);
        QVERIFY(system.db().exec(QStringLiteral("INSERT INTO KeyUsers (SystemNumber, UserIDNumber, Lastname, "
                                                "Firstname) VALUES (?, 'EMP042', 'SMITH', 'JOHN')"),
                                 {system.systemID}));
        QVERIFY(system.db().exec(QStringLiteral("INSERT INTO UsertoUnit (SystemNumber, KeyID, UnitID, UserID) VALUES "
                                                "(?, 'AA1         ', 'AA1-01', 'EMP042')"),
                                 {system.systemID}));
        QVERIFY(system.db().exec(QStringLiteral("INSERT INTO Doors (SystemNumber, DoorLabel, DoorDescription, "
                                                "CutsLabel) VALUES (?, 'D-101', 'Boiler', 'AA1         ')"),
                                 {system.systemID}));
        Shared().DoorsRS.requery();
        Shared().KeyUsersRS.requery();

        // The key-ID list moves the page view to the key.
        page->scrlPage->setValue(1);
        WindowDriving::clickOn(page->cmdKeyList);
        QCOMPARE(page->lstAllIDs->count(), 1);
        QVERIFY(page->lstAllIDs->line(0).startsWith(QLatin1String("AA1 ")));
        emit page->lstAllIDs->lineClicked(page->lstAllIDs->line(0), 0);
        QCOMPARE(Shared().CurrentPage, 2);
        QCOMPARE(Shared().CurrentPosition, 7);
        QCOMPARE(page->txtKeyID->text(), QStringLiteral("AA1"));

        // The doors it opens, and a click that shows the door.
        WindowDriving::clickOn(page->cmdListDoors);
        QCOMPARE(page->lstActiveDoors->lines(), QStringList{QStringLiteral("D-101     Boiler")});
        emit page->lstActiveDoors->lineClicked(page->lstActiveDoors->line(0), 0);
        QVERIFY(visible(QStringLiteral("frmDoors")));
        auto* doorLabel = WindowRegistry::instance()
                              .window(QStringLiteral("frmDoors"))
                              ->findChild<QComboBox*>(QStringLiteral("cmbDoorLabel"));
        QCOMPARE(doorLabel->currentText(), QStringLiteral("D-101"));
        WindowRegistry::instance().unload(QStringLiteral("frmDoors"));

        // Its holders: the unit, the user and the name; a click opens the key-users window at that user.
        page->FillKeyHoldersList();
        QCOMPARE(page->lstKeyUsers->lines(), QStringList{QStringLiteral("AA1-01 - EMP042   SMITH JOHN")});
        emit page->lstKeyUsers->lineClicked(page->lstKeyUsers->line(0), 0);
        QVERIFY(visible(QStringLiteral("frmKeyUsers")));
        QCOMPARE(Shared().SelectedUnitID, QStringLiteral("EMP042"));
        auto* userSearch = WindowRegistry::instance()
                               .window(QStringLiteral("frmKeyUsers"))
                               ->findChild<QLineEdit*>(QStringLiteral("txtUserSearch"));
        QCOMPARE(userSearch->text(), QStringLiteral("EMP042"));
        QVERIFY(page->isVisible());
    }

    // An older file holds key users "KU-1" (Ann) and "KU-1 " (Bea, a blank at the end), each holding a unit of the
    // key: a click on each holder line opens the key users window at that line's own user.
    void aHolderLineOpensItsOwnKeyUser_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("firstName");
        QTest::newRow("Ann, listed first") << 0 << QStringLiteral("ANN");
        QTest::newRow("Bea, whose user ID reads like Ann's") << 1 << QStringLiteral("BEA");
    }
    void aHolderLineOpensItsOwnKeyUser() {
        QFETCH(int, line);
        QFETCH(QString, firstName);
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        WindowDriving::clickOn(page->ChgKey[7]);
        typeInto(page->txtKeyID, QStringLiteral("AA1"));
        WindowDriving::clickOn(page->ChgKey[8]);
        for (const auto& [userID, first, unit] :
             {std::tuple{"KU-1", "ANN", "AA1-01"}, std::tuple{"KU-1 ", "BEA", "AA1-02"}}) {
            QVERIFY(system.db().exec(QStringLiteral("INSERT INTO KeyUsers (SystemNumber, UserIDNumber, Lastname, "
                                                    "Firstname) VALUES (?, ?, 'DOE', ?)"),
                                     {system.systemID, QString::fromLatin1(userID), QString::fromLatin1(first)}));
            QVERIFY(system.db().exec(QStringLiteral("INSERT INTO UsertoUnit (SystemNumber, KeyID, UnitID, UserID) "
                                                    "VALUES (?, 'AA1         ', ?, ?)"),
                                     {system.systemID, QString::fromLatin1(unit), QString::fromLatin1(userID)}));
        }
        Shared().KeyUsersRS.requery();
        Shared().UsertoUnitRS.requery();
        WindowDriving::clickOn(page->ChgKey[7]);
        WindowDriving::clickOn(page->cmdListUsers);
        QCOMPARE(page->lstKeyUsers->count(), 2);
        const QModelIndex index = page->lstKeyUsers->model()->index(line, 0);
        page->lstKeyUsers->scrollTo(index);
        QTest::mouseClick(page->lstKeyUsers->viewport(), Qt::LeftButton, {},
                          page->lstKeyUsers->visualRect(index).center());
        QCoreApplication::processEvents();
        QVERIFY(visible(QStringLiteral("frmKeyUsers")));
        QWidget* keyUsers = WindowRegistry::instance().window(QStringLiteral("frmKeyUsers"));
        QCOMPARE(keyUsers->findChild<QLineEdit*>(QStringLiteral("txtFirstName"))->text(), firstName);
        QCOMPARE(keyUsers->findChild<QLineEdit*>(QStringLiteral("txtLastName"))->text(), QStringLiteral("DOE"));
        WindowRegistry::instance().unload(QStringLiteral("frmKeyUsers"));
    }

    // Two doors of an older file whose labels read alike, each keyed to key AA1 on page 1 cell 7, the first "Boiler"
    // and the second "Attic"; `doorIDs` gives them DoorIDs (an older file may hold none), `shared` one for both.
    static bool addDoorTwins(OpenedKeySystem& system, frmMain* page, const QString& first, const QString& twin,
                             bool doorIDs = true, bool shared = false) {
        WindowDriving::clickOn(page->ChgKey[7]);
        typeInto(page->txtKeyID, QStringLiteral("AA1"));
        WindowDriving::clickOn(page->ChgKey[8]);
        for (const auto& [label, description, doorID] :
             {std::tuple{first, "Boiler", 1001}, std::tuple{twin, "Attic", 1002}}) {
            if (!system.db().exec(QStringLiteral("INSERT INTO Doors (SystemNumber, DoorID, DoorLabel, DoorDescription, "
                                                 "CutsLabel) VALUES (?, ?, ?, ?, 'AA1         ')"),
                                  {system.systemID, doorIDs ? QVariant(shared ? 1001 : doorID) : QVariant(), label,
                                   QString::fromLatin1(description)}))
                return false;
        }
        Shared().DoorsRS.requery();
        WindowDriving::clickOn(page->ChgKey[7]);
        WindowDriving::clickOn(page->cmdListDoors);
        return page->lstActiveDoors->count() == 2;
    }
    static void clickListLine(LineList* list, int line) {
        const QModelIndex index = list->model()->index(line, 0);
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        QCoreApplication::processEvents();
    }

    // A click on the line of a door whose label reads like another's opens the doors window at that door, and a
    // description saved there lands on it.
    void aDoorLineOpensItsOwnDoor_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("twin");
        QTest::addColumn<bool>("doorIDs");
        QTest::addColumn<bool>("shared"); // one DoorID for both
        const QString d1 = QStringLiteral("D-1");
        QTest::newRow("a blank at the end") << d1 << QStringLiteral("D-1 ") << true << false;
        QTest::newRow("a zero-width space") << d1 << QStringLiteral("D-1\u200B") << true << false;
        QTest::newRow("an accent as letter and combining accent")
            << QStringLiteral("D-\u00C9") << QStringLiteral("D-E\u0301") << true << false;
        QTest::newRow("a blank at the end, doors without DoorIDs") << d1 << QStringLiteral("D-1 ") << false << false;
        QTest::newRow("one label, doors without DoorIDs") << d1 << d1 << false << false;
        QTest::newRow("one label, doors sharing a DoorID") << d1 << d1 << true << true;
    }
    void aDoorLineOpensItsOwnDoor() {
        QFETCH(QString, first);
        QFETCH(QString, twin);
        QFETCH(bool, doorIDs);
        QFETCH(bool, shared);
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        QVERIFY(addDoorTwins(system, page, first, twin, doorIDs, shared));
        for (const auto& [line, label, description] : {std::tuple{1, twin, "Attic"}, std::tuple{0, first, "Boiler"}}) {
            clickListLine(page->lstActiveDoors, line);
            QVERIFY(visible(QStringLiteral("frmDoors")));
            QWidget* doors = WindowRegistry::instance().window(QStringLiteral("frmDoors"));
            QCOMPARE(doors->findChild<QComboBox*>(QStringLiteral("cmbDoorLabel"))->currentText(), label);
            QCOMPARE(doors->findChild<QLineEdit*>(QStringLiteral("txtDoorDescription"))->text(),
                     QString::fromLatin1(description));
            WindowRegistry::instance().hide(QStringLiteral("frmDoors"));
            page->show();
        }
        QCOMPARE(system.messages.texts(), QStringList());

        // The twin opened again and its description changed and saved: the twin holds it, the first door keeps its, and
        // no door is added or given a DoorID.
        const auto storedDoors = [&system] {
            return system.db()
                .scalar(
                    QStringLiteral(
                        "SELECT group_concat(DoorDescription || ':' || ifnull(CAST(DoorID AS INTEGER), '-'), '|') FROM "
                        "(SELECT * FROM Doors WHERE SystemNumber = ? ORDER BY rowid)"),
                    {system.systemID})
                .toString();
        };
        const QString idOfFirst = doorIDs ? QStringLiteral("1001") : QStringLiteral("-");
        const QString idOfTwin = doorIDs ? (shared ? idOfFirst : QStringLiteral("1002")) : QStringLiteral("-");
        QCOMPARE(storedDoors(), QStringLiteral("Boiler:%1|Attic:%2").arg(idOfFirst, idOfTwin));
        clickListLine(page->lstActiveDoors, 1);
        QWidget* doors = WindowRegistry::instance().window(QStringLiteral("frmDoors"));
        auto* description = doors->findChild<QLineEdit*>(QStringLiteral("txtDoorDescription"));
        WindowDriving::clickOn(description);
        description->selectAll();
        QTest::keyClicks(description, QStringLiteral("Loft"));
        WindowDriving::clickOn(doors->findChild<QPushButton*>(QStringLiteral("cmdSave")));
        QCOMPARE(system.messages.texts(), QStringList());
        QCOMPARE(storedDoors(), QStringLiteral("Boiler:%1|Loft:%2").arg(idOfFirst, idOfTwin));
        WindowRegistry::instance().unload(QStringLiteral("frmDoors"));
    }

    // The twin "D-1 " deleted at another workstation after the list was read: a click on its line opens no door (not
    // "D-1", whose label reads like it), says so, and the list shows the file.
    void aDoorDeletedMeanwhileOpensNoTwin() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        QVERIFY(addDoorTwins(system, page, QStringLiteral("D-1"), QStringLiteral("D-1 ")));
        QVERIFY(system.db().exec(QStringLiteral("DELETE FROM Doors WHERE DoorLabel = 'D-1 '")));
        clickListLine(page->lstActiveDoors, 1);
        QCOMPARE(system.messages.texts(),
                 QStringList{QStringLiteral("The door D-1 was deleted at another workstation; the list now shows the "
                                            "file.")});
        QVERIFY(!visible(QStringLiteral("frmDoors")));
        QCOMPARE(page->lstActiveDoors->lines(), QStringList{QStringLiteral("D-1     Boiler")});
    }

    // Two doors of an older file stored with one label, "D-1" (Boiler, keyed to AA1, then Attic, keyed to AA2), listed
    // by the search window: a click on each line names that door's key, and a double click opens that door.
    void aSearchWindowDoorLineOpensItsOwnDoor_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("keyID");
        QTest::addColumn<QString>("description");
        QTest::newRow("the first") << 0 << QStringLiteral("AA1         ") << QStringLiteral("Boiler");
        QTest::newRow("the second") << 1 << QStringLiteral("AA2         ") << QStringLiteral("Attic");
    }
    void aSearchWindowDoorLineOpensItsOwnDoor() {
        QFETCH(int, line);
        QFETCH(QString, keyID);
        QFETCH(QString, description);
        OpenedKeySystem system;
        QVERIFY(system.created());
        QVERIFY(showMainPage());
        for (const auto& [doorID, described, key] :
             {std::tuple{1001, "Boiler", "AA1         "}, std::tuple{1002, "Attic", "AA2         "}})
            QVERIFY(
                system.db().exec(QStringLiteral("INSERT INTO Doors (SystemNumber, DoorID, DoorLabel, "
                                                "DoorDescription, CutsLabel) VALUES (?, ?, 'D-1', ?, ?)"),
                                 {system.systemID, doorID, QString::fromLatin1(described), QString::fromLatin1(key)}));
        Shared().DoorsRS.requery();
        QWidget* findKey = WindowDriving::showActive(QStringLiteral("frmFindKey"));
        QVERIFY(findKey);
        auto* doorLines = findKey->findChild<QListWidget*>(QStringLiteral("lstDoors"));
        QCOMPARE(doorLines->count(), 2);
        QListWidgetItem* item = doorLines->item(line);
        const QPoint at = doorLines->visualItemRect(item).center();
        QTest::mouseClick(doorLines->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(findKey->findChild<QLineEdit*>(QStringLiteral("txtLabel"))->text(), keyID);
        QTest::mouseDClick(doorLines->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(visible(QStringLiteral("frmDoors")));
        QWidget* doors = WindowRegistry::instance().window(QStringLiteral("frmDoors"));
        QCOMPARE(doors->findChild<QLineEdit*>(QStringLiteral("txtDoorDescription"))->text(), description);
        QCOMPARE(system.messages.texts(), QStringList());
        WindowRegistry::instance().unload(QStringLiteral("frmDoors"));
        WindowRegistry::instance().unload(QStringLiteral("frmFindKey"));
    }
};

QTEST_MAIN(TestMainPageRouting)
#include "tst_mainpagerouting.moc"
