/*
 * Reads and writes the company row of the key-system file and copies its name, key policy and logo
 * into the shared state. The key policy is one text in memory but four column pieces in the file.
 * SplitKeyPolicy cuts it at whole characters, KeyPolicyPlaces measures the places those cuts use,
 * and ReadCompanyDetails joins the pieces back together. SaveCompanyDetails writes through
 * WriteCompanyRow, which checks inside a transaction that the row is unchanged. It then rereads
 * the shared recordset either way and updates the identity only on success.
 */
#include "shell/CompanyInfo.h"

#include "common/RowAsShown.h"
#include "common/SharedState.h"
#include "common/TableNames.h"
#include "common/WriteChecks.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "platform/WholeCharacters.h"
#include "shell/DataFiles.h"

#include <limits>

namespace {

using C = CompanyInfoTable;

// Column names of the four policy pieces in storage order. ReadCompanyDetails appends the pieces
// in this order, and WriteCompanyRow pairs them by index with SplitKeyPolicy's pieces.
const QLatin1String PolicyFields[KeyPolicyPieces] = {C::KeyPolicy1, C::KeyPolicy2, C::KeyPolicy3, C::KeyPolicy4};

// Stores the message only when the caller asked for one, and always returns false so a failure
// path is a single return.
bool fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

} // namespace

QString CompanyAppTitle(const QString& companyName) {
    return QStringLiteral("Keyloom II for ") + companyName;
}

QString ProgramTitle() {
    const QString& title = Shared().AppTitle;
    return title.isEmpty() ? QStringLiteral("Keyloom II") : title;
}

QStringList SplitKeyPolicy(const QString& policy) {
    QStringList pieces;
    qsizetype start = 0;
    for (int i = 0; i < KeyPolicyPieces; ++i) {
        // The next piece is cut from the text left after the earlier pieces. Advancing start by
        // the piece's own size, rather than by 250, means a character cut off at the end of one
        // piece begins the next. For example, 260 plain letters give pieces of 250 and 10 letters,
        // followed by two empty pieces.
        const QString piece = LeftWhole(policy.mid(start), KeyPolicyPieceLength);
        start += piece.size();
        // A piece past the policy's end is an empty text, stored as such rather than as no value at all.
        pieces << (piece.isEmpty() ? QStringLiteral("") : piece);
    }
    return pieces;
}

qsizetype KeyPolicyPlaces(const QString& policy) {
    qsizetype places = 0;
    qsizetype start = 0;
    // Loops only while more than one piece's worth remains; each earlier piece counts a full 250
    // even if it ended early. For example, 1000 plain letters give 750 after three pieces, plus
    // the last 250, which makes 1000.
    while (policy.size() - start > KeyPolicyPieceLength) {
        const qsizetype piece = LeftWhole(policy.mid(start), KeyPolicyPieceLength).size();
        if (piece == 0) // one character longer than a piece: no piece holds it
            return std::numeric_limits<qsizetype>::max();
        places += KeyPolicyPieceLength;
        start += piece;
    }
    return places + policy.size() - start;
}

CompanyDetails ReadCompanyDetails(const Recordset& rs) {
    CompanyDetails details;
    details.name = rs.text(C::CompanyName);
    details.address = rs.text(C::CompanyAddress);
    details.slogan = rs.text(C::CompanySlogan);
    details.memo = rs.text(C::CompanyMemo);
    for (const QLatin1String& field : PolicyFields)
        details.keyPolicy += rs.text(field);
    details.logoPath = rs.text(C::CompanyLogo);
    return details;
}

void SetCompanyIdentity(const CompanyDetails& details) {
    SharedState& shared = Shared();
    shared.AppTitle = CompanyAppTitle(details.name);
    shared.KeyPolicyText = details.keyPolicy;
    shared.LogoPath = details.logoPath;
}

bool ReadCompanyIdentity(QString* error) {
    if (!OpenCompanyInfo(error))
        return false;
    Recordset& rs = Shared().CompanyInfoRS;
    // FirstRun follows whether the table has any row. With none, the shared identity is left
    // unchanged.
    Shared().FirstRun = rs.recordCount() == 0;
    if (!Shared().FirstRun) {
        rs.moveFirst();
        SetCompanyIdentity(ReadCompanyDetails(rs));
    }
    return true;
}

bool WriteCompanyRow(Database& db, const CompanyDetails& given, const RowAsShown& shown, QString* error,
                     bool* changedMeanwhile) {
    if (changedMeanwhile)
        *changedMeanwhile = false;
    const QString couldNotSave = QStringLiteral("The company information could not be saved");
    // fields and values are parallel lists: the name at index i is written with the value at index
    // i.
    QStringList fields{C::CompanyName, C::CompanyAddress, C::CompanySlogan, C::CompanyMemo};
    QVariantList values{given.name, given.address, given.slogan, given.memo};
    const QStringList pieces = SplitKeyPolicy(given.keyPolicy);
    for (int i = 0; i < KeyPolicyPieces; ++i) {
        fields << PolicyFields[i];
        values << pieces[i];
    }
    fields << C::CompanyLogo;
    values << given.logoPath;

    // Checked and written under the file's write lock, so that the row written is the row the window showed.
    Transaction transaction(db);
    if (!transaction.started())
        return fail(error, db.failureMessage(couldNotSave));
    int written = 0;
    if (shown.isEmpty()) {
        // The window showed no row: it is added only while there is still none (a second row would never be read).
        const QVariant rows = db.scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(C::Table));
        if (!rows.isValid())
            return fail(error, db.failureMessage(couldNotSave));
        // When another workstation added a row meanwhile, written stays 0 and the code below
        // reports the change.
        if (rows.toInt() == 0) {
            if (!db.exec(Database::insertStatement(QStringLiteral("\"%1\"").arg(C::Table), fields), values))
                return fail(error, db.failureMessage(couldNotSave));
            written = 1;
        }
    } else {
        // A negative count is a database failure, and any count other than 1 is treated as the row
        // having changed.
        written = shown.updateAsShown(db, C::Table, fields, values);
        if (written < 0)
            return fail(error, db.failureMessage(couldNotSave));
    }
    if (written != 1) {
        // The transaction is rolled back, so nothing from this attempt is kept, before the
        // changed-meanwhile message is reported.
        db.rollback();
        if (changedMeanwhile)
            *changedMeanwhile = true;
        return fail(error, ChangedMeanwhileMessage(QStringLiteral("The company information")));
    }
    if (!transaction.commit())
        return fail(error, db.failureMessage(couldNotSave));
    return true;
}

bool SaveCompanyDetails(const CompanyDetails& given, const RowAsShown& shown, QString* error, bool* changedMeanwhile) {
    if (!Shared().KeySystemDB)
        return fail(error, QStringLiteral("The key-system data file is not open."));
    const bool written = WriteCompanyRow(*Shared().KeySystemDB, given, shown, error, changedMeanwhile);
    // The shared rows hold what the file holds now, written or not.
    QString readError;
    OpenCompanyInfo(&readError);
    if (!written)
        return false;
    CompanyDetails details = given;
    details.keyPolicy = SplitKeyPolicy(details.keyPolicy).join(QString()); // as the file holds it
    SetCompanyIdentity(details);
    return true;
}
