#include "mainpage/KeyIDRegister.h"

#include "common/FixedWidthText.h"
#include "common/TableNames.h"
#include "common/TextEncoder.h"
#include "platform/Database.h"

#include <QSqlQuery>

namespace {

using A = AllKeysTable;

QString encoded(QString text) {
    return EncodeText(text) ? text : QString();
}

bool fail(Database& db, QString* error) {
    if (error)
        *error = db.lastError();
    return false;
}

// The register rows of a key ID, compared as 12 blank-padded characters, in table order. The key IDs that begin with
// the typed one are found on the index; the 12-character comparison then decides.
QSqlQuery rowsOfKeyID(Database& db, int systemNumber, const QString& keyID) {
    const QString start = TrimTrailingBlanks(KeyIDText(keyID));
    return db.select(QStringLiteral("SELECT rowid, %1, %2 FROM %3 WHERE %4 = ? AND %5 >= ? AND %5 < ? AND substr(%5 "
                                    "|| '            ', 1, 12) = ? ORDER BY rowid")
                         .arg(A::Cuts, A::Position, A::Table, A::SystemNumber, A::KeyID),
                     {systemNumber, start, start + QChar(0xDBFF) + QChar(0xDFFF), KeyIDText(keyID)});
}

bool sameOverShorter(const QString& a, const QString& b) {
    const int length = qMin(a.size(), b.size());
    return a.left(length) == b.left(length);
}

} // namespace

bool IsNoKeyID(const QString& keyID) {
    return keyID.isEmpty() || keyID.at(0) == QLatin1Char(' ');
}

RegisterCheck CheckKeyID(Database& db, const KeyIDRequest& request, QString* error) {
    QSqlQuery rows = rowsOfKeyID(db, request.systemNumber, request.keyID);
    if (!rows.isActive()) {
        fail(db, error);
        return RegisterCheck::Failed;
    }
    bool found = false;
    while (rows.next()) {
        QString cuts = rows.value(1).toString();
        if (!DecodeText(cuts) || !sameOverShorter(cuts, request.cutString))
            return RegisterCheck::HeldByOtherKey;
        found = true;
    }
    return found ? RegisterCheck::HeldByThisKey : RegisterCheck::Free;
}

bool RecordKeyID(Database& db, const KeyIDRequest& request, QString* error) {
    QSqlQuery rows = rowsOfKeyID(db, request.systemNumber, request.keyID);
    if (!rows.isActive())
        return fail(db, error);
    if (!rows.next()) {
        const QString insert = Database::insertStatement(
            A::Table, {A::SystemNumber, A::KeyID, A::Cuts, A::Position, A::PageNumber, A::KeyWay, A::CustomCuts});
        if (!db.exec(insert, {request.systemNumber, KeyIDText(request.keyID), encoded(request.cutString),
                              request.position, request.page, KeyWayText(request.keyWay), request.today}))
            return fail(db, error);
        return true;
    }
    if (rows.value(2).toInt() != request.position)
        return true;
    const qint64 rowId = rows.value(0).toLongLong();
    rows.finish();
    if (!db.exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = ?, %5 = ?, %6 = ?, %7 = ? WHERE rowid = ?")
                     .arg(A::Table, A::Position, A::PageNumber, A::SystemNumber, A::KeyID, A::KeyWay, A::Cuts),
                 {request.position, request.page, request.systemNumber, KeyIDText(request.keyID),
                  KeyWayText(request.keyWay), encoded(request.cutString), rowId}))
        return fail(db, error);
    return true;
}

bool RenameKeyID(Database& db, const KeyIDRequest& request, QString* error) {
    if (!db.exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ? AND %5 = ?")
                     .arg(A::Table, A::KeyID, A::CustomCuts, A::SystemNumber, A::Cuts),
                 {request.keyID, request.today, request.systemNumber, encoded(request.cutString)}))
        return fail(db, error);
    return true;
}

bool ReleaseKeyID(Database& db, int systemNumber, const QString& cutString, int numPins, QString* error) {
    const QString key = encoded(cutString.left(numPins));
    if (!db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND substr(%3, 1, ?) = ?")
                     .arg(A::Table, A::SystemNumber, A::Cuts),
                 {systemNumber, numPins, key}))
        return fail(db, error);
    return true;
}
