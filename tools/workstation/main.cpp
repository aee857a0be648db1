// A second workstation on a data folder, for the tests of two workstations and for the soak run.
//
//   keyloom_workstation step <KeySystem.cy2> <write> <arguments...>
//       makes one write as another workstation would; exit code 0 written, 3 refused (the message on stdout), 1 failed
//   keyloom_workstation soak-run <minutes> [folder]
//       two workstations (two processes) write at random on one fresh data folder, then the file is checked
//   keyloom_workstation soak <KeySystem.cy2> <workstation> <seconds> <seed>
//       one workstation of a soak run
//   keyloom_workstation check <KeySystem.cy2>
//       the file's invariants; exit code 0 when all hold
#include "FileInvariants.h"
#include "SoakRun.h"
#include "SuppliedData.h"
#include "WorkstationWrites.h"
#include "platform/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

std::unique_ptr<Database> openFile(const QString& path) {
    QString error;
    std::unique_ptr<Database> db = Database::open(path, &error);
    if (!db)
        out() << error << Qt::endl;
    return db;
}

int step(const QStringList& a) {
    using namespace WorkstationWrites;
    if (a.size() < 3)
        return 2;
    const std::unique_ptr<Database> db = openFile(a[0]);
    if (!db)
        return 1;
    const QString write = a[1];
    const int system = a[2].toInt();
    const auto arg = [&](int i) { return i < a.size() ? a[i] : QString(); };
    Outcome outcome{Result::Failed, QStringLiteral("unknown write %1").arg(write)};
    if (write == QLatin1String("rename-key"))
        outcome = renameKey(*db, system, arg(3), arg(4));
    else if (write == QLatin1String("describe-key"))
        outcome = describeKey(*db, system, arg(3), arg(4), arg(5));
    else if (write == QLatin1String("issue-unit")) {
        outcome = issueUnit(*db, system, arg(3), arg(4));
        if (outcome.result == Result::Written && !arg(5).isEmpty())
            outcome = assignUnit(*db, system, arg(3), arg(4), arg(5));
    } else if (write == QLatin1String("key-door"))
        outcome = keyDoor(*db, system, arg(3), arg(4));
    else if (write == QLatin1String("add-door"))
        outcome = addDoor(*db, system, arg(3), arg(4));
    else if (write == QLatin1String("save-user"))
        outcome = saveKeyUser(*db, system, arg(3), arg(4), arg(5));
    else if (write == QLatin1String("delete-system"))
        outcome = deleteSystem(*db, system);
    else if (write == QLatin1String("delete-door"))
        outcome = deleteDoor(*db, system, arg(3));
    out() << outcome.message << Qt::endl;
    return outcome.result == Result::Written ? 0 : outcome.result == Result::Refused ? 3 : 1;
}

int check(const QString& path) {
    const std::unique_ptr<Database> db = openFile(path);
    if (!db)
        return 1;
    const QStringList broken = BrokenFileInvariants(*db);
    for (const QString& line : broken)
        out() << "broken: " << line << Qt::endl;
    return broken.isEmpty() ? 0 : 1;
}

int soakWorkstation(const QStringList& a) {
    if (a.size() < 4)
        return 2;
    const std::unique_ptr<Database> db = openFile(a[0]);
    if (!db)
        return 1;
    const SoakCounts counts = RunSoakWorkstation(*db, a[1].toInt(), a[2].toInt(), a[3].toUInt());
    out() << "written " << counts.written << " refused " << counts.refused << " failed " << counts.failed << Qt::endl;
    return 0;
}

int soakRun(const QStringList& a) {
    if (a.isEmpty())
        return 2;
    const int seconds = int(a[0].toDouble() * 60);
    QTemporaryDir temporary;
    const QString folder = a.size() > 1 ? a[1] : temporary.path();
    QDir().mkpath(folder);
    const SuppliedData::Outcome supplied = SuppliedData::createMissing(folder, QStringLiteral("soak"));
    if (!supplied.error.isEmpty()) {
        out() << supplied.error << Qt::endl;
        return 1;
    }
    const QString file = QDir(folder).filePath(QStringLiteral("KeySystem.cy2"));
    out() << "Two workstations write on " << file << " for " << seconds << " s" << Qt::endl;
    QList<QProcess*> workstations;
    for (int w = 1; w <= 2; ++w) {
        auto* p = new QProcess;
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("soak"), file, QString::number(w), QString::number(seconds),
                  QString::number(quint32(QDateTime::currentMSecsSinceEpoch()) + quint32(w) * 7919u)});
        workstations << p;
    }
    qint64 written = 0, refused = 0, failed = 0;
    const QRegularExpression counts(QStringLiteral("written (\\d+) refused (\\d+) failed (\\d+)"));
    for (QProcess* p : std::as_const(workstations)) {
        p->waitForFinished(-1);
        const QString said = QString::fromUtf8(p->readAllStandardOutput());
        const QRegularExpressionMatch m = counts.match(said);
        if (!m.hasMatch()) {
            out() << "a workstation ended without its counts: " << said << Qt::endl;
            ++failed;
        } else {
            written += m.captured(1).toLongLong();
            refused += m.captured(2).toLongLong();
            failed += m.captured(3).toLongLong();
        }
        delete p;
    }
    const std::unique_ptr<Database> db = openFile(file);
    const QStringList broken = db ? BrokenFileInvariants(*db) : QStringList{QStringLiteral("file not opened")};
    for (const QString& line : broken)
        out() << "broken: " << line << Qt::endl;
    out() << "writes done " << written << ", refused as changed meanwhile or gone " << refused << ", failed " << failed
          << ", invariants broken " << broken.size() << Qt::endl;
    return broken.isEmpty() && failed == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList a = app.arguments().mid(1);
    if (a.isEmpty()) {
        out() << "usage: keyloom_workstation step|soak-run|soak|check ..." << Qt::endl;
        return 2;
    }
    Database::setBusyTimeout(30000);
    const QString mode = a.takeFirst();
    if (mode == QLatin1String("step"))
        return step(a);
    if (mode == QLatin1String("soak-run"))
        return soakRun(a);
    if (mode == QLatin1String("soak"))
        return soakWorkstation(a);
    if (mode == QLatin1String("check") && !a.isEmpty())
        return check(a[0]);
    return 2;
}
