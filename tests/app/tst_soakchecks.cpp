#include "design/CreateKeySystem.h"
#include "fixtures/NewSystemDefinitions.h"
#include "fixtures/SuppliedFiles.h"
#include "platform/Database.h"

#include <QProcess>
#include <QtTest>

// The final check of the soak run (keyloom_workstation check): a data folder whose rows all refer to rows that exist
// passes, and each reference to a row that is gone, planted by hand, is named with its count.
class TestSoakChecks : public QObject {
    Q_OBJECT

    struct Folder {
        SuppliedFiles files;
        std::unique_ptr<Database> keys;
        std::unique_ptr<Database> maps;
        int system = 0;
    };

    // A system with key AB-1 on page 1, door D-1 keyed to it and cross-keyed to it, placed on map 1 whose child is
    // map 2, and key user 100 of the listed department SALES.
    static bool makeFolder(Folder& f) {
        if (!f.files.ok())
            return false;
        f.keys = Database::open(f.files.keySystemPath());
        f.maps = Database::open(f.files.mapPath());
        if (!f.keys || !f.maps)
            return false;
        const CreateOutcome created =
            CreateKeySystem(*f.keys, StandardSystem(QStringLiteral("5"), QStringLiteral("24682")));
        f.system = created.systemID;
        const int s = f.system;
        Database& k = *f.keys;
        const qint64 row =
            k.scalar(QStringLiteral("SELECT rowid FROM Patterns WHERE SystemNumber = ? AND PageNumber = 1 "
                                    "AND Position = 3"),
                     {s})
                .toLongLong();
        return created.created && row > 0 &&
               k.exec(QStringLiteral("UPDATE Patterns SET Label = 'AB-1        ' WHERE rowid = ?"), {row}) &&
               k.exec(QStringLiteral("INSERT INTO AllKeys (SystemNumber, KeyID, Cuts, Position, PageNumber) SELECT "
                                     "SystemNumber, Label, Cuts, Position, PageNumber FROM Patterns WHERE rowid = ?"),
                      {row}) &&
               k.exec(QStringLiteral("INSERT INTO Doors (SystemNumber, DoorID, DoorLabel, CutsLabel, Crosskeyed, "
                                     "LinkMapID) VALUES (?, ?, 'D-1', 'AB-1        ', -1, 1)"),
                      {s, s * 10000.0 + 1}) &&
               k.exec(QStringLiteral("INSERT INTO CrossKeyed (SystemNumber, DoorID, KeyID1, KeyID2) VALUES (?, ?, "
                                     "'AB-1        ', '')"),
                      {s, QString::number(s * 10000 + 1)}) &&
               k.exec(QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (?, 'SALES')"), {s}) &&
               k.exec(QStringLiteral("INSERT INTO KeyUsers (SystemNumber, UserID, UserIDNumber, Department) VALUES "
                                     "(?, 1, '100', 'SALES')"),
                      {s}) &&
               f.maps->exec(QStringLiteral("INSERT INTO Map (MapID, MapName, MapPath, MapParentID, SystemNumber) "
                                           "VALUES (1, 'Hall A', '/maps/a.bmp', 0, ?), (2, 'Hall A East', "
                                           "'/maps/b.bmp', 1, ?)"),
                            {s, s});
    }

    // The check's exit code and the rules it names broken.
    static int check(const Folder& f, QStringList* broken) {
        QProcess tool;
        tool.start(QStringLiteral(KEYLOOM_WORKSTATION), {QStringLiteral("check"), f.files.keySystemPath()});
        if (!tool.waitForFinished(60000))
            return -1;
        for (const QString& line : QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            if (line.startsWith(QStringLiteral("broken: ")))
                *broken << line.mid(8);
        }
        return tool.exitCode();
    }

private slots:
    void soundFolderPasses() {
        Folder f;
        QVERIFY(makeFolder(f));
        QStringList broken;
        QCOMPARE(check(f, &broken), 0);
        QCOMPARE(broken, QStringList());
    }

    void referenceToRowGone_data() {
        QTest::addColumn<bool>("inMapFile");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("named");
        QTest::newRow("cross-keyed key renamed")
            << false << QStringLiteral("UPDATE Patterns SET Label = 'AB-711      ' WHERE rtrim(Label) = 'AB-1'")
            << QStringLiteral("cross-keying naming key IDs no key carries: 1");
        QTest::newRow("cross-keying names in its sixth key ID one no key carries")
            << false
            << QStringLiteral("INSERT INTO CrossKeyed (SystemNumber, DoorID, KeyID1, KeyID2, KeyID6) SELECT "
                              "SystemNumber, DoorID, KeyID1, '', 'AB-9' FROM CrossKeyed")
            << QStringLiteral("cross-keying naming key IDs no key carries: 1");
        QTest::newRow("register row on the page moved to")
            << false << QStringLiteral("UPDATE AllKeys SET PageNumber = 3")
            << QStringLiteral("key-ID register rows on another page or position than their key: 1");
        QTest::newRow("holder's department deleted")
            << false << QStringLiteral("DELETE FROM Department")
            << QStringLiteral("key users' departments not in the department list: 1");
        QTest::newRow("door placed on a map deleted")
            << true << QStringLiteral("UPDATE Map SET MapParentID = 0 WHERE MapID = 2; DELETE FROM Map WHERE MapID = 1")
            << QStringLiteral("doors linked to a map the map file does not hold: 1");
        QTest::newRow("child map of a parent deleted")
            << true << QStringLiteral("UPDATE Map SET MapID = 3 WHERE MapID = 1")
            << QStringLiteral("child maps whose parent the map file does not hold: 1");
        QTest::newRow("two program users of one name")
            << false
            << QStringLiteral("INSERT INTO ProgramUsers (ProgramUserID, UserName, Password) SELECT 2, upper(UserName), "
                              "Password FROM "
                              "ProgramUsers WHERE ProgramUserID = 1")
            << QStringLiteral("program user names held by two users: 1");
    }
    void referenceToRowGone() {
        QFETCH(bool, inMapFile);
        QFETCH(QString, change);
        QFETCH(QString, named);
        Folder f;
        QVERIFY(makeFolder(f));
        Database& file = inMapFile ? *f.maps : *f.keys;
        for (const QString& statement : change.split(QStringLiteral("; ")))
            QVERIFY2(file.exec(statement), qPrintable(file.lastError()));
        QStringList broken;
        QCOMPARE(check(f, &broken), 1);
        QVERIFY2(broken.contains(named), qPrintable(broken.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestSoakChecks)
#include "tst_soakchecks.moc"
