// A second workstation on a data folder, for the tests of two workstations and for the soak run.
//
//   keyloom_workstation step <KeySystem.cy2> <write> <arguments...>
//       (writes: rename-key, describe-key, issue-unit, key-door, add-door, save-user, rename-user, delete-system,
//       cross-key-door, delete-door, save-company, save-data-location)
//       makes one write as another workstation would; exit code 0 written, 3 refused (the message on stdout), 1 failed
//   keyloom_workstation soak-run <minutes>|<seconds>s [folder]
//       two workstations (two processes) write at random on one fresh data folder, then its files are checked; the
//       writes done, refused, not made without a reason, skipped, failed, misplaced, overwritten, done against a rule
//       and falsely refused are reported for each kind (exit code 0 when no invariant is broken and no write failed,
//       was misplaced, overwritten, done against a rule or falsely refused; a workstation killed meanwhile is
//       reported, and the other checks decide)
//   keyloom_workstation soak <KeySystem.cy2> <workstation> <seconds> <seed>
//       one workstation of a soak run
//   keyloom_workstation check <KeySystem.cy2> [done writes...]
//       the invariants of the file (and of the map file beside it); with the files of done writes a soak workstation
//       leaves (DoneWrites1.json, DoneWrites2.json), also the rows only the soak writes against them (company
//       information, program users, map legends, and the settings file beside it); exit code 0 when all hold
#include "FileInvariants.h"
#include "SoakRun.h"
#include "SuppliedData.h"
#include "WorkstationWrites.h"
#include "common/FixedWidthText.h"
#include "common/SharedState.h"
#include "holders/KeyUnits.h"
#include "holders/KeyUserRecords.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// How often the file is checked while the workstations write.
constexpr int CheckEveryMs = 5000;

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

// A file of the key-system file's folder: the map file, the settings file, a workstation's done writes.
QString besideFile(const QString& keySystemFile, const QString& name) {
    return QFileInfo(keySystemFile).dir().filePath(name);
}
const QString MapFileName = QStringLiteral("MapSystem.mcy");
const QString SettingsFileName = QStringLiteral("Sysinfo.cyx");
QString doneWritesFile(const QString& keySystemFile, int workstation) {
    return besideFile(keySystemFile, QStringLiteral("DoneWrites%1.json").arg(workstation));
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
        outcome = issueUnit(*db, system, arg(3), arg(4), ShownUnitsByKey(*db, system).value(arg(3)));
        if (outcome.result == Result::Written && !arg(5).isEmpty())
            outcome =
                assignUnit(*db, system, arg(3),
                           KeyUnits::listedUnit(KeyUnits::unitListsOf(*db, system, KeyIDText(arg(3))), arg(4)), arg(5));
    } else if (write == QLatin1String("key-door"))
        outcome = keyDoor(*db, system, arg(3), arg(4));
    else if (write == QLatin1String("add-door"))
        outcome = addDoor(*db, system, arg(3), arg(4));
    else if (write == QLatin1String("save-user"))
        outcome = saveKeyUser(*db, system, arg(3), arg(4), arg(5));
    else if (write == QLatin1String("delete-system"))
        outcome = deleteSystem(*db, system, {besideFile(a[0], MapFileName)});
    else if (write == QLatin1String("create-system"))
        outcome = createSystem(*db, arg(3), nullptr);
    else if (write == QLatin1String("cross-key-door"))
        outcome = crossKeyDoor(*db, system, arg(3), arg(4), arg(5));
    else if (write == QLatin1String("delete-door"))
        outcome = deleteDoor(*db, system, arg(3));
    else if (write == QLatin1String("save-company")) {
        // The company information as its window saves it with one field (name, address, slogan or memo) typed anew.
        const ShownCompanyInfo shown = ShownCompany(*db);
        CompanyDetails typed = shown.details.value_or(CompanyDetails());
        QString* field = arg(3) == QLatin1String("name")      ? &typed.name
                         : arg(3) == QLatin1String("address") ? &typed.address
                         : arg(3) == QLatin1String("slogan")  ? &typed.slogan
                                                              : &typed.memo;
        *field = arg(4);
        QString error;
        bool changedMeanwhile = false;
        const bool saved = WriteCompanyRow(*db, typed, shown.asRead, &error, &changedMeanwhile);
        outcome = {saved ? Result::Written : changedMeanwhile ? Result::Refused : Result::Failed, error};
    } else if (write == QLatin1String("save-data-location")) {
        // The data-location settings beside the key-system file as their window saves them with the map folder or the
        // personnel table typed anew.
        const std::unique_ptr<Database> settings = openFile(besideFile(a[0], SettingsFileName));
        Recordset rows;
        if (settings && OpenSettings(*settings, rows)) {
            DataLocation typed = ShownDataLocation(rows);
            (arg(3) == QLatin1String("map-folder") ? typed.mapFolder : typed.personnelTable) = arg(4);
            outcome = saveDataLocation(*settings, rows, typed);
        }
    } else if (write == QLatin1String("rename-user")) {
        // The key user of a user ID given another last name, as the key users window saves it.
        bool found = false;
        const KeyUserRecord shown = KeyUserRecords::userWithID(*db, system, arg(3), &found);
        KeyUserRecord renamed = shown;
        renamed.lastname = arg(4);
        const KeyUserRecords::SaveOutcome saved =
            found ? KeyUserRecords::save(*db, system, shown, renamed) : KeyUserRecords::SaveOutcome();
        outcome = {saved.written ? Result::Written : Result::Refused, saved.error};
    }
    out() << outcome.message << Qt::endl;
    return outcome.result == Result::Written ? 0 : outcome.result == Result::Failed ? 1 : 3;
}

// The invariants of the files, and with the workstations' done writes (files of DoneWrites::save) those of the rows
// only the soak run writes; `details` receives a line for each such row found. A workstation killed before it wrote
// its done writes leaves no file: the rows are then not compared with the done writes of the others, which do not
// tell what they were written over, and `notes` says so.
QStringList brokenInvariants(const QString& path, const QStringList& doneWriteFiles, QStringList* details,
                             QStringList* notes) {
    const std::unique_ptr<Database> db = openFile(path);
    if (!db)
        return {QStringLiteral("file not opened")};
    std::unique_ptr<Database> maps;
    if (QFileInfo::exists(besideFile(path, MapFileName)))
        maps = openFile(besideFile(path, MapFileName));
    QStringList broken = BrokenFileInvariants(*db, maps.get());
    if (doneWriteFiles.isEmpty())
        return broken;
    QList<DoneWrite> writes;
    bool allKnown = true;
    for (const QString& file : doneWriteFiles) {
        if (!QFileInfo::exists(file)) {
            allKnown = false;
            *notes << QStringLiteral("%1 is missing: its workstation was killed before writing its done writes, so "
                                     "the rows only the soak writes are not compared with the done writes")
                          .arg(QFileInfo(file).fileName());
        } else if (!DoneWrites::load(file, writes))
            broken << QStringLiteral("done writes of %1: cannot be read").arg(file);
    }
    if (!allKnown)
        return broken;
    std::unique_ptr<Database> settings;
    if (QFileInfo::exists(besideFile(path, SettingsFileName)))
        settings = openFile(besideFile(path, SettingsFileName));
    return broken + BrokenDoneWrites(*db, settings.get(), writes, details);
}

int check(const QStringList& a) {
    QStringList details;
    QStringList notes;
    const QStringList broken = brokenInvariants(a[0], a.mid(1), &details, &notes);
    for (const QString& line : notes)
        out() << line << Qt::endl;
    for (const QString& line : broken)
        out() << "broken: " << line << Qt::endl;
    for (const QString& line : details)
        out() << "  " << line << Qt::endl;
    return broken.isEmpty() ? 0 : 1;
}

int soakWorkstation(const QStringList& a) {
    if (a.size() < 4)
        return 2;
    // The key-system file is the program's own, as the company information's store expects.
    Shared().KeySystemDB = openFile(a[0]);
    Database* db = Shared().KeySystemDB.get();
    const QString mapFile = besideFile(a[0], MapFileName);
    const std::unique_ptr<Database> maps = openFile(mapFile);
    const std::unique_ptr<Database> settings = openFile(besideFile(a[0], SettingsFileName));
    if (!db || !maps || !settings)
        return 1;
    const int workstation = a[1].toInt();
    QList<DoneWrite> doneWrites;
    const SoakCounts counts =
        RunSoakWorkstation({*db, *maps, *settings, mapFile}, workstation, a[2].toInt(), a[3].toUInt(), &doneWrites);
    for (const QString& line : counts.lines())
        out() << line << Qt::endl;
    if (!DoneWrites::save(doneWrites, doneWritesFile(a[0], workstation))) {
        out() << "the done writes could not be saved" << Qt::endl;
        return 1;
    }
    return 0;
}

int soakRun(const QStringList& a) {
    if (a.isEmpty())
        return 2;
    // Minutes, or seconds with an s: "10", "0.5", "45s".
    const bool inSeconds = a[0].endsWith(QLatin1Char('s'));
    const int seconds = inSeconds ? a[0].chopped(1).toInt() : int(a[0].toDouble() * 60);
    if (seconds <= 0) {
        out() << "soak-run: give the minutes (10, 0.5) or the seconds (45s) of the run" << Qt::endl;
        return 2;
    }
    QTemporaryDir temporary;
    const QString folder = a.size() > 1 ? a[1] : temporary.path();
    QDir().mkpath(folder);
    const SuppliedData::Outcome supplied = SuppliedData::createMissing(folder, QStringLiteral("soak"));
    if (!supplied.error.isEmpty()) {
        out() << supplied.error << Qt::endl;
        return 1;
    }
    const QString file = QDir(folder).filePath(QStringLiteral("KeySystem.cy2"));
    // Done writes left in the folder by an earlier run are not this run's.
    for (int w = 1; w <= 2; ++w)
        QFile::remove(doneWritesFile(file, w));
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
    // While they write, the key-system file is checked every few seconds under the write lock (a state between two
    // writes): a rule broken for a while and mended by later writes still counts. The map links are checked at the end
    // only, since a map and its doors lie in two files.
    QMap<QString, qint64> brokenDuringRun; // rule: the most rows found breaking it
    int checksDuringRun = 0;
    if (const std::unique_ptr<Database> db = openFile(file)) {
        const auto writing = [&]() -> QProcess* {
            for (QProcess* p : std::as_const(workstations)) {
                if (p->state() != QProcess::NotRunning)
                    return p;
            }
            return nullptr;
        };
        for (QProcess* p = writing(); p; p = writing()) {
            if (p->waitForFinished(CheckEveryMs))
                continue;
            if (!db->beginImmediate())
                continue;
            const QStringList broken = BrokenFileInvariants(*db);
            db->rollback();
            ++checksDuringRun;
            for (const QString& line : broken) {
                const qsizetype colon = line.lastIndexOf(QStringLiteral(": "));
                const QString rule = line.left(colon);
                brokenDuringRun[rule] = std::max(brokenDuringRun.value(rule), line.mid(colon + 2).toLongLong());
            }
        }
    }
    SoakCounts counts;
    qint64 lost = 0;
    for (qsizetype w = 0; w < workstations.size(); ++w) {
        QProcess* p = workstations[w];
        p->waitForFinished(-1);
        const QString said = QString::fromUtf8(p->readAllStandardOutput());
        if (p->exitStatus() == QProcess::CrashExit) {
            // Killed (by hand, or by the machine): its writes are not known, and the files must still hold.
            out() << "workstation " << w + 1 << " was killed: its writes are not counted" << Qt::endl;
        } else if (!SoakCounts::readCounts(said, counts) || p->exitCode() != 0) {
            out() << "workstation " << w + 1 << " ended without its counts: " << said << Qt::endl;
            ++lost;
        }
        delete p;
    }
    out() << "Writes of both workstations (refused: a store wrote nothing and said why; silent: a store wrote nothing "
             "and said nothing, as a window would; skipped: nothing to write in what the workstation had read; "
             "misplaced: "
             "reported done, but the file does not hold what was written; overwritten: done over a row that was no "
             "longer as its window showed it when the store took the write lock; against a rule: done while a rule "
             "of the file stood against it; falsely refused: refused or not made while all it rests on was as shown; "
             "unchecked: the store began no transaction the tool could look into; landing unread: done, but what it "
             "left could not be read, another workstation having written the file first or the store having begun no "
             "transaction there):"
          << Qt::endl;
    for (const QString& line : counts.lines())
        out() << "  " << line << Qt::endl;
    for (auto it = brokenDuringRun.cbegin(); it != brokenDuringRun.cend(); ++it)
        out() << "broken during the run: " << it.key() << ": up to " << it.value() << Qt::endl;
    QStringList details;
    QStringList notes;
    const QStringList broken =
        brokenInvariants(file, {doneWritesFile(file, 1), doneWritesFile(file, 2)}, &details, &notes);
    for (const QString& line : notes)
        out() << line << Qt::endl;
    for (const QString& line : broken)
        out() << "broken at the end: " << line << Qt::endl;
    for (const QString& line : std::as_const(details).mid(0, 20))
        out() << "  " << line << Qt::endl;
    if (details.size() > 20)
        out() << "  (" << details.size() - 20 << " more rows)" << Qt::endl;
    const WriteCounts total = counts.total();
    out() << "writes done " << total.done << ", refused " << total.refused << ", silent " << total.silent
          << ", skipped " << total.skipped << ", failed " << total.failed + lost << ", misplaced " << total.misplaced
          << ", overwritten " << total.overwritten << ", against a rule " << total.againstRule << ", falsely refused "
          << total.falselyRefused << ", unchecked " << total.unchecked << ", landing unread " << total.landingUnread
          << ", invariants broken during the run " << brokenDuringRun.size() << " (" << checksDuringRun
          << " checks), at the end " << broken.size() << Qt::endl;
    return broken.isEmpty() && brokenDuringRun.isEmpty() && total.faults() + lost == 0 ? 0 : 1;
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
        return check(a);
    return 2;
}
