#include "shell/DataFiles.h"

#include "common/SharedState.h"
#include "common/TableNames.h"
#include "platform/Database.h"
#include "platform/Paths.h"

namespace {

using S = SystemInfoTable;

bool fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

// Adds a SystemInfo row holding only its NetworkPath.
bool addSettingsRow(Recordset& rs, const QString& networkPath) {
    rs.addNew();
    rs.setValue(S::NetworkPath, networkPath);
    return rs.update();
}

} // namespace

bool OpenDataFiles(QString* error) {
    SharedState& shared = Shared();
    const QString folder = Paths::programFolder();

    QString why;
    shared.SettingsDB = Database::open(Paths::programFile(QStringLiteral("Sysinfo.cyx")), &why);
    if (!shared.SettingsDB)
        return fail(error, why);
    Recordset& settings = shared.SystemInfoRS;
    if (!settings.open(*shared.SettingsDB, S::Table))
        return fail(error, settings.lastError());

    const QString defaultKeySystem = Paths::join(folder, QStringLiteral("\\KeySystem.cy2"));
    if (settings.recordCount() == 0) {
        if (!addSettingsRow(settings, defaultKeySystem) || !addSettingsRow(settings, folder))
            return fail(error, settings.lastError());
        shared.KeySystemPath = defaultKeySystem;
        shared.MapFolder = folder;
    } else {
        settings.moveFirst();
        shared.KeySystemPath = settings.text(S::NetworkPath);
        settings.moveNext();
        if (settings.eof()) {
            if (!addSettingsRow(settings, folder))
                return fail(error, settings.lastError());
            shared.MapFolder = folder;
        } else {
            shared.MapFolder = settings.text(S::NetworkPath);
        }
    }
    settings.moveFirst();

    shared.KeySystemDB = Database::open(shared.KeySystemPath, &why);
    if (!shared.KeySystemDB)
        return fail(error, why);
    shared.CompanyInfoSQL = QStringLiteral(" SELECT * FROM CompanyInfo ");
    if (!shared.CompanyInfoRS.open(*shared.KeySystemDB, CompanyInfoTable::Table))
        return fail(error, shared.CompanyInfoRS.lastError());
    return true;
}
