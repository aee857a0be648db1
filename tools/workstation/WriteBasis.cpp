#include "WriteBasis.h"

#include "common/RowAsShown.h"
#include "platform/Database.h"

#include <QHash>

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

WriteBasis::Verdict WriteBasis::watch(const std::function<void()>& write) const {
    QList<Check> checks;
    QList<Database*> files;
    for (const Part& part : m_parts) {
        // What a write leaves is read after it, not at the start of its transactions.
        checks << (part.role == Role::Lands ? Check([](Database&) { return true; }) : part.holds);
        files << (part.role == Role::Lands ? nullptr : part.db);
    }
    Seen seen{QList<int>(m_parts.size(), 0), QList<int>(m_parts.size(), 0), {}};
    Watch watch{&checks, &files, &seen};
    Database::setTransactionWatcher(onTransaction, &watch);
    write();
    Database::setTransactionWatcher(nullptr, nullptr);

    // A part on a file the write began no transaction in is not known: a write done is judged by the rows it rests
    // on, a refusal by whatever explains it.
    Verdict verdict;
    bool restsKnown = true;
    bool allKnown = true;
    verdict.landingChecked = true;
    QHash<Database*, bool> asLeft; // whether each file is as the write's store left it
    for (qsizetype i = 0; i < m_parts.size(); ++i) {
        const Part& part = m_parts[i];
        if (part.role == Role::Lands) {
            if (!asLeft.contains(part.db)) {
                const QVariant version = seen.version.value(part.db);
                bool same = false;
                if (version.isValid() && part.db->beginImmediate()) {
                    same = part.db->scalar(QStringLiteral("PRAGMA data_version")) == version;
                    if (!same)
                        part.db->rollback();
                }
                asLeft.insert(part.db, same);
            }
            if (!asLeft.value(part.db))
                verdict.landingChecked = false;
            else if (!part.holds(*part.db))
                verdict.notLanded << part.what;
            continue;
        }
        const int held = seen.held[i];
        const int failed = seen.failed[i];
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
    for (auto it = asLeft.cbegin(); it != asLeft.cend(); ++it) {
        if (it.value())
            it.key()->rollback();
    }
    verdict.doneChecked = restsKnown;
    verdict.refusalChecked = allKnown || verdict.explained;
    return verdict;
}
