#pragma once

#include "common/FixedWidthText.h"
#include "common/SharedState.h"
#include "common/TextEncoder.h"
#include "design/CreateKeySystem.h"
#include "fixtures/NewSystemDefinitions.h"
#include "fixtures/OpenedInstallation.h"
#include "platform/Database.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <memory>

// Key systems and doors for the door tests.
namespace DoorsFixture {

// A key pattern as a test writes it: the cuts in plain digits (stored encoded, with a blank mark after them).
struct Pattern {
    qint64 serial;
    QString label;
    QString cuts;
    bool master;
    QString description;
};

// A 5-pin standard system made by Create, with master key `master`.
inline int createSystem(Database& db, const QString& master = QStringLiteral("35246")) {
    const CreateOutcome created = CreateKeySystem(db, StandardSystem(QStringLiteral("5"), master));
    return created.created ? created.systemID : 0;
}

// Replaces the system's key patterns by these rows.
inline bool setPatterns(Database& db, int system, const QList<Pattern>& rows) {
    if (!db.exec(QStringLiteral("DELETE FROM Patterns WHERE SystemNumber = ?"), {system}))
        return false;
    int position = 0;
    for (const Pattern& row : rows) {
        QString cuts = row.cuts + QLatin1Char(' ');
        if (!EncodeText(cuts))
            return false;
        if (!db.exec(
                QStringLiteral("INSERT INTO Patterns (SystemNumber, PageNumber, Position, Serial, Cuts, Label, "
                               "Description, Master) VALUES (?, 1, ?, ?, ?, ?, ?, ?)"),
                {system, position++, row.serial, cuts, KeyIDText(row.label), row.description, row.master ? -1 : 0}))
            return false;
    }
    return true;
}

// The worked system: master key 35246; masters GM, BM1, GM2; change keys AA1 "Office" and AA2 "Store".
inline QList<Pattern> workedPatterns() {
    return {{3, QStringLiteral("GM"), QStringLiteral("35246"), true, QStringLiteral("Grand master")},
            {7, QStringLiteral("BM1"), QStringLiteral("15848"), true, QStringLiteral("Block master")},
            {40, QStringLiteral("GM2"), QStringLiteral("35246"), true, QString()},
            {12, QStringLiteral("AA1"), QStringLiteral("15246"), false, QStringLiteral("Office")},
            {20, QStringLiteral("AA2"), QStringLiteral("35848"), false, QStringLiteral("Store")}};
}

inline bool addDoor(Database& db, int system, qint64 sequence, const QString& label,
                    const QString& description = QString(), const QString& cutsLabel = QString(8, QLatin1Char(' ')),
                    const QString& hardware = QString(), qint64 keyedDate = 0, bool crossKeyed = false) {
    return db.exec(QStringLiteral("INSERT INTO Doors (SystemNumber, DoorID, DoorLabel, DoorDescription, DoorLocation, "
                                  "CutsLabel, Text1, Text2, Sing1, Sing2, Long1, Crosskeyed, LinkMapID) "
                                  "VALUES (?, ?, ?, ?, '', ?, ?, '', 16776960, ?, ?, ?, 0)"),
                   {system, double(qint64(system) * 10000 + sequence), label, description, cutsLabel, hardware,
                    keyedDate != 0 ? 1 : 0, keyedDate, crossKeyed ? -1 : 0});
}

inline QVariant doorField(Database& db, int system, const QString& label, const QString& field) {
    return db.scalar(QStringLiteral("SELECT \"%1\" FROM Doors WHERE SystemNumber = ? AND DoorLabel = ?").arg(field),
                     {system, label});
}

inline int count(Database& db, const QString& sql, const QVariantList& values = {}) {
    return db.scalar(sql, values).toInt();
}

// The shared state a loaded system sets.
inline void loadSystem(int system, int pins = 5, bool ic = false, const QString& controlCuts = QString()) {
    SharedState& s = Shared();
    s.CurrentSystemID = system;
    s.NumPins = pins;
    s.ICCoreSystem = ic;
    s.ControlKeyCuts = controlCuts;
    s.CurrentLockBrand = QStringLiteral("Dexter");
    s.MapsUnavailable = false;
    s.AppTitle = QStringLiteral("Keyloom II for Test Locksmiths");
}

// A fresh installation with the worked 5-pin system made, its keys set and the system open as the doors window finds
// it. The system's number, or 0 when any step failed.
inline int openWorkedSystem(std::unique_ptr<OpenedInstallation>& install) {
    install = std::make_unique<OpenedInstallation>();
    if (!install->ok())
        return 0;
    OpenedInstallation::grantAllRights();
    Database& db = *Shared().KeySystemDB;
    const int system = createSystem(db);
    if (system <= 0 || !setPatterns(db, system, workedPatterns()))
        return 0;
    loadSystem(system);
    return system;
}

} // namespace DoorsFixture
