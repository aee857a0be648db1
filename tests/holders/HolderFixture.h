/*
 * Test fixture for the key-holder windows. Its constructor opens an installation, grants all
 * rights, fills the shared state for system 3 and inserts systems 3 and 4 into KeySystem. The add
 * helpers then insert Patterns, KeyUsers, KeyUnit and UsertoUnit rows, each taking the next value
 * of its own counter, so rows made in one test never share a serial, internal user ID, unit number
 * or UTUID. column, count and snapshot read the tables back through the shared database. Callers
 * must check ok() first, since a failed open stops the constructor before any of this.
 */
#pragma once

#include "common/FixedWidthText.h"
#include "common/SharedState.h"
#include "common/TextEncoder.h"
#include "fixtures/OpenedInstallation.h"
#include "platform/Database.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <memory>

// An opened installation with key system 3 ("North Campus") open: a few labelled keys, rights granted, and helpers
// that add key users, units and assignments and read the tables back.
class HolderFixture {
public:
    static constexpr int System = 3;
    static inline const QString Title = QStringLiteral("Keyloom II for Test Locksmiths");

    HolderFixture() : install(std::make_unique<OpenedInstallation>()) {
        // If the installation did not open, the shared state and the systems are left alone and
        // m_ok stays false, so ok() reports the failure.
        if (!install->ok())
            return;
        OpenedInstallation::grantAllRights();
        SharedState& s = Shared();
        s.AppTitle = Title;
        s.LoggedUserName = QStringLiteral("admin");
        s.CurrentSystemID = System;
        s.MapFileSystemID = QString::number(System);
        QString master = QStringLiteral("35353");
        (void)EncodeText(master);
        // The first insert's result is kept in m_ok, and the && below runs the second insert only
        // if the first succeeded.
        m_ok = db().exec(QStringLiteral("INSERT INTO KeySystem (SystemID, SystemName, Address, LockBrand, "
                                        "NumberOfPins, MasterKey) VALUES (?, ?, ?, ?, ?, ?)"),
                         {System, QStringLiteral("North Campus"), QStringLiteral("1 College Road"),
                          QStringLiteral("Arrow"), 5, master});
        // System 4 exists too, so rows of another system are around.
        m_ok = m_ok && db().exec(QStringLiteral("INSERT INTO KeySystem (SystemID, SystemName, NumberOfPins, MasterKey) "
                                                "VALUES (4, 'South Campus', 5, '')"));
    }

    bool ok() const { return install->ok() && m_ok; }
    // Gives the installation's error when opening failed, otherwise the database's last error from
    // the inserts.
    QString error() const { return install->ok() ? db().lastError() : install->error(); }

    static Database& db() { return *Shared().KeySystemDB; }

    void addKey(const QString& label, const QString& description, int position = 0, int system = System,
                const QString& department = QString()) {
        // Serial comes from ++m_serial, so the first key gets 1. An empty label is stored empty;
        // any other label goes through KeyIDText.
        db().exec(QStringLiteral("INSERT INTO Patterns (SystemNumber, PageNumber, Position, Serial, Cuts, Label, "
                                 "Description, Department) VALUES (?, 1, ?, ?, '', ?, ?, ?)"),
                  {system, position, ++m_serial, label.isEmpty() ? label : KeyIDText(label), description, department});
    }

    void addUser(const QString& id, const QString& last, const QString& first, const QString& department,
                 int system = System) {
        // UserID is the internal number from ++m_userID (1 for the first user), and UserIDDouble
        // repeats it as a double; the ID the user sees is stored in UserIDNumber.
        db().exec(QStringLiteral("INSERT INTO KeyUsers (SystemNumber, UserID, UserIDNumber, UserIDDouble, Firstname, "
                                 "Lastname, Department) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {system, ++m_userID, id, double(m_userID), first, last, department});
    }

    void addUnit(const QString& key, const QString& unit, qint64 number = 0) {
        // A zero number picks System * 100000 plus the next counter value, so the first unit is
        // 300001; a non-zero number is used as given. Every unit is stored under System, whatever
        // the key.
        db().exec(QStringLiteral("INSERT INTO KeyUnit (SystemNumber, UnitIDNumber, UnitID, KeyID) VALUES (?, ?, ?, ?)"),
                  {System, number ? number : System * 100000 + (++m_unit), unit, KeyIDText(key)});
    }

    void assignUnit(const QString& key, const QString& unit, const QString& user, int date = 20240315) {
        // date is written to KeyUsersID. The default 20240315 is what the key users tests later
        // read as 03/15/2024.
        db().exec(QStringLiteral("INSERT INTO UsertoUnit (SystemNumber, UTUID, KeyID, UnitID, UserID, KeyUsersID) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"),
                  {System, ++m_utuid, KeyIDText(key), unit, user, date});
    }

    // Key AA1's holders as the key users window tests find them: key users 77 Smith John and 80 Jones Ann (both in
    // SALES), units 3, 5 and 7 of AA1, and unit 5 held by 77.
    void addHoldersOfAA1() {
        addUser(QStringLiteral("77"), QStringLiteral("Smith"), QStringLiteral("John"), QStringLiteral("SALES"));
        addUser(QStringLiteral("80"), QStringLiteral("Jones"), QStringLiteral("Ann"), QStringLiteral("SALES"));
        for (const char* unit : {"3", "5", "7"})
            addUnit(QStringLiteral("AA1"), QLatin1String(unit));
        assignUnit(QStringLiteral("AA1"), QStringLiteral("5"), QStringLiteral("77"));
    }

    // Column 0 of each row as text, in the order the query returns them; a query with no rows
    // gives an empty list.
    static QStringList column(const QString& sql, const QVariantList& values = {}) {
        QStringList texts;
        QSqlQuery q = db().select(sql, values);
        while (q.next())
            texts << q.value(0).toString();
        return texts;
    }
    // The query's scalar result converted with toInt, so a null or a non-number reads as 0.
    static int count(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toInt(); }

    // Everything a refused command must leave alone, as one text.
    static QString snapshot() {
        QStringList all;
        for (const char* table : {"KeyUsers", "KeyUnit", "UsertoUnit", "ReturnKey", "LostKeys", "Department"}) {
            // Ordering by rowid keeps the text the same between two calls on an unchanged file, so
            // snapshots can be compared for equality.
            QSqlQuery q = db().select(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
            while (q.next()) {
                QStringList row;
                for (int i = 0; i < q.record().count(); ++i)
                    row << q.value(i).toString();
                // Each row becomes table:value|value|..., one line per row, so any changed, added
                // or removed row changes the whole text.
                all << QLatin1String(table) + QLatin1Char(':') + row.join(QLatin1Char('|'));
            }
        }
        return all.join(QLatin1Char('\n'));
    }

    std::unique_ptr<OpenedInstallation> install;

private:
    // False until both inserts of the constructor succeed.
    bool m_ok = false;
    int m_serial = 0;
    int m_userID = 0;
    int m_unit = 0;
    int m_utuid = 0;
};
