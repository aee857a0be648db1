#include "design/CreateKeySystem.h"
#include "fixtures/NewSystemDefinitions.h"
#include "fixtures/SuppliedFiles.h"
#include "platform/Database.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

// The final check of the soak run (keyloom_workstation check): a data folder whose rows all refer to rows that exist,
// and whose company information, program users, map legend and data-location settings hold what the workstations'
// last done writes gave them, passes; each reference to a row that is gone and each row not as written, planted by
// hand, is named with its count.
class TestSoakChecks : public QObject {
    Q_OBJECT

    struct Folder {
        SuppliedFiles files;
        std::unique_ptr<Database> keys;
        std::unique_ptr<Database> maps;
        std::unique_ptr<Database> settings;
        int system = 0;
        QJsonArray doneWrites;
        QString doneWritesPath() const { return QDir(files.folder()).filePath(QStringLiteral("DoneWrites1.json")); }
    };

    // A done write as a soak workstation keeps it: the row as shown and as written, and when it ran.
    static QJsonObject doneWrite(const QString& kind, const QString& row, const QStringList& shown,
                                 const QStringList& written, qint64 began, qint64 ended) {
        return {{QStringLiteral("kind"), kind},
                {QStringLiteral("row"), row},
                {QStringLiteral("shown"), QJsonArray::fromStringList(shown)},
                {QStringLiteral("written"), QJsonArray::fromStringList(written)},
                {QStringLiteral("began"), began},
                {QStringLiteral("ended"), ended}};
    }

    // The company information, program user 2, the system's map legend and the data-location settings, each as the
    // one done write of its row gave it.
    static bool addWrittenRows(Folder& f) {
        const QString systemName =
            f.keys->scalar(QStringLiteral("SELECT SystemName FROM KeySystem WHERE SystemID = ?"), {f.system})
                .toString();
        const QStringList legend{QStringLiteral("Fire doors"), QStringLiteral(" "),     QStringLiteral("Plant rooms"),
                                 QStringLiteral(" "),          QStringLiteral(" "),     QStringLiteral(" "),
                                 QStringLiteral(" "),          QStringLiteral("Vaults")};
        f.doneWrites = {
            doneWrite(QStringLiteral("company information"), {}, {},
                      {QStringLiteral("Lock & Co"),
                       QStringLiteral("1 Mill Lane"),
                       QStringLiteral("Keys cut while you "
                                      "wait"),
                       {},
                       {},
                       {}},
                      1000, 1010),
            doneWrite(QStringLiteral("program user"), QStringLiteral("2"), {},
                      {QStringLiteral("Clerk 1"), QStringLiteral("0000011")}, 1000, 1010),
            doneWrite(QStringLiteral("map legend"), QStringLiteral("%1 %2").arg(f.system).arg(systemName),
                      QStringList(8, QStringLiteral(" ")), legend, 1000, 1010),
            doneWrite(QStringLiteral("data-location settings"), {}, {},
                      {QStringLiteral("/data/KeySystem.cy2"),
                       QStringLiteral("1"),
                       {},
                       {},
                       QStringLiteral("0"),
                       QStringLiteral("/data/maps")},
                      1000, 1010),
        };
        Database& k = *f.keys;
        return k.exec(QStringLiteral("INSERT INTO CompanyInfo VALUES ('Lock & Co', '1 Mill Lane', 'Keys cut while you "
                                     "wait', '', '', '', '', '', '')")) &&
               k.exec(QStringLiteral("INSERT INTO ProgramUsers (ProgramUserID, UserName, Password, CreateSystem, "
                                     "ReadPrintPinning, IssueKeys, AddEditProgramUsers, AddEditKeyUsers, "
                                     "AlterKeyInformation, RunReports) SELECT 2, 'Clerk 1', Password, 0, 0, 0, 0, 0, "
                                     "-1, -1 FROM ProgramUsers WHERE ProgramUserID = 1")) &&
               k.exec(QStringLiteral("INSERT INTO Activity (SystemNumber, Form, Value1, Value2, Value3, Value4, "
                                     "Value5, Value6, LoggedUser) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      QVariantList{f.system} + QVariant(legend).toList()) &&
               f.settings->exec(QStringLiteral("INSERT INTO SystemInfo (NetworkPath, Networked, personel) VALUES "
                                               "('/data/KeySystem.cy2', -1, 0), ('/data/maps', 0, 0)"));
    }

    // A system with key AB-1 on page 1, door D-1 keyed to it and cross-keyed to it, placed on map 1 whose child is
    // map 2, and key user 100 of the listed department SALES.
    static bool makeFolder(Folder& f) {
        if (!f.files.ok())
            return false;
        f.keys = Database::open(f.files.keySystemPath());
        f.maps = Database::open(f.files.mapPath());
        f.settings = Database::open(f.files.settingsPath());
        if (!f.keys || !f.maps || !f.settings)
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
        return created.created && row > 0 && addWrittenRows(f) &&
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

    // The check's exit code and the rules it names broken, given the folder's done writes.
    static int check(const Folder& f, QStringList* broken) {
        QFile writes(f.doneWritesPath());
        if (!writes.open(QIODevice::WriteOnly) || writes.write(QJsonDocument(f.doneWrites).toJson()) < 0)
            return -1;
        writes.close();
        QProcess tool;
        tool.start(QStringLiteral(KEYLOOM_WORKSTATION),
                   {QStringLiteral("check"), f.files.keySystemPath(), f.doneWritesPath()});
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
        QTest::addColumn<QString>("file"); // keys, maps or settings
        QTest::addColumn<QString>("change");
        // A done write of a row after the folder's own, when one is planted: its kind, row, the values shown and those
        // written (each list joined by ';').
        QTest::addColumn<QStringList>("laterWrite");
        QTest::addColumn<QString>("named");
        QTest::newRow("cross-keyed key renamed")
            << QStringLiteral("keys")
            << QStringLiteral("UPDATE Patterns SET Label = 'AB-711      ' WHERE rtrim(Label) = 'AB-1'") << QStringList()
            << QStringLiteral("cross-keying naming key IDs no key carries: 1");
        QTest::newRow("cross-keying names in its sixth key ID one no key carries")
            << QStringLiteral("keys")
            << QStringLiteral("INSERT INTO CrossKeyed (SystemNumber, DoorID, KeyID1, KeyID2, KeyID6) SELECT "
                              "SystemNumber, DoorID, KeyID1, '', 'AB-9' FROM CrossKeyed")
            << QStringList() << QStringLiteral("cross-keying naming key IDs no key carries: 1");
        QTest::newRow("register row on the page moved to")
            << QStringLiteral("keys") << QStringLiteral("UPDATE AllKeys SET PageNumber = 3") << QStringList()
            << QStringLiteral("key-ID register rows on another page or position than their key: 1");
        QTest::newRow("holder's department deleted")
            << QStringLiteral("keys") << QStringLiteral("DELETE FROM Department") << QStringList()
            << QStringLiteral("key users' departments not in the department list: 1");
        QTest::newRow("door placed on a map deleted")
            << QStringLiteral("maps")
            << QStringLiteral("UPDATE Map SET MapParentID = 0 WHERE MapID = 2; DELETE FROM Map WHERE MapID = 1")
            << QStringList() << QStringLiteral("doors linked to a map the map file does not hold: 1");
        QTest::newRow("child map of a parent deleted")
            << QStringLiteral("maps") << QStringLiteral("UPDATE Map SET MapID = 3 WHERE MapID = 1") << QStringList()
            << QStringLiteral("child maps whose parent the map file does not hold: 1");
        QTest::newRow("two program users of one name")
            << QStringLiteral("keys")
            << QStringLiteral("INSERT INTO ProgramUsers (ProgramUserID, UserName, Password) SELECT 3, upper(UserName), "
                              "Password FROM ProgramUsers WHERE ProgramUserID = 1")
            << QStringList() << QStringLiteral("program user names held by two users: 1");
        QTest::newRow("map of a key system deleted")
            << QStringLiteral("keys")
            << QStringLiteral("DELETE FROM KeySystem; DELETE FROM Patterns; DELETE FROM AllKeys; DELETE FROM Doors; "
                              "DELETE FROM CrossKeyed; DELETE FROM Department; DELETE FROM KeyUsers; DELETE FROM "
                              "Activity")
            << QStringList() << QStringLiteral("Map rows of no key system: 2");
        QTest::newRow("door marked cross-keyed, its cross-keying rows deleted")
            << QStringLiteral("keys") << QStringLiteral("DELETE FROM CrossKeyed") << QStringList()
            << QStringLiteral("doors marked cross-keyed without cross-keying rows: 1");
        QTest::newRow("cross-keyed door's mark cleared")
            << QStringLiteral("keys") << QStringLiteral("UPDATE Doors SET Crosskeyed = 0") << QStringList()
            << QStringLiteral("cross-keying rows of doors not marked cross-keyed: 1");
        QTest::newRow("company name written over after its last done write")
            << QStringLiteral("keys") << QStringLiteral("UPDATE CompanyInfo SET CompanyName = 'Other Locks'")
            << QStringList() << QStringLiteral("company information not as its last done write left it: 1");
        QTest::newRow("program user given a right after its last done write")
            << QStringLiteral("keys")
            << QStringLiteral("UPDATE ProgramUsers SET IssueKeys = -1 WHERE ProgramUserID = 2") << QStringList()
            << QStringLiteral("program user not as its last done write left it: 1");
        QTest::newRow("program user renamed after its last done write")
            << QStringLiteral("keys")
            << QStringLiteral("UPDATE ProgramUsers SET UserName = 'Temp' WHERE ProgramUserID = 2") << QStringList()
            << QStringLiteral("program user not as its last done write left it: 1");
        QTest::newRow("program user deleted after its last done write")
            << QStringLiteral("keys") << QStringLiteral("DELETE FROM ProgramUsers WHERE ProgramUserID = 2")
            << QStringList() << QStringLiteral("program user not as its last done write left it: 1");
        QTest::newRow("legend text written over after its last done write")
            << QStringLiteral("keys") << QStringLiteral("UPDATE Activity SET LoggedUser = 'Strong rooms'")
            << QStringList() << QStringLiteral("map legend not as its last done write left it: 1");
        QTest::newRow("map folder written over after its last done write")
            << QStringLiteral("settings") << QStringLiteral("UPDATE SystemInfo SET NetworkPath = '/x' WHERE rowid = 2")
            << QStringList() << QStringLiteral("data-location settings not as its last done write left it: 1");
        QTest::newRow("company saved over a name its window had not shown")
            << QStringLiteral("keys") << QStringLiteral("UPDATE CompanyInfo SET CompanySlogan = 'Open on Sundays'")
            << QStringList{QStringLiteral("company information"), QString(),
                           QStringLiteral("Old Locks;1 Mill Lane;Keys cut while you wait;;;"),
                           QStringLiteral("Lock & Co;1 Mill Lane;Open on Sundays;;;")}
            << QStringLiteral("company information written over a change its window had not shown: 1");
        QTest::newRow("program user saved over the user that took its number")
            << QStringLiteral("keys")
            << QStringLiteral("UPDATE ProgramUsers SET IssueKeys = -1 WHERE ProgramUserID = 2")
            << QStringList{QStringLiteral("program user"), QStringLiteral("2"), QStringLiteral("Clerk 9;0000001"),
                           QStringLiteral("Clerk 1;0010011")}
            << QStringLiteral("program user written over a change its window had not shown: 1");
    }
    void referenceToRowGone() {
        QFETCH(QString, file);
        QFETCH(QString, change);
        QFETCH(QStringList, laterWrite);
        QFETCH(QString, named);
        Folder f;
        QVERIFY(makeFolder(f));
        Database& db = file == QLatin1String("maps")       ? *f.maps
                       : file == QLatin1String("settings") ? *f.settings
                                                           : *f.keys;
        for (const QString& statement : change.split(QStringLiteral("; ")))
            QVERIFY2(db.exec(statement), qPrintable(db.lastError()));
        if (!laterWrite.isEmpty())
            f.doneWrites << doneWrite(laterWrite[0], laterWrite[1], laterWrite[2].split(QLatin1Char(';')),
                                      laterWrite[3].split(QLatin1Char(';')), 2000, 2010);
        QStringList broken;
        QCOMPARE(check(f, &broken), 1);
        QVERIFY2(broken.contains(named), qPrintable(broken.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestSoakChecks)
#include "tst_soakchecks.moc"
