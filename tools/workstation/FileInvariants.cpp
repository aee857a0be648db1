/*
 * Checks a data folder's database files against rules that must hold however workstations' writes
 * interleave, and checks workstations' logs of done writes against what the rows now hold. Most
 * rules are a query that counts offending rows; checkRules runs them and adds one line per rule
 * whose count is above zero or that cannot be read. The map checks read numbers from one file into
 * sets and compare rows of the other file in C++, since the two files are separate databases.
 * DoneWrites turns write records into JSON files and back, and BrokenDoneWrites groups them by
 * kind and row, then uses each write's begin and end times to decide which writes may have run
 * last before another.
 */
#include "FileInvariants.h"

#include "WorkstationWrites.h"
#include "common/TableNames.h"
#include "common/WriteChecks.h"
#include "platform/Database.h"
#include "platform/OneLineText.h"
#include "platform/Recordset.h"
#include "shell/CompanyInfo.h"
#include "shell/ProgramUserRights.h"
#include "shell/ProgramUserStore.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSaveFile>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A key ID that no key row of the same system carries, compared in the name form (NameForm: blanks at the ends, the
// form of an accent and the characters that show nothing aside), as a reader sees it.
QString keyOf(const QString& table, const QString& field) {
    // The empty name form is excluded first, so rows with no key ID are never counted. %1 serves
    // both as the table and as the column prefix, so callers pass the table name exactly as it
    // stands, unaliased, in their FROM clause.
    return QStringLiteral("coalesce(name_form(%1.%2), '') <> '' AND NOT EXISTS (SELECT 1 FROM Patterns p WHERE "
                          "p.SystemNumber = %1.SystemNumber AND name_form(p.Label) = name_form(%1.%2))")
        .arg(table, field);
}

// A cross-keying row naming, in one of its six key IDs, a key ID that no key of its system carries.
QString crossKeyedOfNoKey() {
    // One condition per column KeyID1 to KeyID6, joined with OR. count(*) counts rows, so a row
    // naming three missing key IDs still counts once.
    QStringList named;
    for (int i = 1; i <= 6; ++i)
        named << QStringLiteral(
                     "(coalesce(name_form(x.KeyID%1), '') <> '' AND NOT EXISTS (SELECT 1 FROM Patterns p WHERE "
                     "p.SystemNumber = x.SystemNumber AND name_form(p.Label) = name_form(x.KeyID%1)))")
                     .arg(i);
    return named.join(QStringLiteral(" OR "));
}

// A rule is broken when countSql, a query giving one number, returns more than zero; `what` names
// it in the reported line.
struct Rule {
    QString what;
    QString countSql;
};

// In the two-keys rule, n counts the distinct cuts (cut to the system's pin count) among keys of
// one name form, and f counts the distinct stored labels with trailing spaces removed. Example:
// two rows labelled "A1" with different cuts give n = 2, f = 1, so they are counted. The door
// rules cast CrossKeyed.DoorID to REAL so it compares as a number with Doors.DoorID.
QList<Rule> rules() {
    QList<Rule> list{
        {QStringLiteral("key-ID register rows of no key"),
         QStringLiteral("SELECT count(*) FROM AllKeys WHERE ") +
             keyOf(QStringLiteral("AllKeys"), QStringLiteral("KeyID"))},
        {QStringLiteral("units of no key"), QStringLiteral("SELECT count(*) FROM KeyUnit WHERE ") +
                                                keyOf(QStringLiteral("KeyUnit"), QStringLiteral("KeyID"))},
        {QStringLiteral("assignments of no key"), QStringLiteral("SELECT count(*) FROM UsertoUnit WHERE ") +
                                                      keyOf(QStringLiteral("UsertoUnit"), QStringLiteral("KeyID"))},
        {QStringLiteral("assignments of no holder"),
         QStringLiteral("SELECT count(*) FROM UsertoUnit a WHERE NOT EXISTS (SELECT 1 FROM KeyUsers u WHERE "
                        "u.SystemNumber = a.SystemNumber AND u.UserIDNumber = a.UserID)")},
        {QStringLiteral("assignments of no unit"),
         QStringLiteral("SELECT count(*) FROM UsertoUnit a WHERE NOT EXISTS (SELECT 1 FROM KeyUnit k WHERE "
                        "k.SystemNumber = a.SystemNumber AND k.KeyID = a.KeyID AND k.UnitID = a.UnitID)")},
        {QStringLiteral("doors keyed to no key"), QStringLiteral("SELECT count(*) FROM Doors WHERE ") +
                                                      keyOf(QStringLiteral("Doors"), QStringLiteral("CutsLabel"))},
        {QStringLiteral("cross-keying of no door"),
         QStringLiteral("SELECT count(*) FROM CrossKeyed x WHERE NOT EXISTS (SELECT 1 FROM Doors d WHERE "
                        "d.SystemNumber = x.SystemNumber AND d.DoorID = CAST(x.DoorID AS REAL))")},
        {QStringLiteral("departments of keys not in the department list"),
         QStringLiteral("SELECT count(*) FROM Patterns p WHERE coalesce(name_form(p.Department), '') <> '' AND NOT "
                        "EXISTS (SELECT 1 FROM Department d WHERE d.SystemNumber = p.SystemNumber AND "
                        "upper_case(name_form(d.Department)) = upper_case(name_form(p.Department)))")},
        // Twins an older version stored in two forms that read as one (a zero-width space in one) are two key IDs,
        // each on its own key: a key ID reads as another's when more keys carry it than there are forms of it.
        {QStringLiteral("key IDs held by two keys"),
         QStringLiteral("SELECT count(*) FROM (SELECT SystemNumber, name_form(Label) k, count(DISTINCT substr(Cuts, 1, "
                        "(SELECT NumberOfPins FROM KeySystem s WHERE s.SystemID = Patterns.SystemNumber))) n, "
                        "count(DISTINCT rtrim(Label, ' ')) f FROM Patterns WHERE coalesce(name_form(Label), '') <> '' "
                        "GROUP BY 1, 2 HAVING n > f)")},
        {QStringLiteral("cross-keying naming key IDs no key carries"),
         QStringLiteral("SELECT count(*) FROM CrossKeyed x WHERE ") + crossKeyedOfNoKey()},
        {QStringLiteral("key users' departments not in the department list"),
         QStringLiteral("SELECT count(*) FROM KeyUsers u WHERE coalesce(name_form(u.Department), '') <> '' AND NOT "
                        "EXISTS (SELECT 1 FROM Department d WHERE d.SystemNumber = u.SystemNumber AND "
                        "upper_case(name_form(d.Department)) = upper_case(name_form(u.Department)))")},
        {QStringLiteral("key-ID register rows on another page or position than their key"),
         QStringLiteral("SELECT count(*) FROM AllKeys a WHERE EXISTS (SELECT 1 FROM Patterns p WHERE p.SystemNumber = "
                        "a.SystemNumber AND name_form(p.Label) = name_form(a.KeyID)) AND NOT EXISTS (SELECT 1 FROM "
                        "Patterns p WHERE p.SystemNumber = a.SystemNumber AND p.PageNumber = a.PageNumber AND "
                        "p.Position = a.Position AND name_form(p.Label) = name_form(a.KeyID))")},
        {QStringLiteral("doors marked cross-keyed without cross-keying rows"),
         QStringLiteral("SELECT count(*) FROM Doors d WHERE coalesce(d.Crosskeyed, 0) <> 0 AND NOT EXISTS (SELECT 1 "
                        "FROM CrossKeyed x WHERE x.SystemNumber = d.SystemNumber AND CAST(x.DoorID AS REAL) = "
                        "d.DoorID)")},
        {QStringLiteral("cross-keying rows of doors not marked cross-keyed"),
         QStringLiteral("SELECT count(*) FROM CrossKeyed x WHERE EXISTS (SELECT 1 FROM Doors d WHERE d.SystemNumber = "
                        "x.SystemNumber AND d.DoorID = CAST(x.DoorID AS REAL)) AND NOT EXISTS (SELECT 1 FROM Doors d "
                        "WHERE d.SystemNumber = x.SystemNumber AND d.DoorID = CAST(x.DoorID AS REAL) AND "
                        "coalesce(d.Crosskeyed, 0) <> 0)")},
        {QStringLiteral("door labels held by two doors"),
         QStringLiteral("SELECT count(*) FROM (SELECT SystemNumber, name_form(DoorLabel) FROM Doors GROUP BY 1, 2 "
                        "HAVING count(*) > 1)")},
    };
    // One extra rule per table SystemScopedTables lists: rows whose SystemNumber names no
    // KeySystem row. The table name is double-quoted in the SQL.
    for (const QString& table : SystemScopedTables())
        list << Rule{QStringLiteral("%1 rows of no key system").arg(table),
                     QStringLiteral("SELECT count(*) FROM \"%1\" t WHERE NOT EXISTS (SELECT 1 FROM KeySystem s WHERE "
                                    "s.SystemID = t.SystemNumber)")
                         .arg(table)};
    return list;
}

// The administrator query yields 1 (the comparison is true) when no row with ProgramUserID 1
// exists, and 0 otherwise, so checkRules reports it like a count.
QList<Rule> programUserRules() {
    return {
        {QStringLiteral("program users without a name"),
         QStringLiteral("SELECT count(*) FROM ProgramUsers WHERE coalesce(name_form(UserName), '') = ''")},
        {QStringLiteral("built-in administrator missing"),
         QStringLiteral("SELECT count(*) = 0 FROM ProgramUsers WHERE ProgramUserID = 1")},
    };
}

// An invalid QVariant from scalar counts as a failed read and is reported with the database's last
// error; a zero count adds nothing. Lines are only appended to `broken`, never cleared.
void checkRules(Database& db, const QList<Rule>& rules, QStringList& broken) {
    for (const Rule& rule : rules) {
        const QVariant count = db.scalar(rule.countSql);
        if (!count.isValid())
            broken << QStringLiteral("%1: cannot be read (%2)").arg(rule.what, db.lastError());
        else if (count.toLongLong() > 0)
            broken << QStringLiteral("%1: %2").arg(rule.what).arg(count.toLongLong());
    }
}

// Program user names are one name when they compare as one (SameUserName: as UserNameAsCompared takes them, upper
// case).
void checkProgramUserNames(Database& db, QStringList& broken) {
    // Counted in C++ rather than SQL because names must compare as UserNameAsCompared and toUpper
    // take them.
    QSqlQuery users = db.select(QStringLiteral("SELECT UserName FROM ProgramUsers"));
    if (!users.isActive()) {
        broken << QStringLiteral("program user names held by two users: cannot be read (%1)").arg(db.lastError());
        return;
    }
    QMap<QString, int> byName;
    while (users.next())
        ++byName[UserNameAsCompared(users.value(0).toString()).toUpper()];
    // Counts names, not users: three users sharing one name add 1.
    const auto twice = std::count_if(byName.cbegin(), byName.cend(), [](int n) { return n > 1; });
    if (twice > 0)
        broken << QStringLiteral("program user names held by two users: %1").arg(twice);
}

QSet<qint64> numbers(Database& db, const QString& sql, bool* ok) {
    QSet<qint64> values;
    QSqlQuery q = db.select(sql);
    *ok = q.isActive();
    while (q.next())
        values.insert(std::llround(q.value(0).toDouble()));
    return values;
}

// Every door's map link and every map's parent names a map of the map file; every map is of a key system of the
// key-system file.
void checkMapLinks(Database& db, Database& maps, QStringList& broken) {
    bool read = false;
    const QSet<qint64> mapIDs = numbers(maps, QStringLiteral("SELECT MapID FROM Map"), &read);
    // Without the map IDs none of the map checks run, including the key-system check of map rows.
    if (!read) {
        broken << QStringLiteral("maps: cannot be read (%1)").arg(maps.lastError());
        return;
    }
    // The rows of `sql` whose number is not one of `present`.
    const auto missingFrom = [&](const QSet<qint64>& present, Database& file, const QString& sql, const QString& what) {
        bool ok = false;
        qint64 count = 0;
        QSqlQuery q = file.select(sql);
        ok = q.isActive();
        while (q.next()) {
            if (!present.contains(std::llround(q.value(0).toDouble())))
                ++count;
        }
        if (!ok)
            broken << QStringLiteral("%1: cannot be read (%2)").arg(what, file.lastError());
        else if (count > 0)
            broken << QStringLiteral("%1: %2").arg(what).arg(count);
    };
    const auto missing = [&](Database& file, const QString& sql, const QString& what) {
        missingFrom(mapIDs, file, sql, what);
    };
    // Link values rounding to 0 or below, or NULL, mean the door has no map link and are left out.
    missing(db, QStringLiteral("SELECT LinkMapID FROM Doors WHERE round(coalesce(LinkMapID, 0)) > 0"),
            QStringLiteral("doors linked to a map the map file does not hold"));
    // A parent of 0 or NULL marks a top-level map and is not checked.
    missing(maps, QStringLiteral("SELECT MapParentID FROM Map WHERE coalesce(MapParentID, 0) > 0"),
            QStringLiteral("child maps whose parent the map file does not hold"));

    // No map is linked under one of its own children: going up from each map through its parents ends.
    QHash<qint64, qint64> parentOf;
    // A map missing from this hash has parent 0 in the walk below, which ends it.
    QSqlQuery links = maps.select(QStringLiteral("SELECT MapID, MapParentID FROM Map"));
    while (links.next())
        parentOf.insert(std::llround(links.value(0).toDouble()), std::llround(links.value(1).toDouble()));
    qint64 underOwnChild = 0;
    // From each map, the walk follows parents until it reaches 0 or comes back to the start map.
    // The step limit of the hash size plus one ends walks that enter a loop the start map is not
    // part of. Example: map 1 with parent 2 and map 2 with parent 1: from 1 the walk goes 2, then
    // 1, which is the start, so 1 is counted, and likewise 2.
    for (auto it = parentOf.cbegin(); it != parentOf.cend(); ++it) {
        qint64 map = it.value();
        for (qsizetype steps = 0; map > 0 && steps <= parentOf.size(); ++steps) {
            if (map == it.key()) {
                ++underOwnChild;
                break;
            }
            map = parentOf.value(map, 0);
        }
    }
    if (underOwnChild > 0)
        broken << QStringLiteral("maps linked under their own child: %1").arg(underOwnChild);

    // The system numbers come from the key-system file, while the Map rows they are matched with
    // come from the map file.
    bool systemsRead = false;
    const QSet<qint64> systems = numbers(db, QStringLiteral("SELECT SystemID FROM KeySystem"), &systemsRead);
    if (!systemsRead) {
        broken << QStringLiteral("Map rows of no key system: cannot be read (%1)").arg(db.lastError());
        return;
    }
    missingFrom(systems, maps, QStringLiteral("SELECT SystemNumber FROM Map"),
                QStringLiteral("Map rows of no key system"));
}

} // namespace

// Checks run in this order: SQLite integrity, key-system rules, map links (only when a map file is
// given), program user names, then the program user rules. Any integrity result other than "ok",
// an unreadable one included, is reported.
QStringList BrokenFileInvariants(Database& db, Database* maps) {
    QStringList broken;
    const QString integrity = db.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
    if (integrity != QLatin1String("ok"))
        broken << QStringLiteral("integrity check: %1").arg(integrity);
    checkRules(db, rules(), broken);
    if (maps)
        checkMapLinks(db, *maps, broken);
    checkProgramUserNames(db, broken);
    checkRules(db, programUserRules(), broken);
    return broken;
}

namespace DoneWrites {

// These strings are the kinds stored in the log files and matched in StoredDoneWriteValues, so
// changing one stops saved logs from being recognised.
QString CompanyInformation() {
    return QStringLiteral("company information");
}
QString ProgramUser() {
    return QStringLiteral("program user");
}
QString MapLegend() {
    return QStringLiteral("map legend");
}
QString DataLocation() {
    return QStringLiteral("data-location settings");
}

// The order of these values is the order of DoneWrite's shown and written lists, which are
// compared whole with one another.
QStringList companyValues(const CompanyDetails& details) {
    return {details.name, details.address, details.slogan, details.memo, details.keyPolicy, details.logoPath};
}

// The seven rights become one string of '0' and '1' in this fixed order. Example: only
// CreateSystem and RunReports gives "1000001".
QStringList programUserValues(const QString& name, const ProgramUserRights& rights) {
    QString flags;
    for (const bool right : {rights.CreateSystem, rights.ReadPrintPinning, rights.IssueKeys, rights.AddEditProgramUsers,
                             rights.AddEditKeyUsers, rights.AlterKeyInformation, rights.RunReports})
        flags += right ? QLatin1Char('1') : QLatin1Char('0');
    return {name, flags};
}

// Example: system 3 named "Main" gives "3 Main". StoredDoneWriteValues reads the number back from
// the part before the first space.
QString legendRow(int system, const QString& systemName) {
    return QStringLiteral("%1 %2").arg(system).arg(systemName);
}

// QSaveFile replaces the file only on commit, so a failed write leaves the earlier file as it was.
// The times go into JSON numbers, which hold millisecond times exactly.
bool save(const QList<DoneWrite>& writes, const QString& path) {
    QJsonArray list;
    for (const DoneWrite& w : writes)
        list.append(QJsonObject{{QStringLiteral("kind"), w.kind},
                                {QStringLiteral("row"), w.row},
                                {QStringLiteral("shown"), QJsonArray::fromStringList(w.shown)},
                                {QStringLiteral("written"), QJsonArray::fromStringList(w.written)},
                                {QStringLiteral("began"), w.began},
                                {QStringLiteral("ended"), w.ended}});
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(list).toJson(QJsonDocument::Compact)) >= 0 &&
           file.commit();
}

// Records are appended to `into`, which is not cleared. Missing fields read as empty strings,
// empty lists or 0, and an array item that is not an object becomes a record with every field
// empty.
bool load(const QString& path, QList<DoneWrite>& into) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isArray())
        return false;
    const auto strings = [](const QJsonValue& value) {
        QStringList list;
        for (const QJsonValue& item : value.toArray())
            list << item.toString();
        return list;
    };
    for (const QJsonValue& item : document.array()) {
        const QJsonObject o = item.toObject();
        into << DoneWrite{o.value(QStringLiteral("kind")).toString(),   o.value(QStringLiteral("row")).toString(),
                          strings(o.value(QStringLiteral("shown"))),    strings(o.value(QStringLiteral("written"))),
                          o.value(QStringLiteral("began")).toInteger(), o.value(QStringLiteral("ended")).toInteger()};
    }
    return true;
}

} // namespace DoneWrites

bool StoredDoneWriteValues(Database& db, Database* settings, const DoneWrite& write, QStringList* values) {
    using namespace DoneWrites;
    // Cleared first, so a row that no longer exists yields an empty list, which matches how
    // DoneWrite records "no row".
    values->clear();
    if (write.kind == CompanyInformation()) {
        if (const std::optional<CompanyDetails> company = WorkstationWrites::ShownCompany(db).details)
            *values = companyValues(*company);
        return true;
    }
    if (write.kind == ProgramUser()) {
        if (const std::optional<ProgramUserStore::Entry> user = ProgramUserStore(db).byId(write.row.toInt()))
            *values = programUserValues(user->userName, user->rights);
        return true;
    }
    if (write.kind == MapLegend()) {
        // The system number is the first space-separated part of the row; a part that is not a
        // number gives 0.
        const int system = write.row.section(QLatin1Char(' '), 0, 0).toInt();
        const QVariant name =
            db.scalar(QStringLiteral("SELECT SystemName FROM KeySystem WHERE SystemID = ?"), {system});
        // When the system's name now differs from the one recorded, or the system is gone, the row
        // is not compared.
        if (legendRow(system, name.toString()) != write.row)
            return false;
        Recordset legend;
        if (WorkstationWrites::OpenLegend(db, system, legend))
            *values = WorkstationWrites::LegendTexts(legend);
        return true;
    }
    // Without a settings file, data-location writes fall through to false and are not compared; so
    // does any unknown kind.
    if (write.kind == DataLocation() && settings) {
        Recordset rows;
        if (WorkstationWrites::OpenSettings(*settings, rows))
            *values = WorkstationWrites::DataLocationValues(rows);
        return true;
    }
    return false;
}

namespace {

// Used only in the detail lines; an empty list prints as "no row".
QString listed(const QStringList& values) {
    return values.isEmpty() ? QStringLiteral("no row") : QLatin1Char('[') + values.join(QStringLiteral(" | ")) + u']';
}

} // namespace

QStringList BrokenDoneWrites(Database& db, Database* settings, const QList<DoneWrite>& writes, QStringList* details) {
    // The writes of each row in the order they began.
    QMap<QPair<QString, QString>, QList<DoneWrite>> byRow;
    for (const DoneWrite& write : writes)
        byRow[{write.kind, write.row}] << write;
    QMap<QString, qint64> overwritten; // by kind: writes made over a row the window had not shown
    QMap<QString, qint64> notAsLast;   // by kind: rows that do not hold what a last done write gave them
    for (auto it = byRow.begin(); it != byRow.end(); ++it) {
        QList<DoneWrite>& list = it.value();
        // std::sort is not stable: writes with equal begin times may come in either order.
        std::sort(list.begin(), list.end(), [](const DoneWrite& a, const DoneWrite& b) { return a.began < b.began; });
        // The writes that may have been the last of the row before `n` (at the end: n < 0): those that may have run
        // before it of which no other write surely ran after them and before it.
        const auto lastBefore = [&](qsizetype n) {
            // For a write `n`, a write that ended before `n` began surely ran before it. Of those,
            // the one that began last sets lastBegan, and any write that ended before lastBegan
            // was surely followed by it. Example: A [0,10], B [20,30], C [25,40] and n = D [50,60]
            // give lastBegan 25, so A is excluded and both B and C may be last, as they overlap. A
            // write overlapping D itself is also kept.
            const qint64 until = n < 0 ? std::numeric_limits<qint64>::max() : list[n].began;
            const qint64 mayUntil = n < 0 ? std::numeric_limits<qint64>::max() : list[n].ended;
            // A write is followed by another before `n` when one that ended before `n` began after it ended: the one
            // of those that began last tells.
            qint64 lastBegan = std::numeric_limits<qint64>::min();
            for (const DoneWrite& x : std::as_const(list)) {
                if (x.ended < until)
                    lastBegan = std::max(lastBegan, x.began);
            }
            QList<qsizetype> last;
            if (lastBegan == std::numeric_limits<qint64>::min())
                return last; // none surely ran before: `n` may be the row's first done write
            for (qsizetype w = 0; w < list.size(); ++w) {
                if (w != n && list[w].began <= mayUntil && lastBegan <= list[w].ended)
                    last << w;
            }
            return last;
        };
        for (qsizetype n = 0; n < list.size(); ++n) {
            const QList<qsizetype> before = lastBefore(n);
            if (before.isEmpty())
                continue; // maybe the row's first done write: what it was made over is not known
            // The write passes when what it showed equals what any possible last write left; the
            // detail line quotes only the first of those by list order.
            const bool asLeft = std::any_of(before.cbegin(), before.cend(),
                                            [&](qsizetype w) { return list[w].written == list[n].shown; });
            if (!asLeft) {
                ++overwritten[it.key().first];
                if (details)
                    *details << QStringLiteral(
                                    "%1 %2: a write made over %3 while the last done write before it left %4")
                                    .arg(it.key().first, it.key().second, listed(list[n].shown),
                                         listed(list[before.first()].written));
            }
        }
        QStringList stored;
        // list.first() only supplies the kind and row to look up; a false return skips the
        // stored-value check for this row.
        if (!StoredDoneWriteValues(db, settings, list.first(), &stored))
            continue;
        // At the end, the writes that may be last are the one that began last and every write that
        // ended at or after that moment.
        const QList<qsizetype> last = lastBefore(-1);
        if (std::none_of(last.cbegin(), last.cend(), [&](qsizetype w) { return list[w].written == stored; })) {
            ++notAsLast[it.key().first];
            if (details)
                *details << QStringLiteral("%1 %2: holds %3, its last done write gave %4")
                                .arg(it.key().first, it.key().second, listed(stored),
                                     last.isEmpty() ? QString() : listed(list[last.first()].written));
        }
    }
    // Lines come out by kind in the map's sorted order. Overwritten counts writes, while notAsLast
    // counts rows.
    QStringList broken;
    for (auto it = overwritten.cbegin(); it != overwritten.cend(); ++it)
        broken << QStringLiteral("%1 written over a change its window had not shown: %2").arg(it.key()).arg(it.value());
    for (auto it = notAsLast.cbegin(); it != notAsLast.cend(); ++it)
        broken << QStringLiteral("%1 not as its last done write left it: %2").arg(it.key()).arg(it.value());
    return broken;
}
