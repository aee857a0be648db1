/*
 * Exercises the unit, key user and department record code directly against a fixture database,
 * always as system 3: issuing unit ranges, internal unit numbering, holder order, assignment,
 * deletion, broken assignment clean-up, returns and losses, and saving users. Each test gets a
 * fresh HolderFixture in init and drops it in cleanup. The helpers first read rows as the key
 * users window would read them, then pass those rows to the call under test, which checks them
 * against the file. Most refusals are proved by taking a snapshot of the whole file before the
 * call and comparing it after.
 */
#include "HolderFixture.h"
#include "holders/DepartmentNames.h"
#include "holders/KeyUnits.h"
#include "holders/KeyUserRecords.h"
#include "holders/UnitEvents.h"

#include <QtTest>

namespace {

// Kept as typed. The queries pass it through KeyIDText because stored key IDs are compared in that
// form, which the raw inserts show padded with blanks.
const QString AA1 = QStringLiteral("AA1");

// Unit texts of one key in UnitIDNumber order, the order they were issued in. This is why a test
// can expect the present units followed by the ones just added.
QStringList unitsOf(const QString& key) {
    return HolderFixture::column(
        QStringLiteral("SELECT UnitID FROM KeyUnit WHERE SystemNumber = 3 AND KeyID = ? ORDER BY UnitIDNumber"),
        {KeyIDText(key)});
}

// The internal unit numbers, read back as text.
QStringList numbersOf(const QString& key) {
    return HolderFixture::column(
        QStringLiteral("SELECT UnitIDNumber FROM KeyUnit WHERE SystemNumber = 3 AND KeyID = ? ORDER BY UnitIDNumber"),
        {KeyIDText(key)});
}

// The key users window's Issue on key AA1, with the key's units as the window has just read them.
KeyUnits::IssueOutcome issueAsShown(const QString& first, const QString& last) {
    // Reads the unit lists fresh, so the rows passed to issue always match the file. A test that
    // needs a stale read calls issue itself with older rows.
    Database& db = HolderFixture::db();
    return KeyUnits::issue(db, 3, AA1, first, last, KeyUnits::unitListsOf(db, 3, AA1).rows);
}

// Unit `entry` of key AA1 as the key users window's unit list has just read it.
RowAsShown listedUnit(const QString& entry) {
    // The row of one unit entry from a fresh read, as Assign passes it.
    return KeyUnits::listedUnit(KeyUnits::unitListsOf(HolderFixture::db(), 3, AA1), entry);
}

// The fixed time and logged user let the log row be compared whole. The assignment is the holder
// row as read, which record checks against the file: if that row is gone, the outcome is Stale.
UnitEvents::Event eventFor(const KeyUnits::Holding& holding, bool isReturn, const QString& note) {
    UnitEvents::Event event;
    event.isReturn = isReturn;
    event.keyID = AA1;
    event.assignment = holding.asRead;
    event.note = note;
    event.loggedUser = QStringLiteral("admin");
    event.when = QDateTime(QDate(2024, 3, 15), QTime(14, 5, 9));
    return event;
}

} // namespace

class TestKeyUnits : public QObject {
    Q_OBJECT

    std::unique_ptr<HolderFixture> f;
    Database& db() { return HolderFixture::db(); }

private slots:
    // A fresh fixture per data row, so units issued by one row are never seen by the next.
    void init() {
        f = std::make_unique<HolderFixture>();
        QVERIFY2(f->ok(), qPrintable(f->error()));
    }
    void cleanup() { f.reset(); }

    // Examples: issuing 3 to 7 with 4 and 6 present adds only 3, 5 and 7. A range of 007 to 009
    // stores 7, 8, 9, while a single 007 is kept as typed. A present unit blocks its number even
    // with a suffix or a different spelling. 2147483647 is the largest 32-bit signed int and is
    // still issued, while one past it refuses the whole range. Ranges over 10,000 units are
    // refused.
    void issuing_data() {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("range around present units") << QStringList{"4", "6"} << "3"
                                                    << "7" << QStringList{"3", "5", "7"};
        QTest::newRow("range with leading zeros") << QStringList{} << "007"
                                                  << "009" << QStringList{"7", "8", "9"};
        QTest::newRow("single as typed") << QStringList{} << "007"
                                         << "" << QStringList{"007"};
        QTest::newRow("range from a non-number") << QStringList{} << "3A"
                                                 << "5" << QStringList{};
        QTest::newRow("range downwards") << QStringList{} << "5"
                                         << "2" << QStringList{};
        QTest::newRow("empty unit box") << QStringList{} << ""
                                        << "" << QStringList{};
        QTest::newRow("first unit present") << QStringList{"5"} << "5"
                                            << "" << QStringList{};
        QTest::newRow("returned unit blocks") << QStringList{"5***Returned!"} << "5"
                                              << "" << QStringList{};
        QTest::newRow("lost unit blocks its number in a range") << QStringList{"6***LOST!"} << "5"
                                                                << "7" << QStringList{"5", "7"};
        QTest::newRow("same number written otherwise") << QStringList{"7"} << "007"
                                                       << "" << QStringList{};
        QTest::newRow("beyond 16 bits") << QStringList{} << "40000"
                                        << "40002" << QStringList{"40000", "40001", "40002"};
        QTest::newRow("up to the highest unit number") << QStringList{} << "2147483646"
                                                       << "2147483647" << QStringList{"2147483646", "2147483647"};
        QTest::newRow("past the highest unit number") << QStringList{} << "2147483647"
                                                      << "2147483648" << QStringList{};
        QTest::newRow("more than 10,000 units") << QStringList{} << "1"
                                                << "10001" << QStringList{};
        QTest::newRow("1 to 999999999") << QStringList{} << "1"
                                        << "999999999" << QStringList{};
    }
    void issuing() {
        // BB2's unit 5 shows that another key's units do not block a number on AA1.
        f->addKey(AA1, QStringLiteral("Front door")); // units are issued only for a key the system holds
        QFETCH(QStringList, present);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QStringList, added);
        for (const QString& unit : present)
            f->addUnit(AA1, unit);
        f->addUnit(QStringLiteral("BB2"), QStringLiteral("5"));
        const KeyUnits::IssueOutcome outcome = issueAsShown(first, last);
        QCOMPARE(outcome.added, added);
        QCOMPARE(unitsOf(AA1), present + added);
    }

    // The row of system 4 with a far higher number is left out, so numbering for system 3 starts
    // at its own first number.
    void unitNumbersRunPerSystem() {
        f->addKey(AA1, QStringLiteral("Front door")); // units are issued only for a key the system holds
        // Another system's units do not count; the first unit of system 3 is 300001.
        db().exec(QStringLiteral("INSERT INTO KeyUnit (SystemNumber, UnitIDNumber, UnitID, KeyID) VALUES (4, 400009, "
                                 "'1', 'AA1         ')"));
        issueAsShown(QStringLiteral("1"), QStringLiteral("2"));
        QCOMPARE(numbersOf(AA1), QStringList({"300001", "300002"}));
    }

    // The stored 57 on another key counts: AA1's first unit gets 300058, not 300001.
    void legacyUnitNumbersMoveIntoTheSystemsRange() {
        f->addKey(AA1, QStringLiteral("Front door")); // units are issued only for a key the system holds
        f->addUnit(QStringLiteral("BB2"), QStringLiteral("1"), 57);
        issueAsShown(QStringLiteral("1"), QString());
        QCOMPARE(numbersOf(AA1), QStringList({"300058"}));
    }

    // Inserted from 12 down to 1 to show that the unassigned list comes back in number order
    // whatever the insert order. The held unit 4 appears only as a holder line, formatted as unit,
    // ID, last name and first name.
    void unitListsOfAKey() {
        for (int n = 12; n >= 1; --n)
            f->addUnit(AA1, QString::number(n));
        f->addUser(QStringLiteral("77"), QStringLiteral("Smith"), QStringLiteral("John"), QStringLiteral("SALES"));
        f->assignUnit(AA1, QStringLiteral("4"), QStringLiteral("77"));
        QStringList expected;
        for (int n = 1; n <= 12; ++n) {
            if (n != 4)
                expected << QString::number(n);
        }
        QCOMPARE(KeyUnits::unassignedUnits(db(), 3, AA1), expected);
        const QList<KeyUnits::Holding> holders = KeyUnits::holdersOfKey(db(), 3, AA1);
        QCOMPARE(holders.size(), 1);
        QCOMPARE(holders.first().line, QStringLiteral("4 - 77 Smith John"));
    }

    // The holders of a key by unit number, whatever unit comes first in the assignment rows (read in unit text
    // order): a unit without a leading number keeps its place ("#7" first, "A" last) and the numbered ones around it
    // are still in number order; units of one number keep the rows' order.
    void holdersListOrder_data() {
        // Worked tie: rows are read in text order, so "3" comes before "3.0". Both have the number
        // 3, so they keep that order after "1".
        QTest::addColumn<QStringList>("assigned");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("numbers") << QStringList{"10", "2", "5"} << QStringList{"2", "5", "10"};
        QTest::newRow("a label first") << QStringList{"10", "#7", "2", "5"} << QStringList{"#7", "2", "5", "10"};
        QTest::newRow("a label last") << QStringList{"10", "A", "2"} << QStringList{"2", "10", "A"};
        QTest::newRow("tie by number") << QStringList{"3.0", "1", "3"} << QStringList{"1", "3", "3.0"};
    }
    void holdersListOrder() {
        QFETCH(QStringList, assigned);
        QFETCH(QStringList, listed);
        // Each unit gets its own holder, IDs 71 upward, so every unit has one assignment row.
        int user = 70;
        for (const QString& unit : assigned) {
            const QString id = QString::number(++user);
            f->addUser(id, QStringLiteral("Holder") + id, QStringLiteral("Ann"), QStringLiteral("SALES"));
            f->addUnit(AA1, unit);
            f->assignUnit(AA1, unit, id);
        }
        QStringList units;
        for (const KeyUnits::Holding& holding : KeyUnits::holdersOfKey(db(), 3, AA1))
            units << holding.unitID;
        QCOMPARE(units, listed);
    }

    // The "***Returned!" suffix is dropped when the unit is given out again. The expected row
    // shows the assignment date written as 20240315 in KeyUsersID.
    void returnedUnitIsAssignedAgainWithoutItsSuffix() {
        f->addKey(AA1, QStringLiteral("Front door")); // units are issued only for a key the system holds
        f->addUser(QStringLiteral("77"), QStringLiteral("Smith"), QStringLiteral("John"), QStringLiteral("SALES"));
        f->addUnit(AA1, QStringLiteral("7***Returned!"));
        QCOMPARE(KeyUnits::assign(db(), 3, AA1, listedUnit(QStringLiteral("7***Returned!")), QStringLiteral("77"),
                                  QDate(2024, 3, 15)),
                 KeyUnits::AssignOutcome::Assigned);
        QCOMPARE(unitsOf(AA1), QStringList({"7"}));
        QCOMPARE(HolderFixture::column(QStringLiteral("SELECT UnitID || '|' || UserID || '|' || KeyUsersID || '|' || "
                                                      "UTUID || '|' || UserIDDouble FROM UsertoUnit")),
                 QStringList({"7|77|20240315|1|1.0"}));
        // A unit already held is not assigned twice.
        f->addUser(QStringLiteral("78"), QStringLiteral("Jones"), QStringLiteral("Ann"), QString());
        // The second Assign acts on unit 7 as it is now listed, while it is held; the snapshot
        // proves AlreadyHeld writes nothing.
        const QString before = HolderFixture::snapshot();
        QCOMPARE(
            KeyUnits::assign(db(), 3, AA1, listedUnit(QStringLiteral("7")), QStringLiteral("78"), QDate(2024, 3, 15)),
            KeyUnits::AssignOutcome::AlreadyHeld);
        QCOMPARE(HolderFixture::snapshot(), before);
    }

    // User 999 was never stored, so the unit stays unassigned and the file unchanged.
    void onlyASavedUserReceivesAUnit() {
        f->addKey(AA1, QStringLiteral("Front door")); // units are issued only for a key the system holds
        f->addUnit(AA1, QStringLiteral("3"));
        const QString before = HolderFixture::snapshot();
        QCOMPARE(
            KeyUnits::assign(db(), 3, AA1, listedUnit(QStringLiteral("3")), QStringLiteral("999"), QDate(2024, 3, 15)),
            KeyUnits::AssignOutcome::NoSuchUser);
        QCOMPARE(HolderFixture::snapshot(), before);
    }

    // The two units share their first twelve characters, and only the one named whole is removed.
    // Deleting "6***LOST!" is what frees the number 6 for the issue below.
    void deletingRemovesExactlyTheChosenUnit() {
        f->addKey(AA1, QStringLiteral("Front door")); // units are issued only for a key the system holds
        f->addUnit(AA1, QStringLiteral("ABCDEFGHIJKL1"));
        f->addUnit(AA1, QStringLiteral("ABCDEFGHIJKL2"));
        f->addUnit(AA1, QStringLiteral("6***LOST!"));
        QVERIFY(KeyUnits::removeUnit(db(), 3, AA1, QStringLiteral("ABCDEFGHIJKL1")));
        QVERIFY(KeyUnits::removeUnit(db(), 3, AA1, QStringLiteral("6***LOST!")));
        QCOMPARE(unitsOf(AA1), QStringList({"ABCDEFGHIJKL2"}));
        // The lost number can be issued again once its unit is gone.
        QCOMPARE(issueAsShown(QStringLiteral("6"), QString()).added, QStringList({"6"}));
    }

    // After units 1 to 12 take 300001 to 300012, removing unit 12 lets unit 13 take 300012 again,
    // so the next number follows the highest number still stored.
    void deletingTheHighestUnitLetsItsNumberBeUsedAgain() {
        f->addKey(AA1, QStringLiteral("Front door")); // units are issued only for a key the system holds
        issueAsShown(QStringLiteral("1"), QStringLiteral("12"));
        QVERIFY(KeyUnits::removeUnit(db(), 3, AA1, QStringLiteral("12")));
        issueAsShown(QStringLiteral("13"), QString());
        QCOMPARE(numbersOf(AA1).last(), QStringLiteral("300012"));
    }

    // Assignment rows with no user, on two keys, are all reported and deleted. Each message shows
    // the key as it was stored: padded for AA1 and BB2, as inserted for CC3.
    void brokenAssignmentsAreAllReportedAndRemoved() {
        f->addUnit(AA1, QStringLiteral("1"));
        f->assignUnit(AA1, QStringLiteral("1"), QString());
        f->assignUnit(QStringLiteral("BB2"), QStringLiteral("2"), QString());
        // A unit ID stored with a broken byte by an older version: found and removed by its stored bytes.
        QVERIFY(db().exec(QStringLiteral("INSERT INTO UsertoUnit (SystemNumber, UTUID, KeyID, UnitID, UserID) VALUES "
                                         "(3, 50, 'CC3', CAST(x'3380' AS TEXT), NULL)")));
        QCOMPARE(KeyUnits::removeBrokenAssignments(db(), 3, KeyUnits::brokenAssignmentsOf(db(), 3)),
                 QStringList({" Error found for Key AA1          - Unit 1 - Record Deleted.",
                              " Error found for Key BB2          - Unit 2 - Record Deleted.",
                              QStringLiteral(" Error found for Key CC3 - Unit 3\uFFFD - Record Deleted.")}));
        QCOMPARE(HolderFixture::count(QStringLiteral("SELECT count(*) FROM UsertoUnit")), 0);
    }

    // The clean-up removes the rows it read: another workstation changes the broken row after the read (removes it
    // and stores another under its row number, or changes its key or unit), and nothing is removed, nothing said.
    void brokenAssignmentChangedAfterTheReadStays_data() {
        // Each statement changes the broken row by the rowid read before, standing for another
        // workstation's write.
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("another broken row at its row number")
            << "INSERT INTO UsertoUnit (rowid, SystemNumber, UTUID, KeyID, UnitID, UserID) VALUES (:row, 3, 9, "
               "'BB2', '2', '')";
        QTest::newRow("another holder's row at its row number")
            << "INSERT INTO UsertoUnit (rowid, SystemNumber, UTUID, KeyID, UnitID, UserID) VALUES (:row, 3, 9, "
               "'AA1', '1', '77')";
        QTest::newRow("its unit changed") << "UPDATE UsertoUnit SET UnitID = '2' WHERE rowid = :row";
        QTest::newRow("its key changed") << "UPDATE UsertoUnit SET KeyID = 'BB2' WHERE rowid = :row";
        QTest::newRow("given a holder") << "UPDATE UsertoUnit SET UserID = '77' WHERE rowid = :row";
    }
    // The read row carries its rowid. For the INSERT cases the original row is deleted first so
    // that the new row can take that rowid. :row is swapped for a bound ? so the same rowid is
    // used.
    void brokenAssignmentChangedAfterTheReadStays() {
        QFETCH(QString, meanwhile);
        f->addUnit(AA1, QStringLiteral("1"));
        f->assignUnit(AA1, QStringLiteral("1"), QString());
        const QList<RowAsShown> read = KeyUnits::brokenAssignmentsOf(db(), 3);
        QCOMPARE(read.size(), 1);
        const QVariant row = read.first().value(QStringLiteral("rowid"));
        if (meanwhile.startsWith(QLatin1String("INSERT")))
            QVERIFY(db().exec(QStringLiteral("DELETE FROM UsertoUnit WHERE rowid = ?"), {row}));
        QVERIFY2(db().exec(QString(meanwhile).replace(QLatin1String(":row"), QStringLiteral("?")), {row}),
                 qPrintable(db().lastError()));
        const QString before = HolderFixture::snapshot();

        // An empty message list together with an unchanged snapshot shows that the clean-up acted
        // only on rows still as read.
        QCOMPARE(KeyUnits::removeBrokenAssignments(db(), 3, read), QStringList());
        QCOMPARE(HolderFixture::snapshot(), before);
    }

    // When the file does not tell which units are held, no unit is listed as free (an Assign or a Delete Unit would
    // act on a held one); the units themselves are still read, for the last issued one.
    void unitListWhenHeldUnitsCannotBeRead() {
        // Unit 5 is held by an ID with no user row; only the assignment row matters for the free
        // list here.
        f->addUnit(AA1, QStringLiteral("3"));
        f->addUnit(AA1, QStringLiteral("5"));
        f->assignUnit(AA1, QStringLiteral("5"), QStringLiteral("77"));
        QCOMPARE(KeyUnits::unitListsOf(db(), 3, AA1).unassigned, QStringList({"3"}));
        // Renaming the assignment table makes held units unreadable, while KeyUnit stays readable.
        QVERIFY(db().exec(QStringLiteral("ALTER TABLE UsertoUnit RENAME TO UsertoUnitGone")));

        const KeyUnits::UnitLists lists = KeyUnits::unitListsOf(db(), 3, AA1);
        QCOMPARE(lists.unassigned, QStringList());
        QCOMPARE(lists.inIssueOrder, QStringList({"3", "5"}));
    }

    // Each event leaves its own suffix on the unit and its own log table.
    void returnsAndLosses_data() {
        QTest::addColumn<bool>("isReturn");
        QTest::addColumn<QString>("log");
        QTest::addColumn<QString>("unit");
        QTest::newRow("return") << true << "ReturnKey"
                                << "5***Returned!";
        QTest::newRow("loss") << false << "LostKeys"
                              << "5***LOST!";
    }
    // The note is 64 characters ("R-17" and 60 x) and the logged report holds 50 ("R-17" and 46
    // x). The user is logged as "last, first", and the assignment row is removed, so the unit is
    // free again.
    void returnsAndLosses() {
        QFETCH(bool, isReturn);
        QFETCH(QString, log);
        QFETCH(QString, unit);
        f->addUser(QStringLiteral("77"), QStringLiteral("Smith"), QStringLiteral("John"), QStringLiteral("SALES"));
        f->addUnit(AA1, QStringLiteral("5"));
        f->assignUnit(AA1, QStringLiteral("5"), QStringLiteral("77"));
        const KeyUnits::Holding holding = KeyUnits::holdersOfKey(db(), 3, AA1).first();
        QCOMPARE(UnitEvents::record(db(), 3, eventFor(holding, isReturn, QStringLiteral("R-17") + QString(60, 'x'))),
                 UnitEvents::Outcome::Recorded);
        QCOMPARE(unitsOf(AA1), QStringList({unit}));
        QCOMPARE(HolderFixture::count(QStringLiteral("SELECT count(*) FROM UsertoUnit")), 0);
        QCOMPARE(HolderFixture::column(QStringLiteral("SELECT \"Date\" || '|' || \"Time\" || '|' || KeyID || '|' || "
                                                      "UnitID || '|' || UserName || '|' || UserDepartment || '|' || "
                                                      "LoggedUser || '|' || SystemNumber || '|' || \"Report\" FROM %1")
                                           .arg(log)),
                 QStringList({QStringLiteral("2024-03-15|14:05:09|AA1         |5|Smith, John|SALES|admin|3|R-17") +
                              QString(46, 'x')}));
        // The unit is listed again, a returned one ready for assignment.
        QCOMPARE(KeyUnits::unassignedUnits(db(), 3, AA1), QStringList({unit}));
    }

    // A holder line whose assignment has gone meanwhile writes nothing.
    void staleHolderLineChangesNothing() {
        // The assignment is deleted after the holder line was read, so the event refers to a row
        // that no longer exists.
        f->addUser(QStringLiteral("77"), QStringLiteral("Smith"), QStringLiteral("John"), QStringLiteral("SALES"));
        f->addUnit(AA1, QStringLiteral("5"));
        f->assignUnit(AA1, QStringLiteral("5"), QStringLiteral("77"));
        const KeyUnits::Holding holding = KeyUnits::holdersOfKey(db(), 3, AA1).first();
        db().exec(QStringLiteral("DELETE FROM UsertoUnit"));
        const QString before = HolderFixture::snapshot();
        QCOMPARE(UnitEvents::record(db(), 3, eventFor(holding, true, QStringLiteral("R-17"))),
                 UnitEvents::Outcome::Stale);
        QCOMPARE(HolderFixture::snapshot(), before);
    }

    // A key user whose user ID an older version stored with a direction control is named without it in every
    // changed-meanwhile message of an assignment or of a return, whichever check refuses the write.
    void messagesNameTheKeyUserWithoutDirectionControls_data() {
        // "rename" and "replace" refuse an Assign through the user check; "delete" refuses a
        // return through the holder check.
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("message");
        const QString rest =
            QStringLiteral(" at another workstation; the window now shows the file. Nothing was written.");
        QTest::newRow("assigned to a user renamed meanwhile")
            << "rename" << QStringLiteral("The key user 77 was changed") + rest;
        QTest::newRow("assigned to a user deleted and stored again")
            << "replace" << QStringLiteral("The key user 77 was deleted") + rest;
        QTest::newRow("returned from a holder deleted meanwhile")
            << "delete" << QStringLiteral("The key user 77 was deleted") + rest;
    }
    void messagesNameTheKeyUserWithoutDirectionControls() {
        QFETCH(QString, meanwhile);
        QFETCH(QString, message);
        // U+202E is the right-to-left override; each expected message names the user plain 77.
        const QString id = QStringLiteral("\u202E77");
        f->addKey(AA1, QStringLiteral("Front door"));
        f->addUser(id, QStringLiteral("Smith"), QStringLiteral("John"), QStringLiteral("SALES"));
        f->addUnit(AA1, QStringLiteral("3"));
        f->addUnit(AA1, QStringLiteral("5"));
        f->assignUnit(AA1, QStringLiteral("5"), id);
        // The user is read before the change so that Assign can compare it, through shown.asRead,
        // with the row as it is now.
        const KeyUserRecord shown = KeyUserRecords::userWithID(db(), 3, id, nullptr);
        const KeyUnits::Holding holding = KeyUnits::holdersOfKey(db(), 3, AA1).first();
        const RowAsShown unit = listedUnit(QStringLiteral("3"));
        // A deleted user stored again under the same ID is still not the user read, so Assign
        // refuses it as well.
        if (meanwhile == QLatin1String("rename")) {
            QVERIFY(db().exec(QStringLiteral("UPDATE KeyUsers SET Lastname = 'Smyth'")));
        } else {
            QVERIFY(db().exec(QStringLiteral("DELETE FROM KeyUsers")));
            if (meanwhile == QLatin1String("replace"))
                f->addUser(id, QStringLiteral("Jones"), QStringLiteral("Ann"), QString());
        }
        const QString before = HolderFixture::snapshot();
        QString why;
        if (meanwhile == QLatin1String("delete")) {
            QCOMPARE(UnitEvents::record(db(), 3, eventFor(holding, true, QStringLiteral("R-17")), &why),
                     UnitEvents::Outcome::Stale);
        } else {
            QCOMPARE(KeyUnits::assign(db(), 3, AA1, unit, shown.asRead.value(QStringLiteral("UserIDNumber")),
                                      QDate(2024, 3, 15), &why, shown.asRead),
                     KeyUnits::AssignOutcome::NoSuchUser);
        }
        QCOMPARE(why, message);
        QCOMPARE(HolderFixture::snapshot(), before);
    }

    // A key ID an older version stored with a direction control is named without it in the changed-meanwhile messages
    // of its units.
    void messagesNameTheKeyIDWithoutDirectionControls_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("message");
        QTest::newRow("unit issued meanwhile")
            << "issued" << QStringLiteral("The unit list of 777 (unit 4 issued) was changed");
        QTest::newRow("listed unit deleted") << "deleted" << QStringLiteral("Unit 3 of 777 was changed");
    }
    // The key is stored as KeyIDText gives it, with the override first, and every expected message
    // names it 777.
    void messagesNameTheKeyIDWithoutDirectionControls() {
        QFETCH(QString, meanwhile);
        QFETCH(QString, message);
        const QString key = KeyIDText(QStringLiteral("\u202E777"));
        f->addKey(key, QStringLiteral("Plain room"));
        f->addUser(QStringLiteral("77"), QStringLiteral("Smith"), QStringLiteral("John"), QString());
        f->addUnit(key, QStringLiteral("3"));
        const KeyUnits::UnitLists shown = KeyUnits::unitListsOf(db(), 3, key);
        QString why;
        // Unit 4 is issued behind the window's read, so issuing it from the old rows finds the
        // list changed.
        if (meanwhile == QLatin1String("issued")) {
            f->addUnit(key, QStringLiteral("4"));
            const KeyUnits::IssueOutcome outcome =
                KeyUnits::issue(db(), 3, key, QStringLiteral("4"), QString(), shown.rows);
            QCOMPARE(outcome.kind, KeyUnits::IssueOutcome::Kind::ChangedMeanwhile);
            why = outcome.error;
        } else {
            QVERIFY(db().exec(QStringLiteral("DELETE FROM KeyUnit")));
            QCOMPARE(KeyUnits::assign(db(), 3, key, KeyUnits::listedUnit(shown, QStringLiteral("3")),
                                      QStringLiteral("77"), QDate(2024, 3, 15), &why),
                     KeyUnits::AssignOutcome::UnitGone);
        }
        // Only the start of the message is compared, as the text continues after it.
        QCOMPARE(why.left(message.size()), message);
    }

    // The first and last names and the title are names: a direction control typed or pasted into them is not stored.
    void savedNamesHoldNoDirectionControl() {
        // The stored bytes are compared as hex against plain ASCII, because a text comparison
        // could pass with invisible characters still stored. Marks before, after and around the
        // text (U+202E, U+2067, U+202B and U+202C) all go.
        KeyUserRecord user;
        user.userIDNumber = QStringLiteral("80");
        user.lastname = QStringLiteral("\u202ESELAS - nhoJ htimS");
        user.firstname = QStringLiteral("Ann\u2067");
        user.title = QStringLiteral("\u202BManager\u202C");
        QVERIFY(KeyUserRecords::add(db(), 3, user).written);
        QCOMPARE(HolderFixture::column(QStringLiteral("SELECT hex(Lastname) || '|' || hex(Firstname) || '|' || "
                                                      "hex(Title) FROM KeyUsers WHERE UserIDNumber = '80'")),
                 QStringList{QString::fromLatin1(QByteArray("SELAS - nhoJ htimS").toHex().toUpper() + "|" +
                                                 QByteArray("Ann").toHex().toUpper() + "|" +
                                                 QByteArray("Manager").toHex().toUpper())});
    }

    // A user an older version stored with direction controls (direction marks among them) is read as the window shows
    // it, without them; saved with the names, the title and the department left so, the row keeps them as stored.
    // A name the user changes is stored without them.
    void namesLeftAsShownKeepTheirStoredBytes() {
        // The direction marks U+200E and U+200F are stored too, so the read strips marks as well
        // as embedding controls.
        f->addUser(QStringLiteral("80"), QStringLiteral("\u202Ex"), QStringLiteral("\u200EAnn"),
                   QStringLiteral("SALES"));
        QVERIFY(db().exec(QStringLiteral("UPDATE KeyUsers SET Title = ? WHERE UserIDNumber = '80'"),
                          {QStringLiteral("Boss\u200F")}));
        const QString stored = QStringLiteral("SELECT hex(Lastname) || '|' || hex(Firstname) || '|' || hex(Title) || "
                                              "'|' || ifnull(WorkPhone, '') FROM KeyUsers WHERE UserIDNumber = '80'");
        const QStringList before = HolderFixture::column(stored);
        const KeyUserRecord shown = KeyUserRecords::userWithID(db(), 3, QStringLiteral("80"), nullptr);
        QCOMPARE(QStringList({shown.lastname, shown.firstname, shown.title}),
                 QStringList({QStringLiteral("x"), QStringLiteral("Ann"), QStringLiteral("Boss")}));
        KeyUserRecord typed = shown;
        typed.workPhone = QStringLiteral("555-0101");
        // Only the work phone is changed; the first three hex fields must come back exactly as
        // stored.
        QVERIFY(KeyUserRecords::save(db(), 3, shown, typed).written);
        QCOMPARE(HolderFixture::column(stored),
                 QStringList{before.first().section(QLatin1Char('|'), 0, 2) + QStringLiteral("|555-0101")});

        const KeyUserRecord again = KeyUserRecords::userWithID(db(), 3, QStringLiteral("80"), nullptr);
        typed = again;
        typed.firstname = QStringLiteral("Anne");
        // Changing the first name stores it plain, while the untouched last name keeps its stored
        // bytes.
        QVERIFY(KeyUserRecords::save(db(), 3, again, typed).written);
        QCOMPARE(HolderFixture::column(QStringLiteral("SELECT hex(Lastname) || '|' || Firstname FROM KeyUsers WHERE "
                                                      "UserIDNumber = '80'")),
                 QStringList{before.first().section(QLatin1Char('|'), 0, 0) + QStringLiteral("|Anne")});
    }

    // The department typed as "sales east" is stored in capitals, and the add reports it as newly
    // added to the list.
    void savingUsers() {
        KeyUserRecord user;
        user.userIDNumber = QStringLiteral("1001");
        user.firstname = QStringLiteral("Ann");
        user.department = QStringLiteral("sales east");
        f->addUser(QStringLiteral("9"), QStringLiteral("Old"), QStringLiteral("Timer"), QString());
        const KeyUserRecords::SaveOutcome added = KeyUserRecords::add(db(), 3, user);
        QVERIFY(added.written && added.added && added.departmentAdded);
        user.lastname = QStringLiteral("Lee");
        // As a new user again: the ID is taken, and nothing is written.
        const KeyUserRecords::SaveOutcome taken = KeyUserRecords::add(db(), 3, user);
        QVERIFY(!taken.written && taken.idTaken);
        QCOMPARE(taken.holder.firstname, QStringLiteral("Ann"));
        // Another chosen user given the ID: refused too.
        const KeyUserRecord oldTimer = KeyUserRecords::userWithID(db(), 3, QStringLiteral("9"), nullptr);
        QVERIFY(KeyUserRecords::save(db(), 3, oldTimer, user).idTaken);
        // The user itself, chosen: edited.
        const KeyUserRecord ann = KeyUserRecords::userWithID(db(), 3, QStringLiteral("1001"), nullptr);
        const KeyUserRecords::SaveOutcome edited = KeyUserRecords::save(db(), 3, ann, user);
        QVERIFY(edited.written && !edited.added && !edited.idTaken);
        QCOMPARE(HolderFixture::column(QStringLiteral("SELECT UserID || '|' || Lastname || '|' || Department FROM "
                                                      "KeyUsers WHERE UserIDNumber = '1001'")),
                 QStringList({"2|Lee|SALES EAST"}));
        // Deleted as last read.
        QCOMPARE(KeyUserRecords::remove(db(), 3, KeyUserRecords::userWithID(db(), 3, QStringLiteral("1001"), nullptr)),
                 KeyUserRecords::DeleteOutcome::Deleted);
        // oldTimer was read before the assignment, yet remove still refuses, so the check looks at
        // the file and not at the row as read.
        f->assignUnit(AA1, QStringLiteral("1"), QStringLiteral("9"));
        QCOMPARE(KeyUserRecords::remove(db(), 3, oldTimer), KeyUserRecords::DeleteOutcome::HoldsKeys);
    }

    // Another connection on the file renames the edited user's department: the user is no longer as the window read
    // it, so a save writes nothing, whether the department was left as shown or changed, and says so.
    void aDepartmentRenamedMeanwhileRefusesTheSave_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("left as shown") << "SALES";
        QTest::newRow("changed by the user") << "STORES";
    }
    // A second connection on the same file changes the department and is closed before the save.
    void aDepartmentRenamedMeanwhileRefusesTheSave() {
        QFETCH(QString, typed);
        f->addUser(QStringLiteral("1001"), QStringLiteral("Lee"), QStringLiteral("Ann"), QStringLiteral("SALES"));
        const KeyUserRecord shown = KeyUserRecords::userWithID(db(), 3, QStringLiteral("1001"), nullptr);
        std::unique_ptr<Database> other = Database::open(f->install->files.keySystemPath());
        QVERIFY(other);
        QVERIFY(
            other->exec(QStringLiteral("UPDATE KeyUsers SET Department = 'MARKETING' WHERE UserIDNumber = '1001'")));
        other.reset();
        KeyUserRecord user = shown;
        user.title = QStringLiteral("Manager");
        user.department = typed;
        const KeyUserRecords::SaveOutcome outcome = KeyUserRecords::save(db(), 3, shown, user);
        QVERIFY(!outcome.written && outcome.changedMeanwhile);
        QCOMPARE(outcome.error, QStringLiteral("The key user 1001 was changed at another workstation; the window now "
                                               "shows the file. Nothing was written."));
        // The title typed with the save is not written: the row still has no title.
        QCOMPARE(HolderFixture::column(QStringLiteral("SELECT Department || '|' || ifnull(Title, '') FROM KeyUsers "
                                                      "WHERE UserIDNumber = '1001'")),
                 QStringList{QStringLiteral("MARKETING|")});
    }

    // A user's department joins the list unless it is listed whole, for a new user and an edited one alike.
    void newUsersDepartments_data() {
        // Matching ignores case and trailing blanks but needs the whole name. A longer or shorter
        // name joins, and an empty listed name matches nothing.
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("joins");
        QTest::newRow("longer than a listed one") << QStringList{"SALES"} << "Sales East" << true;
        QTest::newRow("shorter than a listed one") << QStringList{"SALES EAST WING"} << "sales east" << true;
        QTest::newRow("listed in other case") << QStringList{"SALES"} << "sales" << false;
        QTest::newRow("listed with trailing blanks") << QStringList{DepartmentText("SALES")} << "SALES" << false;
        QTest::newRow("an empty name listed") << QStringList{""} << "SALES" << true;
        QTest::newRow("one character") << QStringList{} << "S" << true;
    }
    void newUsersDepartments() {
        QFETCH(QStringList, listed);
        QFETCH(QString, typed);
        QFETCH(bool, joins);
        for (const QString& name : listed)
            db().exec(QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (3, ?)"), {name});
        KeyUserRecord user;
        user.userIDNumber = QStringLiteral("5");
        user.department = typed;
        // The count grows by exactly one when the department joins and stays put when it does not.
        QCOMPARE(KeyUserRecords::add(db(), 3, user).departmentAdded, joins);
        QCOMPARE(HolderFixture::count(QStringLiteral("SELECT count(*) FROM Department")),
                 int(listed.size()) + (joins ? 1 : 0));
        // The edit of the same user must add its new department once, stored in capitals.
        user.department = QStringLiteral("Elsewhere");
        // The user just added, chosen and edited.
        const KeyUserRecord shown = KeyUserRecords::userWithID(db(), 3, user.userIDNumber, nullptr);
        const KeyUserRecords::SaveOutcome edited = KeyUserRecords::save(db(), 3, shown, user);
        QVERIFY(edited.written && edited.departmentAdded);
        QCOMPARE(HolderFixture::count(QStringLiteral("SELECT count(*) FROM Department WHERE Department = 'ELSEWHERE'")),
                 1);
    }

    // The window offers the departments it read; another workstation renames or deletes the one picked before the
    // save. The saved user's department is in the list all the same.
    void aDepartmentGoneMeanwhileIsListedAgain_data() {
        QTest::addColumn<bool>("renamed");
        QTest::newRow("renamed meanwhile") << true;
        QTest::newRow("deleted meanwhile") << false;
    }
    // The other connection changes STORES through DepartmentNames after this window's department
    // list was read.
    void aDepartmentGoneMeanwhileIsListedAgain() {
        QFETCH(bool, renamed);
        db().exec(QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (3, 'SALES')"));
        db().exec(QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (3, 'STORES')"));
        f->addUser(QStringLiteral("1001"), QStringLiteral("Lee"), QStringLiteral("Ann"), QStringLiteral("SALES"));
        std::unique_ptr<Database> other = Database::open(f->install->files.keySystemPath());
        QVERIFY(other);
        const RowAsShown stores = DepartmentNames::listedRow(*other, 3, QStringLiteral("STORES"));
        QVERIFY(renamed ? DepartmentNames::rename(*other, 3, stores, QStringLiteral("DEPOT"))
                        : DepartmentNames::remove(*other, 3, stores));
        other.reset();
        const KeyUserRecord shown = KeyUserRecords::userWithID(db(), 3, QStringLiteral("1001"), nullptr);
        KeyUserRecord user = shown;
        user.department = QStringLiteral("STORES");
        QVERIFY(KeyUserRecords::save(db(), 3, shown, user).written);
        // Every user's department must match a listed one, compared as the department list
        // compares them: trimmed on the right and upper-cased.
        QCOMPARE(HolderFixture::count(QStringLiteral(
                     "SELECT count(*) FROM KeyUsers u WHERE NOT EXISTS (SELECT 1 FROM Department d WHERE "
                     "d.SystemNumber = u.SystemNumber AND upper(rtrim(d.Department)) = upper(rtrim(u.Department)))")),
                 0);
    }
};

// QTEST_GUILESS_MAIN builds only a QCoreApplication; these tests call the record code and open no
// window.
QTEST_GUILESS_MAIN(TestKeyUnits)
#include "tst_keyunits.moc"
