/*
 * Drives the program's start-up as a user would meet it. Each test takes a folder of the supplied
 * data files from SuppliedFiles and changes them to set up its case. It then points the program
 * folder there, shows the start-up window and waits for that window to unload. Results are read
 * from the shared state (first run, title, policy text, database handles), the windows the
 * registry holds in load order, the messages ScriptedMessages caught, and a digest of each file in
 * the folder. cleanup unloads every window, destroys them and resets the shared state and program
 * folder, so each test begins with nothing loaded.
 */
#include "common/SharedState.h"
#include "fixtures/HeldDataFile.h"
#include "fixtures/SuppliedFiles.h"
#include "platform/Database.h"
#include "platform/Paths.h"
#include "platform/ScriptedMessages.h"
#include "platform/WindowRegistry.h"
#include "shell/ChooserWindows.h"
#include "shell/CloseDown.h"
#include "shell/DataLocationChecks.h"
#include "shell/SplashFrames.h"
#include "shell/StartupWindows.h"
#include "shell/frmStart.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// Registry names of the windows a start can load; the checks compare registry state against these,
// so they must match the names the windows are registered under.
const QString StartWindow = QStringLiteral("frmStart");
const QString WelcomeWindow = QStringLiteral("frmFirst");
const QString CompanyWindow = QStringLiteral("frmCompanyInfo");
const QString LogonWindow = QStringLiteral("frmLogon");
const QString DataLocationWindow = QStringLiteral("frmNetwork");

// The folder's files with a digest of each, to show that nothing was made or changed.
QMap<QString, QByteArray> contents(const QString& folder) {
    // Keyed by file name, so comparing two maps shows both files that came or went (the keys) and
    // any changed content (the digest).
    QMap<QString, QByteArray> files;
    // Only plain and hidden files of the folder itself are listed, not subfolders, so a file made
    // inside a subfolder does not show here.
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile file(info.absoluteFilePath());
        // A file that cannot be opened for reading is left out, so in a comparison it reads as
        // absent rather than as empty.
        if (file.open(QIODevice::ReadOnly))
            files[info.fileName()] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
    }
    return files;
}

// Builds exactly 1000 characters of numbered rules: the loop appends whole lines until there are
// at least 1000 characters, and left(1000) cuts the last line short. The first-run test expects
// this text split into four 250-character policy columns.
QString tooLongPolicy() {
    QString text;
    for (int i = 0; text.size() < 1000; ++i)
        text += QStringLiteral("Rule %1: keys stay on the premises.\n").arg(i);
    return text.left(1000);
}

} // namespace

// The program's start as a user meets it: the splash, the data files, and the hand-over to the first-run welcome or
// to the logon window.
class TestStartup : public QObject {
    Q_OBJECT

    WindowRegistry& registry() { return WindowRegistry::instance(); }

    // Starts the program in the folder and waits until the start-up window has handed over or the start has ended.
    void start(const QString& folder) {
        // Set before the window is shown, since the start finds its data files through the program
        // folder.
        Paths::setProgramFolder(folder);
        registry().show(StartWindow);
        // The start-up window unloads when it hands over or the start ends; the 10-second limit
        // bounds a start that hangs. On a timeout the macro records the failure and returns from
        // this helper only, so the calling test goes on to its own checks.
        QTRY_VERIFY_WITH_TIMEOUT(!registry().isLoaded(StartWindow), 10000);
    }

    // Counts CompanyInfo rows through a connection of its own on the key-system file, apart from
    // the program's shared connection.
    static int companyRows(const QString& keySystemPath) {
        auto db = Database::open(keySystemPath);
        return db->scalar(QStringLiteral("SELECT count(*) FROM CompanyInfo")).toInt();
    }

private slots:
    void initTestCase() {
        // Set once for the whole run, ahead of the first start and of the tests that keep a data
        // file held.
        HeldDataFile::useShortBusyWait();
        RegisterStartupWindows();
        RegisterChooserWindows();
        // The logon window of the program stands in as a plain window: the start only has to bring it up.
        registry().registerWindow(LogonWindow, [] { return new QWidget; });
        // The tests run with a zero frame interval. cleanup restores zero after
        // closingTheSplashEndsTheProgram raises it to 200, so that the splash can be caught while
        // it plays.
        frmStart::setFrameInterval(0);
    }

    void cleanup() {
        // Unloading leaves the windows awaiting deferred deletion. Sending the posted
        // DeferredDelete events destroys them now, before the next test shows windows of the same
        // names.
        registry().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // No test then starts with another's first-run flag, title, paths or database handles.
        Shared().reset();
        Paths::resetProgramFolder();
        frmStart::setFrameInterval(0);
    }

    void firstRunLeadsThroughWelcomeAndCompanyInfoToLogon() {
        SuppliedFiles files;
        QVERIFY(files.ok());
        // Must exist before start() so that the first message of the start is caught; the answers
        // queued with answer() are handed out in order.
        ScriptedMessages messages;
        start(files.folder());
        // The supplied files hold no company row; laterStartGoesStraightToLogon shows that with a
        // row, FirstRun is false.
        QVERIFY(Shared().FirstRun);
        QVERIFY(registry().window(WelcomeWindow) && registry().window(WelcomeWindow)->isVisible());
        QVERIFY(!registry().isLoaded(LogonWindow));
        QWidget* welcome = registry().window(WelcomeWindow);
        // The welcome names the built-in account with this build's first password, and the manual in the program
        // folder.
        const QString welcomeText = welcome->findChild<QLabel*>(QStringLiteral("Label1"))->text();
        // The password comes from the build macro KEYLOOM_ADMIN_PASSWORD, so the check follows
        // what this build was given rather than a fixed text.
        QVERIFY(welcomeText.contains(QStringLiteral("The User Name is \"Administrator\" and the Password is \"%1\".")
                                         .arg(QStringLiteral(KEYLOOM_ADMIN_PASSWORD))));
        // The manual's path is expected in native separators and built from the test folder, so
        // the label must name the program folder in use.
        QVERIFY2(
            welcomeText.endsWith(
                QStringLiteral("Normally - %1").arg(QDir::toNativeSeparators(files.folder() + "/How to Install.htm"))),
            qPrintable(welcomeText));

        // No keeps the welcome up; Yes goes on to the company information.
        messages.answer(Messages::Answer::No).answer(Messages::Answer::Yes);
        // Command1 is clicked twice. The first question is answered No, which must leave the
        // welcome loaded and open no company window.
        auto* ok = welcome->findChild<QPushButton*>(QStringLiteral("Command1"));
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(registry().isLoaded(WelcomeWindow));
        QVERIFY(!registry().isLoaded(CompanyWindow));
        QTest::mouseClick(ok, Qt::LeftButton);
        // Two identical texts show that the second click asked the same question again, rather
        // than going on without asking.
        QCOMPARE(messages.texts(), QStringList(2, QStringLiteral("Did you read the Logon Information?")));
        QCOMPARE(messages.last().title, QStringLiteral("Read Logon Info"));
        QCOMPARE(messages.last().buttons, Messages::Buttons::YesNo);
        // The welcome may go away after the click returns, so this waits for it rather than
        // checking at once.
        QTRY_VERIFY(!registry().isLoaded(WelcomeWindow));
        QWidget* company = registry().window(CompanyWindow);
        QVERIFY(company && company->isVisible());
        QVERIFY(!Shared().ReturnToMain);

        company->findChild<QLineEdit*>(QStringLiteral("txtCompanyName"))->setText(QStringLiteral("Harbour Locks"));
        const QString policy = tooLongPolicy();
        // The 1000-character policy fills all four policy columns at 250 characters each.
        company->findChild<QPlainTextEdit*>(QStringLiteral("txtKeyPolicy"))->setPlainText(policy);
        QTest::mouseClick(company->findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);

        QTRY_VERIFY(!registry().isLoaded(CompanyWindow));
        QVERIFY(registry().window(LogonWindow) && registry().window(LogonWindow)->isVisible());
        // The title is the fixed prefix followed by the company name just saved.
        QCOMPARE(Shared().AppTitle, QStringLiteral("Keyloom II for Harbour Locks"));
        QCOMPARE(Shared().KeyPolicyText, policy);
        // count(*) in the same select shows that Save left exactly one company row.
        QSqlQuery row = Shared().KeySystemDB->select(
            QStringLiteral("SELECT KeyPolicy1, KeyPolicy2, KeyPolicy3, KeyPolicy4, count(*) FROM CompanyInfo"));
        QVERIFY(row.next());
        // Column i holds characters i*250 up to i*250+249: column 0 gets 0..249, column 3 gets
        // 750..999.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(row.value(i).toString(), policy.mid(i * 250, 250));
        QCOMPARE(row.value(4).toInt(), 1);
    }

    void laterStartGoesStraightToLogon_data() {
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<QString>("title");
        // An empty string and a NULL name give the same title, the prefix with nothing after it;
        // the QVariant column is what lets the NULL case be passed.
        QTest::newRow("named") << QVariant(QStringLiteral("Harbour Locks"))
                               << QStringLiteral("Keyloom II for Harbour Locks");
        QTest::newRow("empty name") << QVariant(QString(QLatin1String(""))) << QStringLiteral("Keyloom II for ");
        QTest::newRow("no name") << QVariant() << QStringLiteral("Keyloom II for ");
    }

    void laterStartGoesStraightToLogon() {
        QFETCH(QVariant, name);
        QFETCH(QString, title);
        SuppliedFiles files;
        QVERIFY(files.ok());
        {
            // The row goes in through a connection closed at the end of this block, before the
            // program opens the file.
            auto db = Database::open(files.keySystemPath());
            // KeyPolicy3 is left out, so it is NULL. The expected policy "Sign for every key.!" is
            // the other three columns joined as they stand: the NULL column adds nothing and no
            // separator goes between columns.
            QVERIFY(db->exec(QStringLiteral("INSERT INTO CompanyInfo (CompanyName, KeyPolicy1, KeyPolicy2, KeyPolicy4, "
                                            "CompanyLogo) VALUES (?, ?, ?, ?, ?)"),
                             {name, QStringLiteral("Sign for "), QStringLiteral("every key."), QStringLiteral("!"),
                              QStringLiteral("/srv/logo.bmp")}));
        }
        ScriptedMessages messages;
        start(files.folder());
        QVERIFY(!Shared().FirstRun);
        QVERIFY(registry().window(LogonWindow) && registry().window(LogonWindow)->isVisible());
        QVERIFY(!registry().isLoaded(WelcomeWindow));
        QCOMPARE(Shared().AppTitle, title);
        QCOMPARE(Shared().KeyPolicyText, QStringLiteral("Sign for every key.!"));
        QCOMPARE(Shared().LogoPath, QStringLiteral("/srv/logo.bmp"));
        // A later start reaches the logon window without a single message.
        QVERIFY(messages.shown().isEmpty());
    }

    // What goes wrong with a data file decides the advice, and whether the data-location window follows: only a
    // key-system file that is not there or not usable can be looked for there. A busy file is never called missing or
    // foreign, and without its settings file the program ends.
    void unusableDataFileIsNamedWithAdvice_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("problem"); // missing, network (missing at a share), junk, foreign, held
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("advice");
        QTest::addColumn<bool>("dataLocation"); // the data-location window follows; otherwise the program ends
        const QString notFound = QStringLiteral("was not found.");
        const QString damaged = QStringLiteral("is damaged or is not a data file of Keyloom II.");
        // Said once: the advice to start again is the only "again".
        const QString inUse = QStringLiteral("is in use at another workstation.");
        // By these rows, every Sysinfo.cyx problem and a held key-system file end the program; a
        // missing, damaged or foreign key-system file leads to the data-location window.
        QTest::newRow("settings missing")
            << "Sysinfo.cyx"
            << "missing" << notFound << "Put the supplied data file back in place, then start Keyloom II again."
            << false;
        QTest::newRow("settings not ours") << "Sysinfo.cyx"
                                           << "foreign" << damaged
                                           << "Put the supplied data file (or your copy of it) back in place, then "
                                              "start Keyloom II again."
                                           << false;
        QTest::newRow("settings held") << "Sysinfo.cyx"
                                       << "held" << inUse << "Start Keyloom II again in a moment." << false;
        QTest::newRow("key systems held") << "KeySystem.cy2"
                                          << "held" << inUse << "Start Keyloom II again in a moment." << false;
        QTest::newRow("key systems missing") << "KeySystem.cy2"
                                             << "missing" << notFound
                                             << "Put the supplied data file back in place, or choose where the "
                                                "key-system file is in the next window"
                                             << true;
        QTest::newRow("key systems at a share that is gone")
            << "KeySystem.cy2"
            << "network" << notFound
            << "Check that the path is right and that the network share holding the file is available, or choose "
               "where the key-system file is in the next window"
            << true;
        QTest::newRow("key systems not a database") << "KeySystem.cy2"
                                                    << "junk" << damaged
                                                    << "Put the supplied data file (or your copy of it) back in "
                                                       "place, or choose where the key-system file is"
                                                    << true;
        QTest::newRow("key systems not ours") << "KeySystem.cy2"
                                              << "foreign" << damaged
                                              << "Put the supplied data file (or your copy of it) back in place, or "
                                                 "choose where the key-system file is"
                                              << true;
    }

    void unusableDataFileIsNamedWithAdvice() {
        QFETCH(QString, file);
        QFETCH(QString, problem);
        QFETCH(QString, message);
        QFETCH(QString, advice);
        QFETCH(bool, dataLocation);
        SuppliedFiles files;
        QVERIFY(files.ok());
        QString path = QDir(files.folder()).filePath(file);
        // The settings point at a key-system file in a share folder that does not exist; the real
        // file stays in the test folder.
        if (problem == QLatin1String("network")) {
            // The settings name a key-system file on a share that is not there.
            path = QDir(files.folder()).filePath(QStringLiteral("share/keys/KeySystem.cy2"));
            auto settings = Database::open(files.settingsPath());
            // Two SystemInfo rows are added: the first names the share path with Networked set to
            // -1, the second names the test folder.
            QVERIFY(settings->exec(QStringLiteral("INSERT INTO SystemInfo (NetworkPath, Networked) VALUES (?, -1)"),
                                   {path}));
            QVERIFY(
                settings->exec(QStringLiteral("INSERT INTO SystemInfo (NetworkPath) VALUES (?)"), {files.folder()}));
        } else if (problem != QLatin1String("held")) {
            QVERIFY(QFile::remove(path));
        }
        if (problem == QLatin1String("foreign")) {
            // A database, but someone else's.
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(path);
            QVERIFY(other.open());
            QSqlQuery(other).exec(QStringLiteral("CREATE TABLE Invoices (Number INTEGER)"));
            // Close, drop the handle, then remove the connection, in that order; Qt warns when
            // removeDatabase runs while a QSqlDatabase still refers to the connection.
            other.close();
            other = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("other"));
        } else if (problem == QLatin1String("junk")) {
            QFile junk(path);
            QVERIFY(junk.open(QIODevice::WriteOnly));
            // 4096 bytes of 'x' do not make an SQLite file, so the program must find it damaged.
            junk.write(QByteArray(4096, 'x'));
        }
        // Digests are taken after the setup, so only changes the start itself makes show against
        // them.
        const auto before = contents(files.folder());
        // The close-down count runs across tests, so the checks compare against the value taken
        // here.
        const int closeDowns = CloseDown::count();

        ScriptedMessages messages;
        {
            // The holder lives only in this block: the file stays held through the whole start and
            // is let go before the checks and the second digest.
            std::unique_ptr<HeldDataFile> other;
            if (problem == QLatin1String("held")) {
                other = std::make_unique<HeldDataFile>(path);
                QVERIFY(other->held());
            }
            start(files.folder());
        }
        QCOMPARE(messages.shown().size(), 1);
        const QString text = messages.last().text;
        // The message opens with the native path and the problem, then a blank line before the
        // advice.
        QVERIFY2(
            text.startsWith(QStringLiteral("The data file %1 %2\n\n").arg(QDir::toNativeSeparators(path), message)),
            qPrintable(text));
        QVERIFY2(text.contains(advice), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("try again")), qPrintable(text));
        QCOMPARE(messages.last().icon, Messages::Icon::Critical);
        if (dataLocation) {
            // When the data-location window follows, the program has not closed down, and that
            // window is the only one loaded.
            QCOMPARE(CloseDown::count(), closeDowns);
            QCOMPARE(registry().loadedInOrder(), QStringList({DataLocationWindow}));
            QVERIFY(registry().window(DataLocationWindow)->isVisible());
        } else {
            QCOMPARE(CloseDown::count(), closeDowns + 1);
            QVERIFY(registry().loadedInOrder().isEmpty());
            // Ending the start leaves neither database handle in the shared state.
            QVERIFY(!Shared().SettingsDB && !Shared().KeySystemDB);
        }
        // No file was made, and the one named was left as it was (the settings file may have gained its rows).
        const auto after = contents(files.folder());
        QCOMPARE(after.keys(), before.keys());
        QCOMPARE(after.value(file), before.value(file));
    }

    // Settings that name a folder where the key-system file belongs: start-up says so as the data-location window
    // does (never "was not found"), and that window follows.
    void keySystemLocationNamingAFolderIsSaidToBeAFolder() {
        SuppliedFiles files;
        QVERIFY(files.ok());
        {
            auto settings = Database::open(files.settingsPath());
            // Both rows name the test folder itself, a directory, where the key-system file
            // belongs.
            QVERIFY(settings->exec(QStringLiteral("INSERT INTO SystemInfo (NetworkPath, Networked) VALUES (?, -1)"),
                                   {files.folder()}));
            QVERIFY(
                settings->exec(QStringLiteral("INSERT INTO SystemInfo (NetworkPath) VALUES (?)"), {files.folder()}));
        }
        ScriptedMessages messages;
        start(files.folder());
        QCOMPARE(messages.shown().size(), 1);
        const QString text = messages.last().text;
        // The expected opening comes from the check the data-location window uses, so start-up and
        // that window word a folder the same way.
        const QString expected = DataLocationChecks::keySystemFile(files.folder());
        QVERIFY2(expected.contains(QStringLiteral("is a folder")), qPrintable(expected));
        QVERIFY2(text.startsWith(expected + QStringLiteral("\n\n")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("was not found")), qPrintable(text));
        // Where to choose the file is said once, after what to choose.
        QCOMPARE(text.count(QStringLiteral("Choose")), 1);
        QCOMPARE(registry().loadedInOrder(), QStringList({DataLocationWindow}));
    }

    // A key-system file that moved: the data-location window that follows points the program at it, which takes
    // effect at the next start; its Exit ends the program, and the next start opens the file.
    void dataLocationWindowPointsTheNextStartAtTheFile() {
        SuppliedFiles files;
        QVERIFY(files.ok());
        // The share folder, and the moved file with it, are removed when the test ends.
        QTemporaryDir share;
        const QString moved = QDir(share.path()).filePath(QStringLiteral("KeySystem.cy2"));
        // With the file renamed away, the first start finds no key-system file, shows one message
        // and opens the data-location window.
        QVERIFY(QFile::rename(files.keySystemPath(), moved));
        ScriptedMessages messages;
        start(files.folder());
        auto* network = registry().window(DataLocationWindow);
        QVERIFY(network && network->isVisible());
        QCOMPARE(messages.shown().size(), 1);

        // The network option is picked before the path is typed. selectAll followed by typing
        // replaces any text the field held with the moved file's path.
        QTest::mouseClick(network->findChild<QRadioButton*>(QStringLiteral("optNetwork")), Qt::LeftButton);
        auto* path = network->findChild<QLineEdit*>(QStringLiteral("txtNetPath"));
        path->selectAll();
        QTest::keyClicks(path, moved);
        QTest::mouseClick(network->findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);
        // Save writes the settings while this start carries on without the file; the message says
        // the change waits for the next start.
        QCOMPARE(messages.texts().last(),
                 QStringLiteral("The settings are saved. They take effect the next time Keyloom II starts."));
        QTest::mouseClick(network->findChild<QPushButton*>(QStringLiteral("cmdExit")), Qt::LeftButton);
        QTRY_VERIFY(registry().loadedInOrder().isEmpty());
        // Clears this start's state, as cleanup would, so that the second start reads the settings
        // afresh.
        Shared().reset();

        start(files.folder());
        // The message list counts across both starts, so a total of two means the second start
        // showed one message of its own.
        QCOMPARE(messages.shown().size(), 2);
        QCOMPARE(Shared().KeySystemPath, moved);
        QVERIFY(registry().isLoaded(WelcomeWindow));
    }

    void personnelRecords_data() {
        QTest::addColumn<bool>("lookup");
        QTest::addColumn<QString>("file"); // "personnel" is made in the test folder
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("open");
        QTest::newRow("lookup off") << false << "personnel"
                                    << "Staff" << false;
        QTest::newRow("file missing") << true << "nowhere.db"
                                      << "Staff" << false;
        // A table name carrying SQL matches no table and must not open; the unchanged digest at
        // the end shows that Staff survived.
        QTest::newRow("no such table") << true << "personnel"
                                       << "Staff; DROP TABLE Staff" << false;
        QTest::newRow("no table named") << true << "personnel"
                                        << "" << false;
        // "staff" in lower case opens the table made as Staff, since SQLite matches table names
        // without regard to case.
        QTest::newRow("available") << true << "personnel"
                                   << "staff" << true;
    }

    void personnelRecords() {
        QFETCH(bool, lookup);
        QFETCH(QString, file);
        QFETCH(QString, table);
        QFETCH(bool, open);
        SuppliedFiles files;
        QVERIFY(files.ok());
        const QString personnel = QDir(files.folder()).filePath(QStringLiteral("personnel.db"));
        {
            // The personnel file is made through a connection of its own and closed in this block.
            // The connection is removed only after the block, once the db handle is gone.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("staff"));
            db.setDatabaseName(personnel);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE Staff (Lastname TEXT, Firstname TEXT, Department TEXT)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO Staff VALUES ('Ng', 'Ada', 'Works')")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("staff"));
        {
            auto settings = Database::open(files.settingsPath());
            // The row names the key-system file, the personnel file (the one made here, or a path
            // that does not exist) and the table, and sets the lookup flag. The column names are
            // spelt as the settings file has them.
            QVERIFY(settings->exec(
                QStringLiteral("INSERT INTO SystemInfo (NetworkPath, PersonelFile, PersonelTable, personel) VALUES "
                               "(?, ?, ?, ?)"),
                {files.keySystemPath(), file == QLatin1String("personnel") ? personnel : file, table, lookup}));
        }
        const auto before = contents(files.folder());

        ScriptedMessages messages;
        start(files.folder());
        QCOMPARE(Shared().PersonnelOpen, open);
        // The program goes on either way.
        QVERIFY(registry().isLoaded(WelcomeWindow));
        // A lookup that fails shows one message and the start carries on; with lookup off, nothing
        // is said.
        if (lookup && !open) {
            QCOMPARE(messages.texts(),
                     QStringList{QStringLiteral("External Employee Records Are Not Currently Available")});
            QCOMPARE(messages.last().title, QStringLiteral("External Lookup"));
        } else {
            QVERIFY(messages.shown().isEmpty());
        }
        if (open) {
            QCOMPARE(Shared().PersonnelRS.recordCount(), 1);
            QCOMPARE(Shared().PersonnelRS.text(QStringLiteral("Lastname")), QStringLiteral("Ng"));
            // The records are someone else's: nothing the program does can change them.
            QVERIFY(!Shared().PersonnelDB->exec(QStringLiteral("DELETE FROM Staff")));
        }
        // The shared state is reset before the personnel file is read again for its digest.
        Shared().reset();
        QCOMPARE(contents(files.folder()).value(QStringLiteral("personnel.db")),
                 before.value(QStringLiteral("personnel.db")));
    }

    void closingTheSplashEndsTheProgram() {
        SuppliedFiles files;
        QVERIFY(files.ok());
        ScriptedMessages messages;
        // A longer interval than the zero the other tests use keeps the splash playing long enough
        // to be closed.
        frmStart::setFrameInterval(200);
        Paths::setProgramFolder(files.folder());
        const int closeDowns = CloseDown::count();
        // Shown directly rather than through start(), which would wait for the window to unload.
        auto* start = registry().show<frmStart>(StartWindow);
        QVERIFY(start && start->isVisible());
        // The splash runs on the event loop: the window takes the close box while it plays.
        QTRY_VERIFY(start->picBrassmoor->isVisible() && start->shownFrame() > FirstSplashFrame);
        start->close();
        // The close-down is counted during close() itself, not later on the event loop.
        QCOMPARE(CloseDown::count(), closeDowns + 1);
        QVERIFY(registry().loadedInOrder().isEmpty());
        // Waiting past the interval checks that no splash step still pending brings up a window or
        // opens the key-system file after the close.
        QTest::qWait(300);
        QVERIFY(registry().loadedInOrder().isEmpty());
        QVERIFY(!Shared().KeySystemDB);
    }

    void splashKeepsItsOrderAndPacing() {
        const QVector<SplashStep> steps = SplashSteps();
        QList<int> hidden;
        QList<int> shown;
        // Walks the steps up to the first with frame 0, sorting each frame into the hidden or
        // shown pass and keeping their order.
        for (const SplashStep& step : steps) {
            if (step.frame == 0)
                break;
            (step.pictureVisible ? shown : hidden) << step.frame;
        }
        QCOMPARE(hidden, QList<int>({97, 97, 98, 98, 99, 98, 97, 98}));
        // The box comes back up on the last picture of the hidden pass, then the animation and the held last picture.
        QList<int> animation{98};
        for (int frame = 97; frame <= 185; ++frame)
            animation << frame;
        animation << 185;
        QCOMPARE(shown, animation);
        // Each picture of the animation stays one interval; the last one is held 2 x 50,000 / 7,500 intervals more.
        QCOMPARE(steps.last().frame, 0);
        // The list ends with a frame-0 step; the hold is that step's wait plus the wait of the
        // step before it.
        const double hold = steps.last().wait + steps[steps.size() - 2].wait;
        QVERIFY(qAbs(hold - 100000.0 / 7500) < 1e-9);
        // Steps 1 to 8 together must wait more than 0 and less than 1.
        double calibration = 0;
        for (int i = 1; i <= 8; ++i)
            calibration += steps[i].wait;
        QVERIFY(calibration > 0 && calibration < 1);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
