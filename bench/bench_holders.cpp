// Key holders on a large installation (16,000 key IDs, 20,000 key users, 60,000 units, 40,000 assignments, one key
// with 1,000 units of which 400 are held, 100,000 rows in each log), each figure against its floor from the same run.

#include "BenchReport.h"
#include "LargeInstallation.h"
#include "common/FixedWidthText.h"
#include "common/PrintedPage.h"
#include "common/SharedState.h"
#include "holders/DepartmentNames.h"
#include "holders/HolderLines.h"
#include "holders/HolderWindows.h"
#include "holders/KeyReceipt.h"
#include "holders/KeyUnits.h"
#include "holders/KeyUserRecords.h"
#include "holders/LogTableModel.h"
#include "holders/UnitEvents.h"
#include "holders/frmKeyUsers.h"
#include "platform/Database.h"
#include "platform/PagePrinter.h"
#include "platform/WindowRegistry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

namespace {

const QString BigKey = QStringLiteral("BIG1");

// Built once, on first call, as a function-local static. A failed build is only reported to stderr
// and the object is still returned. Callers go on, and prepare() sees the failure when its
// database open fails, which turns into a skip.
LargeInstallation& installation() {
    static LargeInstallation large;
    if (!large.ok())
        std::fprintf(stderr, "%s\n", qPrintable(large.error()));
    return large;
}

int systemID() {
    return installation().systemID();
}

// The key holders' rows of the large installation, put in place of its key users and units once, and the program's
// view of it opened.
bool prepare() {
    // An immediately invoked lambda stored in a static const, so all the seeding runs once per
    // process and every later benchmark gets the same result. A false result stays false for the
    // whole run, and every benchmark that calls this is skipped.
    static const bool prepared = [] {
        QString error;
        // A connection of its own for the seeding. It is dropped before the shared connection is
        // opened below, so the program's view opens on rows that are already committed.
        auto db = Database::open(installation().keySystemPath(), &error);
        if (!db) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return false;
        }
        const int system = systemID();
        // One immediate transaction around several hundred thousand inserts, so they commit
        // together instead of one by one.
        db->beginImmediate();
        // These rows take the place of the key users and units the large installation gave the system.
        for (const char* table : {"KeyUsers", "KeyUnit", "UsertoUnit"})
            db->exec(QStringLiteral("DELETE FROM %1 WHERE SystemNumber = ?").arg(QLatin1String(table)), {system});
        // Labels Patterns rows with Position below 80 and rowid up to 20,000 as 'K', five digits
        // of the rowid and trailing spaces. Every eighth rowid goes to DEPT A. For example, rowid
        // 16 becomes 'K00016      ' in DEPT A, and rowid 17 stays in OFFICE.
        db->exec(QStringLiteral("UPDATE Patterns SET Label = printf('K%05d      ', rowid), Description = 'Room ' || "
                                "rowid, Department = CASE WHEN rowid % 8 = 0 THEN 'DEPT A' ELSE 'OFFICE' END "
                                "WHERE SystemNumber = ? AND Position < 80 AND rowid <= 20000"),
                 {system});
        // Runs after the labelling above, so the lowest-rowid Position 1 row ends up as BigKey
        // even if it was one of the rows just labelled.
        db->exec(QStringLiteral("UPDATE Patterns SET Label = ? WHERE SystemNumber = ? AND rowid = (SELECT min(rowid) "
                                "FROM Patterns WHERE SystemNumber = ? AND Position = 1)"),
                 {KeyIDText(BigKey), system, system});
        QSqlQuery users(db->connection());
        users.prepare(QStringLiteral("INSERT INTO KeyUsers (SystemNumber, UserID, UserIDNumber, UserIDDouble, "
                                     "Firstname, Lastname, Department) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        // Users 1 to 20,000. UserIDNumber is the text of 1000 + n, so user 1 is "1001". Last names
        // repeat every 977 users, and users 1 to 2,000 are in DEPT A.
        for (int n = 1; n <= 20000; ++n) {
            // Values are bound in the order of the placeholders and used up by each exec, so this
            // sequence must match the column list above.
            users.addBindValue(system);
            users.addBindValue(n);
            users.addBindValue(QString::number(1000 + n));
            users.addBindValue(double(n));
            users.addBindValue(QStringLiteral("First%1").arg(n));
            users.addBindValue(QStringLiteral("Last%1").arg(n % 977));
            users.addBindValue(n <= 2000 ? QStringLiteral("DEPT A") : QStringLiteral("OFFICE"));
            users.exec();
        }
        QSqlQuery units(db->connection());
        units.prepare(
            QStringLiteral("INSERT INTO KeyUnit (SystemNumber, UnitIDNumber, UnitID, KeyID) VALUES (?, ?, ?, ?)"));
        QSqlQuery held(db->connection());
        held.prepare(QStringLiteral("INSERT INTO UsertoUnit (SystemNumber, UTUID, KeyID, UnitID, UserID, UserIDDouble, "
                                    "KeyUsersID) VALUES (?, ?, ?, ?, ?, ?, 20240315)"));
        // Unit numbers for this system start just above system × 100,000. With system 3, the
        // 60,000 units seeded here get UnitIDNumber 300001 to 360000.
        qint64 number = qint64(system) * 100000;
        int utuid = 0;
        // Inserts one unit and, when it is assigned, a UsertoUnit row. The holder is user n = 1 +
        // utuid % 20000, named both by UserIDNumber text and by UserIDDouble. For example, utuid 1
        // gives "1002" and 2.0, both user 2, and utuid 20000 wraps round to user 1, "1001".
        auto addUnit = [&](const QString& key, int unit, bool assigned) {
            units.addBindValue(system);
            units.addBindValue(++number);
            units.addBindValue(QString::number(unit));
            units.addBindValue(KeyIDText(key));
            units.exec();
            if (!assigned)
                return;
            held.addBindValue(system);
            held.addBindValue(++utuid);
            held.addBindValue(KeyIDText(key));
            held.addBindValue(QString::number(unit));
            held.addBindValue(QString::number(1001 + utuid % 20000));
            held.addBindValue(double(1 + utuid % 20000));
            held.exec();
        };
        // The big key gets units 1 to 1,000, and units 1 to 400 are held; these take utuid 1 to
        // 400.
        for (int unit = 1; unit <= 1000; ++unit)
            addUnit(BigKey, unit, unit <= 400);
        // n % 15000 picks the key and n / 15000 + 1 the unit. Every key K00001 to K15000 gets
        // units 1 to 3, and keys 1 to 14,000 also get unit 4. For example, n = 15000 gives K00001
        // unit 2. The first 39,600 are held, which brings the holdings to 40,000 in all. Labels
        // above K15000 get no units here.
        for (int n = 0; n < 59000; ++n)
            addUnit(QStringLiteral("K%1").arg(n % 15000 + 1, 5, 10, QLatin1Char('0')), n / 15000 + 1, n < 39600);
        for (const char* table : {"ReturnKey", "LostKeys"}) {
            QSqlQuery log(db->connection());
            log.prepare(QStringLiteral("INSERT INTO %1 (SystemNumber, \"Date\", \"Time\", KeyID, UnitID, UserName, "
                                       "UserDepartment, \"Report\", LoggedUser) VALUES (?, ?, ?, ?, ?, ?, 'OFFICE', "
                                       "'R-1', 'admin')")
                            .arg(QLatin1String(table)));
            const QDate start(2015, 1, 1);
            // Each log gets 100,000 rows. The date is offset by (n × 7919) % 3650 days, which
            // scatters the dates over about ten years out of row order. For example, n = 1 lands
            // on day 619 and n = 2 on day 1238, so sorting by Date has work to do.
            for (int n = 0; n < 100000; ++n) {
                log.addBindValue(system);
                log.addBindValue(start.addDays((n * 7919) % 3650).toString(Qt::ISODate));
                log.addBindValue(QStringLiteral("10:00:00"));
                // Key text in the same K-and-five-digits form, cycling over 15,000 keys. UnitID
                // cycles 1 to 7, and the user name reuses the 977 last-name numbers.
                log.addBindValue(QStringLiteral("K%1       ").arg(n % 15000 + 1, 5, 10, QLatin1Char('0')));
                log.addBindValue(QString::number(n % 7 + 1));
                log.addBindValue(QStringLiteral("Last%1, First%1").arg(n % 977));
                log.exec();
            }
        }
        db->exec(
            QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (?, 'DEPT A'), (?, 'OFFICE')"),
            {system, system});
        // The seeding connection is committed and closed before the shared state opens its own.
        db->commit();
        db.reset();

        // The shared state the holder windows and KeyUnits calls read: path, open database,
        // current system and both edit permissions.
        SharedState& shared = Shared();
        shared.KeySystemPath = installation().keySystemPath();
        shared.KeySystemDB = Database::open(shared.KeySystemPath, &error);
        shared.CurrentSystemID = system;
        shared.PermAddEditKeyUsers = shared.PermAlterKeyInformation = true;
        shared.AppTitle = QStringLiteral("Keyloom II for Bench Locksmiths");
        // Makes "frmKeyUsers" known to the WindowRegistry, which keyUsersWindow() loads it from.
        // The result depends only on the shared database opening; the seeding statements' results
        // are not checked.
        RegisterHolderWindows();
        return shared.KeySystemDB != nullptr;
    }();
    return prepared;
}

sqlite3* plainConnection() {
    // A raw SQLite handle, opened once and kept apart from the Qt connection, used by the floors.
    // The 5,000 ms busy timeout makes it wait for locks held by the program's connection instead
    // of returning SQLITE_BUSY at once.
    static sqlite3* db = [] {
        sqlite3* opened = nullptr;
        sqlite3_open(installation().keySystemPath().toUtf8().constData(), &opened);
        sqlite3_busy_timeout(opened, 5000);
        return opened;
    }();
    return db;
}

// Runs a select with the system number bound to every '?' and reads every column of every row.
int plainRead(const char* sql, const QByteArray& key = QByteArray()) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(plainConnection(), sql, -1, &statement, nullptr);
    // When a key is given, the last parameter gets the key text instead of the system. In
    // "SystemNumber = ? AND KeyID = ?", parameter 1 gets the system number and parameter 2 the
    // key.
    for (int i = 1; i <= sqlite3_bind_parameter_count(statement); ++i) {
        if (!key.isEmpty() && i == sqlite3_bind_parameter_count(statement))
            sqlite3_bind_text(statement, i, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_int(statement, i, systemID());
    }
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // Every column is fetched as text, so the floor pays for reading each value, and
        // DoNotOptimize keeps those fetches from being dropped. The function returns the number of
        // rows read.
        for (int c = 0; c < sqlite3_column_count(statement); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
        ++rows;
    }
    sqlite3_finalize(statement);
    return rows;
}

void plainExec(const char* sql) {
    // Results and error messages are not looked at.
    sqlite3_exec(plainConnection(), sql, nullptr, nullptr, nullptr);
}

frmKeyUsers* keyUsersWindow() {
    return WindowRegistry::instance().load<frmKeyUsers>(QStringLiteral("frmKeyUsers"));
}

void unloadKeyUsers() {
    WindowRegistry::instance().unload(QStringLiteral("frmKeyUsers"));
    // No event loop runs here, so deferred deletions are carried out at once. That way the
    // unloaded window is actually destroyed before the next load.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// --- opening the key users window -----------------------------------------------------------------------------------

void BM_KeyUsersOpen(benchmark::State& state) {
    // SkipWithError returns void, so it can be returned from this void function.
    if (!prepare())
        return state.SkipWithError("no installation");
    // Only loading the window and reading its holder list are timed; unloading happens with the
    // timer paused.
    for (auto _ : state) {
        frmKeyUsers* window = keyUsersWindow();
        benchmark::DoNotOptimize(window->lstKeyHolders->count());
        state.PauseTiming();
        unloadKeyUsers();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_KeyUsersOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_KeyUsersOpenFloor(benchmark::State& state) {
    if (!prepare())
        return state.SkipWithError("no installation");
    for (auto _ : state) {
        // The floor is three plain reads in one round: every key user of the system, the labelled
        // patterns below Position 150 in page order, and the departments.
        plainRead("SELECT UserID, UserIDNumber, Firstname, Lastname, Title, Status, WorkPhone, Extention, HomePhone, "
                  "Department, Employee FROM KeyUsers WHERE SystemNumber = ?");
        plainRead("SELECT Label, Description, Position FROM Patterns WHERE SystemNumber = ? AND Label <> '' AND "
                  "Position < 150 ORDER BY PageNumber, Position");
        plainRead("SELECT Department FROM Department WHERE SystemNumber = ?");
    }
}
BENCHMARK(BM_KeyUsersOpenFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

// --- a keystroke in the user search box -----------------------------------------------------------------------------

void BM_UserSearchKeystroke(benchmark::State& state) {
    if (!prepare())
        return state.SkipWithError("no installation");
    frmKeyUsers* window = keyUsersWindow();
    // Neighbouring entries always differ (1, 12, 123, 12, then back to 1), so every round changes
    // the box's text.
    const QStringList typed{QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("123"), QStringLiteral("12")};
    int i = 0;
    for (auto _ : state)
        window->txtUserSearch->setText(typed[i++ % typed.size()]);
    unloadKeyUsers();
}
BENCHMARK(BM_UserSearchKeystroke)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_UserSearchKeystrokeFloor(benchmark::State& state) {
    if (!prepare())
        return state.SkipWithError("no installation");
    // Records are loaded and turned into lines once, outside the timing, so a round only pays for
    // the case-insensitive prefix filter.
    const QList<KeyUserRecord> users = KeyUserRecords::usersOf(*Shared().KeySystemDB, systemID());
    QStringList lines;
    for (const KeyUserRecord& user : users)
        lines << KeyUserLine(user, UserSearchMode::ByUserID);
    const QStringList typed{QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("123"), QStringLiteral("12")};
    int i = 0;
    for (auto _ : state) {
        const QString search = typed[i++ % typed.size()];
        QStringList shown;
        for (const QString& line : std::as_const(lines)) {
            if (line.startsWith(search, Qt::CaseInsensitive))
                shown << line;
        }
        benchmark::DoNotOptimize(shown.size());
    }
}
BENCHMARK(BM_UserSearchKeystrokeFloor)->Unit(benchmark::kMillisecond)->Repetitions(5);

// --- selecting the key with 1,000 units -----------------------------------------------------------------------------

// The key users window's first key found by `search`, chosen again and again: its unit and holder lists filled.
void selectKeyRepeatedly(benchmark::State& state, const QString& search) {
    // The search text is set once. Each round re-selects row 0 and calls SelectKeyID, which fills
    // the unit and holder lists again.
    frmKeyUsers* window = keyUsersWindow();
    window->txtKeySearch->setText(search);
    for (auto _ : state) {
        window->lstKeyIDs->setCurrentRow(0);
        window->SelectKeyID();
        benchmark::DoNotOptimize(window->lstUnitID->count());
    }
    // The counters show the list sizes left by the last round.
    state.counters["unassigned"] = window->lstUnitID->count();
    state.counters["held"] = window->lstKeyUsers->count();
    unloadKeyUsers();
}

// The floor of choosing a key: its units and their holders read by plain SQLite.
void readKeyUnitsPlainly(benchmark::State& state, const QByteArray& key) {
    for (auto _ : state) {
        // The unary + stops SQLite from using an index on UnitIDNumber for the ordering, so the
        // floor pays for a real sort.
        plainRead("SELECT UnitID FROM KeyUnit WHERE SystemNumber = ? AND KeyID = ? ORDER BY +UnitIDNumber", key);
        // Holders are joined to users by text UserIDNumber. A holding with UserID "1002" finds
        // user 2.
        plainRead("SELECT a.UnitID, a.UserID, u.Lastname, u.Firstname FROM UsertoUnit a JOIN KeyUsers u ON "
                  "u.SystemNumber = a.SystemNumber AND u.UserIDNumber = a.UserID WHERE a.SystemNumber = ? AND "
                  "a.KeyID = ?",
                  key);
    }
}

void BM_SelectBigKey(benchmark::State& state) {
    if (!prepare())
        return state.SkipWithError("no installation");
    // "BIG" matches the BigKey label that prepare() gave the lowest Position 1 row.
    selectKeyRepeatedly(state, QStringLiteral("BIG"));
}
BENCHMARK(BM_SelectBigKey)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_SelectBigKeyFloor(benchmark::State& state) {
    if (!prepare())
        return state.SkipWithError("no installation");
    readKeyUnitsPlainly(state, KeyIDText(BigKey).toUtf8());
}
BENCHMARK(BM_SelectBigKeyFloor)->Unit(benchmark::kMillisecond)->Repetitions(5);

// --- selecting a key with 100,000 units ----------------------------------------------------------------------------

const QString HugeKey = QStringLiteral("HUGE1");

// A key with 100,000 units issued in descending number order (so that the unit list's order has all the work to
// do), a few labels among them, and 1,000 of them held.
bool prepareHugeKey() {
    // Runs prepare() first and then writes through the shared connection in one transaction, once
    // per process. This key takes the highest-rowid Position 1 row, so it does not overwrite
    // BigKey's row.
    static const bool prepared = [] {
        if (!prepare())
            return false;
        Database& db = *Shared().KeySystemDB;
        const int system = systemID();
        db.beginImmediate();
        db.exec(QStringLiteral("UPDATE Patterns SET Label = ?, Description = 'Many units' WHERE rowid = (SELECT "
                               "max(rowid) FROM Patterns WHERE SystemNumber = ? AND Position = 1)"),
                {KeyIDText(HugeKey), system});
        // Unit numbers and UTUIDs carry on from the current maxima, so the new rows follow the
        // existing ones for this system.
        qint64 number =
            db.scalar(QStringLiteral("SELECT max(UnitIDNumber) FROM KeyUnit WHERE SystemNumber = ?"), {system})
                .toLongLong();
        QSqlQuery units(db.connection());
        units.prepare(
            QStringLiteral("INSERT INTO KeyUnit (SystemNumber, UnitIDNumber, UnitID, KeyID) VALUES (?, ?, ?, ?)"));
        QSqlQuery held(db.connection());
        held.prepare(QStringLiteral("INSERT INTO UsertoUnit (SystemNumber, UTUID, KeyID, UnitID, UserID, UserIDDouble, "
                                    "KeyUsersID) VALUES (?, ?, ?, ?, ?, ?, 20240315)"));
        qint64 utuid = db.scalar(QStringLiteral("SELECT max(UTUID) FROM UsertoUnit WHERE SystemNumber = ?"), {system})
                           .toLongLong();
        // Units are inserted from 100,000 down to 1 while UnitIDNumber rises, so issue order is
        // the reverse of numeric order. Units 20000, 40000, 60000, 80000 and 100000 become SPARE
        // labels. Every hundredth unit is held: unit 100, for example, goes to "1101" and 101.0.
        for (int unit = 100000; unit >= 1; --unit) {
            const QString text = unit % 20000 == 0 ? QStringLiteral("SPARE%1").arg(unit) : QString::number(unit);
            units.addBindValue(system);
            units.addBindValue(++number);
            units.addBindValue(text);
            units.addBindValue(KeyIDText(HugeKey));
            units.exec();
            if (unit % 100 != 0)
                continue;
            held.addBindValue(system);
            held.addBindValue(++utuid);
            held.addBindValue(KeyIDText(HugeKey));
            held.addBindValue(text);
            held.addBindValue(QString::number(1001 + unit % 20000));
            held.addBindValue(double(1 + unit % 20000));
            held.exec();
        }
        // The one-time result is the commit's success.
        return db.commit();
    }();
    return prepared;
}

void BM_SelectHugeKey(benchmark::State& state) {
    if (!prepareHugeKey())
        return state.SkipWithError("no installation");
    selectKeyRepeatedly(state, QStringLiteral("HUGE"));
}
BENCHMARK(BM_SelectHugeKey)->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(2);

void BM_SelectHugeKeyFloor(benchmark::State& state) {
    if (!prepareHugeKey())
        return state.SkipWithError("no installation");
    readKeyUnitsPlainly(state, KeyIDText(HugeKey).toUtf8());
}
BENCHMARK(BM_SelectHugeKeyFloor)->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(2);

// The unit list's order alone, on the 100,000 units in descending issue order.
void BM_SortHugeKeyUnits(benchmark::State& state) {
    // The same 100,000 unit texts, in the same issue order, are built outside the timing, so only
    // SortedUnitEntries is measured.
    QStringList units;
    for (int unit = 100000; unit >= 1; --unit)
        units << (unit % 20000 == 0 ? QStringLiteral("SPARE%1").arg(unit) : QString::number(unit));
    for (auto _ : state)
        benchmark::DoNotOptimize(SortedUnitEntries(units).size());
}
BENCHMARK(BM_SortHugeKeyUnits)->Unit(benchmark::kMillisecond)->Repetitions(5);

// --- an assignment and a return on the key with 1,000 units, with the window's lists shown again
// ----------------------

// Unit n of the big key as the unassigned list shows it: plain, or returned after an earlier round.
RowAsShown bigKeyEntry(int unit) {
    // Reads the key's current unit lists on every call. If the plain number is not listed as
    // unassigned, the entry with ReturnedSuffix is used, which is how a unit returned in an
    // earlier round shows. Unit 401 is plain the first time and carries the suffix after the cycle
    // wraps.
    const QString plain = QString::number(unit);
    const KeyUnits::UnitLists units = KeyUnits::unitListsOf(*Shared().KeySystemDB, systemID(), BigKey);
    return KeyUnits::listedUnit(units, units.unassigned.contains(plain) ? plain : plain + ReturnedSuffix);
}

void BM_AssignOnBigKey(benchmark::State& state) {
    if (!prepare())
        return state.SkipWithError("no installation");
    frmKeyUsers* window = keyUsersWindow();
    window->txtKeySearch->setText(QStringLiteral("BIG"));
    window->lstKeyIDs->setCurrentRow(0);
    // Units 401 to 1,000 are the big key's unheld units. The round walks through them and wraps
    // back to 401 after 1,000.
    int unit = 401;
    for (auto _ : state) {
        state.PauseTiming();
        const RowAsShown entry = bigKeyEntry(unit);
        state.ResumeTiming();
        // Assigns the unit to user 1 ("1001") with today's date. A failed assignment marks the
        // benchmark as skipped.
        if (KeyUnits::assign(*Shared().KeySystemDB, systemID(), BigKey, entry, QStringLiteral("1001"),
                             QDate::currentDate()) != KeyUnits::AssignOutcome::Assigned)
            state.SkipWithError("not assigned");
        // The timed part includes refreshing both lists, as the window shows them after an
        // assignment.
        window->FillKeyUnitHoldersList();
        window->FillUnassignedUnitList();
        state.PauseTiming();
        // The unit comes back, so the next round finds the key as it was.
        const KeyUnits::Holding held = KeyUnits::holdersOfKey(*Shared().KeySystemDB, systemID(), BigKey).last();
        UnitEvents::Event event;
        event.keyID = BigKey;
        event.assignment = held.asRead;
        event.note = QStringLiteral("bench");
        event.when = QDateTime::currentDateTime();
        UnitEvents::record(*Shared().KeySystemDB, systemID(), event);
        unit = unit < 1000 ? unit + 1 : 401;
        state.ResumeTiming();
    }
    unloadKeyUsers();
}
BENCHMARK(BM_AssignOnBigKey)->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(20);

void BM_ReturnOnBigKey(benchmark::State& state) {
    if (!prepare())
        return state.SkipWithError("no installation");
    frmKeyUsers* window = keyUsersWindow();
    window->txtKeySearch->setText(QStringLiteral("BIG"));
    window->lstKeyIDs->setCurrentRow(0);
    int unit = 401;
    for (auto _ : state) {
        state.PauseTiming();
        // The assignment happens with the timer paused. Only recording the return and refreshing
        // the lists is timed.
        KeyUnits::assign(*Shared().KeySystemDB, systemID(), BigKey, bigKeyEntry(unit), QStringLiteral("1001"),
                         QDate::currentDate());
        // Moves on to the next unit before the holding is read, so the following round assigns a
        // different unit.
        unit = unit < 1000 ? unit + 1 : 401;
        const KeyUnits::Holding held = KeyUnits::holdersOfKey(*Shared().KeySystemDB, systemID(), BigKey).last();
        state.ResumeTiming();
        UnitEvents::Event event;
        event.keyID = BigKey;
        event.assignment = held.asRead;
        event.note = QStringLiteral("bench");
        event.when = QDateTime::currentDateTime();
        if (UnitEvents::record(*Shared().KeySystemDB, systemID(), event) != UnitEvents::Outcome::Recorded)
            state.SkipWithError("not recorded");
        window->FillKeyUnitHoldersList();
        window->FillUnassignedUnitList();
    }
    unloadKeyUsers();
}
BENCHMARK(BM_ReturnOnBigKey)->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(20);

// --- issuing a range of 1,000 units ---------------------------------------------------------------------------------

// Units are issued only for a key the system holds: each round takes a key ID with no units yet.
QStringList keysWithoutUnits() {
    QStringList keys;
    // The label is matched untrimmed against KeyUnit.KeyID, then trimmed of its trailing spaces
    // for the result. DISTINCT and ORDER BY 1 give a sorted list with no repeats.
    QSqlQuery q = Shared().KeySystemDB->select(
        QStringLiteral("SELECT DISTINCT rtrim(Label) FROM Patterns p WHERE SystemNumber = ? AND Label LIKE 'K%' AND "
                       "NOT EXISTS (SELECT 1 FROM KeyUnit u WHERE u.SystemNumber = p.SystemNumber AND u.KeyID = "
                       "p.Label) ORDER BY 1"),
        {systemID()});
    while (q.next())
        keys << q.value(0).toString();
    return keys;
}

void BM_IssueRange(benchmark::State& state) {
    if (!prepare())
        return state.SkipWithError("no installation");
    // A static list, read once per process. Each round takes one key off the front, so no key is
    // issued twice, even across repetitions. When the list runs out, the benchmark is skipped.
    static QStringList keys = keysWithoutUnits();
    for (auto _ : state) {
        if (keys.isEmpty()) {
            state.SkipWithError("no key left without units");
            break;
        }
        // The key has no units: the window shows none.
        const KeyUnits::IssueOutcome outcome = KeyUnits::issue(*Shared().KeySystemDB, systemID(), keys.takeFirst(),
                                                               QStringLiteral("1"), QStringLiteral("1000"), {});
        if (outcome.added.size() != 1000)
            state.SkipWithError("range not issued");
    }
}
BENCHMARK(BM_IssueRange)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_IssueRangeFloor(benchmark::State& state) {
    if (!prepare())
        return state.SkipWithError("no installation");
    // A static counter, so each round across repetitions writes a new key F1, F2 and so on.
    static int key = 0;
    for (auto _ : state) {
        const QByteArray keyID = KeyIDText(QStringLiteral("F%1").arg(++key)).toUtf8();
        plainExec("BEGIN IMMEDIATE");
        sqlite3_stmt* insert = nullptr;
        // The insert is prepared once per round and reset after each step so it can be bound
        // again.
        sqlite3_prepare_v2(plainConnection(),
                           "INSERT INTO KeyUnit (UnitIDNumber, UnitID, KeyID, SystemNumber) VALUES (?, ?, ?, ?)", -1,
                           &insert, nullptr);
        for (int unit = 1; unit <= 1000; ++unit) {
            const QByteArray text = QByteArray::number(unit);
            // For system 3, key F1, unit 1, this gives 300000 + 900000 + 1000 + 1 = 1201001.
            sqlite3_bind_int64(insert, 1, qint64(systemID()) * 100000 + 900000 + key * 1000 + unit);
            sqlite3_bind_text(insert, 2, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, keyID.constData(), int(keyID.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 4, systemID());
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        plainExec("COMMIT");
    }
}
BENCHMARK(BM_IssueRangeFloor)->Unit(benchmark::kMillisecond)->Repetitions(5);

// --- renaming a department over 2,000 keys and 2,000 users ----------------------------------------------------------

void BM_RenameDepartment(benchmark::State& state) {
    if (!prepare())
        return state.SkipWithError("no installation");
    // Alternates DEPT A to DEPT B and back. Every other round restores the names, so each round
    // moves the same rows.
    bool forth = true;
    for (auto _ : state) {
        // The department as the departments window lists it, read before the rename is chosen.
        state.PauseTiming();
        Database& db = *Shared().KeySystemDB;
        // The department row as listed is read with the timer paused; only the rename is timed.
        const RowAsShown listed =
            DepartmentNames::listedRow(db, systemID(), forth ? QStringLiteral("DEPT A") : QStringLiteral("DEPT B"));
        state.ResumeTiming();
        DepartmentNames::rename(db, systemID(), listed, forth ? QStringLiteral("DEPT B") : QStringLiteral("DEPT A"));
        forth = !forth;
    }
}
// Four iterations mean each repetition ends with the name back at DEPT A, which is where the floor
// below starts.
BENCHMARK(BM_RenameDepartment)->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(4);

void BM_RenameDepartmentFloor(benchmark::State& state) {
    if (!prepare())
        return state.SkipWithError("no installation");
    bool forth = true;
    const QByteArray system = QByteArray::number(systemID());
    for (auto _ : state) {
        const QByteArray from = forth ? "DEPT A" : "DEPT B";
        const QByteArray to = forth ? "DEPT B" : "DEPT A";
        // Rows match on the trimmed, upper-cased department, so padded stored names still match
        // "DEPT A".
        const QByteArray where = " WHERE SystemNumber = " + system + " AND upper(rtrim(Department)) = '" + from + "'";
        plainExec("BEGIN IMMEDIATE");
        // In one transaction, the old department row is replaced by the new name, and the keys and
        // users are moved over.
        plainExec("DELETE FROM Department" + where);
        plainExec("INSERT INTO Department (SystemNumber, Department) VALUES (" + system + ", '" + to + "')");
        plainExec("UPDATE Patterns SET Department = '" + to + "'" + where);
        plainExec("UPDATE KeyUsers SET Department = '" + to + "'" + where);
        plainExec("COMMIT");
        forth = !forth;
    }
}
BENCHMARK(BM_RenameDepartmentFloor)->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(4);

// --- opening and sorting a log grid ---------------------------------------------------------------------------------

void BM_LogGridOpenSorted(benchmark::State& state) {
    if (!prepare())
        return state.SkipWithError("no installation");
    // The model runs on a connection of its own, not the shared one.
    auto db = Database::open(installation().keySystemPath());
    LogTableModel model(db->connection(), QStringLiteral("ReturnKey"), systemID());
    for (auto _ : state) {
        // Each round sets the Date sort and selects again, so the query and the row fetch are
        // timed.
        model.setSort(model.fieldIndex(QStringLiteral("Date")), Qt::AscendingOrder);
        model.select();
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["rows"] = model.rowCount();
}
BENCHMARK(BM_LogGridOpenSorted)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_LogGridOpenSortedFloor(benchmark::State& state) {
    if (!prepare())
        return state.SkipWithError("no installation");
    for (auto _ : state)
        plainRead("SELECT * FROM ReturnKey WHERE SystemNumber = ? ORDER BY \"Date\"");
}
BENCHMARK(BM_LogGridOpenSortedFloor)->Unit(benchmark::kMillisecond)->Repetitions(5);

// --- a key receipt of 250 units to PDF ------------------------------------------------------------------------------

QList<KeyReceiptSheet> receiptSheets() {
    QList<KeyReceiptSheet> sheets;
    for (int unit = 1; unit <= 250; ++unit) {
        KeyReceiptSheet sheet;
        sheet.kind = ReceiptKind::Key;
        sheet.appTitle = Shared().AppTitle;
        sheet.systemName = QStringLiteral("North Campus");
        sheet.keyPolicy = QStringLiteral("Keys remain the property of the company.\r\nReport a lost key at once.");
        sheet.date = QDate(2024, 3, 15);
        sheet.logo = DefaultReportLogo();
        sheet.rows << KeyReceiptRow(BigKey, QString::number(unit));
        sheets << sheet;
    }
    return sheets;
}

void BM_KeyReceipt250(benchmark::State& state) {
    if (!prepare())
        return state.SkipWithError("no installation");
    const QList<KeyReceiptSheet> sheets = receiptSheets();
    const QString path = QDir(installation().folder()).filePath(QStringLiteral("receipt.pdf"));
    for (auto _ : state) {
        // A new printer and page per round, writing receipt.pdf in the installation folder. If
        // ending the document fails, the benchmark is skipped.
        PagePrinter printer(path);
        PrintedPage page(&printer);
        for (const KeyReceiptSheet& sheet : sheets)
            PrintKeyReceiptSheet(page, sheet);
        if (!page.endDocument())
            state.SkipWithError("printing failed");
    }
}
BENCHMARK(BM_KeyReceipt250)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor: the same lines drawn straight onto a PDF writer.
void BM_KeyReceipt250Floor(benchmark::State& state) {
    if (!prepare())
        return state.SkipWithError("no installation");
    // The sheets are printed once, outside the timing, into a page with no printer, and the lines
    // it recorded are replayed each round.
    PrintedPage recorded(nullptr, true);
    const QList<KeyReceiptSheet> sheets = receiptSheets();
    for (const KeyReceiptSheet& sheet : sheets)
        PrintKeyReceiptSheet(recorded, sheet);
    const std::vector<PrintedLine> lines = recorded.lines();
    const QImage logo = DefaultReportLogo();
    const QString path = QDir(installation().folder()).filePath(QStringLiteral("floor.pdf"));
    for (auto _ : state) {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        QPainter painter(&writer);
        QFont font(ReportFont, 10);
        painter.setFont(font);
        // The line height comes from the size-10 font and stays fixed. y goes back to one line
        // height on every new sheet.
        const int lineHeight = painter.fontMetrics().height();
        int sheet = 1;
        int y = lineHeight;
        painter.drawImage(0, 0, logo);
        for (const PrintedLine& line : lines) {
            // sheet starts at 1, so lines of sheet 1 go on the first page, and every change of
            // sheet number starts a new page with the logo.
            if (line.sheet != sheet) {
                writer.newPage();
                painter.drawImage(0, 0, logo);
                sheet = line.sheet;
                y = lineHeight;
            }
            for (const PrintedRun& run : line.runs) {
                font.setPointSizeF(run.style.size);
                font.setBold(run.style.bold);
                font.setUnderline(run.style.underline);
                painter.setFont(font);
                // x is the width of '0' in the run's own font times (column − 1). Column 1 is
                // drawn at x = 0, and column 11 ten digit widths in.
                painter.drawText(painter.fontMetrics().horizontalAdvance(QLatin1Char('0')) * (run.column - 1), y,
                                 run.text);
            }
            y += lineHeight;
        }
    }
}
BENCHMARK(BM_KeyReceipt250Floor)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    // Set before QApplication is built, so windows can be created without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchReport report;
    // The benchmarks run here, and a failed run exits with 1 before any report is printed.
    if (!report.run(argc, argv))
        return 1;
    std::printf("\n");
    // Each printUnder line names a benchmark and a bound for it, and each printAgainstFloor line
    // names the benchmark, its floor and a factor. The assignment and the return are both measured
    // against the big-key selection floor.
    report.printUnder("Key users window open", "BM_KeyUsersOpen", 250);
    report.printAgainstFloor("Key users window open", "BM_KeyUsersOpen", "BM_KeyUsersOpenFloor", 2.0);
    report.printUnder("User search keystroke", "BM_UserSearchKeystroke", 16);
    report.printAgainstFloor("User search keystroke", "BM_UserSearchKeystroke", "BM_UserSearchKeystrokeFloor", 2.0);
    report.printUnder("Selecting the 1,000-unit key", "BM_SelectBigKey", 30);
    report.printAgainstFloor("Selecting the 1,000-unit key", "BM_SelectBigKey", "BM_SelectBigKeyFloor", 2.0);
    report.printUnderWithFloor("Selecting a 100,000-unit key", "BM_SelectHugeKey", "BM_SelectHugeKeyFloor", 1000);
    report.printUnder("Ordering 100,000 units for the unit list", "BM_SortHugeKeyUnits", 200);
    report.printUnder("An assignment on the 1,000-unit key, lists shown again", "BM_AssignOnBigKey", 30);
    report.printAgainstFloor("An assignment on the 1,000-unit key", "BM_AssignOnBigKey", "BM_SelectBigKeyFloor", 2.0);
    report.printUnder("A return on the 1,000-unit key, lists shown again", "BM_ReturnOnBigKey", 30);
    report.printAgainstFloor("A return on the 1,000-unit key", "BM_ReturnOnBigKey", "BM_SelectBigKeyFloor", 2.0);
    report.printUnder("Issuing a 1,000-unit range", "BM_IssueRange", 200);
    report.printAgainstFloor("Issuing a 1,000-unit range", "BM_IssueRange", "BM_IssueRangeFloor", 2.0);
    report.printUnder("Renaming a department (2,000 keys, 2,000 users)", "BM_RenameDepartment", 200);
    report.printAgainstFloor("Renaming a department", "BM_RenameDepartment", "BM_RenameDepartmentFloor", 2.0);
    report.printUnder("Log grid opened sorted by date (100,000 rows)", "BM_LogGridOpenSorted", 150);
    report.printAgainstFloor("Log grid opened sorted", "BM_LogGridOpenSorted", "BM_LogGridOpenSortedFloor", 2.0);
    report.printUnder("Key receipt of 250 units to PDF", "BM_KeyReceipt250", 3000);
    report.printAgainstFloor("Key receipt of 250 units", "BM_KeyReceipt250", "BM_KeyReceipt250Floor", 2.0);
    // Windows and shared state are released while the QApplication still exists, since it is
    // destroyed on return.
    WindowRegistry::instance().unloadAll();
    Shared().reset();
    return 0;
}
