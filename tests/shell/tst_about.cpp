/*
 * Tests of the about box, the licence window and the System Info button, each run against a
 * freshly opened installation. The registry holds a plain widget as the main window, so hand-back
 * after closing can be checked with isVisible. Launch tests write small shell scripts into
 * temporary folders and judge success only by the marker file a script creates. PATH is saved once
 * and restored after every test, because two tests narrow it to a single folder.
 * SystemInfoTool::locate is also checked directly against a table of configured names and
 * executables present.
 */
#include "fixtures/OpenedInstallation.h"
#include "platform/HelpAccess.h"
#include "shell/ChooserWindows.h"
#include "shell/SystemInfoTool.h"
#include "shell/frmAbout.h"
#include "shell/frmLicense.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

namespace {

// An executable shell script in `folder` that leaves a file named `marker` in `folder` when it runs.
QString makeTool(const QString& folder, const QString& name, const QString& marker = "ran") {
    const QString path = QDir(folder).filePath(name);
    QFile script(path);
    // An empty path tells the caller the script could not be written; locateTheTool checks for
    // exactly that.
    if (!script.open(QIODevice::WriteOnly))
        return {};
    // The script does nothing but create the marker, so the marker existing proves the program was
    // started.
    script.write(QString("#!/bin/sh\ntouch '%1'\n").arg(QDir(folder).filePath(marker)).toUtf8());
    script.close();
    // The owner execute bit is what lets the file count as a program; the notes.txt file in
    // locateTheTool lacks it and is never chosen.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

class TestAbout : public QObject {
    Q_OBJECT

    WindowRegistry& registry() { return WindowRegistry::instance(); }
    // PATH as the process had it before any test, put back by cleanup.
    QByteArray m_path;

private slots:
    void initTestCase() {
        RegisterChooserWindows();
        registry().registerWindow("frmMain", [] { return new QWidget; });
        // Taken here, before any test narrows PATH.
        m_path = qgetenv("PATH");
    }
    // Runs after every test, including failed ones, so a narrowed PATH never reaches the next
    // test.
    void cleanup() { qputenv("PATH", m_path); }

    void aboutBoxShowsTitleVersionAndDescription() {
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        // The main window is shown here and hidden again before OK, so its visibility afterwards
        // proves that OK brings it back.
        registry().show("frmMain");
        auto* about = registry().show<frmAbout>("frmAbout");
        QVERIFY(about);
        QCOMPARE(about->windowTitle(), QString("About KeyloomII"));
        QCOMPARE(about->lblTitle->text(), QString("KeyloomII"));
        QCOMPARE(about->lblVersion->text(), QString("Version 2.0.0"));
        QCOMPARE(about->lblDescription->text(),
                 QString("Keyloom II can, on a network, provide reports on every key, user and door recorded in any "
                         "of several key systems.  With pinning charts and quick list reports you will have all the "
                         "information you need for any key, door or user with the click of a button.  "));
        QCOMPARE(about->cmdSysInfo->text(), QString("&System Info..."));
        // The licence window uses the same help context, 10.
        QCOMPARE(HelpAccess::context(about), 10);

        registry().hide("frmMain");
        about->cmdOK->click();
        QVERIFY(!registry().isLoaded("frmAbout"));
        QVERIFY(registry().window("frmMain")->isVisible());
    }

    void withoutASystemInformationProgramTheBoxSaysSo() {
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        QTemporaryDir emptyPath;
        // An empty temporary folder as the whole PATH leaves no system information program to
        // find, so the box reports this with an Ok-only message and stays open.
        qputenv("PATH", emptyPath.path().toUtf8());
        auto* about = registry().show<frmAbout>("frmAbout");
        about->cmdSysInfo->click();
        QCOMPARE(installation.messages.texts(), QStringList({"System Information Is Unavailable At This Time"}));
        QCOMPARE(installation.messages.last().title, QString("KeyloomII"));
        QCOMPARE(installation.messages.last().buttons, Messages::Buttons::Ok);
        QVERIFY(about->isVisible());
    }

    void theProgramNamedInTheSettingsStarts() {
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        QTemporaryDir tools;
        const QString tool = makeTool(tools.path(), "site-info");
        {
            // The braces end the QSettings object before the click, so the setting is written to
            // the ini file in the installation folder before the about box reads it.
            QSettings settings(QDir(installation.files.folder()).filePath("Keyloom II.ini"), QSettings::IniFormat);
            settings.setValue(SystemInfoTool::SettingKey, tool);
        }
        auto* about = registry().show<frmAbout>("frmAbout");
        about->cmdSysInfo->click();
        QVERIFY(installation.messages.texts().isEmpty());
        // QTRY_VERIFY polls until the marker appears or the timeout passes, since the script may
        // finish after the click returns.
        QTRY_VERIFY(QFileInfo::exists(QDir(tools.path()).filePath("ran")));
    }

    // The program ./run installs, hardinfo, is one System Info looks for: with it alone on the PATH it starts, and
    // nothing is said.
    void theInstalledSystemInformationProgramStarts() {
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        // A stand-in of that name, alone on the PATH; it leaves its mark with the shell's own redirection.
        QTemporaryDir tools;
        QFile script(QDir(tools.path()).filePath("hardinfo"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // PATH will hold only this folder, so an external touch could not be found; the
        // redirection is built into the shell itself.
        script.write(QString("#!/bin/sh\n: > '%1'\n").arg(QDir(tools.path()).filePath("ran")).toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", tools.path().toUtf8());
        auto* about = registry().show<frmAbout>("frmAbout");
        QTest::mouseClick(about->cmdSysInfo, Qt::LeftButton);
        // On failure the unexpected messages are printed, joined by '|'.
        QVERIFY2(installation.messages.texts().isEmpty(), qPrintable(installation.messages.texts().join('|')));
        QTRY_VERIFY(QFileInfo::exists(QDir(tools.path()).filePath("ran")));
    }

    void locateTheTool_data() {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QStringList>("present"); // executables on the search path
        QTest::addColumn<QString>("expected");    // "" when none
        QTest::newRow("setting found") << "site-info" << QStringList{"site-info", "first-info"} << "site-info";
        // Trace: site-info is configured but absent, so the ordered list is tried; first-info is
        // absent and second-info is found.
        QTest::newRow("setting not found") << "site-info" << QStringList{"second-info"} << "second-info";
        // Both list names are present, and first-info wins because the list order counts, not the
        // order the files were made.
        QTest::newRow("no setting: first of the list")
            << "" << QStringList{"second-info", "first-info"} << "first-info";
        QTest::newRow("nothing found") << "" << QStringList{} << "";
        QTest::newRow("setting is a path")
            << "<folder>/site-info" << QStringList{"site-info", "first-info"} << "site-info";
        // notes.txt exists but is not executable, so the configured path is skipped and the list
        // gives first-info.
        QTest::newRow("setting is a plain file") << "<folder>/notes.txt" << QStringList{"first-info"} << "first-info";
    }

    void locateTheTool() {
        QFETCH(QString, configured);
        QFETCH(QStringList, present);
        QFETCH(QString, expected);
        QTemporaryDir folder;
        for (const QString& name : present)
            QVERIFY(!makeTool(folder.path(), name).isEmpty());
        // A file that is not executable never counts.
        QFile plain(QDir(folder.path()).filePath("notes.txt"));
        // Opening for writing creates notes.txt empty and without execute permission.
        QVERIFY(plain.open(QIODevice::WriteOnly));
        // Turns the path rows into absolute paths inside this test's folder.
        configured.replace("<folder>", folder.path());
        // Arguments are the configured value, the fallback names in order of preference, and the
        // folders to search; the result is a full path or an empty string.
        const QString found = SystemInfoTool::locate(configured, {"first-info", "second-info"}, {folder.path()});
        QCOMPARE(found, expected.isEmpty() ? QString() : QDir(folder.path()).filePath(expected));
    }

    void licenceWindowShowsTheAgreement() {
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        registry().show("frmMain");
        registry().hide("frmMain");
        auto* licence = registry().show<frmLicense>("frmLicense");
        QVERIFY(licence);
        QCOMPARE(licence->windowTitle(), QString("Keyloom II License Agreement"));
        QVERIFY(licence->Text1->toPlainText().startsWith("KEYLOOM II LICENCE AGREEMENT"));
        QVERIFY(licence->Text1->isReadOnly());
        QVERIFY(licence->findChildren<QPushButton*>().isEmpty());
        // Both pictures must have loaded a pixmap; the text must be read-only and the window must
        // have no buttons at all.
        QVERIFY(!licence->Picture1->pixmap().isNull() && !licence->Picture2->pixmap().isNull());
        QCOMPARE(HelpAccess::context(licence), 10);
        licence->close();
        QVERIFY(!registry().isLoaded("frmLicense"));
        QVERIFY(registry().window("frmMain")->isVisible());
    }
};

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
