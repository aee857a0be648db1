#pragma once

#include "common/RowAsShown.h"

#include <QHash>
#include <QString>

class Database;
class LogTableModel;
class QSqlError;

// The store of a unit log's grid (ReturnKey or LostKeys): its reading of the rows, with the rows as stored that a
// send compares with, and the send of what was typed into it.
namespace LogGridStore {

// The rows of the log as read when the grid was filled, by row key, as stored (their stored bytes).
using RowsAsShown = QHash<qint64, RowAsShown>;

// Reads every row of the grid at once and, in the same read of the file, the rows as stored into `shown`. False when
// the file refused a read (the model's lastError() says why when the grid's own read failed).
bool Read(Database& db, LogTableModel& model, RowsAsShown& shown);

// A send: written, or not (a refusal, or a failure of the file: `fileFault`), with the message that says why.
struct Sent {
    bool written = false;
    bool fileFault = false;
    QString message;
};

// Sends the grid's changes (and deletes row `removing`, -1 for none) in one write transaction, which first checks that
// the log's key system still exists and that every row changed or deleted still holds what the grid read (`shown`),
// byte for byte as stored. Otherwise nothing is written and the message says so; the grid keeps what was typed, also
// when the file refuses the send partway. After a send the grid and `shown` hold the file as written. `whatFailed`
// begins the message of a failure of the file.
Sent Send(Database& db, LogTableModel& model, RowsAsShown& shown, int removing, const QString& whatFailed);

// A failure of the file `path` in the program's wording (a file busy at another workstation says so); other errors
// keep their description.
QString Described(const QString& path, const QSqlError& error, const QString& whatFailed);

} // namespace LogGridStore
