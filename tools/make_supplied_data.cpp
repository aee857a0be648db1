// Makes the supplied data files a new installation needs in the given folder, leaving every existing one untouched.

#include "SuppliedData.h"

#include <QCoreApplication>
#include <QTextStream>

#ifndef KEYLOOM_ADMIN_PASSWORD
#error "KEYLOOM_ADMIN_PASSWORD must be set by the build"
#endif

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "usage: make_supplied_data <program folder>\n";
        return 2;
    }
    const SuppliedData::Outcome outcome =
        SuppliedData::createMissing(args.at(1), QStringLiteral(KEYLOOM_ADMIN_PASSWORD));
    for (const QString& name : outcome.created)
        out << "made " << name << "\n";
    for (const QString& name : outcome.kept)
        out << "kept " << name << " (exists)\n";
    if (!outcome.error.isEmpty()) {
        err << outcome.error << "\n";
        return 1;
    }
    return 0;
}
