#include "common/FixedWidthText.h"
#include "fixtures/ListPicks.h"
#include "fixtures/TypedKeyStates.h"
#include "mainpage/frmFindKey.h"
#include "platform/NameForm.h"
#include "platform/ShownName.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>
#include <algorithm>

// Two keys of an older file whose key IDs read alike: "K" U+202E "25" ("Turned twin") and plain "K25" ("Plain
// twin"), each keying a door of its own. Every list of the main page and of Find Key shows both without the control,
// and each line acts on the row it shows: the key-ID list selects that key, its door list holds its own door, and a
// door line opens that door.
namespace {

const QString Turned = QStringLiteral("K\u202E25");
constexpr int TurnedCell = 1;
constexpr int PlainCell = 2;

bool holdsDirectionControl(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return IsDirectionControl(c.unicode()); });
}

void clickLine(LineList* list, int line) {
    const QRect shown = list->visualRect(list->model()->index(line, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, shown.center());
}

int lineStarting(const LineList* list, const QString& start) {
    for (int i = 0; i < list->count(); ++i) {
        if (list->line(i).startsWith(start))
            return i;
    }
    return -1;
}

QStringList listLines(const QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// Gives the keys of two cells of page 1 the twins' key IDs and descriptions, and each a door of its own.
bool plantTwins(OpenedKeySystem& system) {
    const int s = system.systemID;
    for (const auto& [cell, keyID, description, door] :
         {std::tuple{TurnedCell, Turned, QStringLiteral("Turned twin"), QStringLiteral("D-101")},
          std::tuple{PlainCell, QStringLiteral("K25"), QStringLiteral("Plain twin"), QStringLiteral("D-102")}}) {
        const QString cuts = system.db()
                                 .scalar(QStringLiteral("SELECT Cuts FROM Patterns WHERE SystemNumber = ? AND "
                                                        "PageNumber = 1 AND Position = ?"),
                                         {s, cell})
                                 .toString();
        const int pins = system.definition.numberOfPins.toInt();
        if (cuts.isEmpty() ||
            !system.db().exec(QStringLiteral("UPDATE Patterns SET Label = ?, Description = ?, AlphaCode = '01/02/2020' "
                                             "WHERE SystemNumber = ? AND substr(Cuts, 1, ?) = ?"),
                              {KeyIDText(keyID), description, s, pins, cuts.left(pins)}) ||
            !system.db().exec(QStringLiteral("INSERT INTO AllKeys (SystemNumber, KeyID, Cuts) VALUES (?, ?, ?)"),
                              {s, KeyIDText(keyID), cuts}) ||
            !system.db().exec(QStringLiteral("INSERT INTO Doors (SystemNumber, DoorLabel, DoorDescription, "
                                             "DoorLocation, CutsLabel) VALUES (?, ?, ?, 'East', ?)"),
                              {s, door,
                               description == QLatin1String("Turned twin") ? QStringLiteral("Turned room")
                                                                           : QStringLiteral("Plain room"),
                               KeyIDText(keyID)}))
            return false;
    }
    return true;
}

} // namespace

class TestKeyTwins : public QObject {
    Q_OBJECT

private slots:
    void mainPageListsActOnTheTwinPicked_data() {
        QTest::addColumn<QString>("twin"); // the description of the key-ID line picked
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("door");
        QTest::addColumn<QString>("twinsDoor");
        QTest::newRow("the turned twin") << "Turned twin" << Turned << "D-101"
                                         << "D-102";
        QTest::newRow("the plain twin") << "Plain twin"
                                        << "K25"
                                        << "D-102"
                                        << "D-101";
    }
    void mainPageListsActOnTheTwinPicked() {
        QFETCH(QString, twin);
        QFETCH(QString, stored);
        QFETCH(QString, door);
        QFETCH(QString, twinsDoor);
        OpenedKeySystem system;
        QVERIFY(system.created());
        QVERIFY(plantTwins(system));
        frmMain* page = TypedKeyStates::showMainPage();
        QVERIFY(page);
        // A cell somewhere else is selected; the key-ID list leads to the twin picked.
        WindowDriving::clickOn(page->ChgKey[5]);
        WindowDriving::clickOn(page->cmdKeyList);
        QStringList twins;
        for (const QString& line : page->lstAllIDs->lines()) {
            if (line.startsWith(QLatin1String("K25 ")))
                twins << line;
        }
        QCOMPARE(twins.size(), 2);
        for (const QString& line : twins)
            QVERIFY2(!holdsDirectionControl(line), qPrintable(line));
        int picked = -1;
        for (int i = 0; i < page->lstAllIDs->count(); ++i) {
            const QString line = page->lstAllIDs->line(i);
            if (line.startsWith(QLatin1String("K25 ")) && line.endsWith(twin))
                picked = i;
        }
        QVERIFY(picked >= 0);
        clickLine(page->lstAllIDs, picked);
        QCOMPARE(Shared().CurrentPosition, twin == QLatin1String("Turned twin") ? TurnedCell : PlainCell);
        QCOMPARE(page->txtKeyID->text(), stored);
        QCOMPARE(page->txtDescription->toPlainText(), twin);

        // The key's doors: its own, never its twin's; its door line opens that door.
        WindowDriving::clickOn(page->cmdListDoors);
        QCOMPARE(page->lstActiveDoors->count(), 1);
        QVERIFY2(page->lstActiveDoors->line(0).startsWith(door), qPrintable(page->lstActiveDoors->line(0)));
        QVERIFY(lineStarting(page->lstActiveDoors, twinsDoor) < 0);
        clickLine(page->lstActiveDoors, 0);
        QCoreApplication::processEvents();
        QWidget* doors = WindowDriving::shown("frmDoors");
        QVERIFY(doors);
        QCOMPARE(doors->findChild<QComboBox*>(QStringLiteral("cmbDoorLabel"))->currentText(), door);
        WindowRegistry::instance().unload(QStringLiteral("frmDoors"));
    }

    // The tooltip of a cell reads the key ID as it is shown: a control stored in it does not turn the tip around.
    void cellTooltipReadsAsTheKeyIDReads() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        QVERIFY(plantTwins(system));
        frmMain* page = TypedKeyStates::showMainPage();
        QVERIFY(page);
        const QString tip = page->ChgKey[TurnedCell]->toolTip();
        QVERIFY2(!holdsDirectionControl(tip), qPrintable(tip));
        QVERIFY2(tip.startsWith(QLatin1String("K25 ")), qPrintable(tip));
        QVERIFY2(tip.endsWith(QLatin1String(" Turned twin")), qPrintable(tip));
    }

    // The department box lists a department stored with a direction control without it, and a pick of it gives the
    // key the department as the list holds it.
    void departmentBoxListsNamesAsTheyRead() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        const int s = system.systemID;
        const QString embedded = QStringLiteral("\u202BDEPT X");
        for (const QString& name : {embedded, QStringLiteral("PLANT")})
            QVERIFY(system.db().exec(QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (?, ?)"),
                                     {s, name}));
        frmMain* page = TypedKeyStates::showMainPage();
        QVERIFY(page);
        TypedKeyStates::giveKeyID(page, TypedKeyStates::Cell, QStringLiteral("AB-4"));
        QStringList items;
        for (int i = 0; i < page->cmbDepartment->count(); ++i)
            items << page->cmbDepartment->itemText(i);
        QVERIFY2(items.contains(QStringLiteral("DEPT X")), qPrintable(items.join(QLatin1Char('|'))));
        for (const QString& item : items)
            QVERIFY2(!holdsDirectionControl(item), qPrintable(item));

        QVERIFY(ListPicks::pickFromList(page->cmbDepartment, QStringLiteral("DEPT X")));
        WindowDriving::clickOn(page->ChgKey[TypedKeyStates::OtherCell]);
        QCOMPARE(TypedKeyStates::storedRecord(system.db(), s, TypedKeyStates::Cell).section(QLatin1Char('|'), 2, 2),
                 embedded);
        QCOMPARE(
            system.db().scalar(QStringLiteral("SELECT count(*) FROM Department WHERE SystemNumber = ?"), {s}).toInt(),
            2); // no department added
    }

    // Find Key lists the keys of a user, and of a unit number, without the control; a line picked hands the key of
    // its own unit to the key-users window, never the twin whose key ID reads like it.
    void findKeyHandsOnTheTwinPicked_data() {
        QTest::addColumn<QString>("route"); // "user": the keys of a user; "unit": the keys of a unit number
        QTest::addColumn<QString>("twin");
        for (const char* route : {"user", "unit"}) {
            for (const char* twin : {"Turned twin", "Plain twin"})
                QTest::addRow("%s, %s", route, twin) << route << twin;
        }
    }
    void findKeyHandsOnTheTwinPicked() {
        QFETCH(QString, route);
        QFETCH(QString, twin);
        OpenedKeySystem system;
        QVERIFY(system.created());
        QVERIFY(plantTwins(system));
        const int s = system.systemID;
        QVERIFY(
            system.db().exec(QStringLiteral("INSERT INTO KeyUsers (SystemNumber, UserIDNumber, Lastname, "
                                            "Firstname, Department) VALUES (?, 'EMP042', 'Smith', 'John', 'PLANT')"),
                             {s}));
        // Unit 7 of each twin, both issued to EMP042; the turned twin's is unit number 1.
        int number = 1;
        for (const QString& keyID : {Turned, QStringLiteral("K25")}) {
            QVERIFY(system.db().exec(QStringLiteral("INSERT INTO KeyUnit (SystemNumber, UnitIDNumber, UnitID, KeyID) "
                                                    "VALUES (?, ?, '7', ?)"),
                                     {s, number++, KeyIDText(keyID)}));
            QVERIFY(system.db().exec(QStringLiteral("INSERT INTO UsertoUnit (SystemNumber, KeyID, UnitID, UserID) "
                                                    "VALUES (?, ?, '7', 'EMP042')"),
                                     {s, KeyIDText(keyID)}));
        }
        frmMain* page = TypedKeyStates::showMainPage();
        QVERIFY(page);
        auto* search = qobject_cast<frmFindKey*>(WindowDriving::showActive(QStringLiteral("frmFindKey")));
        QVERIFY(search);
        QListWidget* keys = nullptr;
        if (route == QLatin1String("user")) {
            WindowDriving::clickLine(search->lstUserList, QStringLiteral("EMP042"));
            keys = search->lstKeys;
        } else {
            WindowDriving::typeInto(search->txtKeyUnit, QStringLiteral("7"));
            QTest::mouseClick(search->Command2, Qt::LeftButton);
            keys = search->lstKeyID;
        }
        QCOMPARE(keys->count(), 2);
        for (const QString& line : listLines(keys)) {
            QVERIFY2(line.startsWith(QLatin1String("K25")), qPrintable(line));
            QVERIFY2(!holdsDirectionControl(line), qPrintable(line));
        }
        // The two lines read alike: the one picked is the one whose unit is the twin's, as the file holds it.
        const QString wanted = KeyIDText(twin == QLatin1String("Turned twin") ? Turned : QStringLiteral("K25"));
        int line = -1;
        for (int i = 0; i < keys->count(); ++i) {
            if (StoredIdentityOf(keys->item(i)) == wanted)
                line = i;
        }
        QVERIFY(line >= 0);
        QTest::mouseClick(keys->viewport(), Qt::LeftButton, {}, keys->visualItemRect(keys->item(line)).center());
        QCoreApplication::processEvents();
        QWidget* keyUsers = WindowDriving::shown("frmKeyUsers");
        QVERIFY(keyUsers);
        auto* keyIDs = keyUsers->findChild<QListWidget*>(QStringLiteral("lstKeyIDs"));
        QVERIFY(keyIDs && keyIDs->currentItem() && keyIDs->currentItem()->isSelected());
        QVERIFY2(keyIDs->currentItem()->text().endsWith(twin), qPrintable(keyIDs->currentItem()->text()));
    }

    // Find Key's doors by department: each twin's door under the department of its own key, never under its twin's.
    void findKeyListsEachTwinsDoorUnderItsDepartment() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        QVERIFY(plantTwins(system));
        const int s = system.systemID;
        for (const auto& [keyID, department] :
             {std::pair{Turned, QStringLiteral("PLANT")}, std::pair{QStringLiteral("K25"), QStringLiteral("OFFICE")}}) {
            QVERIFY(system.db().exec(
                QStringLiteral("UPDATE Patterns SET Department = ? WHERE SystemNumber = ? AND Label = ?"),
                {department, s, KeyIDText(keyID)}));
            QVERIFY(system.db().exec(QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (?, ?)"),
                                     {s, department}));
        }
        frmMain* page = TypedKeyStates::showMainPage();
        QVERIFY(page);
        auto* search = qobject_cast<frmFindKey*>(WindowDriving::showActive(QStringLiteral("frmFindKey")));
        QVERIFY(search);
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(search->cmdDoorList, Qt::LeftButton);
        QStringList read;
        for (const QString& line : listLines(search->lstDDoors))
            read << WithoutDirectionControls(line);
        QCOMPARE(read, QStringList({"PLANT", "  D-101  Turned room", "OFFICE", "  D-102  Plain room"}));
    }

    // Find Key's door lists sort by their fields as they read: a location or a description an older version stored
    // beginning with a direction control sorts where its letters put it, and a line picked opens its own door.
    void findKeyDoorListsSortAsTheyRead_data() {
        QTest::addColumn<int>("clicks"); // of the list's toggle button
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("by location") << 1 << QStringList{"Attic  D-1", "Basement  D-2", "Cellar  D-3"};
        QTest::newRow("by description") << 2 << QStringList{"Archive  D-3", "Boiler  D-1", "Canteen  D-2"};
    }
    void findKeyDoorListsSortAsTheyRead() {
        QFETCH(int, clicks);
        QFETCH(QStringList, lines);
        OpenedKeySystem system;
        QVERIFY(system.created());
        const int s = system.systemID;
        for (const auto& [label, location, description] :
             {std::tuple{"D-1", "Attic", "Boiler"}, std::tuple{"D-2", "\u200FBasement", "\u202ECanteen"},
              std::tuple{"D-3", "Cellar", "\u200FArchive"}})
            QVERIFY(system.db().exec(
                QStringLiteral("INSERT INTO Doors (SystemNumber, DoorLabel, DoorLocation, "
                               "DoorDescription, CutsLabel) VALUES (?, ?, ?, ?, '')"),
                {s, QString::fromUtf8(label), QString::fromUtf8(location), QString::fromUtf8(description)}));
        frmMain* page = TypedKeyStates::showMainPage();
        QVERIFY(page);
        auto* search = qobject_cast<frmFindKey*>(WindowDriving::showActive(QStringLiteral("frmFindKey")));
        QVERIFY(search);
        for (int i = 0; i < clicks; ++i)
            QTest::mouseClick(search->cmdDoorList, Qt::LeftButton);
        QStringList read;
        for (const QString& line : listLines(search->lstDoors))
            read << WithoutDirectionControls(line).remove(QChar(0x2068)).remove(QChar(0x2069));
        QCOMPARE(read, lines);
        // The line of D-2 opens D-2.
        const int at = int(read.indexOf(lines.at(1)));
        QListWidgetItem* item = search->lstDoors->item(at);
        QTest::mouseClick(search->lstDoors->viewport(), Qt::LeftButton, {},
                          search->lstDoors->visualItemRect(item).center());
        QTest::mouseDClick(search->lstDoors->viewport(), Qt::LeftButton, {},
                           search->lstDoors->visualItemRect(item).center());
        QCoreApplication::processEvents();
        QWidget* doors = WindowDriving::shown("frmDoors");
        QVERIFY(doors);
        QCOMPARE(doors->findChild<QComboBox*>(QStringLiteral("cmbDoorLabel"))->currentText(),
                 lines.at(1).section(QLatin1String("  "), 1));
    }
};

QTEST_MAIN(TestKeyTwins)
#include "tst_keytwins.moc"
