#include "SoakFolder.h"
#include "WriteBases.h"
#include "WriteBasis.h"
#include "common/RowAsShown.h"
#include "holders/DepartmentNames.h"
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
// took the write lock (and, for each kind of write, in tst_soakjudgement).
class TestSoakChecks : public QObject {
    Q_OBJECT

    using Folder = SoakFolder::Folder;
    static QJsonObject doneWrite(const QString& kind, const QString& row, const QStringList& shown,
                                 const QStringList& written, qint64 began, qint64 ended) {
        return SoakFolder::doneWrite(kind, row, shown, written, began, ended);
    }
    static bool makeFolder(Folder& f) { return SoakFolder::makeFolder(f); }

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
        QTest::newRow("map linked under its own child")
            << QStringLiteral("maps") << QStringLiteral("UPDATE Map SET MapParentID = 2 WHERE MapID = 1")
            << QStringList() << QStringLiteral("maps linked under their own child: 2");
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

    // The end check compares names in the name form, as the program does: a name stored in another form (an accent
    // as a combining character, blanks at the end) is the same name, so two doors or program users under it break
    // uniqueness, and a key user's department or a door's key ID stored so still names the row.
    void namesComparedInTheNameForm_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("named"); // a rule named broken; none: the folder passes
        QTest::newRow("two doors, one label in another form")
            << QString::fromUtf8("UPDATE Doors SET DoorLabel = 'Tu\xcc\x88r-1 '; INSERT INTO Doors (SystemNumber, "
                                 "DoorID, DoorLabel) SELECT SystemNumber, DoorID + 1, 'T\xc3\xbcr-1' FROM Doors")
            << QStringLiteral("door labels held by two doors: 1");
        QTest::newRow("two program users, one name in another form")
            << QString::fromUtf8("UPDATE ProgramUsers SET UserName = 'Zo\xc3\xab 1' WHERE ProgramUserID = 2; INSERT "
                                 "INTO ProgramUsers (ProgramUserID, UserName, Password) SELECT 3, 'ZOE\xcc\x88 1  ', "
                                 "Password FROM ProgramUsers WHERE ProgramUserID = 1")
            << QStringLiteral("program user names held by two users: 1");
        QTest::newRow("key user's department in another form")
            << QString::fromUtf8("UPDATE Department SET Department = 'B\xc3\x9cRO'; UPDATE KeyUsers SET Department "
                                 "= 'BU\xcc\x88RO   '")
            << QString();
        QTest::newRow("door keyed to a key ID in another form")
            << QString::fromUtf8("UPDATE Patterns SET Label = '\xc3\x96-1        ' WHERE rtrim(Label) = 'AB-1'; "
                                 "UPDATE AllKeys SET KeyID = '\xc3\x96-1        '; UPDATE CrossKeyed SET KeyID1 = "
                                 "'\xc3\x96-1'; UPDATE Doors SET CutsLabel = 'O\xcc\x88-1'")
            << QString();
        // Twins an older version stored: each key carries its own form of the key ID; a third key carrying one of the
        // forms again is a key ID held by two keys.
        QTest::newRow("key ID twin with a zero-width space on another key")
            << QString::fromUtf8("UPDATE Patterns SET Label = 'AB-1\xe2\x80\x8b       ' WHERE PageNumber = 1 AND "
                                 "Position = 4")
            << QString();
        QTest::newRow("key ID twin, and one of its forms on a third key")
            << QString::fromUtf8("UPDATE Patterns SET Label = 'AB-1\xe2\x80\x8b       ' WHERE PageNumber = 1 AND "
                                 "Position = 4; UPDATE Patterns SET Label = 'AB-1        ' WHERE PageNumber = 1 AND "
                                 "Position = 5")
            << QStringLiteral("key IDs held by two keys: 1");
    }
    void namesComparedInTheNameForm() {
        QFETCH(QString, change);
        QFETCH(QString, named);
        Folder f;
        QVERIFY(makeFolder(f));
        for (const QString& statement : change.split(QStringLiteral("; ")))
            QVERIFY2(f.keys->exec(statement), qPrintable(f.keys->lastError()));
        QStringList broken;
        QCOMPARE(check(f, &broken), named.isEmpty() ? 0 : 1);
        if (!named.isEmpty())
            QVERIFY2(broken.contains(named), qPrintable(broken.join(QLatin1Char('\n'))));
        else
            QCOMPARE(broken, QStringList());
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
};

QTEST_GUILESS_MAIN(TestSoakChecks)
#include "tst_soakchecks.moc"
