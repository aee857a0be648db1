/*
 * This test walks a first session through real windows, which the registry creates by name. The
 * start window leads to first run, company information, logon, system creation and the main page.
 * After each step the test waits with QTRY for the next window before driving it. Controls are
 * looked up by window and object name, and the helpers activate the target's window before
 * clicking or typing so that keys reach it. Message boxes get their answers queued in advance, and
 * printing goes to a PDF in a temporary folder whose page count is read back. Teardown unloads
 * every window and resets shared state and the program folder so that nothing carries over.
 */
#include "app/ProgramWindows.h"
#include "common/SharedState.h"
#include "design/WindowImagePrint.h"
#include "fixtures/PdfText.h"
#include "fixtures/SuppliedFiles.h"
#include "fixtures/WindowDriving.h"
#include "platform/FieldNavigation.h"
#include "platform/Paths.h"
#include "platform/ScriptedMessages.h"
#include "platform/WindowRegistry.h"
#include "shell/frmStart.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// The path a new user takes on a fresh installation: first run, company information, logon as the built-in
// administrator, a 6-pin system with a random master, a key given its key ID, keyway, department and description on
// the main page, that key found again by the search window by key ID, by cuts and by description, and its pinning
// chart opened and printed.
class TestNewUserPath : public QObject {
    Q_OBJECT

    WindowRegistry& registry() { return WindowRegistry::instance(); }

    // Used as a truth test: non-null while the named window is shown, which is what the QTRY waits
    // poll for.
    static QWidget* shown(const char* name) { return WindowDriving::shown(name); }
    template <class T> static T* control(const char* window, const char* name) {
        return WindowDriving::control<T>(window, name);
    }
    static void activate(QWidget* window) { WindowDriving::activate(window); }
    // QVERIFY2 carries the control's name, so a failed lookup reports which control was missing;
    // processEvents lets the click's handlers run before the caller checks anything.
    void click(const char* window, const char* name) {
        QWidget* target = control<QWidget>(window, name);
        QVERIFY2(target, name);
        activate(target->window());
        WindowDriving::clickOn(target);
        QCoreApplication::processEvents();
    }
    // Clicking first moves the focus into the control, so the key clicks that follow land in that
    // same field.
    void type(const char* window, const char* name, const QString& text) {
        click(window, name);
        QTest::keyClicks(control<QWidget>(window, name), text);
    }
    // Opens the search window as the operator does: Search - Current Keys & Doors, by its shortcut.
    void openSearch() {
        QWidget* page = registry().window(QStringLiteral("frmMain"));
        activate(page);
        // Shift+F1 is sent to the main page, which must be active. The next two checks show that
        // the search window replaces the main page rather than opening beside it.
        QTest::keyClick(page, Qt::Key_F1, Qt::ShiftModifier);
        QTRY_VERIFY(shown("frmFindKey"));
        QVERIFY(!shown("frmMain"));
    }

private slots:
    void initTestCase() {
        // The windows must be registered before registry().show can build frmStart by name; field
        // navigation is installed once for the whole run.
        RegisterProgramWindows();
        FieldNavigation::install();
        // Set before any window opens; frmFirst is still given up to 10 seconds to appear.
        frmStart::setFrameInterval(0);
    }

    void firstDayWithTheProgram() {
        SuppliedFiles files;
        QVERIFY(files.ok());
        ScriptedMessages messages;
        Paths::setProgramFolder(files.folder());
        QTemporaryDir printed;
        // The PDF target is set before any printing and is cleared again in teardown.
        WindowPrintTarget::setPdfFile(QDir(printed.path()).filePath(QStringLiteral("pinning.pdf")));

        registry().show(QStringLiteral("frmStart"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("frmFirst"), 10000);
        // The answer is queued before the click that raises the question, so the message is
        // answered as soon as it appears.
        messages.answer(Messages::Answer::Yes);
        click("frmFirst", "Command1");
        QTRY_VERIFY(shown("frmCompanyInfo"));
        type("frmCompanyInfo", "txtCompanyName", QStringLiteral("Harbour Locks"));
        click("frmCompanyInfo", "cmdSave");
        QTRY_VERIFY(shown("frmLogon"));
        // The logon window comes up with the built-in administrator's name already filled in; only
        // the password is typed.
        QCOMPARE(control<QLineEdit>("frmLogon", "txtUserName")->text(), QStringLiteral("Administrator"));
        type("frmLogon", "txtPassword", QString::fromLatin1(SuppliedFiles::AdminPassword));
        messages.answer(Messages::Answer::No); // no automatic log-off
        click("frmLogon", "cmdLogon");

        // A 6-pin system with a random master.
        QTRY_VERIFY(shown("frmCreateFile"));
        type("frmCreateFile", "txtSystemName", QStringLiteral("West Wing"));
        type("frmCreateFile", "txtNumberofPins", QStringLiteral("6"));
        control<QComboBox>("frmCreateFile", "txtLockBrand")->setEditText(QStringLiteral("Arrow"));
        click("frmCreateFile", "cmdRandomMaster");
        // The random master has one character for each of the 6 pins.
        QCOMPARE(control<QLineEdit>("frmCreateFile", "txtMasterKey")->text().size(), 6);
        click("frmCreateFile", "cmdCreate");
        QTRY_VERIFY(shown("frmMain"));
        QCOMPARE(control<QLabel>("frmMain", "lblSystem")->text(), QStringLiteral("West Wing"));
        QCOMPARE(control<QLabel>("frmMain", "lblNumofPins")->text(), QStringLiteral("6"));

        // The first key gets its record; choosing another cell saves it.
        click("frmMain", "ChgKey_0");
        const QString cuts = control<QLabel>("frmMain", "lblCuts")->text();
        // The cuts label holds 7 characters for 6 pins; only the first 6 are later typed into the
        // search.
        QCOMPARE(cuts.size(), 7);
        type("frmMain", "txtKeyID", QStringLiteral("ww1"));
        type("frmMain", "txtKeyway", QStringLiteral("k9"));
        click("frmMain", "cmbDepartment");
        QTest::keyClicks(control<QComboBox>("frmMain", "cmbDepartment")->lineEdit(), QStringLiteral("maintenance"));
        type("frmMain", "txtDescription", QStringLiteral("Boiler room"));
        // Moving to another cell saves the record being edited; CurrentPosition 5 confirms that
        // the move took place.
        click("frmMain", "ChgKey_5");
        QCOMPARE(Shared().CurrentPosition, 5);
        Database& db = *Shared().KeySystemDB;
        // The row is matched on stored forms. Key ID and keyway are upper-cased and blank-padded
        // to 12 and 8 characters ("WW1" plus 9 blanks, "K9" plus 6), the department is
        // upper-cased, and the description keeps its case.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Patterns WHERE Label = 'WW1         ' AND KeyWay = "
                                          "'K9      ' AND Department = 'MAINTENANCE' AND Description = 'Boiler room'"))
                     .toInt(),
                 1);

        // Found again by key ID ...
        openSearch();
        type("frmFindKey", "txtLabel", QStringLiteral("ww1"));
        click("frmFindKey", "cmdFindLable");
        QTRY_VERIFY(shown("frmMain"));
        // The key sits in cell 0, so each successful search comes back there; the click on cell 5
        // afterwards moves away so the next search's return to 0 can be seen.
        QCOMPARE(Shared().CurrentPosition, 0);
        QCOMPARE(control<QLineEdit>("frmMain", "txtKeyID")->text(), QStringLiteral("WW1"));
        click("frmMain", "ChgKey_5");

        // ... by its cuts ...
        openSearch();
        type("frmFindKey", "txtCuts", cuts.left(6));
        // Return in the cuts field starts that search; no button is clicked.
        QTest::keyClick(control<QWidget>("frmFindKey", "txtCuts"), Qt::Key_Return);
        QTRY_VERIFY(shown("frmMain"));
        QCOMPARE(Shared().CurrentPosition, 0);
        click("frmMain", "ChgKey_5");

        // ... and by its description.
        openSearch();
        // Lower-case "boiler" lists "Boiler room", so this search matches regardless of letter
        // case.
        type("frmFindKey", "txtDescSearch", QStringLiteral("boiler"));
        auto* descriptions = control<QListWidget>("frmFindKey", "lstDescriptions");
        QTRY_COMPARE(descriptions->count(), 1);
        QCOMPARE(descriptions->item(0)->text(), QStringLiteral("Boiler room"));
        const QRect line = descriptions->visualItemRect(descriptions->item(0));
        // Clicking the centre of the item's rectangle selects it, which Command1 needs in order to
        // open that key.
        QTest::mouseClick(descriptions->viewport(), Qt::LeftButton, {}, line.center());
        click("frmFindKey", "Command1");
        QTRY_VERIFY(shown("frmMain"));
        QCOMPARE(Shared().CurrentPosition, 0);
        QCOMPARE(control<QLineEdit>("frmMain", "txtKeyID")->text(), QStringLiteral("WW1"));

        // Its pinning chart, opened and printed.
        click("frmMain", "cmdPinning");
        QTRY_VERIFY(shown("frmPinningChart"));
        // The pinning chart replaces the main page while it is shown.
        QVERIFY(!shown("frmMain"));
        click("frmPinningChart", "cmdPrint");
        const QString pdf = QDir(printed.path()).filePath(QStringLiteral("pinning.pdf"));
        // The file is checked right after the click without waiting, so printing has to finish
        // inside the click.
        QVERIFY(QFile::exists(pdf));
        // The chart prints as the window's picture: one sheet.
        QCOMPARE(pageCount(pdf), 1);

        // Teardown order matters: clear the PDF target, unload the windows, then deliver the
        // pending deferred deletes so they are destroyed before shared state is reset.
        WindowPrintTarget::setPdfFile(QString());
        registry().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Shared().reset();
        Paths::resetProgramFolder();
    }
};

QTEST_MAIN(TestNewUserPath)
#include "tst_newuserpath.moc"
