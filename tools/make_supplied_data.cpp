// Makes the supplied data files a new installation needs in the given folder, leaving every existing one untouched.

#include "SuppliedData.h"

#include <QCoreApplication>
#include <QDir>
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
    // Each line names the folder: the build makes the files next to the built program, installing makes them in
    // the program folder, and a reader must know which folder's data was made or left alone.
    const QString folder = QDir::toNativeSeparators(QDir(args.at(1)).absolutePath());
    // The blank map pictures are pictures new maps start from, not data files.
    const QStringList pictures = SuppliedData::templateNames();
    for (const QString& name : outcome.created)
        out << "made " << name << " in " << folder << " (" << SuppliedData::newContents(name) << ")\n";
    for (const QString& name : outcome.kept)
        out << "kept " << name << " in " << folder
            << (pictures.contains(name) ? " (it exists: it is left as it is)\n"
                                        : " (it exists: its data is left as it is)\n");
    if (!outcome.error.isEmpty()) {
        err << outcome.error << "\n";
        return 1;
    }
    return 0;
}
