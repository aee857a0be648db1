#include "mainpage/KeyIDRegister.h"

#include "common/FixedWidthText.h"
#include "common/TableNames.h"
#include "common/TextEncoder.h"
#include "platform/Database.h"
#include "platform/NameFormSql.h"
#include "platform/OneLineText.h"

#include <QSqlQuery>
#include <algorithm>
#include <vector>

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

// A register row of a key ID: its row id, its cuts (encoded), its position and its key ID as stored.
struct RegisterRow {
    qint64 rowId = 0;
    QString cuts;
    int position = 0;
    QString keyID;
};

// A key ID as key IDs are compared: its name form, 12 blank-padded characters.
QString comparable(const QString& keyID) {
    return KeyIDText(NameForm(keyID));
}

// A key ID as a newly typed one is compared with the register: as comparable(), in any letter case.
QString comparableInAnyCase(const QString& keyID) {
    return TrimTrailingBlanks(comparable(keyID)).toUpper();
}

// How register rows are matched with a key ID: letter case and all (a key's own ID, left as shown, of which an older
// version may have stored a twin in another letter case), or in any letter case (a key ID typed anew).
enum class LetterCase { AsStored, Any };

// The beginnings of the index ranges that read the key IDs which begin as `start` (ASCII) does: `start` itself; in any
// letter case, its beginning up to its fourth letter in every mix of upper and lower case, so that an older version's
// lower-case key ID is read without reading the whole register (16 short ranges at most).
QStringList rangeStarts(const QString& start, LetterCase letterCase) {
    if (letterCase == LetterCase::AsStored)
        return {start};
    constexpr int MostLetters = 4;
    QStringList starts{QStringLiteral("")}; // an empty text, bound as one (a null one would be NULL)
    int letters = 0;
    for (const QChar c : start) {
        const bool letter = c.toLower() != c.toUpper();
        if (letter && letters++ == MostLetters)
            break;
        QStringList longer;
        for (const QString& begun : std::as_const(starts)) {
            longer << begun + c.toUpper();
            if (letter)
                longer << begun + c.toLower();
        }
        starts = longer;
    }
    return starts;
}

// The register rows of a key ID, compared as 12 blank-padded characters in their name form (in any letter case when
// asked), in table order; false when they could not be read. The key IDs that begin with the typed one are found on
// the index; the 12-character comparison (of whole characters, KeyIDText) then decides. Only when none is found are the
// rows stored in another form (by an older version or another program) looked at, or when `olderFormsToo` asks for them
// as well (a key's own row stored in an older form, beside another key's row in the plain form).
bool rowsOfKeyID(Database& db, int systemNumber, const QString& keyID, std::vector<RegisterRow>& rows, QString* error,
                 bool olderFormsToo = false, LetterCase letterCase = LetterCase::AsStored) {
    const auto compared = [letterCase](const QString& id) {
        return letterCase == LetterCase::Any ? comparableInAnyCase(id) : comparable(id);
    };
    const QString wanted = compared(keyID);
    // The index finds the key IDs that begin with the typed one's ASCII characters: a key ID stored as bytes that
    // are not valid UTF-8 reads as other characters, which do not order as its bytes do.
    QString start = TrimTrailingBlanks(KeyIDText(NameForm(keyID)));
    const auto notAscii = std::find_if(start.cbegin(), start.cend(), [](QChar c) { return c.unicode() >= 0x80; });
    start.truncate(notAscii - start.cbegin());
    const QString columns = QStringLiteral("SELECT rowid, %1, %2, %3 FROM %4 WHERE %5 = ? AND ")
                                .arg(A::Cuts, A::Position, A::KeyID, A::Table, A::SystemNumber);
    const auto read = [&](QSqlQuery query) {
        if (!query.isActive())
            return fail(db, error);
        while (query.next()) {
            const QString stored = query.value(3).toString();
            const qint64 rowId = query.value(0).toLongLong();
            const bool listed =
                std::any_of(rows.cbegin(), rows.cend(), [&](const RegisterRow& row) { return row.rowId == rowId; });
            if (!listed && compared(stored) == wanted)
                rows.push_back({rowId, query.value(1).toString(), query.value(2).toInt(), stored});
        }
        return true;
    };
    const QString range = columns + QStringLiteral("%1 >= ? AND %1 < ? ORDER BY rowid").arg(A::KeyID);
    for (const QString& begun : rangeStarts(start, letterCase)) {
        if (!read(db.select(range, {systemNumber, begun, begun + QChar(0xDBFF) + QChar(0xDFFF)})))
            return false;
    }
    if (letterCase == LetterCase::Any)
        std::sort(rows.begin(), rows.end(),
                  [](const RegisterRow& a, const RegisterRow& b) { return a.rowId < b.rowId; });
    if (!rows.empty() && !olderFormsToo)
        return true;
    // Key IDs are stored blank-padded: only a key ID whose name form differs from it without its padding is stored in
    // another form.
    return read(
        db.select(columns + QStringLiteral("%1 <> rtrim(%2) ORDER BY rowid").arg(NameFormSql(A::KeyID), A::KeyID),
                  {systemNumber}));
}

bool sameOverShorter(const QString& a, const QString& b) {
    const int length = qMin(a.size(), b.size());
    return a.left(length) == b.left(length);
}

// Whether a register row belongs to the key of the cut string: its cuts, decoded, agree over the shorter of the two.
bool ofKey(const RegisterRow& row, const QString& cutString) {
    QString cuts = row.cuts;
    return DecodeText(cuts) && sameOverShorter(cuts, cutString);
}

// The register rows of a key ID as rowsOfKeyID() finds them; where none of them is the key's own, the rows stored in
// another form are looked at too, so that the key's own row in an older form is found beside another key's.
bool ownRowsOfKeyID(Database& db, int systemNumber, const QString& keyID, const QString& cutString,
                    std::vector<RegisterRow>& rows, QString* error) {
    if (!rowsOfKeyID(db, systemNumber, keyID, rows, error))
        return false;
    if (rows.empty() ||
        std::any_of(rows.begin(), rows.end(), [&](const RegisterRow& row) { return ofKey(row, cutString); }))
        return true;
    return rowsOfKeyID(db, systemNumber, keyID, rows, error, true);
}

} // namespace

bool SameKeyIDAsSeen(const QString& a, const QString& b) {
    return comparable(a) == comparable(b);
}

QString RegisteredKeyID(Database& db, int systemNumber, const QString& keyID, const QString& cutString, bool* ok) {
    std::vector<RegisterRow> rows;
    *ok = IsNoKeyID(keyID) || ownRowsOfKeyID(db, systemNumber, keyID, cutString, rows, nullptr);
    if (rows.empty())
        return keyID;
    // The key's own row first: the form the key is registered under.
    const auto own = std::find_if(rows.begin(), rows.end(), [&](RegisterRow& row) { return ofKey(row, cutString); });
    return TrimTrailingBlanks(own != rows.end() ? own->keyID : rows.front().keyID);
}

bool IsNoKeyID(const QString& keyID) {
    return keyID.isEmpty() || keyID.at(0) == QLatin1Char(' ');
}

RegisterCheck CheckKeyID(Database& db, const KeyIDRequest& request, QString* error) {
    std::vector<RegisterRow> rows;
    if (!rowsOfKeyID(db, request.systemNumber, request.keyID, rows, error, false, LetterCase::Any))
        return RegisterCheck::Failed;
    for (const RegisterRow& row : rows) {
        if (!ofKey(row, request.cutString))
            return RegisterCheck::HeldByOtherKey;
    }
    return rows.empty() ? RegisterCheck::Free : RegisterCheck::HeldByThisKey;
}

bool RecordKeyID(Database& db, const KeyIDRequest& request, QString* error) {
    std::vector<RegisterRow> rows;
    if (!ownRowsOfKeyID(db, request.systemNumber, request.keyID, request.cutString, rows, error))
        return false;
    // Only the key's own rows: a row of another key that reads the same (stored so by an older version beside this
    // key's) is that key's, and stays as it is.
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&](const RegisterRow& row) { return !ofKey(row, request.cutString); }),
               rows.end());
    if (rows.empty()) {
        const QString insert = Database::insertStatement(
            A::Table, {A::SystemNumber, A::KeyID, A::Cuts, A::Position, A::PageNumber, A::KeyWay, A::CustomCuts});
        if (!db.exec(insert, {request.systemNumber, KeyIDText(request.keyID), encoded(request.cutString),
                              request.position, request.page, KeyWayText(request.keyWay), request.today}))
            return fail(db, error);
        return true;
    }
    if (rows.front().position != request.position)
        return true;
    const qint64 rowId = rows.front().rowId;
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
