#include "app/ProgramWindows.h"
#include "common/FixedWidthText.h"
#include "common/WriteChecks.h"
#include "design/CreateKeySystem.h"
#include "doors/DoorStore.h"
#include "doors/frmDoors.h"
#include "fixtures/OpenedKeySystem.h"
#include "fixtures/OtherWorkstation.h"
#include "fixtures/WindowDriving.h"
#include "holders/KeyUserRecords.h"
#include "mainpage/PageCellImage.h"
#include "mainpage/frmMain.h"
#include "maps/MapText.h"
#include "maps/MapViewBox.h"
#include "maps/frmMap.h"
#include "platform/Database.h"
#include "platform/FieldNavigation.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// Two workstations on one data folder: this process works the main page as a user does, while a second program
// process writes on the same file. What the second one wrote is never undone or moved out of sight by a write of the
// first that acts on what its window read before.
class TestTwoWorkstations : public QObject {
    Q_OBJECT

    static int otherWorkstation(const QStringList& arguments) { return OtherWorkstationWrites(arguments); }

    static frmMain* showMainPage() {
        RegisterProgramWindows();
        return qobject_cast<frmMain*>(WindowDriving::showActive(QStringLiteral("frmMain")));
    }
    static void click(QWidget* target) {
        WindowDriving::activate(target->window());
        WindowDriving::clickOn(target);
        QCoreApplication::processEvents();
    }
    // Replaces a field's text as the operator does: click, select all, type.
    static void retype(QWidget* field, const QString& text) {
        click(field);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }
    static void giveKey(frmMain* page, int cell, const QString& keyID) {
        click(page->ChgKey[cell]);
        retype(page->txtKeyID, keyID);
        click(page->ChgKey[cell + 1]);
    }
    static QString scalarText(const QString& sql, const QVariantList& values) {
        return Shared().KeySystemDB->scalar(sql, values).toString();
    }

private slots:
    void initTestCase() {
        FieldNavigation::install();
        QVERIFY(QFileInfo(QStringLiteral(KEYLOOM_WORKSTATION)).isExecutable());
    }

    // The other workstation renames AB-142 to AB-642, issues unit 1 of it to a holder and keys door D-102 to it. This
    // workstation's main page still shows AB-142; renaming it to AB-742 writes nothing, and the page shows the file.
    void renameOverAnotherWorkstationsRename() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        const int s = system.systemID;
        frmMain* page = showMainPage();
        QVERIFY(page);
        giveKey(page, 0, QStringLiteral("AB-142"));
        QCOMPARE(scalarText(QStringLiteral("SELECT count(*) FROM AllKeys WHERE SystemNumber = ? AND rtrim(KeyID) = "
                                           "'AB-142'"),
                            {s}),
                 QStringLiteral("1"));
        const QString sys = QString::number(s);
        QCOMPARE(otherWorkstation({QStringLiteral("save-user"), sys, QStringLiteral("100"), QStringLiteral("Smith"),
                                   QStringLiteral("SALES")}),
                 0);
        QCOMPARE(otherWorkstation({QStringLiteral("add-door"), sys, QStringLiteral("D-102"), QStringLiteral("Lever")}),
                 0);
        QCOMPARE(
            otherWorkstation({QStringLiteral("rename-key"), sys, QStringLiteral("AB-142"), QStringLiteral("AB-642")}),
            0);
        QCOMPARE(otherWorkstation({QStringLiteral("issue-unit"), sys, QStringLiteral("AB-642"), QStringLiteral("1"),
                                   QStringLiteral("100")}),
                 0);
        QCOMPARE(otherWorkstation({QStringLiteral("key-door"), sys, QStringLiteral("D-102"), QStringLiteral("AB-642")}),
                 0);

        system.messages.answer(Messages::Answer::Yes); // save changes to this record
        click(page->ChgKey[0]);
        retype(page->txtKeyID, QStringLiteral("AB-742"));
        click(page->ChgKey[1]);

        const QStringList said = system.messages.texts();
        QVERIFY2(said.contains(ChangedMeanwhileMessage(QStringLiteral("The key AB-142"))), qPrintable(said.join('|')));
        Database& db = *Shared().KeySystemDB;
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Patterns WHERE SystemNumber = ? AND rtrim(Label) = "
                                          "'AB-742'"),
                           {s})
                     .toInt(),
                 0);
        QVERIFY(db.scalar(QStringLiteral("SELECT count(*) FROM Patterns WHERE SystemNumber = ? AND rtrim(Label) = "
                                         "'AB-642'"),
                          {s})
                    .toInt() > 0);
        QCOMPARE(scalarText(QStringLiteral("SELECT rtrim(KeyID) FROM UsertoUnit WHERE SystemNumber = ?"), {s}),
                 QStringLiteral("AB-642"));
        QCOMPARE(scalarText(QStringLiteral("SELECT rtrim(CutsLabel) FROM Doors WHERE SystemNumber = ?"), {s}),
                 QStringLiteral("AB-642"));
        // The page shows the file: the key carries the other workstation's key ID.
        click(page->ChgKey[0]);
        QCOMPARE(page->txtKeyID->text(), QStringLiteral("AB-642"));
        // A second rename, now from what the file holds, is refused for the units issued.
        system.messages.clearShown();
        system.messages.answer(Messages::Answer::Yes);
        retype(page->txtKeyID, QStringLiteral("AB-742"));
        click(page->ChgKey[1]);
        QVERIFY2(system.messages.texts().join('|').contains(QStringLiteral("There are Key Units Issued for AB-642")),
                 qPrintable(system.messages.texts().join('|')));
        WindowRegistry::instance().unloadAll();
    }

    // While a description is typed here, the other workstation renames the key the page shows, clears it, or clears it
    // and another key ID is stored on its cell: the save writes nothing and names the key as the page showed it.
    void aDescriptionTypedOnAKeyChangedElsewhere_data() {
        QTest::addColumn<QString>("elsewhere"); // the key ID the cell carries afterwards
        QTest::addColumn<bool>("rekeyed");
        QTest::newRow("renamed") << "AB-642" << false;
        QTest::newRow("cleared") << "" << false;
        QTest::newRow("cleared, another key ID on the cell") << "AB-900" << true;
    }
    void aDescriptionTypedOnAKeyChangedElsewhere() {
        QFETCH(QString, elsewhere);
        QFETCH(bool, rekeyed);
        OpenedKeySystem system;
        QVERIFY(system.created());
        const int s = system.systemID;
        frmMain* page = showMainPage();
        QVERIFY(page);
        giveKey(page, 0, QStringLiteral("AB-142"));
        click(page->ChgKey[0]);
        click(page->txtDescription);
        QTest::keyClicks(page->txtDescription, QStringLiteral("Side door"));

        QCOMPARE(otherWorkstation({QStringLiteral("rename-key"), QString::number(s), QStringLiteral("AB-142"),
                                   rekeyed ? QString() : elsewhere}),
                 0);
        if (rekeyed) {
            std::unique_ptr<Database> other = Database::open(Shared().KeySystemDB->path());
            QVERIFY(other);
            QVERIFY(
                other->exec(QStringLiteral("UPDATE Patterns SET Label = ? WHERE SystemNumber = ? AND PageNumber = 1 "
                                           "AND Position = 0"),
                            {KeyIDText(elsewhere), s}));
        }

        system.messages.answer(Messages::Answer::Yes); // save changes to this record
        click(page->ChgKey[1]);

        const QStringList said = system.messages.texts();
        QVERIFY2(said.contains(ChangedMeanwhileMessage(QStringLiteral("The key AB-142"))), qPrintable(said.join('|')));
        QCOMPARE(scalarText(QStringLiteral("SELECT rtrim(Label) || '|' || rtrim(Description) FROM Patterns WHERE "
                                           "SystemNumber = ? AND PageNumber = 1 AND Position = 0"),
                            {s}),
                 elsewhere + QLatin1Char('|'));
        // The page shows the file.
        click(page->ChgKey[0]);
        QCOMPARE(page->txtKeyID->text(), elsewhere);
        WindowRegistry::instance().unloadAll();
    }

    // The other workstation deletes the key system this one works in: its saves write nothing, and a system created
    // afterwards inherits no rows, not even rows an older version left behind.
    void keySystemDeletedAtTheOtherWorkstation() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        const int s = system.systemID;
        frmMain* page = showMainPage();
        QVERIFY(page);
        giveKey(page, 0, QStringLiteral("IC-9"));
        QCOMPARE(otherWorkstation({QStringLiteral("delete-system"), QString::number(s)}), 0);

        system.messages.answer(Messages::Answer::Yes); // save changes to this record
        click(page->ChgKey[0]);
        retype(page->txtKeyID, QStringLiteral("IC-10"));
        click(page->ChgKey[1]);
        QVERIFY2(system.messages.texts().contains(DeletedSystemMessage()),
                 qPrintable(system.messages.texts().join('|')));

        Database& db = *Shared().KeySystemDB;
        double sequence = 0;
        DoorFields door;
        door.label = QStringLiteral("C-9");
        door.typedAsNew = true;
        const DoorSaveOutcome saved = SaveDoorRecord(db, s, sequence, door, QDate(2026, 12, 13));
        QVERIFY(!saved.written);
        QCOMPARE(saved.error, DeletedSystemMessage());
        KeyUserRecord orphan;
        orphan.userIDNumber = QStringLiteral("55");
        orphan.lastname = QStringLiteral("Orphan");
        QVERIFY(KeyUserRecords::add(db, s, orphan).changedMeanwhile);
        for (const QString& table : SystemScopedTables())
            QCOMPARE(
                db.scalar(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE SystemNumber = ?").arg(table), {s}).toInt(),
                0);

        // Rows a deleted system left behind in a file of an older version: the next system does not take them over.
        QVERIFY(db.exec(QStringLiteral("INSERT INTO Doors (SystemNumber, DoorID, DoorLabel) VALUES (?, ?, 'C-9')"),
                        {s + 3, (s + 3) * 10000.0 + 1}));
        NewSystemDefinition next = system.definition;
        next.systemName = QStringLiteral("Core West");
        const CreateOutcome created = CreateKeySystem(db, next);
        QVERIFY(created.created);
        QCOMPARE(created.systemID, s + 4);
        WindowRegistry::instance().unloadAll();
    }

    // The other workstation cross-keys door D-102 to AB-102 and AB-111 while this one renames AB-111 to AB-711: the
    // rename is refused and nothing of it is written, so the door's cylinder stays pinned for a key that carries the
    // key ID it names.
    void renameOfAKeyCrossKeyedAtTheOtherWorkstation() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        const int s = system.systemID;
        const QString sys = QString::number(s);
        frmMain* page = showMainPage();
        QVERIFY(page);
        giveKey(page, 0, QStringLiteral("AB-102"));
        giveKey(page, 2, QStringLiteral("AB-111"));
        QCOMPARE(otherWorkstation({QStringLiteral("add-door"), sys, QStringLiteral("D-102"), QStringLiteral("Lever")}),
                 0);

        system.messages.answer(Messages::Answer::Yes); // save changes to this record
        click(page->ChgKey[2]);
        retype(page->txtKeyID, QStringLiteral("AB-711"));
        QCOMPARE(otherWorkstation({QStringLiteral("cross-key-door"), sys, QStringLiteral("D-102"),
                                   QStringLiteral("AB-102"), QStringLiteral("AB-111")}),
                 0);
        click(page->ChgKey[3]);

        const QStringList said = system.messages.texts();
        QVERIFY2(said.contains(QStringLiteral("There are Doors Cross-keyed to AB-111 - Delete all Cross-keying before "
                                              "renaming!")),
                 qPrintable(said.join('|')));
        const auto count = [&](const QString& sql) { return Shared().KeySystemDB->scalar(sql, {s}).toInt(); };
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Patterns WHERE SystemNumber = ? AND rtrim(Label) = "
                                      "'AB-711'")),
                 0);
        QVERIFY(count(QStringLiteral("SELECT count(*) FROM Patterns WHERE SystemNumber = ? AND rtrim(Label) = "
                                     "'AB-111'")) > 0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM AllKeys WHERE SystemNumber = ? AND rtrim(KeyID) = "
                                      "'AB-111'")),
                 1);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM AllKeys WHERE SystemNumber = ? AND rtrim(KeyID) = "
                                      "'AB-711'")),
                 0);
        QCOMPARE(scalarText(QStringLiteral("SELECT rtrim(KeyID2) FROM CrossKeyed WHERE SystemNumber = ?"), {s}),
                 QStringLiteral("AB-111"));
        // The key still shows its key ID.
        click(page->ChgKey[2]);
        QCOMPARE(page->txtKeyID->text(), QStringLiteral("AB-111"));
        WindowRegistry::instance().unloadAll();
    }

    // The other workstation adds door D-104. This one opens the doors window on it, Attach Map, and picks the map
    // Hall A. The other deletes D-104 and adds D-105, which takes D-104's row id and door number. A click on the map
    // and Save to Door write nothing on D-105, and the user reads why.
    void mapTargetOnADoorReplacedAtTheOtherWorkstation() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        const int s = system.systemID;
        const QString sys = QString::number(s);
        QImage picture(500, 400, QImage::Format_RGB32);
        picture.fill(Qt::white);
        const QString path = QDir(system.files.folder()).filePath(QStringLiteral("HallA.bmp"));
        QVERIFY(picture.save(path, "BMP"));
        QVERIFY(
            Shared().MapDB->exec(QStringLiteral("INSERT INTO Map (MapName, MapPath, SystemNumber) VALUES (?, ?, ?)"),
                                 {MapText::StoredName(QStringLiteral("Hall A"), s), path, s}));
        QVERIFY(showMainPage());
        QCOMPARE(otherWorkstation({QStringLiteral("add-door"), sys, QStringLiteral("D-104"), QStringLiteral("Lever")}),
                 0);
        Database& db = *Shared().KeySystemDB;
        const QString rowOf = QStringLiteral("SELECT rowid FROM Doors WHERE SystemNumber = ? AND DoorLabel = ?");
        const qint64 row = db.scalar(rowOf, {s, QStringLiteral("D-104")}).toLongLong();

        auto* doors = qobject_cast<frmDoors*>(WindowDriving::showActive(QStringLiteral("frmDoors")));
        QVERIFY(doors);
        WindowDriving::typeInto(doors->cmbDoorLabel, QStringLiteral("D-104"));
        click(doors->cmdAttachMap);
        auto* map = WindowRegistry::instance().window<frmMap>(QStringLiteral("frmMap"));
        QVERIFY(map && map->isVisible());
        QCOMPARE(map->txtDoorLabel->text(), QStringLiteral("D-104"));
        WindowDriving::clickLine(map->lstAllMaps, QStringLiteral("Hall A"));
        QCOMPARE(map->txtMapName->text().trimmed(), QStringLiteral("Hall A"));

        QCOMPARE(otherWorkstation({QStringLiteral("delete-door"), sys, QStringLiteral("D-104")}), 0);
        QCOMPARE(otherWorkstation({QStringLiteral("add-door"), sys, QStringLiteral("D-105"), QStringLiteral("Lever")}),
                 0);
        QCOMPARE(db.scalar(rowOf, {s, QStringLiteral("D-105")}).toLongLong(), row);

        WindowDriving::activate(map);
        QTest::mouseClick(map->picMap, Qt::LeftButton, {}, QPoint(120, 80));
        click(map->cmdSave);

        const QStringList said = system.messages.texts();
        QVERIFY2(said.contains(ChangedMeanwhileMessage(QStringLiteral("The door D-104"))), qPrintable(said.join('|')));
        const QString placed =
            QStringLiteral("SELECT COALESCE(LinkMapID, 0) + COALESCE(Coordx, 0) FROM Doors WHERE SystemNumber = ?");
        QCOMPARE(db.scalar(placed, {s}).toDouble(), 0.0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Doors WHERE SystemNumber = ?"), {s}).toInt(), 1);
        // The window shows the file: D-104 is no longer its door.
        QVERIFY(map->txtDoorLabel->text().isEmpty());
        WindowRegistry::instance().unloadAll();
    }
};

QTEST_MAIN(TestTwoWorkstations)
#include "tst_twoworkstations.moc"
