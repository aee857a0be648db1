#include "WriteBasis.h"

#include "common/RowAsShown.h"
#include "platform/Database.h"

#include <QHash>
#include <algorithm>
#include <functional>

namespace {

QVariant countOf(Database& db, const QString& table, const QString& where, const QVariantList& values) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE %2").arg(table, where), values);
}

// What each part held at each transaction the write began, and each file's change count (SQLite's data_version, which
// changes only when another connection writes the file) when its last transaction began.
struct Seen {
    QList<int> held;
    QList<int> failed;
    QHash<Database*, QVariant> version;
};

struct Watch {
    const QList<WriteBasis::Check>* checks;
    const QList<Database*>* files;
    Seen* seen;
    bool reading = false;
};

void onTransaction(Database& db, void* context) {
    auto* watch = static_cast<Watch*>(context);
    if (watch->reading)
        return;
    watch->reading = true;
    watch->seen->version.insert(&db, db.scalar(QStringLiteral("PRAGMA data_version")));
    for (qsizetype i = 0; i < watch->checks->size(); ++i) {
        if (watch->files->at(i) != &db)
            continue;
        if (watch->checks->at(i)(db))
            ++watch->seen->held[i];
        else
            ++watch->seen->failed[i];
    }
    watch->reading = false;
}

WriteBasis::Check rowAsShown(const QString& table, const RowAsShown& row) {
    return [table, row](Database& db) {
        QVariantList values;
        const QString where = row.condition(values);
        return countOf(db, table, where, values).toLongLong() > 0;
    };
}

} // namespace

void WriteBasis::rests(Database& db, const QString& what, Check holds) {
    m_parts << Part{&db, what, std::move(holds), Role::Rests};
}

void WriteBasis::restsOnRow(Database& db, const QString& what, const QString& table, const RowAsShown& row) {
    rests(db, what, rowAsShown(table, row));
}

void WriteBasis::restsOnNoRow(Database& db, const QString& what, const QString& table, const QString& where,
                              const QVariantList& values) {
    rests(db, what, [table, where, values](Database& file) {
        const QVariant found = countOf(file, table, where, values);
        return found.isValid() && found.toLongLong() == 0;
    });
}

void WriteBasis::mayRefuseOn(Database& db, const QString& what, Check holds) {
    m_parts << Part{&db, what, std::move(holds), Role::Context};
}

void WriteBasis::mayRefuseOnRow(Database& db, const QString& what, const QString& table, const RowAsShown& row) {
    mayRefuseOn(db, what, rowAsShown(table, row));
}

void WriteBasis::refusedWhen(Database& db, const QString& what, Check holds) {
    m_parts << Part{&db, what, std::move(holds), Role::Rule};
}

void WriteBasis::lands(Database& db, const QString& what, Check holds) {
    m_parts << Part{&db, what, std::move(holds), Role::Lands};
}

namespace {

// A file's count of changes by other connections (SQLite's data_version) and by this one (total_changes()).
QVariantList changeCounts(Database& db) {
    return {db.scalar(QStringLiteral("PRAGMA data_version")), db.scalar(QStringLiteral("SELECT total_changes()"))};
}

// A file read under the write lock after a write: whether it is as the write's store left it (no other workstation
// wrote it since the write's last transaction on it began), and whether it is as it was before the write (no one
// wrote it since: a store that decided without a transaction found it so).
struct After {
    bool locked = false;
    bool asLeft = false;
    bool asBefore = false;
};

} // namespace

WriteBasis::Verdict WriteBasis::watch(const std::function<void()>& write) const {
    QList<Check> checks;
    QList<Database*> files;
    QHash<Database*, QVariantList> before;
    for (const Part& part : m_parts) {
        // What a write leaves is read after it, not at the start of its transactions.
        checks << (part.role == Role::Lands ? Check([](Database&) { return true; }) : part.holds);
        files << (part.role == Role::Lands ? nullptr : part.db);
        if (part.role != Role::Lands && !before.contains(part.db) && !part.db->inTransaction())
            before.insert(part.db, changeCounts(*part.db));
    }
    Seen seen{QList<int>(m_parts.size(), 0), QList<int>(m_parts.size(), 0), {}};
    Watch watch{&checks, &files, &seen};
    Database::setTransactionWatcher(onTransaction, &watch);
    write();
    Database::setTransactionWatcher(nullptr, nullptr);

    QHash<Database*, After> after;
    // The files are taken in the order every write of the program takes them, the key-system file before the map
    // file: a file held while the tool waits for another that a store of the other workstation holds, waiting for the
    // first, would hold both workstations until one's time ran out.
    Database* keySystemFile = nullptr;
    for (const Part& part : m_parts) {
        if (!keySystemFile && part.db->hasTable(QStringLiteral("KeySystem")))
            keySystemFile = part.db;
    }
    std::function<After(Database*)> afterOf = [&](Database* db) {
        if (keySystemFile && db != keySystemFile && !after.contains(keySystemFile))
            afterOf(keySystemFile);
        if (!after.contains(db)) {
            After state;
            if (!db->inTransaction() && db->beginImmediate()) {
                state.locked = true;
                const QVariantList now = changeCounts(*db);
                const QVariant left = seen.version.value(db);
                state.asLeft = left.isValid() && now.value(0) == left;
                state.asBefore =
                    before.contains(db) && now == before.value(db) && now.value(0).isValid() && now.value(1).isValid();
            }
            after.insert(db, state);
        }
        return after.value(db);
    };

    // A part on a file the write began no transaction in is read after the write while no one has written the file
    // since the write began: the store found it so. Otherwise it is not known: a write done is judged by the rows it
    // rests on, a refusal by whatever explains it.
    Verdict verdict;
    bool restsKnown = true;
    bool allKnown = true;
    // A write with nothing to read of what it leaves is never counted as landed.
    verdict.landingChecked =
        std::any_of(m_parts.cbegin(), m_parts.cend(), [](const Part& part) { return part.role == Role::Lands; });
    for (qsizetype i = 0; i < m_parts.size(); ++i) {
        const Part& part = m_parts[i];
        if (part.role == Role::Lands) {
            if (!afterOf(part.db).asLeft)
                verdict.landingChecked = false;
            else if (!part.holds(*part.db))
                verdict.notLanded << part.what;
            continue;
        }
        int held = seen.held[i];
        int failed = seen.failed[i];
        if (held + failed == 0 && afterOf(part.db).asBefore)
            ++(part.holds(*part.db) ? held : failed);
        if (held + failed == 0) {
            allKnown = false;
            restsKnown = restsKnown && part.role != Role::Rests;
            continue;
        }
        switch (part.role) {
        case Role::Rests:
            if (held == 0)
                verdict.overwritten = true;
            [[fallthrough]];
        case Role::Context:
            if (failed > 0) {
                verdict.explained = true;
                verdict.changed << part.what;
            }
            break;
        case Role::Rule:
            if (held > 0) {
                verdict.explained = true;
                verdict.ruleStood = true;
                verdict.changed << part.what;
            }
            break;
        case Role::Lands:
            break;
        }
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (it.value().locked)
            it.key()->rollback();
    }
    verdict.doneChecked = restsKnown;
    verdict.refusalChecked = allKnown || verdict.explained;
    return verdict;
}
