#include "app/ProgramWindows.h"
#include "common/WriteChecks.h"
#include "doors/frmDoors.h"
#include "fixtures/OpenedKeySystem.h"
#include "fixtures/OtherWorkstation.h"
#include "fixtures/WindowDriving.h"
#include "holders/frmKeyUsers.h"
#include "mainpage/PageCellImage.h"
#include "mainpage/frmMain.h"
#include "maps/MapLegendStore.h"
#include "maps/frmMapLegend.h"
#include "platform/FieldNavigation.h"
#include "platform/Recordset.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// Windows of this workstation still show the key system "North Campus" (the highest number in the file) when a second
// program on the same data folder deletes it and creates another system. Whatever the windows then save is refused
// as a write into a deleted system: nothing lands in the new system, and what was typed stays in the boxes.
class TestDeletedSystemWindows : public QObject {
    Q_OBJECT

    static int otherWorkstation(const QStringList& arguments) { return OtherWorkstationWrites(arguments); }

    // The other workstation deletes the system shown here and creates `name`: the number it took.
    static int replacedElsewhere(int system, const QString& name) {
        if (otherWorkstation({QStringLiteral("delete-system"), QString::number(system)}) != 0 ||
            otherWorkstation({QStringLiteral("create-system"), QStringLiteral("0"), name}) != 0)
            return 0;
        return Shared()
            .KeySystemDB->scalar(QStringLiteral("SELECT SystemID FROM KeySystem WHERE SystemName = ?"), {name})
            .toInt();
    }

    static int count(const QString& sql, const QVariantList& values = {}) {
        return Shared().KeySystemDB->scalar(sql, values).toInt();
    }

    static void click(QWidget* target) {
        WindowDriving::activate(target->window());
        WindowDriving::clickOn(target);
        QCoreApplication::processEvents();
    }
    static void typeInto(QWidget* field, const QString& text) {
        click(field);
        QTest::keyClicks(field, text);
    }

    static frmMain* showMainPage() {
        RegisterProgramWindows();
        return qobject_cast<frmMain*>(WindowDriving::showActive(QStringLiteral("frmMain")));
    }

private slots:
    void initTestCase() {
        FieldNavigation::install();
        QVERIFY(QFileInfo(QStringLiteral(KEYLOOM_WORKSTATION)).isExecutable());
    }
    void cleanup() { WindowRegistry::instance().unloadAll(); }

    // The page shows an empty cell of the deleted system; a key ID and a description typed on it are not saved into
    // the new system when another cell is clicked.
    void aKeyTypedOnTheMainPage() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        click(page->ChgKey[0]);
        QVERIFY(page->txtKeyID->text().isEmpty());
        const int annex = replacedElsewhere(system.systemID, QStringLiteral("Annex"));
        QVERIFY(annex > 0);
        const int annexKeys = count(QStringLiteral("SELECT count(*) FROM Patterns WHERE SystemNumber = ?"), {annex});

        typeInto(page->txtKeyID, QStringLiteral("CW-9"));
        typeInto(page->txtDescription, QStringLiteral("Boiler room"));
        click(page->ChgKey[1]);

        QVERIFY2(system.messages.texts().contains(DeletedSystemMessage()),
                 qPrintable(system.messages.texts().join('|')));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Patterns WHERE rtrim(Label) <> '' OR rtrim(Description) "
                                      "<> ''")),
                 0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM AllKeys")), 0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Patterns WHERE SystemNumber = ?"), {annex}), annexKeys);
        QCOMPARE(page->txtKeyID->text(), QStringLiteral("CW-9"));
        QCOMPARE(page->txtDescription->toPlainText(), QStringLiteral("Boiler room"));
    }

    // The doors window, opened before, saves a new door.
    void aDoorSavedInTheDoorsWindow() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        QVERIFY(showMainPage());
        auto* doors = qobject_cast<frmDoors*>(WindowDriving::showActive(QStringLiteral("frmDoors")));
        QVERIFY(doors);
        QVERIFY(replacedElsewhere(system.systemID, QStringLiteral("Annex")) > 0);

        typeInto(doors->cmbDoorLabel, QStringLiteral("C-77"));
        typeInto(doors->txtDoorDescription, QStringLiteral("Plant room"));
        click(doors->cmdSave);

        QCOMPARE(system.messages.texts(), QStringList{DeletedSystemMessage()});
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Doors")), 0);
        QCOMPARE(doors->cmbDoorLabel->currentText(), QStringLiteral("C-77"));
        QCOMPARE(doors->txtDoorDescription->text(), QStringLiteral("Plant room"));
    }

    // Key Users, opened from the main page, adds a key user.
    void aKeyUserAddedFromTheMainPage() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        QAction* keyUsers = page->findChild<QAction*>(QStringLiteral("mnuAssignUsers"));
        QVERIFY(keyUsers && keyUsers->isEnabled());
        keyUsers->trigger();
        auto* users = WindowRegistry::instance().window<frmKeyUsers>(QStringLiteral("frmKeyUsers"));
        QVERIFY(users && users->isVisible());
        QVERIFY(replacedElsewhere(system.systemID, QStringLiteral("Annex")) > 0);

        typeInto(users->txtUserNumber, QStringLiteral("U-1"));
        typeInto(users->txtLastName, QStringLiteral("Doe"));
        typeInto(users->txtFirstName, QStringLiteral("Jane"));
        click(users->cmdAddUser);

        QCOMPARE(system.messages.texts(), QStringList{DeletedSystemMessage()});
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM KeyUsers")), 0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Department")), 0);
        QCOMPARE(users->txtUserNumber->text(), QStringLiteral("U-1"));
        QCOMPARE(users->txtLastName->text(), QStringLiteral("Doe"));
        QCOMPARE(users->txtFirstName->text(), QStringLiteral("Jane"));
    }

    // The map legend: the new system has the deleted one's name, and its own legend window has made a blank legend
    // (in the row the deleted system's legend had) before this workstation saves.
    void theMapLegendSaved() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        QVERIFY(showMainPage());
        auto* legend = WindowRegistry::instance().show<frmMapLegend>(QStringLiteral("frmMapLegend"));
        QVERIFY(legend);
        const QString name = system.definition.systemName;
        const int again = replacedElsewhere(system.systemID, name);
        QVERIFY(again > 0);
        {
            auto other = Database::open(Shared().KeySystemDB->path());
            QVERIFY(other);
            Recordset otherLegend;
            QVERIFY(MapLegendStore::Open(*other, again, otherLegend));
            QVERIFY(MapLegendStore::EnsureRow(*other, again, otherLegend));
        }

        legend->txtLegend[2]->selectAll();
        typeInto(legend->txtLegend[2], QStringLiteral("Store rooms"));
        click(legend->cmdSave);

        QCOMPARE(system.messages.texts(), QStringList{DeletedSystemMessage()});
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Activity WHERE rtrim(Value2) <> ''")), 0);
        QCOMPARE(legend->txtLegend[2]->text(), QStringLiteral("Store rooms"));
    }
};

QTEST_MAIN(TestDeletedSystemWindows)
#include "tst_deletedsystemwindows.moc"
