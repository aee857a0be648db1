#pragma once

#include <QList>
#include <QStringList>

class Database;
struct CompanyDetails;
struct ProgramUserRights;

// What must hold of a data folder however its workstations' writes interleave. In the key-system file: every key ID,
// door, holder, unit and department a row refers to exists in its own system (cross-keying names doors and key IDs of
// its system, key users' departments are in the department list); every key-ID register row lies at its key's page
// and position; key IDs and door labels are unique per system; no row belongs to a missing system; SQLite finds the
// file sound; program user names are unique and given, and the built-in administrator is there; every door marked
// cross-keyed has cross-keying rows and every cross-keying row's door is marked. With the map file: every door's map
// link and every child map's parent is a map of the file, no map is linked under its own child, and every map
// belongs to a key system of the key-system file. Names are compared in their name form (name_form(), as the program
// compares them). Each broken rule is one line, with its count of rows.
QStringList BrokenFileInvariants(Database& db, Database* maps = nullptr);

// A write a store reported done, of a row that only the soak run writes: the row as the window showed it and as the
// write gave it (each an empty list when there was no row: a user not yet made or deleted, a first run's company
// information), and when the write ran (milliseconds since the epoch, read before the store was called and after it
// returned). Of two writes of a row, one ran before the other when it ended before the other began.
struct DoneWrite {
    QString kind; // "company information", "program user", "map legend", "data-location settings"
    QString row;  // which row of its kind: a user's number; a legend's system number and name; else empty
    QStringList shown;
    QStringList written;
    qint64 began = 0;
    qint64 ended = 0;
};
namespace DoneWrites {
QString CompanyInformation();
QString ProgramUser();
QString MapLegend();
QString DataLocation();

// The values of each kind of row, as DoneWrite lists them.
QStringList companyValues(const CompanyDetails& details);
QStringList programUserValues(const QString& name, const ProgramUserRights& rights);
QString legendRow(int system, const QString& systemName);

// A workstation's done writes in a file, and back.
bool save(const QList<DoneWrite>& writes, const QString& path);
bool load(const QString& path, QList<DoneWrite>& into);
} // namespace DoneWrites

// What the file holds now of the row a done write wrote (`settings`: the settings file, for the data-location
// settings); false when the row is not compared (a legend of a system deleted since: its rows went with it).
bool StoredDoneWriteValues(Database& db, Database* settings, const DoneWrite& write, QStringList* values);

// What must hold of the rows only the soak run writes (the company information, program users, map legends and
// data-location settings), given every done write of them by every workstation: each write was made over the row as
// the last done write before it left it (a write that the store let through over a row the window had not shown
// wrote over another workstation's change), and each row holds what its last done write gave it. A write whose
// order against another is not known (they ran at the same time) may be either. `settings` is the settings file
// (none: its rows are not compared). Each broken rule is one line with its count of rows; `details` receives one line
// per row found.
QStringList BrokenDoneWrites(Database& db, Database* settings, const QList<DoneWrite>& writes,
                             QStringList* details = nullptr);
