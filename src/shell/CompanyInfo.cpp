#include "shell/CompanyInfo.h"

#include "common/SharedState.h"
#include "common/TableNames.h"
#include "common/WriteChecks.h"
#include "platform/Recordset.h"
#include "platform/WholeCharacters.h"
#include "shell/DataFiles.h"

namespace {

using C = CompanyInfoTable;

const QLatin1String PolicyFields[KeyPolicyPieces] = {C::KeyPolicy1, C::KeyPolicy2, C::KeyPolicy3, C::KeyPolicy4};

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
    // A piece past the policy's end is an empty text, stored as such rather than as no value at all.
    for (int i = 0; i < KeyPolicyPieces; ++i) {
        const QString piece = policy.mid(i * KeyPolicyPieceLength, KeyPolicyPieceLength);
        pieces << (piece.isNull() ? QStringLiteral("") : piece);
    }
    return pieces;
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
    Shared().FirstRun = rs.recordCount() == 0;
    if (!Shared().FirstRun) {
        rs.moveFirst();
        SetCompanyIdentity(ReadCompanyDetails(rs));
    }
    return true;
}

bool SaveCompanyDetails(const CompanyDetails& given, QString* error) {
    CompanyDetails details = given;
    details.keyPolicy = LeftWhole(details.keyPolicy, KeyPolicyLength);
    if (!Shared().KeySystemDB)
        return fail(error, QStringLiteral("The key-system data file is not open."));
    // Read and written under the file's write lock, so that the row written is the row read.
    Transaction transaction(*Shared().KeySystemDB);
    if (!transaction.started())
        return fail(error,
                    Shared().KeySystemDB->failureMessage(QStringLiteral("The company information could not be saved")));
    if (!OpenCompanyInfo(error))
        return false;
    Recordset& rs = Shared().CompanyInfoRS;
    // The table holds one row. Edit it when it is there, even when this run started without it (another workstation
    // may have saved meanwhile): a second row would never be read.
    if (rs.recordCount() > 0) {
        rs.moveFirst();
        rs.edit();
    } else {
        rs.addNew();
    }
    rs.setValue(C::CompanyName, details.name);
    rs.setValue(C::CompanyAddress, details.address);
    rs.setValue(C::CompanySlogan, details.slogan);
    rs.setValue(C::CompanyMemo, details.memo);
    const QStringList pieces = SplitKeyPolicy(details.keyPolicy);
    for (int i = 0; i < KeyPolicyPieces; ++i)
        rs.setValue(PolicyFields[i], pieces[i]);
    rs.setValue(C::CompanyLogo, details.logoPath);
    if (!rs.update()) {
        const QString why = rs.lastFault() == DataFault::ChangedMeanwhile
                                ? ChangedMeanwhileMessage(QStringLiteral("The company information"))
                                : rs.failureMessage(QStringLiteral("The company information could not be saved"));
        rs.cancelUpdate();
        return fail(error, why);
    }
    if (!transaction.commit()) {
        const QString why =
            Shared().KeySystemDB->failureMessage(QStringLiteral("The company information could not be saved"));
        rs.requery();
        return fail(error, why);
    }
    rs.moveFirst();
    SetCompanyIdentity(details);
    return true;
}
