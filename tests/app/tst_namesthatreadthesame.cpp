#include "common/FixedWidthText.h"
#include "common/TextEncoder.h"
#include "design/CreateKeySystem.h"
#include "doors/DoorStore.h"
#include "fixtures/NewSystemDefinitions.h"
#include "fixtures/SmallNameSystem.h"
#include "holders/KeyUserRecords.h"
#include "mainpage/KeyRecordSave.h"
#include "maps/MapRecords.h"
#include "maps/MapText.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "shell/ProgramUserStore.h"

#include <QSqlQuery>
#include <QtTest>

// Names that read the same as a name the file holds, handed to the stores that write each kind of name: the stored
// one is found (a new key ID, door, key user, program user, map or system of that name is refused as taken; a
// department or hardware type is the stored one), whichever form either is in, and the stored row keeps its form.
class TestNamesThatReadTheSame : public QObject {
    Q_OBJECT

    static constexpr int System = SmallNameSystem::System;
    static inline const QStringList KeyCuts{QStringLiteral("13579 "), QStringLiteral("13577 ")};

    SmallNameSystem m_system{KeyCuts};

    static QString encoded(const QString& text) { return SmallNameSystem::encoded(text); }
    // A save of the key panel of key 0 with the key ID and department given, over the key as the file holds it.
    KeySaveOutcome saveKey(const QString& keyID, const QString& department) {
        return m_system.saveKey(0, keyID, department);
    }

    // A row holding a name as an older version may have stored it: the key ID of key 1, a door, a department, a key
    // user, a program user, a map, a key system.
    bool storeByPlainSql(const QString& kind, const QString& name) {
        if (kind == QLatin1String("key ID"))
            return m_system.db->exec(
                       QStringLiteral("INSERT INTO AllKeys (SystemNumber, KeyID, Cuts, Position, PageNumber, "
                                      "KeyWay, CustomCuts) VALUES (?, ?, ?, 1, 1, '', '')"),
                       {System, KeyIDText(name), encoded(KeyCuts[1])}) &&
                   m_system.db->exec(
                       QStringLiteral("UPDATE Patterns SET Label = ? WHERE SystemNumber = ? AND Position = 1"),
                       {KeyIDText(name), System});
        if (kind == QLatin1String("department"))
            return m_system.db->exec(QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (?, ?)"),
                                     {System, name});
        if (kind == QLatin1String("door label") || kind == QLatin1String("hardware"))
            return m_system.db->exec(
                QStringLiteral("INSERT INTO Doors (SystemNumber, DoorID, DoorLabel, Text1, CutsLabel) "
                               "VALUES (?, ?, ?, ?, '')"),
                {System, System * 10000.0 + 50, kind == QLatin1String("door label") ? name : QStringLiteral("D-50"),
                 kind == QLatin1String("hardware") ? name : QStringLiteral("Lever")});
        if (kind == QLatin1String("user ID"))
            return m_system.db->exec(
                QStringLiteral("INSERT INTO KeyUsers (SystemNumber, UserID, UserIDNumber, Firstname) "
                               "VALUES (?, 50, ?, 'Bo')"),
                {System, name});
        if (kind == QLatin1String("program user"))
            return m_system.db->exec(
                QStringLiteral("INSERT INTO ProgramUsers (ProgramUserID, UserName, Password) VALUES "
                               "(50, ?, 'x')"),
                {name});
        if (kind == QLatin1String("map name")) {
            std::unique_ptr<Database> mapDB = Database::open(m_system.files->mapPath());
            return mapDB &&
                   mapDB->exec(QStringLiteral("INSERT INTO Map (MapID, MapName, SystemNumber) VALUES (50, ?, ?)"),
                               {MapText::StoredName(QString(), System).replace(0, name.size(), name), System});
        }
        if (kind == QLatin1String("system name"))
            return m_system.db->exec(
                QStringLiteral("INSERT INTO KeySystem (SystemID, SystemName, NumberOfPins) VALUES (50, ?, 5)"), {name});
        return false;
    }

    // Enters a name of the kind as a new thing of its kind; "saved", or "taken" when the store refused the name as
    // one in use.
    QString enterName(const QString& kind, const QString& text) {
        if (kind == QLatin1String("key ID")) {
            const KeySaveOutcome saved = saveKey(text, QString());
            return saved.result == KeySaveResult::KeyIDTaken ? QStringLiteral("taken")
                   : saved.result == KeySaveResult::Saved    ? QStringLiteral("saved")
                                                             : QStringLiteral("failed: ") + saved.error;
        }
        if (kind == QLatin1String("department")) {
            const KeySaveOutcome saved = saveKey(QStringLiteral("K1"), text);
            return saved.result == KeySaveResult::Saved ? QStringLiteral("saved") : QStringLiteral("failed");
        }
        if (kind == QLatin1String("door label") || kind == QLatin1String("hardware")) {
            double sequence = 0;
            DoorFields fields;
            fields.label = kind == QLatin1String("door label") ? text : QStringLiteral("D-1");
            fields.hardware = kind == QLatin1String("hardware") ? text : QStringLiteral("Lever");
            fields.typedAsNew = true;
            const DoorSaveOutcome saved =
                SaveDoorRecord(*m_system.db, System, sequence, fields, QDate(2026, 3, 4), nullptr);
            return saved.storedMeanwhile ? QStringLiteral("taken")
                   : saved.written       ? QStringLiteral("saved")
                                         : QStringLiteral("failed: ") + saved.error;
        }
        if (kind == QLatin1String("user ID")) {
            KeyUserRecord user;
            user.userIDNumber = text;
            user.firstname = QStringLiteral("Ann");
            const KeyUserRecords::SaveOutcome saved = KeyUserRecords::add(*m_system.db, System, user);
            return saved.idTaken   ? QStringLiteral("taken")
                   : saved.written ? QStringLiteral("saved")
                                   : QStringLiteral("failed: ") + saved.error;
        }
        if (kind == QLatin1String("program user")) {
            ProgramUserStore users(*m_system.db);
            ProgramUserStore::Change change;
            change.userName = text;
            change.password = change.confirmation = QStringLiteral("secret");
            const ProgramUserStore::SaveResult saved = users.add(change);
            return saved == ProgramUserStore::SaveResult::NameNotUnique ? QStringLiteral("taken")
                   : saved == ProgramUserStore::SaveResult::Added       ? QStringLiteral("saved")
                                                                        : QStringLiteral("failed");
        }
        if (kind == QLatin1String("map name")) {
            std::unique_ptr<Database> mapDB = Database::open(m_system.files->mapPath());
            Recordset maps;
            if (!mapDB || !maps.open(*mapDB, QStringLiteral("Map")))
                return QStringLiteral("no maps");
            if (MapRecords::NameTaken(maps, text))
                return QStringLiteral("taken");
            MapRecords::NewMap map;
            map.storedName = MapText::StoredName(text, System);
            map.path = QStringLiteral("/maps/plan.bmp");
            map.systemNumber = System;
            QString error;
            return MapRecords::Add(*mapDB, maps, *m_system.db, map, &error) > 0 ? QStringLiteral("saved")
                                                                                : QStringLiteral("failed: ") + error;
        }
        if (kind == QLatin1String("system name")) {
            NewSystemDefinition definition = StandardSystem(QStringLiteral("5"), QStringLiteral("35246"));
            definition.systemName = text;
            const CreateOutcome created = CreateKeySystem(*m_system.db, definition);
            return created.created                               ? QStringLiteral("saved")
                   : created.message.contains(u"exists already") ? QStringLiteral("taken")
                                                                 : QStringLiteral("failed: ") + created.message;
        }
        return QStringLiteral("no such kind");
    }

    // The names of the kind as the file holds them (the blanks that fill a key ID's or a map name's width removed).
    QStringList storedNames(const QString& kind) {
        QString select;
        std::unique_ptr<Database> mapDB;
        Database* db = m_system.db.get();
        if (kind == QLatin1String("key ID"))
            select = QStringLiteral("SELECT KeyID FROM AllKeys WHERE SystemNumber = ? ORDER BY rowid");
        else if (kind == QLatin1String("department"))
            select = QStringLiteral("SELECT Department FROM Department WHERE SystemNumber = ? ORDER BY rowid");
        else if (kind == QLatin1String("door label"))
            select = QStringLiteral("SELECT DoorLabel FROM Doors WHERE SystemNumber = ? ORDER BY rowid");
        else if (kind == QLatin1String("hardware"))
            select = QStringLiteral("SELECT DISTINCT Text1 FROM Doors WHERE SystemNumber = ? ORDER BY rowid");
        else if (kind == QLatin1String("user ID"))
            select = QStringLiteral("SELECT UserIDNumber FROM KeyUsers WHERE SystemNumber = ? ORDER BY rowid");
        else if (kind == QLatin1String("program user"))
            select =
                QStringLiteral("SELECT UserName FROM ProgramUsers WHERE ProgramUserID <> ? ORDER BY ProgramUserID");
        else if (kind == QLatin1String("system name"))
            select = QStringLiteral("SELECT SystemName FROM KeySystem WHERE SystemID <> ? ORDER BY rowid");
        else if (kind == QLatin1String("map name")) {
            mapDB = Database::open(m_system.files->mapPath());
            db = mapDB.get();
            select = QStringLiteral("SELECT MapName FROM Map WHERE SystemNumber = ? ORDER BY rowid");
        }
        QStringList names;
        QSqlQuery rows = db->select(select, {kind == QLatin1String("program user") ? 1 : System});
        while (rows.next()) {
            const QString name = rows.value(0).toString();
            if (kind == QLatin1String("key ID") || kind == QLatin1String("map name"))
                names << TrimTrailingBlanks(kind == QLatin1String("map name") ? MapText::ShownName(name) : name);
            else
                names << name;
        }
        return names;
    }

private slots:
    void init() { m_system.open(); }
    void cleanup() { m_system.close(); }

    void aNameThatReadsAsAStoredOneIsThatName_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("stored"); // by plain SQL, as an older version may have stored it
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("key ID pasted with a leading no-break space") << "key ID"
                                                                     << "AB-100"
                                                                     << "\u00A0AB-100"
                                                                     << "taken";
        QTest::newRow("key ID stored with a direction mark") << "key ID"
                                                             << "AB-100\u200E"
                                                             << "AB-100"
                                                             << "taken";
        QTest::newRow("door label typed with a direction mark") << "door label"
                                                                << "D-102"
                                                                << "D-102\u200E"
                                                                << "taken";
        QTest::newRow("door label typed with an invisible separator") << "door label"
                                                                      << "D-102"
                                                                      << "D-1\u206302"
                                                                      << "taken";
        QTest::newRow("door label typed with a no-break space") << "door label"
                                                                << "D-102"
                                                                << "D-102\u00A0"
                                                                << "taken";
        QTest::newRow("door label stored with a blank at the end") << "door label"
                                                                   << "D-102 "
                                                                   << "D-102"
                                                                   << "taken";
        QTest::newRow("hardware stored with a blank at the end") << "hardware"
                                                                 << "Lever "
                                                                 << "Lever"
                                                                 << "saved";
        QTest::newRow("hardware typed with a no-break space") << "hardware"
                                                              << "Lever"
                                                              << "Lever\u00A0"
                                                              << "saved";
        QTest::newRow("department stored with a no-break space") << "department"
                                                                 << "SALES\u00A0"
                                                                 << "SALES"
                                                                 << "saved";
        QTest::newRow("department typed with a word joiner inside") << "department"
                                                                    << "SALES"
                                                                    << "SAL\u2060ES"
                                                                    << "saved";
        QTest::newRow("user ID stored with a blank at the end") << "user ID"
                                                                << "E101 "
                                                                << "E101"
                                                                << "taken";
        QTest::newRow("user ID stored with a direction mark") << "user ID"
                                                              << "E100\u200F"
                                                              << "E100"
                                                              << "taken";
        QTest::newRow("program user stored with a right-to-left mark") << "program user"
                                                                       << "Dispatch\u200F"
                                                                       << "Dispatch"
                                                                       << "taken";
        QTest::newRow("program user with a Cyrillic A") << "program user"
                                                        << "Alarm Desk"
                                                        << "\u0410larm Desk"
                                                        << "taken";
        QTest::newRow("map name stored with a no-break space") << "map name"
                                                               << "Campus North\u00A0"
                                                               << "Campus North"
                                                               << "taken";
        QTest::newRow("map name typed with a left-to-right mark") << "map name"
                                                                  << "Campus North"
                                                                  << "Campus\u200E North"
                                                                  << "taken";
        QTest::newRow("system name stored with a zero-width space") << "system name"
                                                                    << "Campus North\u200B"
                                                                    << "Campus North"
                                                                    << "taken";
        QTest::newRow("system name stored decomposed") << "system name"
                                                       << "Cafe\u0301 Annex"
                                                       << "Caf\u00E9 Annex"
                                                       << "taken";
        QTest::newRow("system name typed decomposed") << "system name"
                                                      << "Caf\u00E9 Annex"
                                                      << "Cafe\u0301 Annex"
                                                      << "taken";
    }
    void aNameThatReadsAsAStoredOneIsThatName() {
        QFETCH(QString, kind);
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, outcome);
        QVERIFY(storeByPlainSql(kind, stored));
        QCOMPARE(enterName(kind, typed), outcome);
        // The file holds the name once, as it was stored.
        QCOMPARE(storedNames(kind), QStringList{stored});
    }

    // A name typed with invisible characters, another normal form or white space at its ends is stored in its form.
    void aNewNameIsStoredInItsForm_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("key ID") << "key ID"
                                << "AB-1\u206300\u00A0"
                                << "AB-100";
        QTest::newRow("door label") << "door label"
                                    << "\u200ED-102\u3000"
                                    << "D-102";
        QTest::newRow("hardware") << "hardware"
                                  << "Leve\u0301r\u00A0"
                                  << "Lev\u00E9r";
        QTest::newRow("user ID") << "user ID"
                                 << "E1\u200F00"
                                 << "E100";
        QTest::newRow("program user") << "program user"
                                      << "\u00A0Night\u2063 Guard"
                                      << "Night Guard";
        QTest::newRow("system name") << "system name"
                                     << "Cafe\u0301 Annex\u200B"
                                     << "Caf\u00E9 Annex";
        QTest::newRow("map name") << "map name"
                                  << "Campus\u180E North"
                                  << "Campus North";
    }
    void aNewNameIsStoredInItsForm() {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(enterName(kind, typed), QStringLiteral("saved"));
        QCOMPARE(storedNames(kind), QStringList{stored});
    }
};

QTEST_MAIN(TestNamesThatReadTheSame)
#include "tst_namesthatreadthesame.moc"
