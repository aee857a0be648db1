#include "DoorsFixture.h"
#include "common/DataChanges.h"
#include "common/WriteChecks.h"
#include "doors/CrossKeyBoxes.h"
#include "doors/DoorLines.h"
#include "doors/DoorStore.h"
#include "fixtures/SuppliedFiles.h"
#include "platform/OneLineText.h"
#include "platform/Recordset.h"

#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

using namespace DoorsFixture;

namespace {

DoorFields door(const QString& label, const QString& description = QString(), bool keyed = false) {
    DoorFields f;
    f.label = label;
    f.description = description;
    f.location = QStringLiteral("North wing");
    f.hardware = QStringLiteral("Lever");
    f.keyed = keyed;
    return f;
}

const QDate Today(2026, 12, 12);

// A second workstation: saves `count` new doors into the system of the file, each numbered by itself.
int workstation(const QString& path, int system, const QString& prefix, int count) {
    auto db = Database::open(path);
    if (!db)
        return 2;
    double sequence = 0;
    for (int i = 0; i < count; ++i) {
        if (!SaveDoorRecord(*db, system, sequence, door(QStringLiteral("%1%2").arg(prefix).arg(i)), Today).written)
            return 1;
    }
    return 0;
}

} // namespace

// The door records as the doors window writes them.
class TestDoorStore : public QObject {
    Q_OBJECT

    std::unique_ptr<SuppliedFiles> m_files;
    std::unique_ptr<Database> m_db;
    int m_system = 0;

    // The door of the system with that sequence as a window reads and shows it.
    RowAsShown shownDoor(int system, int sequence) {
        Recordset doors;
        if (!doors.open(*m_db, QStringLiteral("Doors"), QStringLiteral("SystemNumber = ?"), {system}))
            return {};
        return DoorRowAsShown(doors, double(system) * 10000 + sequence);
    }

private slots:
    void init() {
        m_files = std::make_unique<SuppliedFiles>();
        QVERIFY2(m_files->ok(), qPrintable(m_files->error()));
        m_db = Database::open(m_files->keySystemPath());
        QVERIFY(m_db);
        m_system = createSystem(*m_db);
        QVERIFY(m_system > 0);
    }
    void cleanup() {
        m_db.reset();
        m_files.reset();
    }

    // Keying a door checks, in its own transaction, that the open system holds the key ID: another window or
    // workstation may have renamed it, and a key ID of another system never lands on this system's door. Each case
    // keys the door through the shared doors recordset and then reads the file and the change notices.
    void keyingWritesOnlyKeyIDsOfTheSystem_data() {
        QTest::addColumn<QString>("keyID");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("stored"); // the door's key afterwards
        QTest::newRow("a key of the system") << "AA1" << true << "AA1         ";
        QTest::newRow("its stored form whatever the padding") << "AA2 " << true << "AA2         ";
        QTest::newRow("renamed away meanwhile") << "AA9" << false << "AA2         ";
        QTest::newRow("a key of another system") << "BB1" << false << "AA2         ";
        QTest::newRow("a key ID both systems hold") << "GM" << true << "GM          ";
        QTest::newRow("taken off its key") << "       " << true << "       ";
    }
    void keyingWritesOnlyKeyIDsOfTheSystem() {
        QFETCH(QString, keyID);
        QFETCH(bool, written);
        QFETCH(QString, stored);
        QVERIFY(setPatterns(*m_db, m_system, workedPatterns()));
        // AA9 was a key until another workstation renamed it; BB1 is a key of a second system only.
        NewSystemDefinition second = StandardSystem(QStringLiteral("5"), QStringLiteral("24680"));
        second.systemName = QStringLiteral("Second");
        const int other = CreateKeySystem(*m_db, second).systemID;
        QVERIFY(other > 0);
        QVERIFY(setPatterns(*m_db, other,
                            {{5, QStringLiteral("BB1"), QStringLiteral("24680"), false, QString()},
                             {6, QStringLiteral("GM"), QStringLiteral("24680"), true, QString()}}));
        QVERIFY(addDoor(*m_db, m_system, 1, QStringLiteral("D-1"), QString(), KeyIDText(QStringLiteral("AA2"))));
        Recordset doors;
        QVERIFY(doors.open(*m_db, QStringLiteral("Doors"), QStringLiteral("SystemNumber = ?"), {m_system}));
        QSignalSpy notices(&DataChanges::instance(), &DataChanges::rowsChanged);
        QString error;
        const double doorID = double(m_system) * 10000 + 1;
        QCOMPARE(SetDoorKey(*m_db, doors, m_system, DoorRowAsShown(doors, doorID), keyID, &error), written);
        QCOMPARE(doorField(*m_db, m_system, QStringLiteral("D-1"), QStringLiteral("CutsLabel")).toString(), stored);
        QCOMPARE(notices.count(), written ? 1 : 0);
        if (!written)
            QCOMPARE(error, UnknownKeyIDMessage(keyID));
        // The recordset the windows read holds what the file holds.
        doors.moveFirst();
        QCOMPARE(doors.text(QStringLiteral("CutsLabel")), stored);
    }

    // Another workstation deleted door X2 and added X3, which took X2's row in the file, after the doors recordset
    // was read: keying, unkeying, saving, cross-keying or deleting X2 writes nothing on X3 or anywhere, says the door
    // is gone, and announces the doors as changed so that the windows read them again.
    void writesOnADoorDeletedMeanwhile_data() {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("numberOfX3");
        const QString named = GoneDoorMessage(QStringLiteral("X2"));
        QTest::newRow("keyed") << "key" << named << 3;
        QTest::newRow("taken off its key") << "unkey" << named << 3;
        QTest::newRow("its fields saved") << "save" << GoneDoorSaveMessage(QStringLiteral("X2")) << 3;
        QTest::newRow("cross-keyed") << "cross-key" << named << 3;
        QTest::newRow("deleted") << "delete" << named << 3;
        // X3 took X2's door number as well as its row: the row read is no longer X2.
        const QString changed = ChangedMeanwhileMessage(QStringLiteral("The door X2"));
        QTest::newRow("keyed, number taken") << "key" << changed << 2;
        QTest::newRow("taken off its key, number taken") << "unkey" << changed << 2;
        QTest::newRow("cross-keyed, number taken") << "cross-key" << changed << 2;
        QTest::newRow("its fields saved, number taken") << "save" << GoneDoorSaveMessage(QStringLiteral("X2")) << 2;
        QTest::newRow("deleted, number taken") << "delete" << changed << 2;
    }
    void writesOnADoorDeletedMeanwhile() {
        QFETCH(QString, write);
        QFETCH(QString, message);
        QFETCH(int, numberOfX3);
        QVERIFY(setPatterns(*m_db, m_system, workedPatterns()));
        const QString keyAA1 = KeyIDText(QStringLiteral("AA1"));
        QVERIFY(addDoor(*m_db, m_system, 1, QStringLiteral("X1")));
        QVERIFY(addDoor(*m_db, m_system, 2, QStringLiteral("X2"), QStringLiteral("Store"), keyAA1));
        Recordset doors;
        QVERIFY(doors.open(*m_db, QStringLiteral("Doors"), QStringLiteral("SystemNumber = ?"), {m_system}));
        const RowAsShown shownX2 = DoorRowAsShown(doors, double(m_system) * 10000 + 2);
        const qint64 row = m_db->scalar(QStringLiteral("SELECT rowid FROM Doors WHERE DoorLabel = 'X2'")).toLongLong();
        {
            auto other = Database::open(m_files->keySystemPath());
            QVERIFY(other);
            QVERIFY(other->exec(QStringLiteral("DELETE FROM Doors WHERE DoorLabel = 'X2'")));
            QVERIFY(addDoor(*other, m_system, numberOfX3, QStringLiteral("X3"), QStringLiteral("Hall"), keyAA1));
        }
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT rowid FROM Doors WHERE DoorLabel = 'X3'")).toLongLong(), row);

        const double x2 = double(m_system) * 10000 + 2;
        QSignalSpy notices(&DataChanges::instance(), &DataChanges::rowsChanged);
        QString error;
        bool written = true;
        if (write == QLatin1String("key") || write == QLatin1String("unkey")) {
            written =
                SetDoorKey(*m_db, doors, m_system, shownX2, write == QLatin1String("key") ? keyAA1 : Blanks(8), &error);
        } else if (write == QLatin1String("save")) {
            DoorFields fields = door(QStringLiteral("X2"), QStringLiteral("Boiler room"));
            fields.doorID = x2;
            fields.shown = shownX2;
            double sequence = 0;
            const DoorSaveOutcome outcome = SaveDoorRecord(*m_db, m_system, sequence, fields, Today, &doors);
            written = outcome.written;
            error = outcome.error;
            QVERIFY(outcome.doorGone);
            QVERIFY(!outcome.created);
        } else if (write == QLatin1String("cross-key")) {
            written = SaveCrossKeyedKeys(*m_db, m_system, shownX2, CrossKeyedKeys(), {keyAA1}, &error);
        } else {
            written = DeleteDoorRecord(*m_db, m_system, shownX2, &error, &doors);
        }
        QVERIFY(!written);
        QCOMPARE(error, message);
        QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM Doors WHERE SystemNumber = ?"), {m_system}), 2);
        QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM Doors WHERE DoorLabel = 'X2'")), 0);
        QCOMPARE(doorField(*m_db, m_system, QStringLiteral("X3"), QStringLiteral("CutsLabel")).toString(), keyAA1);
        QCOMPARE(doorField(*m_db, m_system, QStringLiteral("X3"), QStringLiteral("DoorDescription")).toString(),
                 QStringLiteral("Hall"));
        QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM CrossKeyed")), 0);
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.first().at(0).value<ChangedRows>(), ChangedRows(ChangedRow::Doors));
        QCOMPARE(notices.first().at(1).toInt(), m_system);
    }

    // ABC is stored; each save of a door typed as new in turn leaves the doors listed. A label that names ABC is not
    // written over: only a door shown is written.
    void savesByLabel_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("created");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("new") << "XYZ" << true << true << QStringList{"ABC", "XYZ"};
        QTest::newRow("trailing blanks name ABC") << "ABC  " << false << false << QStringList{"ABC"};
        QTest::newRow("another case is another door") << "abc" << true << true << QStringList{"ABC", "abc"};
        QTest::newRow("empty") << "" << false << false << QStringList{"ABC"};
        QTest::newRow("one blank") << " " << false << false << QStringList{"ABC"};
    }
    void savesByLabel() {
        QFETCH(QString, typed);
        QFETCH(bool, written);
        QFETCH(bool, created);
        QFETCH(QStringList, labels);
        QVERIFY(addDoor(*m_db, m_system, 1, QStringLiteral("ABC"), QStringLiteral("Old")));
        double sequence = 0;
        const DoorSaveOutcome outcome =
            SaveDoorRecord(*m_db, m_system, sequence, door(typed, QStringLiteral("New")), Today);
        const bool named = OneLineName(typed) == QLatin1String("ABC");
        QCOMPARE(outcome.storedMeanwhile, named);
        QCOMPARE(outcome.error, named ? StoredMeanwhileDoorMessage(QStringLiteral("ABC")) : QString());
        if (named)
            QCOMPARE(doorField(*m_db, m_system, QStringLiteral("ABC"), QStringLiteral("DoorDescription")).toString(),
                     QStringLiteral("Old"));
        QCOMPARE(outcome.written, written);
        QCOMPARE(outcome.created, created);
        QStringList stored;
        QSqlQuery q = m_db->select(QStringLiteral("SELECT DoorLabel FROM Doors WHERE SystemNumber = ? ORDER BY rowid"),
                                   {m_system});
        while (q.next())
            stored << q.value(0).toString();
        QCOMPARE(stored, labels);
        if (written && !created)
            QCOMPARE(doorField(*m_db, m_system, QStringLiteral("ABC"), QStringLiteral("DoorDescription")).toString(),
                     QStringLiteral("New"));
        if (created) {
            QCOMPARE(doorField(*m_db, m_system, typed, QStringLiteral("CutsLabel")).toString(), Blanks(8));
            QCOMPARE(doorField(*m_db, m_system, typed, QStringLiteral("Sing1")).toInt(), 0xFFFF00);
            QCOMPARE(outcome.doorID, double(m_system * 10000 + 2));
        }
    }

    // A door typed as new under a label a door of the system holds: stored at another workstation after the window read
    // its doors, the message says it was stored meanwhile; held by a door the window had read (the twin of a door
    // deleted meanwhile), it says the label is that door's. Nothing is written either way.
    void newDoorUnderAHeldLabel_data() {
        QTest::addColumn<bool>("readBefore"); // the window's doors held the door of the label
        QTest::newRow("stored meanwhile") << false;
        QTest::newRow("held by a door read before") << true;
    }
    void newDoorUnderAHeldLabel() {
        QFETCH(bool, readBefore);
        if (readBefore)
            QVERIFY(addDoor(*m_db, m_system, 1, QStringLiteral("ABC"), QStringLiteral("Old")));
        Recordset doors;
        QVERIFY(doors.open(*m_db, QStringLiteral("Doors"), QStringLiteral("SystemNumber = ?"), {m_system}));
        if (!readBefore) {
            auto other = Database::open(m_files->keySystemPath());
            QVERIFY(other && addDoor(*other, m_system, 1, QStringLiteral("ABC"), QStringLiteral("Old")));
        }
        double sequence = 0;
        const DoorSaveOutcome outcome = SaveDoorRecord(
            *m_db, m_system, sequence, door(QStringLiteral("ABC"), QStringLiteral("New")), Today, &doors);
        QVERIFY(outcome.storedMeanwhile);
        QVERIFY(!outcome.written);
        QCOMPARE(outcome.error, readBefore ? LabelHeldDoorMessage(QStringLiteral("ABC"))
                                           : StoredMeanwhileDoorMessage(QStringLiteral("ABC")));
        // The window keeps the new door's typing: the message names the door that holds the label, and claims no
        // door shown in its place.
        QCOMPARE(outcome.error, readBefore ? QStringLiteral("The label ABC is held by another door of this system. "
                                                            "Nothing was written: a new door needs a label of its own.")
                                           : QStringLiteral("The door ABC was stored at another workstation "
                                                            "meanwhile. Nothing was written: a new door needs a label "
                                                            "of its own."));
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT group_concat(DoorDescription) FROM Doors")).toString(),
                 QStringLiteral("Old"));
    }

    void keyedDates() {
        double sequence = 0;
        // A later save is made from the door as the window shows it.
        const auto shownSave = [this](const QString& label, bool keyed, const QDate& today) {
            Recordset doors;
            doors.open(*m_db, QStringLiteral("Doors"), QStringLiteral("SystemNumber = ? AND DoorLabel = ?"),
                       {m_system, label});
            DoorFields fields = door(label, {}, keyed);
            fields.shown = DoorRowAsShown(doors);
            fields.doorID = fields.shown.value(QStringLiteral("DoorID")).toDouble();
            double sequence = 0;
            return SaveDoorRecord(*m_db, m_system, sequence, fields, today).written;
        };
        const QString label = QStringLiteral("D1");
        // A door saved keyed when it is made is stamped with that day; a later save keeps the date.
        QVERIFY(SaveDoorRecord(*m_db, m_system, sequence, door(label, {}, true), Today).created);
        QCOMPARE(doorField(*m_db, m_system, label, QStringLiteral("Sing2")).toInt(), 1);
        QCOMPARE(doorField(*m_db, m_system, label, QStringLiteral("Long1")).toLongLong(), 20261212);
        QVERIFY(shownSave(label, true, Today.addDays(3)));
        QCOMPARE(doorField(*m_db, m_system, label, QStringLiteral("Long1")).toLongLong(), 20261212);
        // A new door not keyed has no date; keyed at a later save, it is stamped with that day.
        const QString later = QStringLiteral("D2");
        QVERIFY(SaveDoorRecord(*m_db, m_system, sequence, door(later, {}, false), Today).created);
        QCOMPARE(doorField(*m_db, m_system, later, QStringLiteral("Sing2")).toInt(), 0);
        QCOMPARE(doorField(*m_db, m_system, later, QStringLiteral("Long1")).toLongLong(), 0);
        QVERIFY(shownSave(later, true, Today.addDays(1)));
        QCOMPARE(doorField(*m_db, m_system, later, QStringLiteral("Long1")).toLongLong(), 20261213);
        // Unticked clears it; ticked again stamps the new day.
        QVERIFY(shownSave(label, false, Today));
        QCOMPARE(doorField(*m_db, m_system, label, QStringLiteral("Long1")).toLongLong(), 0);
        QCOMPARE(doorField(*m_db, m_system, label, QStringLiteral("Sing2")).toInt(), 0);
        QVERIFY(shownSave(label, true, Today.addDays(5)));
        QCOMPARE(doorField(*m_db, m_system, label, QStringLiteral("Long1")).toLongLong(), 20261217);
    }

    void doorNumbers() {
        // Listed to 7 in this system: the next is 8.
        QVERIFY(addDoor(*m_db, m_system, 7, QStringLiteral("Seven")));
        double sequence = 7;
        DoorSaveOutcome outcome = SaveDoorRecord(*m_db, m_system, sequence, door(QStringLiteral("Eight")), Today);
        QCOMPARE(outcome.doorID, double(m_system * 10000 + 8));
        QCOMPARE(sequence, 8.0);
        // Another system listed to 40 in this run: the next door of any system gets 41.
        sequence = 40;
        outcome = SaveDoorRecord(*m_db, m_system, sequence, door(QStringLiteral("Next")), Today);
        QCOMPARE(outcome.doorID, double(m_system * 10000 + 41));
        // A door stored beyond what was listed (another workstation's) is never numbered again.
        QVERIFY(addDoor(*m_db, m_system, 60, QStringLiteral("Sixty")));
        sequence = 0;
        outcome = SaveDoorRecord(*m_db, m_system, sequence, door(QStringLiteral("After")), Today);
        QCOMPARE(outcome.doorID, double(m_system * 10000 + 61));
        // Doors of the next system's numbers do not count for this one.
        QVERIFY(addDoor(*m_db, m_system + 1, 90, QStringLiteral("Other")));
        outcome = SaveDoorRecord(*m_db, m_system, sequence, door(QStringLiteral("Mine")), Today);
        QCOMPARE(outcome.doorID, double(m_system * 10000 + 62));
    }

    void twoWorkstationsAtOnceNumberDistinctly() {
        m_db.reset();
        const QString self = QCoreApplication::applicationFilePath();
        QProcess first, second;
        const QStringList common{QStringLiteral("--workstation"), m_files->keySystemPath(), QString::number(m_system)};
        first.start(self, common + QStringList{QStringLiteral("A"), QStringLiteral("25")});
        second.start(self, common + QStringList{QStringLiteral("B"), QStringLiteral("25")});
        QVERIFY(first.waitForFinished(60000));
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(second.exitCode(), 0);
        m_db = Database::open(m_files->keySystemPath());
        QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM Doors WHERE SystemNumber = ?"), {m_system}), 50);
        QCOMPARE(
            count(*m_db, QStringLiteral("SELECT COUNT(DISTINCT DoorID) FROM Doors WHERE SystemNumber = ?"), {m_system}),
            50);
    }

    void deleteTakesTheCrossKeyRowsAlong() {
        QVERIFY(setPatterns(*m_db, m_system, workedPatterns())); // the keys the cross-keying names
        QVERIFY(addDoor(*m_db, m_system, 1, QStringLiteral("X1")));
        QVERIFY(addDoor(*m_db, m_system, 2, QStringLiteral("X2")));
        const QString id1 = DoorIDText(m_system * 10000 + 1);
        QVERIFY(SaveCrossKeyedKeys(*m_db, m_system, shownDoor(m_system, 1), {}, {QStringLiteral("AA1")}, nullptr));
        QVERIFY(SaveCrossKeyedKeys(*m_db, m_system, shownDoor(m_system, 2), {}, {QStringLiteral("AA2")}, nullptr));
        QVERIFY(DeleteDoorRecord(*m_db, m_system, shownDoor(m_system, 1), nullptr));
        QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM Doors")), 1);
        QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM CrossKeyed")), 1);
        QVERIFY(!ReadCrossKeyedKeys(*m_db, m_system, id1).found);
    }

    void crossKeyedRows() {
        const QString id = DoorIDText(12340001.0);
        QCOMPARE(id, QStringLiteral("12340001"));
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO KeySystem (SystemID, SystemName) VALUES (1234, 'Far Site')")));
        QVERIFY(setPatterns(*m_db, 1234, workedPatterns()));
        QVERIFY(addDoor(*m_db, 1234, 1, QStringLiteral("C1")));
        KeyBoxes keys{KeyIDText(QStringLiteral("AA1")), KeyIDText(QStringLiteral("AA2"))};
        QVERIFY(SaveCrossKeyedKeys(*m_db, 1234, shownDoor(1234, 1), {}, keys, nullptr));
        QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM CrossKeyed WHERE SystemNumber = 1234 AND "
                                             "DoorID = '12340001' AND KeyID3 = ''")),
                 1);
        keys[1].clear();
        QVERIFY(
            SaveCrossKeyedKeys(*m_db, 1234, shownDoor(1234, 1), ReadCrossKeyedKeys(*m_db, 1234, id), keys, nullptr));
        QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM CrossKeyed")), 1);
        const CrossKeyedKeys read = ReadCrossKeyedKeys(*m_db, 1234, id);
        QVERIFY(read.found);
        QCOMPARE(read.keyIDs[0], KeyIDText(QStringLiteral("AA1")));
        QCOMPARE(read.keyIDs[1], QString());
    }

    void hardwareTypesAndRenames() {
        QVERIFY(addDoor(*m_db, m_system, 1, QStringLiteral("A"), {}, Blanks(8), QStringLiteral("Lever")));
        QVERIFY(addDoor(*m_db, m_system, 2, QStringLiteral("B"), {}, Blanks(8), QStringLiteral("lever")));
        QVERIFY(addDoor(*m_db, m_system, 3, QStringLiteral("C"), {}, Blanks(8), QStringLiteral("Lever ")));
        QVERIFY(addDoor(*m_db, m_system + 1, 1, QStringLiteral("D"), {}, Blanks(8), QStringLiteral("Lever")));
        QVERIFY(addDoor(*m_db, m_system, 4, QStringLiteral("E"), {}, Blanks(8), QString()));
        std::vector<HardwareType> types = HardwareTypes(*m_db, m_system);
        QCOMPARE(int(types.size()), 3);
        QCOMPARE(types[0].text, QStringLiteral("Lever"));
        QCOMPARE(types[0].doorsOfSystem, 1);

        // This system only: the other system's door keeps its text; case and trailing blanks count.
        QCOMPARE(RenameHardware(*m_db, types[0], QStringLiteral("Knob"), false, m_system, nullptr), 1);
        QCOMPARE(doorField(*m_db, m_system, QStringLiteral("A"), QStringLiteral("Text1")).toString(),
                 QStringLiteral("Knob"));
        QCOMPARE(doorField(*m_db, m_system, QStringLiteral("B"), QStringLiteral("Text1")).toString(),
                 QStringLiteral("lever"));
        QCOMPARE(doorField(*m_db, m_system, QStringLiteral("C"), QStringLiteral("Text1")).toString(),
                 QStringLiteral("Lever "));
        QCOMPARE(doorField(*m_db, m_system + 1, QStringLiteral("D"), QStringLiteral("Text1")).toString(),
                 QStringLiteral("Lever"));
        // All systems.
        types = HardwareTypes(*m_db, m_system);
        const auto lever = std::find_if(types.begin(), types.end(),
                                        [](const HardwareType& type) { return type.text == QLatin1String("Lever"); });
        QVERIFY(lever != types.end());
        QCOMPARE(RenameHardware(*m_db, *lever, QStringLiteral("Knob"), true, m_system, nullptr), 1);
        QCOMPARE(doorField(*m_db, m_system + 1, QStringLiteral("D"), QStringLiteral("Text1")).toString(),
                 QStringLiteral("Knob"));
    }

    // A hardware type stored with a byte that is not valid UTF-8 is renamed as the list read it, byte for byte: bytes
    // another workstation wrote meanwhile, which show as the same text, are another type, and nothing is renamed.
    void hardwareWithABrokenByteIsRenamedAsRead_data() {
        QTest::addColumn<QByteArray>("meanwhile"); // the bytes the type then holds in the file
        QTest::addColumn<int>("renamed");
        QTest::newRow("as read") << QByteArray("Lever\xC3") << 1;
        QTest::newRow("other bytes, same text shown") << QByteArray("Lever\xC4") << -1;
    }
    void hardwareWithABrokenByteIsRenamedAsRead() {
        QFETCH(QByteArray, meanwhile);
        QFETCH(int, renamed);
        QVERIFY(addDoor(*m_db, m_system, 1, QStringLiteral("A")));
        const auto plant = [this](const QByteArray& bytes) {
            QVERIFY(m_db->exec(QStringLiteral("UPDATE Doors SET Text1 = CAST(? AS TEXT)"), {bytes}));
        };
        plant(QByteArray("Lever\xC3"));
        const std::vector<HardwareType> types = HardwareTypes(*m_db, m_system);
        QCOMPARE(int(types.size()), 1);
        QCOMPARE(types[0].text, QStringLiteral("Lever") + QChar::ReplacementCharacter);
        plant(meanwhile);
        QString error;
        QCOMPARE(RenameHardware(*m_db, types[0], QStringLiteral("Knob"), false, m_system, &error), renamed);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT CAST(Text1 AS BLOB) FROM Doors")).toByteArray(),
                 renamed > 0 ? QByteArray("Knob") : meanwhile);
        if (renamed < 0)
            QVERIFY2(error.startsWith(QStringLiteral("The hardware \"Lever")), qPrintable(error));
    }

    // The store itself keeps a door's label and texts to one line, whoever calls it: a label pasted with a line break
    // names the door it reads as, and no stored text holds a line break or a tab.
    void oneLineFieldsAreStoredAsOneLine_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("texts"); // description, location, hardware and its details, as pasted
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("stored");
        QTest::newRow("new door, line break at the end") << "D-301\r\n"
                                                         << "Boiler\r\n"
                                                         << QStringList{"ABC", "D-301"} << "Boiler";
        QTest::newRow("new door, line break inside")
            << "D-3\r\n01"
            << "Boiler\r\nroom" << QStringList{"ABC", "D-3 01"} << "Boiler room";
        QTest::newRow("shown door, tab and line break") << "ABC\n"
                                                        << "Boiler\troom\r" << QStringList{"ABC"} << "Boiler room";
    }
    void oneLineFieldsAreStoredAsOneLine() {
        QFETCH(QString, label);
        QFETCH(QString, texts);
        QFETCH(QStringList, labels);
        QFETCH(QString, stored);
        QVERIFY(addDoor(*m_db, m_system, 1, QStringLiteral("ABC"), QStringLiteral("Old")));
        DoorFields pasted = door(label, texts);
        pasted.location = pasted.hardware = pasted.hardwareDetails = texts;
        if (labels.size() == 1) {
            // The door the window shows, saved from its row as shown.
            pasted.shown = shownDoor(m_system, 1);
            pasted.doorID = double(m_system) * 10000 + 1;
        }
        double sequence = 0;
        const DoorSaveOutcome outcome = SaveDoorRecord(*m_db, m_system, sequence, pasted, Today);
        QVERIFY2(outcome.written, qPrintable(outcome.error));
        QStringList storedLabels;
        QSqlQuery q = m_db->select(
            QStringLiteral(
                "SELECT DoorLabel, DoorDescription, DoorLocation, Text1, Text2 FROM Doors WHERE SystemNumber "
                "= ? ORDER BY rowid"),
            {m_system});
        while (q.next()) {
            storedLabels << q.value(0).toString();
            if (q.value(0).toString() == labels.last()) {
                for (int i = 1; i <= 4; ++i)
                    QCOMPARE(q.value(i).toString(), stored);
            }
        }
        QCOMPARE(storedLabels, labels);
    }

    // A stored door saved from the window: its cross-key mark and its cross-keying rows agree afterwards. A mark the
    // user changed is written with its rows (a row of six empty key IDs for a door newly marked, none for one taken
    // off); a mark the user left as shown stays as the file holds it, with its rows, whatever another workstation made
    // of it meanwhile.
    void theCrossKeyMarkAndItsRowsAgree_data() {
        QTest::addColumn<bool>("stored");   // the mark in the file, with a row holding AA1 when marked
        QTest::addColumn<bool>("shown");    // the mark the window showed
        QTest::addColumn<bool>("saved");    // the box as saved
        QTest::addColumn<QString>("after"); // the mark, then the rows' first key IDs
        QTest::newRow("ticked") << false << false << true << "-1 ''";
        QTest::newRow("unticked") << true << true << false << "0";
        QTest::newRow("left ticked") << true << true << true << "-1 AA1";
        QTest::newRow("left unticked") << false << false << false << "0";
        // The mark shown was changed meanwhile: the save is refused and the file keeps its mark and rows.
        QTest::newRow("left ticked, taken off meanwhile") << false << true << true << "0";
        QTest::newRow("left unticked, cross-keyed meanwhile") << true << false << false << "-1 AA1";
    }
    void theCrossKeyMarkAndItsRowsAgree() {
        QFETCH(bool, stored);
        QFETCH(bool, shown);
        QFETCH(bool, saved);
        QFETCH(QString, after);
        QVERIFY(setPatterns(*m_db, m_system, workedPatterns()));
        QVERIFY(
            addDoor(*m_db, m_system, 1, QStringLiteral("X1"), QStringLiteral("Store"), Blanks(8), QString(), 0, shown));
        const double x1 = double(m_system) * 10000 + 1;
        const auto crossKey = [&] {
            QVERIFY(SaveCrossKeyedKeys(*m_db, m_system, shownDoor(m_system, 1),
                                       ReadCrossKeyedKeys(*m_db, m_system, DoorIDText(x1)),
                                       {KeyIDText(QStringLiteral("AA1"))}, nullptr));
        };
        if (shown)
            crossKey();
        DoorFields fields = door(QStringLiteral("X1"), QStringLiteral("Store"));
        fields.doorID = x1;
        fields.crossKeyed = saved;
        fields.shown = shownDoor(m_system, 1);
        if (stored != shown) {
            // Another workstation changed the mark after the window showed the door.
            if (stored) {
                crossKey();
            } else {
                QVERIFY(m_db->exec(QStringLiteral("UPDATE Doors SET Crosskeyed = 0")));
                QVERIFY(m_db->exec(QStringLiteral("DELETE FROM CrossKeyed")));
            }
        }
        double sequence = 0;
        const DoorSaveOutcome outcome = SaveDoorRecord(*m_db, m_system, sequence, fields, Today);
        QCOMPARE(outcome.written, stored == shown);
        QCOMPARE(outcome.changedMeanwhile, stored != shown);
        const QString state =
            m_db->scalar(QStringLiteral("SELECT Crosskeyed FROM Doors WHERE DoorID = ?"), {x1}).toString() +
            m_db->scalar(QStringLiteral("SELECT group_concat(' ' || quote(rtrim(KeyID1)), '') FROM CrossKeyed WHERE "
                                        "DoorID = ?"),
                         {DoorIDText(x1)})
                .toString()
                .replace(QStringLiteral("'AA1'"), QStringLiteral("AA1"));
        QCOMPARE(state, after);
    }

    // The cross-key window shows door X1; another workstation deletes it and adds Y1, which takes its number. The
    // window's save is refused and Y1 gets no cross-keying; the door under the label shown takes it.
    void crossKeyingGoesToTheDoorShownOnly() {
        QVERIFY(setPatterns(*m_db, m_system, workedPatterns()));
        QVERIFY(addDoor(*m_db, m_system, 1, QStringLiteral("X1")));
        const RowAsShown shownX1 = shownDoor(m_system, 1);
        QVERIFY(m_db->exec(QStringLiteral("DELETE FROM Doors")));
        QVERIFY(addDoor(*m_db, m_system, 1, QStringLiteral("Y1")));
        const KeyBoxes keys{KeyIDText(QStringLiteral("AA1"))};
        QString error;
        QVERIFY(!SaveCrossKeyedKeys(*m_db, m_system, shownX1, {}, keys, &error));
        QCOMPARE(error, ChangedMeanwhileMessage(QStringLiteral("The door X1")));
        QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM CrossKeyed")), 0);
        QVERIFY(SaveCrossKeyedKeys(*m_db, m_system, shownDoor(m_system, 1), {}, keys, &error));
        QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM CrossKeyed")), 1);
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 6 && QByteArray(argv[1]) == "--workstation")
        return workstation(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(),
                           QString::fromLocal8Bit(argv[4]), QByteArray(argv[5]).toInt());
    TestDoorStore test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_doorstore.moc"
