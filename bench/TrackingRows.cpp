/*
 * Replaces a system's key IDs, doors and key holders with rows for the key-tracking benchmarks,
 * all in one transaction. It also fills the caller's TrackingRows with what those benchmarks look
 * up: the grand master label and its decoded cuts, the key IDs, the keys that have units, and the
 * one key with many units. Six tables are cleared for the system and every pattern label is
 * blanked. The first 16,000 patterns by serial are then relabelled and registered in AllKeys, and
 * they are used for 20,000 doors, 300 departments, 20,000 key users and 60,000 key units.
 */
#include "TrackingRows.h"

#include "common/TextEncoder.h"
#include "platform/BulkInsert.h"
#include "platform/Database.h"

#include <QSqlQuery>

bool AddTrackingRows(Database& db, int systemID, TrackingRows& rows, QString* error) {
    Transaction transaction(db);
    // These rows take the place of the key IDs, doors and key holders the large installation gave the system.
    for (const char* table : {"AllKeys", "Doors", "KeyUsers", "KeyUnit", "UsertoUnit", "Department"})
        if (!db.exec(QStringLiteral("DELETE FROM %1 WHERE SystemNumber = ?").arg(QLatin1String(table)), {systemID})) {
            if (error)
                *error = db.lastError();
            return false;
        }
    if (!db.exec(QStringLiteral("UPDATE Patterns SET Label = '', Description = '', Department = '' WHERE "
                                "SystemNumber = ?"),
                 {systemID})) {
        if (error)
            *error = db.lastError();
        return false;
    }
    // Key IDs on the first 16,000 patterns, the top master among them.
    QSqlQuery patterns = db.select(QStringLiteral("SELECT rowid, Position, Cuts FROM Patterns WHERE SystemNumber = ? "
                                                  "ORDER BY Serial"),
                                   {systemID});
    struct Labelled {
        qint64 rowid;
        QString label;
        QString cuts;
    };
    std::vector<Labelled> labelled;
    // A row at position 108 becomes GM only while rows.grandMaster is empty, so a caller that
    // already set it gets no GM. Other rows take K plus the count so far, so the GM row uses up a
    // number: if GM is the sixth row, K00005 never appears and the next row is K00006.
    while (patterns.next() && labelled.size() < 16000) {
        const int position = patterns.value(1).toInt();
        QString label = position == 108 && rows.grandMaster.isEmpty()
                            ? QStringLiteral("GM")
                            : QStringLiteral("K%1").arg(labelled.size(), 5, 10, QLatin1Char('0'));
        if (label == QLatin1String("GM")) {
            rows.grandMaster = label;
            // The tag is the row's cuts text. It is kept only when DecodeText succeeds on it and
            // is cleared otherwise.
            rows.grandMasterTag = patterns.value(2).toString();
            if (!DecodeText(rows.grandMasterTag))
                rows.grandMasterTag.clear();
        }
        labelled.push_back({patterns.value(0).toLongLong(), label, patterns.value(2).toString()});
    }
    for (const Labelled& row : labelled) {
        // The label is padded to 12 characters and the department comes from rowid % 300, so rowid
        // 342 gets DEPT042. That matches the 300 departments inserted below.
        if (!db.exec(QStringLiteral("UPDATE Patterns SET Label = ?, Description = ?, Department = ? WHERE rowid = ?"),
                     {row.label.leftJustified(12), QStringLiteral("Description of ") + row.label,
                      QStringLiteral("DEPT%1").arg(row.rowid % 300, 3, 10, QLatin1Char('0')), row.rowid})) {
            *error = db.lastError();
            return false;
        }
        rows.keyIDs << row.label.leftJustified(12);
    }
    {
        BulkInsert allKeys(db, QStringLiteral("AllKeys"),
                           {QStringLiteral("SystemNumber"), QStringLiteral("KeyID"), QStringLiteral("Cuts")});
        for (const Labelled& row : labelled) {
            allKeys.bind(0, systemID);
            allKeys.bind(1, row.label.leftJustified(12));
            allKeys.bind(2, row.cuts);
            if (!allKeys.insertRow()) {
                *error = allKeys.error();
                return false;
            }
        }
    }
    {
        BulkInsert doors(db, QStringLiteral("Doors"),
                         {QStringLiteral("SystemNumber"), QStringLiteral("DoorID"), QStringLiteral("DoorLabel"),
                          QStringLiteral("DoorDescription"), QStringLiteral("DoorLocation"),
                          QStringLiteral("CutsLabel"), QStringLiteral("Text1"), QStringLiteral("Sing2"),
                          QStringLiteral("Crosskeyed")});
        for (int i = 0; i < 20000; ++i) {
            doors.bind(0, systemID);
            doors.bind(1, qint64(systemID) * 10000 + i);
            doors.bind(2, QStringLiteral("D%1").arg(i, 5, 10, QLatin1Char('0')));
            doors.bind(3, QStringLiteral("Room %1").arg(i));
            doors.bind(4, QStringLiteral("Floor %1").arg(i % 12));
            // Every 50th door, starting with door 0, gets no key; the rest cycle through the key
            // IDs. Every third door gets Sing2 0 and every 17th door has Crosskeyed -1.
            doors.bind(5, i % 50 == 0 ? QString() : rows.keyIDs.at(i % rows.keyIDs.size()));
            doors.bind(6, QStringLiteral("HW%1").arg(i % 100, 3, 10, QLatin1Char('0')));
            doors.bind(7, i % 3 == 0 ? 0 : 1);
            doors.bind(8, i % 17 == 0 ? -1 : 0);
            if (!doors.insertRow()) {
                *error = doors.error();
                return false;
            }
        }
    }
    {
        BulkInsert departments(db, QStringLiteral("Department"),
                               {QStringLiteral("SystemNumber"), QStringLiteral("Department")});
        // Inserts DEPT000 .. DEPT299, the names the pattern and user rows refer to. User i belongs
        // to DEPT(i % 300).
        for (int i = 0; i < 300; ++i) {
            departments.bind(0, systemID);
            departments.bind(1, QStringLiteral("DEPT%1").arg(i, 3, 10, QLatin1Char('0')));
            departments.insertRow();
        }
        BulkInsert users(db, QStringLiteral("KeyUsers"),
                         {QStringLiteral("SystemNumber"), QStringLiteral("UserIDNumber"), QStringLiteral("Lastname"),
                          QStringLiteral("Firstname"), QStringLiteral("Department")});
        for (int i = 0; i < 20000; ++i) {
            users.bind(0, systemID);
            // User IDs are the five-digit numbers 00000 .. 19999, the same form the issued units
            // use for UserID.
            users.bind(1, QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')));
            users.bind(2, QStringLiteral("LAST%1").arg(i, 5, 10, QLatin1Char('0')));
            users.bind(3, QStringLiteral("FIRST"));
            users.bind(4, QStringLiteral("DEPT%1").arg(i % 300, 3, 10, QLatin1Char('0')));
            users.insertRow();
        }
    }
    {
        BulkInsert units(db, QStringLiteral("KeyUnit"),
                         {QStringLiteral("SystemNumber"), QStringLiteral("UnitIDNumber"), QStringLiteral("UnitID"),
                          QStringLiteral("KeyID")});
        BulkInsert issued(db, QStringLiteral("UsertoUnit"),
                          {QStringLiteral("SystemNumber"), QStringLiteral("KeyID"), QStringLiteral("UnitID"),
                           QStringLiteral("UserID"), QStringLiteral("KeyUsersID")});
        // bigKey is the key ID right after the 1,000 keys in keysWithUnits, so the two never
        // overlap.
        rows.bigKey = rows.keyIDs.at(1000);
        for (int k = 0; k < 1000; ++k)
            rows.keysWithUnits << rows.keyIDs.at(k);
        for (int i = 0; i < 60000; ++i) {
            const bool big = i >= 55000;
            const QString key = big ? rows.bigKey : rows.keyIDs.at(i % 1000);
            // Units 0 .. 54,999 give each of the first 1,000 keys 55 units numbered 1 .. 55; for
            // example, i = 2003 is unit 3 of key 3. The last 5,000 units all go to bigKey,
            // numbered 1 .. 5000.
            const int number = big ? i - 55000 + 1 : i / 1000 + 1;
            QString unit = QString::number(number);
            const int state = i % 10; // 0: returned, 1: lost, else issued
            if (state == 0)
                unit += QStringLiteral("***Returned!");
            else if (state == 1)
                unit += QStringLiteral("***LOST!");
            units.bind(0, systemID);
            units.bind(1, i + 1);
            units.bind(2, unit);
            units.bind(3, key);
            units.insertRow();
            // Only issued units get a UsertoUnit row; for i = 55002 that is unit 3 of bigKey,
            // issued to user 15002. Returned and lost units (i % 10 of 0 or 1) carry their state
            // as a suffix in the UnitID instead.
            if (state > 1) {
                issued.bind(0, systemID);
                issued.bind(1, key);
                issued.bind(2, unit);
                issued.bind(3, QStringLiteral("%1").arg(i % 20000, 5, 10, QLatin1Char('0')));
                issued.bind(4, 20240315);
                issued.insertRow();
            }
        }
    }
    if (!transaction.commit()) {
        *error = db.lastError();
        return false;
    }
    return true;
}
