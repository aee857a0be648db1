#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>

class Database;
class RowAsShown;

// What one write of a workstation rests on, as the window that makes it showed it, and what the file held of it when
// the write's store took the write lock. The tool cannot look into a store's transaction, so the file watches the
// transactions for it (Database::setTransactionWatcher): at the start of each transaction the write begins, under
// that write lock and before the store's first statement, each part of the basis on that file is read. No other
// workstation can write in between, so what is read is what the store found.
//
// A write the store made over a row that was no longer as shown wrote over a change its window had not shown. A
// write the store refused (or did not make) while every row it rests on was still as shown, and no rule of the file
// stood against it, was refused falsely.
class WriteBasis {
public:
    // Whether the part holds in the file, read inside the transaction the write began.
    using Check = std::function<bool(Database&)>;

    // A row the write changes or stands on, which must still be as shown for the write to land.
    void rests(Database& db, const QString& what, Check holds);
    // The row of `table` as shown, byte for byte (see RowAsShown); an empty row is a row not shown, which is never
    // found.
    void restsOnRow(Database& db, const QString& what, const QString& table, const RowAsShown& row);
    // No row of `table` meets `where`: the window showed none (a user ID or door label it did not know).
    void restsOnNoRow(Database& db, const QString& what, const QString& table, const QString& where,
                      const QVariantList& values);
    // Something the window showed whose change may refuse the write though the rows it changes are as shown (the
    // key system, a row it refers to, the rows of a list it chose from); a change here is never an overwrite.
    void mayRefuseOn(Database& db, const QString& what, Check holds);
    void mayRefuseOnRow(Database& db, const QString& what, const QString& table, const RowAsShown& row);
    // A rule of the file that refuses the write whatever the window showed (a key ID another key carries, a user who
    // holds keys): a refusal is sound when it holds.
    void refusedWhen(Database& db, const QString& what, Check holds);
    // What a write done leaves in the file (its row holds what was typed, a row deleted is gone). Read after the write,
    // under the write lock, and only while no other workstation has written the file since the write's last
    // transaction on it began: then the file is as the store left it.
    void lands(Database& db, const QString& what, Check holds);

    // What the file held, over the transactions of one write.
    struct Verdict {
        bool doneChecked = false;    // every row the write rests on was read: a write done can be judged
        bool refusalChecked = false; // every part was read, or what was read explains a refusal
        bool overwritten = false;    // a row the write rests on was not as shown in any of its transactions
        bool explained = false;      // something it rests on was changed in one of them, or a rule stood against it
        bool ruleStood = false;      // a rule that refuses the write held in one of them
        QStringList changed;         // what was found changed, or the rule that stood (for the report; never values)
        // Every part of what a write done leaves was read as the store left the file (a write with no such part:
        // never).
        bool landingChecked = false;
        QStringList notLanded; // what the file does not hold of it
    };

    // Makes the write `write` with the file watched, and judges it.
    Verdict watch(const std::function<void()>& write) const;

private:
    enum class Role { Rests, Context, Rule, Lands };
    struct Part {
        Database* db;
        QString what;
        Check holds;
        Role role;
    };
    QList<Part> m_parts;
};
