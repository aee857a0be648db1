#include "common/TextEncoder.h"
#include "fixtures/SuppliedFiles.h"
#include "mainpage/DoorsOfKeys.h"
#include "mainpage/KeyLists.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

#include <QtTest>

// The doors a key opens: the register's keys that fit a master, and the doors keyed to them.
class TestDoorsOfKeys : public QObject {
    Q_OBJECT

    static QString encoded(QString text) { return EncodeText(text) ? text : QString(); }

private slots:
    void mastersCollectTheirKeysAndTheirDoors() {
        SuppliedFiles files;
        QVERIFY(files.ok());
        auto db = Database::open(files.keySystemPath());
        QVERIFY(db);
        const QList<std::pair<const char*, const char*>> keys{{"AA1         ", "51234 "},
                                                              {"AA12        ", "52234 "},
                                                              {"BB1         ", "41234 "},
                                                              {"AA1         ", "51234 "},
                                                              {"ABCDEFGHIJKL", "59999 "}};
        for (const auto& [keyID, cuts] : keys)
            QVERIFY(db->exec(QStringLiteral("INSERT INTO AllKeys (SystemNumber, KeyID, Cuts) VALUES (1, ?, ?)"),
                             {QLatin1String(keyID), encoded(QLatin1String(cuts))}));
        const QList<std::tuple<const char*, const char*, const char*>> doors{{"D-1", "Boiler", "AA1         "},
                                                                             {"D-2", "Roof", "AA12        "},
                                                                             {"D-3", "Lab", "BB1"},
                                                                             {"X-4", "Store", "AA1"},
                                                                             {"D-5", "Vault", "ABCDEFGHIJKL"}};
        for (const auto& [label, description, keyID] : doors)
            QVERIFY(db->exec(QStringLiteral("INSERT INTO Doors (SystemNumber, DoorLabel, DoorDescription, CutsLabel) "
                                            "VALUES (1, ?, ?, ?)"),
                             {QLatin1String(label), QLatin1String(description), QLatin1String(keyID)}));
        Recordset allKeys;
        QVERIFY(allKeys.open(*db, QStringLiteral("AllKeys")));
        Recordset doorRows;
        QVERIFY(doorRows.open(*db, QStringLiteral("Doors")));

        // A master whose first cut is 5 and the rest as the system master: the keys starting with 5, each once.
        const QString mask = CutMask(QStringLiteral("54613"), QStringLiteral("24613"), 5);
        const QStringList fitting = KeyIDsFittingMask(allKeys, mask);
        QCOMPARE(fitting, QStringList({QStringLiteral("AA1         "), QStringLiteral("AA12        "),
                                       QStringLiteral("ABCDEFGHIJKL")}));
        QCOMPARE(KeyIDsFittingMask(allKeys, QStringLiteral("xxxxx")).size(), 4);

        QCOMPARE(ShownLines(DoorLinesOfKeyIDs(doorRows, fitting, QString())),
                 QStringList({QStringLiteral("D-1     Boiler"), QStringLiteral("X-4     Store"),
                              QStringLiteral("D-2     Roof"), QStringLiteral("D-5     Vault")}));
        // A change key: AA1 keys its own doors, not AA12's; the search keeps the door IDs it begins.
        QCOMPARE(ShownLines(DoorLinesOfKeyIDs(doorRows, {QStringLiteral("AA1")}, QStringLiteral("d"))),
                 QStringList{QStringLiteral("D-1     Boiler")});
        QCOMPARE(ShownLines(DoorLinesOfKeyIDs(doorRows, {QStringLiteral("ABCDEFGHIJKL")}, QString())),
                 QStringList{QStringLiteral("D-5     Vault")});
        // A door named by two collected key IDs of the same key is listed once.
        QCOMPARE(DoorLinesOfKeyIDs(doorRows, {QStringLiteral("AA1"), QStringLiteral("AA1   ")}, QString()).size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestDoorsOfKeys)
#include "tst_doorsofkeys.moc"
