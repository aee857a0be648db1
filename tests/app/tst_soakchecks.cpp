#include "WorkstationWrites.h"
#include "WriteBases.h"
#include "WriteBasis.h"
#include "WriteJudgement.h"
#include "common/RowAsShown.h"
#include "design/CreateKeySystem.h"
#include "fixtures/NewSystemDefinitions.h"
#include "fixtures/SuppliedFiles.h"
#include "holders/DepartmentNames.h"
#include "holders/KeyUserRecords.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

// The final check of the soak run (keyloom_workstation check): a data folder whose rows all refer to rows that exist,
// and whose company information, program users, map legend and data-location settings hold what the workstations'
// last done writes gave them, passes; each reference to a row that is gone and each row not as written, planted by
// hand, is named with its count. A workstation killed before it wrote its done writes is said to be, and the file's
// own rules still decide. Each write of the run is judged by the rows it rests on as its store found them when it
// took the write lock.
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

    // The check's exit code and the rules it names broken, given the folder's done writes and those of `others`
    // (`said`: every line it printed).
    static int check(const Folder& f, QStringList* broken, const QStringList& others = {},
                     QStringList* said = nullptr) {
        QFile writes(f.doneWritesPath());
        if (!writes.open(QIODevice::WriteOnly) || writes.write(QJsonDocument(f.doneWrites).toJson()) < 0)
            return -1;
        writes.close();
        QProcess tool;
        tool.start(QStringLiteral(KEYLOOM_WORKSTATION),
                   QStringList{QStringLiteral("check"), f.files.keySystemPath(), f.doneWritesPath()} + others);
        if (!tool.waitForFinished(60000))
            return -1;
        for (const QString& line : QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            if (said)
                *said << line;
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

    // The other workstation was killed before it wrote its done writes: what it wrote is not known, so the rows only
    // the soak writes are not compared with the done writes at all (a row it wrote last is no fault), while every
    // rule of the files still decides.
    void killedWorkstation_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("company information written after the known done writes")
            << QStringLiteral("UPDATE CompanyInfo SET CompanyName = 'Other Locks'") << 0 << QStringList();
        QTest::newRow("cross-keying naming a key no key carries")
            << QStringLiteral("UPDATE Patterns SET Label = 'AB-711      ' WHERE rtrim(Label) = 'AB-1'") << 1
            << QStringList{QStringLiteral("cross-keying naming key IDs no key carries: 1")};
    }
    void killedWorkstation() {
        QFETCH(QString, change);
        QFETCH(int, exitCode);
        QFETCH(QStringList, named);
        Folder f;
        QVERIFY(makeFolder(f));
        if (!change.isEmpty())
            QVERIFY2(f.keys->exec(change), qPrintable(f.keys->lastError()));
        const QString missing = QDir(f.files.folder()).filePath(QStringLiteral("DoneWrites2.json"));
        QStringList broken;
        QStringList said;
        QCOMPARE(check(f, &broken, {missing}, &said), exitCode);
        for (const QString& rule : named)
            QVERIFY2(broken.contains(rule), qPrintable(broken.join(QLatin1Char('\n'))));
        QVERIFY(!broken.join(QLatin1Char('\n')).contains(QStringLiteral("done write")));
        QVERIFY2(said.filter(QStringLiteral("DoneWrites2.json is missing: its workstation was killed")).size() == 1,
                 qPrintable(said.join(QLatin1Char('\n'))));
    }

    // A write resting on key user 100 and program user 1 as read, made by a store that either refuses (a transaction
    // rolled back), writes (its own change of the user, committed) or decides without a transaction; meanwhile
    // another workstation may have changed a row. A refusal with every row as shown and no rule against it is false;
    // a write done over a row no longer as shown (a password hash included) wrote over a change.
    void writeJudgedByTheFile_data() {
        QTest::addColumn<QString>("meanwhile"); // another workstation's change before the write
        QTest::addColumn<QString>("store");     // refuses, writes, or decides alone
        QTest::addColumn<bool>("ruleHolds");    // the rule the write may be refused for holds in the file
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("explained");
        QTest::addColumn<bool>("overwritten"); // of a write done
        const QString phone = QStringLiteral("UPDATE KeyUsers SET WorkPhone = '555' WHERE UserIDNumber = '100'");
        const QString password = QStringLiteral("UPDATE ProgramUsers SET Password = Password || 'x' WHERE "
                                                "ProgramUserID = 1");
        QTest::newRow("refused, all as shown") << QString() << "refuses" << false << true << false << false;
        QTest::newRow("refused, the user changed") << phone << "refuses" << false << true << true << false;
        QTest::newRow("refused, the password changed") << password << "refuses" << false << true << true << false;
        QTest::newRow("refused, the system deleted")
            << QStringLiteral("DELETE FROM KeySystem") << "refuses" << false << true << true << false;
        QTest::newRow("refused for a rule that holds") << QString() << "refuses" << true << true << true << false;
        QTest::newRow("written over the rows as shown") << QString() << "writes" << false << true << false << false;
        QTest::newRow("written over a changed user") << phone << "writes" << false << true << true << true;
        QTest::newRow("written over a changed password") << password << "writes" << false << true << true << true;
        // A store that decides without a transaction is judged by the file read after it, while no other
        // workstation has written it since the write began; otherwise what it found is not known.
        QTest::newRow("decided without a transaction")
            << QString() << "decides alone" << false << true << false << false;
        QTest::newRow("decided without a transaction, the user changed")
            << phone << "decides alone" << false << true << true << false;
        QTest::newRow("decided without a transaction while another workstation wrote")
            << QString() << "decides alone while another writes" << false << false << false << false;
    }
    void writeJudgedByTheFile() {
        QFETCH(QString, meanwhile);
        QFETCH(QString, store);
        QFETCH(bool, ruleHolds);
        QFETCH(bool, checked);
        QFETCH(bool, explained);
        QFETCH(bool, overwritten);
        // A key system row and its key user 100, beside the supplied administrator.
        SuppliedFiles files;
        QVERIFY(files.ok());
        const std::unique_ptr<Database> keys = Database::open(files.keySystemPath());
        QVERIFY(keys);
        Database& db = *keys;
        const int system = 7;
        QVERIFY(db.exec(QStringLiteral("INSERT INTO KeySystem (SystemID, SystemName) VALUES (?, 'Site')"), {system}));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO KeyUsers (SystemNumber, UserID, UserIDNumber, Department) VALUES "
                                       "(?, 1, '100', 'SALES')"),
                        {system}));
        const auto rowOf = [&](const QString& table, const QString& where) {
            Recordset rows;
            return rows.open(db, table, where) && rows.recordCount() == 1 ? RowAsShown::fromRecordset(rows)
                                                                          : RowAsShown();
        };
        const RowAsShown user = rowOf(QStringLiteral("KeyUsers"), QStringLiteral("UserIDNumber = '100'"));
        const RowAsShown programUser = rowOf(QStringLiteral("ProgramUsers"), QStringLiteral("ProgramUserID = 1"));
        QVERIFY(!user.isEmpty() && !programUser.isEmpty());
        WriteBasis basis;
        basis.restsOnRow(db, QStringLiteral("the key user"), QStringLiteral("KeyUsers"), user);
        basis.restsOnRow(db, QStringLiteral("the program user"), QStringLiteral("ProgramUsers"), programUser);
        basis.mayRefuseOn(db, QStringLiteral("the key system"), [&](Database& file) {
            return file.scalar(QStringLiteral("SELECT count(*) FROM KeySystem WHERE SystemID = ?"), {system}).toInt() ==
                   1;
        });
        basis.refusedWhen(db, QStringLiteral("the rule"), [ruleHolds](Database&) { return ruleHolds; });
        if (!meanwhile.isEmpty())
            QVERIFY2(db.exec(meanwhile), qPrintable(db.lastError()));
        const WriteBasis::Verdict verdict = basis.watch([&] {
            if (store == QLatin1String("decides alone while another writes")) {
                const std::unique_ptr<Database> other = Database::open(files.keySystemPath());
                QVERIFY(other && other->exec(QStringLiteral("UPDATE KeySystem SET SystemName = 'Site 2'")));
                return;
            }
            if (store == QLatin1String("decides alone"))
                return;
            QVERIFY(db.beginImmediate());
            if (store == QLatin1String("writes")) {
                // The store's own change, after the rows were read: not a change the write was made over.
                QVERIFY(db.exec(QStringLiteral("UPDATE KeyUsers SET WorkPhone = '777' WHERE UserIDNumber = '100'")));
                QVERIFY(db.commit());
            } else {
                QVERIFY(db.rollback());
            }
        });
        QCOMPARE(store == QLatin1String("writes") ? verdict.doneChecked : verdict.refusalChecked, checked);
        QCOMPARE(verdict.explained, explained);
        if (store == QLatin1String("writes"))
            QCOMPARE(verdict.overwritten, overwritten);
        QVERIFY(!verdict.changed.join(QLatin1Char(' ')).contains(QStringLiteral("555")));
    }

    // A refusal for a name rule is judged by the file too: a program user renamed or added under a name another user
    // has, or one that reads as it, and a key system created under a stored system's name, are refused by a rule that
    // holds; under a name no one has, nothing explains a refusal.
    void nameRefusalsJudgedByTheFile_data() {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("explained");
        QTest::newRow("user renamed to another's name") << "renamed"
                                                        << "Clerk 2" << true;
        QTest::newRow("user renamed to a look-alike") << "renamed" << QString::fromUtf8("\xd0\xa1lerk 2") << true;
        QTest::newRow("user renamed to a free name") << "renamed"
                                                     << "Clerk 9" << false;
        QTest::newRow("user keeping its own name") << "renamed"
                                                   << "Clerk 3" << false;
        QTest::newRow("user added under another's name") << "added"
                                                         << "Clerk 2" << true;
        QTest::newRow("user added under a free name") << "added"
                                                      << "Clerk 9" << false;
        QTest::newRow("system created under a stored name") << "system"
                                                            << " site " << true;
        QTest::newRow("system created under a free name") << "system"
                                                          << "Site 2" << false;
    }
    void nameRefusalsJudgedByTheFile() {
        QFETCH(QString, write);
        QFETCH(QString, name);
        QFETCH(bool, explained);
        SuppliedFiles files;
        QVERIFY(files.ok());
        const std::unique_ptr<Database> keys = Database::open(files.keySystemPath());
        QVERIFY(keys);
        Database& db = *keys;
        QVERIFY(db.exec(QStringLiteral("INSERT INTO KeySystem (SystemID, SystemName) VALUES (7, 'Site')")));
        QVERIFY2(db.exec(QStringLiteral(
                     "INSERT INTO ProgramUsers (ProgramUserID, UserName, Password) VALUES (2, 'Clerk 2', 'x'), "
                     "(3, 'Clerk 3', 'x')")),
                 qPrintable(db.lastError()));
        Recordset clerk;
        QVERIFY(clerk.open(db, QStringLiteral("ProgramUsers"), QStringLiteral("ProgramUserID = 3")));
        const WriteBasis basis =
            write == QLatin1String("system")
                ? WriteBases::systemCreated(db, name)
                : WriteBases::programUserNamed(
                      db, write == QLatin1String("added") ? RowAsShown() : RowAsShown::fromRecordset(clerk), name);
        // The store refuses under the write lock.
        const WriteBasis::Verdict verdict = basis.watch([&] {
            QVERIFY(db.beginImmediate());
            QVERIFY(db.rollback());
        });
        QVERIFY(verdict.refusalChecked);
        QCOMPARE(verdict.explained, explained);
    }

    // A listed department whose row was deleted and whose number another system's department of the same name took
    // is no longer the row listed: a refusal of its rename is explained.
    void departmentNumberTakenInAnotherSystem() {
        SuppliedFiles files;
        QVERIFY(files.ok());
        const std::unique_ptr<Database> keys = Database::open(files.keySystemPath());
        QVERIFY(keys);
        Database& db = *keys;
        QVERIFY(
            db.exec(QStringLiteral("INSERT INTO KeySystem (SystemID, SystemName) VALUES (7, 'Site'), (8, 'Annex')")));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (7, 'DEPT-D')")));
        const QList<DepartmentNames::Listed> listed = DepartmentNames::listedOf(db, 7);
        QCOMPARE(listed.size(), 1);
        const WriteBasis basis = WriteBases::department(db, 7, listed.first().asRead);
        QVERIFY(db.exec(QStringLiteral("UPDATE Department SET SystemNumber = 8")));
        const WriteBasis::Verdict verdict = basis.watch([&] {
            QVERIFY(db.beginImmediate());
            QVERIFY(db.rollback());
        });
        QVERIFY(verdict.refusalChecked);
        QVERIFY(verdict.explained);
    }

private:
    // What a write of one kind rests on, as the soak run reads it, in a folder of makeFolder() with unit 1 of AB-1
    // issued and door D-1 of hardware "Lever": the row as shown, another workstation's change of it, and the write a
    // store made to write by the row's number makes (never looking at what was shown).
    struct KindCase {
        WriteBasis basis;
        QString meanwhile;
        QString byNumber;
    };
    static bool kindCase(Folder& f, const QString& kind, KindCase& c) {
        Database& db = *f.keys;
        const int s = f.system;
        if (!db.exec(QStringLiteral("INSERT INTO KeyUnit (UnitIDNumber, UnitID, KeyID, SystemNumber) VALUES (1, '1', "
                                    "'AB-1        ', ?)"),
                     {s}) ||
            !db.exec(QStringLiteral("UPDATE Doors SET Text1 = 'Lever'")))
            return false;
        const QString where = QStringLiteral(" WHERE SystemNumber = %1").arg(s);
        if (kind == QLatin1String("key record")) {
            const QList<KeyRecordEdit> keys = WorkstationWrites::ShownKeys(db, s, 150);
            const auto key = std::find_if(keys.cbegin(), keys.cend(),
                                          [](const KeyRecordEdit& k) { return k.key.keyID == QLatin1String("AB-1"); });
            if (key == keys.cend())
                return false;
            // Its description typed over (a key ID left as it is: doors name it, so a rename would be refused by
            // rule).
            KeyRecordEdit typed = *key;
            typed.description = QStringLiteral("Boiler room");
            c.basis = WriteBases::keySave(db, *key, typed);
            c.meanwhile = QStringLiteral("UPDATE Patterns SET Description = 'Plant room' WHERE rtrim(Label) = 'AB-1'");
            c.byNumber = QStringLiteral("UPDATE Patterns SET Description = 'Boiler room'") + where +
                         QStringLiteral(" AND PageNumber = 1 AND Position = 3");
        } else if (kind == QLatin1String("key user")) {
            const QList<KeyUserRecord> users = KeyUserRecords::usersOf(db, s);
            if (users.size() != 1)
                return false;
            c.basis = WriteBases::keyUserSave(db, s, users.first());
            c.meanwhile = QStringLiteral("UPDATE KeyUsers SET WorkPhone = '555'");
            c.byNumber = QStringLiteral("UPDATE KeyUsers SET Title = 'Dr'") + where + QStringLiteral(" AND UserID = 1");
        } else if (kind == QLatin1String("door")) {
            Recordset doors;
            if (!WorkstationWrites::OpenDoors(db, s, doors))
                return false;
            const QList<WorkstationWrites::ShownDoor> shown = WorkstationWrites::ShownDoors(doors);
            if (shown.size() != 1)
                return false;
            c.basis = WriteBases::door(db, s, shown.first().row);
            c.meanwhile = QStringLiteral("UPDATE Doors SET DoorDescription = 'Plant room'");
            c.byNumber = QStringLiteral("UPDATE Doors SET DoorLocation = 'Hall'") + where +
                         QStringLiteral(" AND DoorID = %1").arg(shown.first().doorID, 0, 'f', 0);
        } else if (kind.startsWith(QLatin1String("unit"))) {
            const QList<WorkstationWrites::ShownUnit> units = WorkstationWrites::ShownUnits(db, s);
            if (units.size() != 1 || units.first().assignment != 0)
                return false;
            c.basis = WriteBases::unitDelete(db, s, units.first());
            // The unit's row as listed, or (the unit held meanwhile) its free state.
            c.meanwhile = kind == QLatin1String("unit")
                              ? QStringLiteral("UPDATE KeyUnit SET UnitIDNumber = 2")
                              : QStringLiteral("INSERT INTO UsertoUnit (SystemNumber, KeyID, UnitID, UserID) VALUES "
                                               "(%1, 'AB-1        ', '1', '100')")
                                    .arg(s);
            c.byNumber = QStringLiteral("DELETE FROM KeyUnit") + where + QStringLiteral(" AND UnitID = '1'");
        } else if (kind == QLatin1String("department")) {
            const QList<DepartmentNames::Listed> listed = DepartmentNames::listedOf(db, s);
            if (listed.size() != 1)
                return false;
            c.basis = WriteBases::department(db, s, listed.first().asRead);
            c.meanwhile = QStringLiteral("UPDATE Department SET Department = 'SALES EAST'");
            c.byNumber = QStringLiteral("UPDATE Department SET Department = 'MARKETING'") + where;
        } else if (kind == QLatin1String("hardware")) {
            const std::vector<HardwareType> types = HardwareTypes(db, s);
            if (types.size() != 1)
                return false;
            c.basis = WriteBases::hardwareRename(db, s, types.front());
            // Put on another door meanwhile.
            c.meanwhile = QStringLiteral("INSERT INTO Doors (SystemNumber, DoorID, DoorLabel, Text1) VALUES (%1, %2, "
                                         "'D-2', 'Lever')")
                              .arg(s)
                              .arg(s * 10000 + 2);
            c.byNumber = QStringLiteral("UPDATE Doors SET Text1 = 'Deadbolt'") + where;
        } else if (kind == QLatin1String("program user")) {
            const QList<WorkstationWrites::ShownProgramUser> users = WorkstationWrites::ShownProgramUsers(db);
            const auto clerk = std::find_if(users.cbegin(), users.cend(),
                                            [](const WorkstationWrites::ShownProgramUser& u) { return u.id == 2; });
            if (clerk == users.cend())
                return false;
            c.basis = WriteBases::programUser(db, clerk->asRead);
            c.meanwhile = QStringLiteral("UPDATE ProgramUsers SET IssueKeys = -1 WHERE ProgramUserID = 2");
            c.byNumber = QStringLiteral("UPDATE ProgramUsers SET UserName = 'Clerk 5' WHERE ProgramUserID = 2");
        } else if (kind == QLatin1String("company")) {
            const WorkstationWrites::ShownCompanyInfo company = WorkstationWrites::ShownCompany(db);
            if (!company.details)
                return false;
            c.basis = WriteBases::company(db, company.asRead);
            c.meanwhile = QStringLiteral("UPDATE CompanyInfo SET CompanySlogan = 'Open on Sundays'");
            c.byNumber = QStringLiteral("UPDATE CompanyInfo SET CompanyName = 'Other Locks'");
        } else {
            return false;
        }
        return true;
    }

    // A stand-in store under the write lock: it writes `sql` and commits (done), or writes nothing (refused, with the
    // message given or none).
    static WorkstationWrites::Outcome standInStore(Database& db, const QString& sql, const QString& message) {
        using WorkstationWrites::Result;
        if (!db.beginImmediate())
            return {Result::Failed, db.lastError()};
        if (sql.isEmpty()) {
            db.rollback();
            return {Result::Refused, message};
        }
        if (!db.exec(sql) || !db.commit()) {
            db.rollback();
            return {Result::Failed, db.lastError()};
        }
        return {Result::Written, {}};
    }

private slots:
    // Every kind of write is judged by the rows it rests on as its store found them under the write lock: a store made
    // to write by the row's number over a row another workstation changed meanwhile is reported overwritten (a unit
    // held meanwhile too: its free state is part of what the delete rests on), and one refusing while the row is still
    // as shown is reported falsely refused; a refusal of a changed row, and a write over the row as shown, are sound.
    void everyKindJudged_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("changedMeanwhile");
        QTest::addColumn<bool>("storeWrites");
        QTest::addColumn<qint64>("overwritten");
        QTest::addColumn<qint64>("falselyRefused");
        for (const char* kind : {"key record", "key user", "door", "unit", "unit held meanwhile", "department",
                                 "hardware", "program user", "company"}) {
            QTest::addRow("%s: written by number over a row changed meanwhile", kind)
                << QString::fromLatin1(kind) << true << true << qint64(1) << qint64(0);
            QTest::addRow("%s: written over the row as shown", kind)
                << QString::fromLatin1(kind) << false << true << qint64(0) << qint64(0);
            QTest::addRow("%s: refused with the row as shown", kind)
                << QString::fromLatin1(kind) << false << false << qint64(0) << qint64(1);
            QTest::addRow("%s: refused, the row changed meanwhile", kind)
                << QString::fromLatin1(kind) << true << false << qint64(0) << qint64(0);
        }
    }
    void everyKindJudged() {
        QFETCH(QString, kind);
        QFETCH(bool, changedMeanwhile);
        QFETCH(bool, storeWrites);
        QFETCH(qint64, overwritten);
        QFETCH(qint64, falselyRefused);
        Folder f;
        QVERIFY(makeFolder(f));
        KindCase c;
        QVERIFY(kindCase(f, kind, c));
        Database& db = *f.keys;
        if (changedMeanwhile)
            QVERIFY2(db.exec(c.meanwhile), qPrintable(db.lastError()));
        WorkstationWrites::Outcome outcome;
        const WriteBasis::Verdict verdict = c.basis.watch([&] {
            outcome = standInStore(db, storeWrites ? c.byNumber : QString(),
                                   QStringLiteral("It was changed at another workstation."));
        });
        QCOMPARE(int(outcome.result),
                 int(storeWrites ? WorkstationWrites::Result::Written : WorkstationWrites::Result::Refused));
        WriteCounts counts;
        const QStringList said = JudgeWrite(outcome, verdict, counts);
        QCOMPARE(counts.overwritten, overwritten);
        QCOMPARE(counts.falselyRefused, falselyRefused);
        QCOMPARE(counts.unchecked, qint64(0));
        QCOMPARE(counts.faults(), overwritten + falselyRefused);
        QCOMPARE(said.size(), int(counts.faults()));
        QCOMPARE(counts.done + counts.refused, qint64(1));
    }

    // A write done while a rule of the file stood against it is a fault whatever the window showed: a key user
    // deleted while holding keys, a map linked under its own child, a program user renamed to a name that reads as
    // another's. A refusal that gives no message is silent, and falsely refused all the same when nothing explains it.
    // A write reported done that the file does not hold as written is misplaced.
    void ruleSilenceAndLanding_data() {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("store"); // writes (by number), refuses (with a message) or refuses silently
        QTest::addColumn<QStringList>("counted"); // the counts that are 1; all others 0 (done or refused aside)
        QTest::newRow("key user deleted while holding keys")
            << "key user holding keys" << "writes" << QStringList{QStringLiteral("against a rule")};
        QTest::newRow("key user holding keys, refused")
            << "key user holding keys" << "refuses" << QStringList{QStringLiteral("refused")};
        QTest::newRow("map linked under its own child")
            << "map under its child" << "writes" << QStringList{QStringLiteral("against a rule")};
        QTest::newRow("program user renamed to a look-alike of another's name")
            << "look-alike name" << "writes" << QStringList{QStringLiteral("against a rule")};
        QTest::newRow("refused without a message, the row as shown")
            << "key user as shown" << "refuses silently"
            << QStringList{QStringLiteral("silent"), QStringLiteral("falsely refused")};
        QTest::newRow("refused without a message, the row changed")
            << "key user changed" << "refuses silently" << QStringList{QStringLiteral("silent")};
        QTest::newRow("done, the row holds what was written")
            << "key user as shown" << "writes" << QStringList();
        QTest::newRow("done, but the row does not hold it")
            << "key user written elsewhere" << "writes" << QStringList{QStringLiteral("misplaced")};
    }
    void ruleSilenceAndLanding() {
        QFETCH(QString, write);
        QFETCH(QString, store);
        QFETCH(QStringList, counted);
        Folder f;
        QVERIFY(makeFolder(f));
        Database& db = *f.keys;
        const int s = f.system;
        const QList<KeyUserRecord> users = KeyUserRecords::usersOf(db, s);
        QCOMPARE(users.size(), 1);
        WriteBasis basis;
        Database* file = &db;
        QString byNumber = QStringLiteral("UPDATE KeyUsers SET WorkPhone = '777' WHERE UserIDNumber = '100'");
        if (write == QLatin1String("key user holding keys")) {
            basis = WriteBases::keyUserDelete(db, s, users.first());
            QVERIFY(db.exec(QStringLiteral("INSERT INTO KeyUnit (UnitIDNumber, UnitID, KeyID, SystemNumber) VALUES (1, "
                                           "'1', 'AB-1        ', ?)"),
                            {s}));
            QVERIFY(db.exec(QStringLiteral("INSERT INTO UsertoUnit (SystemNumber, KeyID, UnitID, UserID) VALUES (?, "
                                           "'AB-1        ', '1', '100')"),
                            {s}));
            byNumber = QStringLiteral("DELETE FROM KeyUsers WHERE UserIDNumber = '100'");
        } else if (write == QLatin1String("map under its child")) {
            // Map 2 is the child of map 1: map 1 linked under map 2.
            basis = WriteBases::childLink(*f.maps, 1, 2);
            file = f.maps.get();
            byNumber = QStringLiteral("UPDATE Map SET MapParentID = 2 WHERE MapID = 1");
        } else if (write == QLatin1String("look-alike name")) {
            QVERIFY(db.exec(QStringLiteral("INSERT INTO ProgramUsers (ProgramUserID, UserName, Password) SELECT 3, "
                                           "'Clerk 9', Password FROM ProgramUsers WHERE ProgramUserID = 1")));
            Recordset clerk;
            QVERIFY(clerk.open(db, QStringLiteral("ProgramUsers"), QStringLiteral("ProgramUserID = 2")));
            const QString cyrillic = QString::fromUtf8("\xd0\xa1lerk 9");
            basis = WriteBases::programUserNamed(db, RowAsShown::fromRecordset(clerk), cyrillic);
            byNumber = QStringLiteral("UPDATE ProgramUsers SET UserName = ? WHERE ProgramUserID = 2")
                           .replace(QStringLiteral("?"), QStringLiteral("'") + cyrillic + QStringLiteral("'"));
        } else {
            basis = WriteBases::keyUserSave(db, s, users.first());
            basis.lands(db, QStringLiteral("the phone"),
                        WriteBases::Found(QStringLiteral("SELECT count(*) FROM KeyUsers WHERE UserIDNumber = '100' AND "
                                                         "WorkPhone = '777'"),
                                          {}));
            if (write == QLatin1String("key user changed"))
                QVERIFY(db.exec(QStringLiteral("UPDATE KeyUsers SET Title = 'Ms'")));
            if (write == QLatin1String("key user written elsewhere"))
                byNumber = QStringLiteral("UPDATE KeyUsers SET WorkPhone = '778'");
        }
        WorkstationWrites::Outcome outcome;
        const WriteBasis::Verdict verdict = basis.watch([&] {
            outcome = standInStore(*file, store == QLatin1String("writes") ? byNumber : QString(),
                                   store == QLatin1String("refuses") ? QStringLiteral("User has keys, can't be deleted!")
                                                                     : QString());
        });
        WriteCounts counts;
        JudgeWrite(outcome, verdict, counts);
        const QList<QPair<QString, qint64>> all{{QStringLiteral("refused"), counts.refused},
                                                {QStringLiteral("silent"), counts.silent},
                                                {QStringLiteral("misplaced"), counts.misplaced},
                                                {QStringLiteral("overwritten"), counts.overwritten},
                                                {QStringLiteral("against a rule"), counts.againstRule},
                                                {QStringLiteral("falsely refused"), counts.falselyRefused},
                                                {QStringLiteral("unchecked"), counts.unchecked},
                                                {QStringLiteral("failed"), counts.failed}};
        for (const auto& [name, count] : all)
            QVERIFY2(count == (counted.contains(name) ? 1 : 0), qPrintable(QStringLiteral("%1: %2").arg(name).arg(count)));
        QCOMPARE(counts.done, qint64(store == QLatin1String("writes") ? 1 : 0));
    }
};

QTEST_GUILESS_MAIN(TestSoakChecks)
#include "tst_soakchecks.moc"
