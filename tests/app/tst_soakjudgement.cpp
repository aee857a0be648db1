#include "SoakFolder.h"
#include "WorkstationWrites.h"
#include "WriteBases.h"
#include "WriteBasis.h"
#include "WriteJudgement.h"
#include "doors/DoorStore.h"
#include "holders/DepartmentNames.h"
#include "holders/KeyUserRecords.h"
#include "platform/Recordset.h"

#include <QtTest>
#include <algorithm>

// The soak run's judgement of each kind of write (tools/workstation): by the rows it rests on as its store found them
// under the write lock, the rules of the file that stand against it, and what it left in the file. Each store is
// stood in for by one that writes by the row's number or refuses, so that a judging rule left out shows.
class TestSoakJudgement : public QObject {
    Q_OBJECT

    using Folder = SoakFolder::Folder;
    static bool makeFolder(Folder& f) { return SoakFolder::makeFolder(f); }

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
        QTest::addColumn<QString>("store");       // writes (by number), refuses (with a message) or refuses silently
        QTest::addColumn<QStringList>("counted"); // the counts that are 1; all others 0 (done or refused aside)
        QTest::newRow("key user deleted while holding keys")
            << "key user holding keys"
            << "writes" << QStringList{QStringLiteral("against a rule")};
        QTest::newRow("key user holding keys, refused") << "key user holding keys"
                                                        << "refuses" << QStringList{QStringLiteral("refused")};
        QTest::newRow("map linked under its own child") << "map under its child"
                                                        << "writes" << QStringList{QStringLiteral("against a rule")};
        QTest::newRow("program user renamed to a look-alike of another's name")
            << "look-alike name"
            << "writes" << QStringList{QStringLiteral("against a rule")};
        QTest::newRow("refused without a message, the row as shown")
            << "key user as shown"
            << "refuses silently" << QStringList{QStringLiteral("silent"), QStringLiteral("falsely refused")};
        QTest::newRow("refused without a message, the row changed")
            << "key user changed"
            << "refuses silently" << QStringList{QStringLiteral("silent")};
        QTest::newRow("done, the row holds what was written") << "key user as shown"
                                                              << "writes" << QStringList();
        QTest::newRow("done, but the row does not hold it") << "key user written elsewhere"
                                                            << "writes" << QStringList{QStringLiteral("misplaced")};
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
            outcome = standInStore(
                *file, store == QLatin1String("writes") ? byNumber : QString(),
                store == QLatin1String("refuses") ? QStringLiteral("User has keys, can't be deleted!") : QString());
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
            QVERIFY2(count == (counted.contains(name) ? 1 : 0),
                     qPrintable(QStringLiteral("%1: %2").arg(name).arg(count)));
        QCOMPARE(counts.done, qint64(store == QLatin1String("writes") ? 1 : 0));
    }
};

QTEST_GUILESS_MAIN(TestSoakJudgement)
#include "tst_soakjudgement.moc"
