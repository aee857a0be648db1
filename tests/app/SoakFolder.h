/*
 * Builds a data folder in the state a soak run leaves behind: a key system created in the supplied
 * key-system file, rows written into the key-system, map and settings files, and the done-write
 * records a soak workstation would keep for four of those rows. makeFolder opens the three files
 * of the supplied set and creates the system, then calls addWrittenRows and adds keys, a door, a
 * department, a key user and two maps. addWrittenRows writes each row and fills Folder::doneWrites
 * with a record that matches it, so the tests can judge every write against the folder as it
 * stands.
 */
#pragma once

#include "common/RowAsShown.h"
#include "design/CreateKeySystem.h"
#include "fixtures/NewSystemDefinitions.h"
#include "fixtures/SuppliedFiles.h"
#include "platform/Database.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <memory>

// A data folder as a soak run leaves it, for the tests of its checks and of its judgement of each write.
namespace SoakFolder {

// Holds the three opened files for as long as the Folder lives. system stays 0 until makeFolder
// has created the key system, and doneWrites stays empty until addWrittenRows runs.
struct Folder {
    SuppliedFiles files;
    std::unique_ptr<Database> keys;
    std::unique_ptr<Database> maps;
    std::unique_ptr<Database> settings;
    int system = 0;
    // One object per written row, each in the shape doneWrite builds, and in the order
    // addWrittenRows gives them.
    QJsonArray doneWrites;
    // Only builds the path inside the supplied folder; nothing in this header reads or writes that
    // file.
    QString doneWritesPath() const { return QDir(files.folder()).filePath(QStringLiteral("DoneWrites1.json")); }
};

// A done write as a soak workstation keeps it: the row as shown and as written, and when it ran.
inline QJsonObject doneWrite(const QString& kind, const QString& row, const QStringList& shown,
                             const QStringList& written, qint64 began, qint64 ended) {
    // The row lists become JSON arrays of strings and the two times stay numbers. Kinds that have
    // no row key here pass an empty QString as row.
    return {{QStringLiteral("kind"), kind},
            {QStringLiteral("row"), row},
            {QStringLiteral("shown"), QJsonArray::fromStringList(shown)},
            {QStringLiteral("written"), QJsonArray::fromStringList(written)},
            {QStringLiteral("began"), began},
            {QStringLiteral("ended"), ended}};
}

// The company information, program user 2, the system's map legend and the data-location settings, each as the
// one done write of its row gave it.
inline bool addWrittenRows(Folder& f) {
    // Read first so that the legend record's row key can name the system by number and name: a
    // system 3 named Main gives the row "3 Main".
    const QString systemName =
        f.keys->scalar(QStringLiteral("SELECT SystemName FROM KeySystem WHERE SystemID = ?"), {f.system}).toString();
    // Eight entries, one for each legend value written below. A single blank marks an unused line,
    // as on the shown side.
    const QStringList legend{QStringLiteral("Fire doors"), QStringLiteral(" "),     QStringLiteral("Plant rooms"),
                             QStringLiteral(" "),          QStringLiteral(" "),     QStringLiteral(" "),
                             QStringLiteral(" "),          QStringLiteral("Vaults")};
    // Each record's written list mirrors a row inserted below, so a change to one needs the same
    // change to the other. The program user's seven rights, CreateSystem to RunReports, are
    // inserted as 0,0,0,0,0,-1,-1 and give "0000011". The settings' Networked values -1 and 0 give
    // "1" and "0".
    f.doneWrites = {
        doneWrite(QStringLiteral("company information"), {}, {},
                  {QStringLiteral("Lock & Co"),
                   QStringLiteral("1 Mill Lane"),
                   QStringLiteral("Keys cut while you "
                                  "wait"),
                   {},
                   {},
                   {}},
                  1000, 1010),
        doneWrite(QStringLiteral("program user"), QStringLiteral("2"), {},
                  {QStringLiteral("Clerk 1"), QStringLiteral("0000011")}, 1000, 1010),
        doneWrite(QStringLiteral("map legend"), QStringLiteral("%1 %2").arg(f.system).arg(systemName),
                  QStringList(8, QStringLiteral(" ")), legend, 1000, 1010),
        doneWrite(QStringLiteral("data-location settings"), {}, {},
                  {QStringLiteral("/data/KeySystem.cy2"),
                   QStringLiteral("1"),
                   {},
                   {},
                   QStringLiteral("0"),
                   QStringLiteral("/data/maps")},
                  1000, 1010),
    };
    // && stops at the first insert that fails, so the caller gets false and the later rows are not
    // written.
    Database& k = *f.keys;
    // User 2 takes user 1's stored Password as it is, so this row needs no password value of its
    // own. The Activity insert binds 1 + 8 = 9 values: the system, then the legend converted to a
    // variant list. The first settings row holds the key-system file and the second holds the map
    // folder, the order in which the start-up reads them.
    return k.exec(QStringLiteral("INSERT INTO CompanyInfo VALUES ('Lock & Co', '1 Mill Lane', 'Keys cut while you "
                                 "wait', '', '', '', '', '', '')")) &&
           k.exec(QStringLiteral("INSERT INTO ProgramUsers (ProgramUserID, UserName, Password, CreateSystem, "
                                 "ReadPrintPinning, IssueKeys, AddEditProgramUsers, AddEditKeyUsers, "
                                 "AlterKeyInformation, RunReports) SELECT 2, 'Clerk 1', Password, 0, 0, 0, 0, 0, "
                                 "-1, -1 FROM ProgramUsers WHERE ProgramUserID = 1")) &&
           k.exec(QStringLiteral("INSERT INTO Activity (SystemNumber, Form, Value1, Value2, Value3, Value4, "
                                 "Value5, Value6, LoggedUser) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  QVariantList{f.system} + QVariant(legend).toList()) &&
           f.settings->exec(QStringLiteral("INSERT INTO SystemInfo (NetworkPath, Networked, personel) VALUES "
                                           "('/data/KeySystem.cy2', -1, 0), ('/data/maps', 0, 0)"));
}

// A system with key AB-1 on page 1, door D-1 keyed to it and cross-keyed to it, placed on map 1 whose child is
// map 2, and key user 100 of the listed department SALES.
inline bool makeFolder(Folder& f) {
    // The supplied files have to be in place before any of them is opened.
    if (!f.files.ok())
        return false;
    f.keys = Database::open(f.files.keySystemPath());
    f.maps = Database::open(f.files.mapPath());
    f.settings = Database::open(f.files.settingsPath());
    // If any of the three fails to open, the set-up ends with false before anything is written.
    if (!f.keys || !f.maps || !f.settings)
        return false;
    const CreateOutcome created =
        CreateKeySystem(*f.keys, StandardSystem(QStringLiteral("5"), QStringLiteral("24682")));
    // Kept in the Folder before anything reads it, because addWrittenRows uses f.system for the
    // map legend's row.
    f.system = created.systemID;
    const int s = f.system;
    Database& k = *f.keys;
    // The pattern at page 1, position 3 becomes key AB-1. Its rowid pins that row for both the
    // label update and the copy into AllKeys.
    const qint64 row = k.scalar(QStringLiteral("SELECT rowid FROM Patterns WHERE SystemNumber = ? AND PageNumber = 1 "
                                               "AND Position = 3"),
                                {s})
                           .toLongLong();
    // Each step runs only after the previous ones succeed. The label is padded to twelve
    // characters ("AB-1" and eight blanks), as the door's CutsLabel and the cross-keyed KeyID1
    // give it, so all three match byte for byte. The door number is the system times 10000 plus 1:
    // system 3 gives 30001, bound as a number in Doors and as the text "30001" in CrossKeyed. Map
    // 2 names map 1 as its parent.
    return created.created && row > 0 && addWrittenRows(f) &&
           k.exec(QStringLiteral("UPDATE Patterns SET Label = 'AB-1        ' WHERE rowid = ?"), {row}) &&
           k.exec(QStringLiteral("INSERT INTO AllKeys (SystemNumber, KeyID, Cuts, Position, PageNumber) SELECT "
                                 "SystemNumber, Label, Cuts, Position, PageNumber FROM Patterns WHERE rowid = ?"),
                  {row}) &&
           k.exec(QStringLiteral("INSERT INTO Doors (SystemNumber, DoorID, DoorLabel, CutsLabel, Crosskeyed, "
                                 "LinkMapID) VALUES (?, ?, 'D-1', 'AB-1        ', -1, 1)"),
                  {s, s * 10000.0 + 1}) &&
           k.exec(QStringLiteral("INSERT INTO CrossKeyed (SystemNumber, DoorID, KeyID1, KeyID2) VALUES (?, ?, "
                                 "'AB-1        ', '')"),
                  {s, QString::number(s * 10000 + 1)}) &&
           k.exec(QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (?, 'SALES')"), {s}) &&
           k.exec(QStringLiteral("INSERT INTO KeyUsers (SystemNumber, UserID, UserIDNumber, Department) VALUES "
                                 "(?, 1, '100', 'SALES')"),
                  {s}) &&
           f.maps->exec(QStringLiteral("INSERT INTO Map (MapID, MapName, MapPath, MapParentID, SystemNumber) "
                                       "VALUES (1, 'Hall A', '/maps/a.bmp', 0, ?), (2, 'Hall A East', "
                                       "'/maps/b.bmp', 1, ?)"),
                        {s, s});
}

} // namespace SoakFolder
