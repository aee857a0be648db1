#include "app/ProgramWindows.h"
#include "fixtures/OpenedKeySystem.h"
#include "fixtures/WindowDriving.h"
#include "mainpage/LineList.h"
#include "mainpage/PageCellImage.h"
#include "mainpage/frmMain.h"
#include "platform/FieldNavigation.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

// Two windows open at once: what one of them writes reaches the other before its next action, and no save writes
// back a copy that another window or another connection on the file has changed since it was shown.
class TestWindowsStayFresh : public QObject {
    Q_OBJECT

    static QWidget* shown(const char* name) { return WindowDriving::shown(name); }
    template <class T> static T* control(const char* window, const char* name) {
        return WindowDriving::control<T>(window, name);
    }
    static void activate(QWidget* window) { WindowDriving::activate(window); }
    static void click(QWidget* target) {
        activate(target->window());
        WindowDriving::clickOn(target);
        QCoreApplication::processEvents();
    }
    static void click(const char* window, const char* name) {
        QWidget* target = control<QWidget>(window, name);
        QVERIFY2(target, name);
        click(target);
    }
    static void type(QWidget* field, const QString& text) {
        click(field);
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClicks(field, text);
    }
    static void clickLine(QListWidget* list, const QString& start) {
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->text().startsWith(start)) {
                activate(list->window());
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
                QCoreApplication::processEvents();
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no line %1").arg(start)));
    }
    static void shortcut(QWidget* window, Qt::Key key) {
        activate(window);
        QTest::keyClick(window, key, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }

    static frmMain* showMainPage() {
        RegisterProgramWindows();
        return qobject_cast<frmMain*>(WindowDriving::showActive(QStringLiteral("frmMain")));
    }

    // Key AB-100 in cell 0 of page 1 with keyway K1, department SALES and a description, saved as a user saves it.
    static void giveKeyAB100(frmMain* page) {
        click(page->ChgKey[0]);
        type(page->txtKeyID, QStringLiteral("AB-100"));
        type(page->txtKeyway, QStringLiteral("K1"));
        type(page->cmbDepartment->lineEdit(), QStringLiteral("SALES"));
        type(page->txtDescription, QStringLiteral("Front door"));
        click(page->ChgKey[1]);
    }

    static QString storedOfAB100(Database& db, const QString& field) {
        return db.scalar(QStringLiteral("SELECT rtrim(%1) FROM Patterns WHERE Label = 'AB-100      '").arg(field))
            .toString();
    }
    static int departmentRows(Database& db, const QString& name) {
        return db.scalar(QStringLiteral("SELECT count(*) FROM Department WHERE rtrim(Department) = ?"), {name}).toInt();
    }

    // In the open departments window: SALES renamed to MARKETING, or deleted.
    static void changeSales(ScriptedMessages& messages, bool rename) {
        auto* list = control<QListWidget>("frmDepartments", "lstDepartment");
        QVERIFY(list);
        clickLine(list, QStringLiteral("SALES"));
        if (rename) {
            click("frmDepartments", "cmdRename");
            auto* box = control<QLineEdit>("frmDepartments", "txtRename");
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, QStringLiteral("MARKETING"));
            click("frmDepartments", "cmdSave");
        } else {
            messages.answer(Messages::Answer::Yes);
            click("frmDepartments", "cmdDelete");
        }
    }

private slots:
    void initTestCase() { FieldNavigation::install(); }

    // A department renamed or deleted in the departments window while the main page stays open: a later save of a
    // key of that department on the main page keeps what the departments window wrote.
    void departmentChangeSurvivesAKeySave_data() {
        QTest::addColumn<bool>("rename");
        QTest::addColumn<bool>("chooseAgain"); // the key chosen again after the change, else still shown
        QTest::addColumn<bool>("typedBefore"); // the edit typed before the change, else after it
        QTest::addColumn<QString>("field");
        QTest::newRow("rename, key chosen again, description") << true << true << false << "txtDescription";
        QTest::newRow("rename, key still shown, keyway") << true << false << false << "txtKeyway";
        QTest::newRow("rename while a description is typed") << true << false << true << "txtDescription";
        QTest::newRow("delete, key chosen again, keyway") << false << true << false << "txtKeyway";
        QTest::newRow("delete while a keyway is typed") << false << false << true << "txtKeyway";
    }
    void departmentChangeSurvivesAKeySave() {
        QFETCH(bool, rename);
        QFETCH(bool, chooseAgain);
        QFETCH(bool, typedBefore);
        QFETCH(QString, field);
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        giveKeyAB100(page);
        QCOMPARE(storedOfAB100(system.db(), QStringLiteral("Department")), QStringLiteral("SALES"));
        click(page->ChgKey[0]);
        QWidget* edited = page->findChild<QWidget*>(field);
        if (typedBefore)
            type(edited, QStringLiteral("X"));

        shortcut(page, Qt::Key_F2); // Edit - Departments; the main page stays open beside it
        QVERIFY(shown("frmDepartments"));
        QVERIFY(page->isVisible());
        changeSales(system.messages, rename);
        const QString expected = rename ? QStringLiteral("MARKETING") : QString();
        QCOMPARE(storedOfAB100(system.db(), QStringLiteral("Department")), expected);

        // The main page shows what the file holds.
        if (chooseAgain) {
            click(page->ChgKey[1]);
            click(page->ChgKey[0]);
        }
        QCOMPARE(page->cmbDepartment->currentText(), expected);
        QCOMPARE(page->cmbDepartment->findText(QStringLiteral("SALES")), -1);
        if (!typedBefore)
            type(edited, QStringLiteral("X"));
        system.messages.answer(Messages::Answer::Yes); // save changes to this record
        click(page->ChgKey[2]);

        QCOMPARE(storedOfAB100(system.db(), QStringLiteral("Department")), expected);
        QCOMPARE(departmentRows(system.db(), QStringLiteral("SALES")), 0);
        if (field == QLatin1String("txtKeyway"))
            QCOMPARE(storedOfAB100(system.db(), QStringLiteral("KeyWay")), QStringLiteral("K1X"));
        else
            QCOMPARE(storedOfAB100(system.db(), QStringLiteral("Description")), QStringLiteral("Front doorX"));
        QVERIFY(shown("frmDepartments"));
    }

    // The key users window open beside the main page while the department of its shown user is renamed: it shows
    // the new name, and saving the user (a title typed before or after the rename) keeps it.
    void keyUsersWindowKeepsARenamedDepartment_data() {
        QTest::addColumn<bool>("typedBefore");
        QTest::newRow("title typed after the rename") << false;
        QTest::newRow("title typed before the rename") << true;
    }
    void keyUsersWindowKeepsARenamedDepartment() {
        QFETCH(bool, typedBefore);
        OpenedKeySystem system;
        QVERIFY(system.created());
        Database& db = system.db();
        QVERIFY(db.exec(QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (?, 'SALES')"),
                        {system.systemID}));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO KeyUsers (SystemNumber, UserID, UserIDNumber, Lastname, Firstname, "
                                       "Department) VALUES (?, 1, 'EMP042', 'SMITH', 'JOHN', 'SALES')"),
                        {system.systemID}));
        frmMain* page = showMainPage();
        QVERIFY(page);
        QVERIFY(WindowDriving::showActive(QStringLiteral("frmKeyUsers")));
        QVERIFY(page->isVisible());
        clickLine(control<QListWidget>("frmKeyUsers", "lstKeyHolders"), QStringLiteral("EMP042"));
        auto* department = control<QComboBox>("frmKeyUsers", "cmbDepartment");
        QCOMPARE(department->currentText(), QStringLiteral("SALES"));
        auto* title = control<QLineEdit>("frmKeyUsers", "txtTitle");
        if (typedBefore)
            type(title, QStringLiteral("MGR"));

        shortcut(page, Qt::Key_F2);
        QVERIFY(shown("frmDepartments"));
        changeSales(system.messages, true);

        QCOMPARE(department->currentText(), QStringLiteral("MARKETING"));
        QCOMPARE(department->findText(QStringLiteral("SALES")), -1);
        QVERIFY(department->findText(QStringLiteral("MARKETING")) >= 0);
        if (!typedBefore)
            type(title, QStringLiteral("MGR"));
        click("frmKeyUsers", "cmdAddUser");

        QSqlQuery user =
            db.select(QStringLiteral("SELECT Department, Title FROM KeyUsers WHERE UserIDNumber = 'EMP042'"));
        QVERIFY(user.next());
        QCOMPARE(user.value(0).toString(), QStringLiteral("MARKETING"));
        QCOMPARE(user.value(1).toString(), QStringLiteral("MGR"));
        QCOMPARE(departmentRows(db, QStringLiteral("SALES")), 0);
        QVERIFY2(system.messages.texts().isEmpty(), qPrintable(system.messages.texts().join('|')));
    }

    // The key users window open beside the main page: it lists a key ID given on the main page meanwhile, and a unit
    // it assigns shows in the main page's holders list at once.
    void keyUsersWindowAndMainPageSeeEachOthersRows() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        QVERIFY(system.db().exec(QStringLiteral("INSERT INTO KeyUsers (SystemNumber, UserID, UserIDNumber, Lastname, "
                                                "Firstname) VALUES (?, 1, 'EMP042', 'SMITH', 'JOHN')"),
                                 {system.systemID}));
        frmMain* page = showMainPage();
        QVERIFY(page);
        QVERIFY(WindowDriving::showActive(QStringLiteral("frmKeyUsers")));
        auto* keyIDs = control<QListWidget>("frmKeyUsers", "lstKeyIDs");
        QCOMPARE(keyIDs->count(), 0);
        giveKeyAB100(page);
        QCOMPARE(keyIDs->count(), 1);
        QVERIFY(keyIDs->item(0)->text().startsWith(QLatin1String("AB-100")));

        click(page->ChgKey[0]);
        click(page->cmdListUsers);
        QVERIFY(!page->lstKeyUsers->lines().join(' ').contains(QLatin1String("EMP042")));

        clickLine(keyIDs, QStringLiteral("AB-100"));
        type(control<QWidget>("frmKeyUsers", "txtUnitID"), QStringLiteral("7"));
        click("frmKeyUsers", "cmdIssueKey");
        clickLine(control<QListWidget>("frmKeyUsers", "lstKeyHolders"), QStringLiteral("EMP042"));
        clickLine(control<QListWidget>("frmKeyUsers", "lstUnitID"), QStringLiteral("7"));
        click("frmKeyUsers", "cmdAssign");
        QCOMPARE(system.db()
                     .scalar(QStringLiteral("SELECT count(*) FROM UsertoUnit WHERE rtrim(KeyID) = 'AB-100' AND "
                                            "UserID = 'EMP042'"))
                     .toInt(),
                 1);
        QVERIFY2(page->lstKeyUsers->lines().join(' ').contains(QLatin1String("EMP042")),
                 qPrintable(page->lstKeyUsers->lines().join('|')));
        QVERIFY2(system.messages.texts().isEmpty(), qPrintable(system.messages.texts().join('|')));
    }

    // The departments window lists a department the main page adds while it is open.
    void departmentsWindowListsADepartmentAddedElsewhere() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        shortcut(page, Qt::Key_F2);
        auto* list = control<QListWidget>("frmDepartments", "lstDepartment");
        QVERIFY(list);
        QCOMPARE(list->findItems(QStringLiteral("SALES"), Qt::MatchExactly).size(), 0);
        giveKeyAB100(page);
        QCOMPARE(list->findItems(QStringLiteral("SALES"), Qt::MatchExactly).size(), 1);
    }

    // File - New, then Create: the chooser shown after Create lists the new system (and opens it as the operator
    // would), and File - Open afterwards lists it too.
    void aNewSystemIsListedByTheChooser() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        shortcut(page, Qt::Key_N);
        QTRY_VERIFY(shown("frmCreateFile"));
        type(control<QWidget>("frmCreateFile", "txtSystemName"), QStringLiteral("East Wing"));
        type(control<QWidget>("frmCreateFile", "txtNumberofPins"), QStringLiteral("6"));
        control<QComboBox>("frmCreateFile", "txtLockBrand")->setEditText(QStringLiteral("Arrow"));
        click("frmCreateFile", "cmdRandomMaster");
        click("frmCreateFile", "cmdCreate");
        QTRY_VERIFY(shown("frmMain"));
        QCOMPARE(control<QLabel>("frmMain", "lblSystem")->text(), QStringLiteral("East Wing"));
        QVERIFY(!shown("frmOpenFile"));

        shortcut(WindowRegistry::instance().window(QStringLiteral("frmMain")), Qt::Key_O);
        QTRY_VERIFY(shown("frmOpenFile"));
        auto* systems = control<QListWidget>("frmOpenFile", "lstSystemFiles");
        QStringList names;
        for (int row = 0; row < systems->count(); ++row)
            names << systems->item(row)->text();
        QCOMPARE(names, (QStringList{QStringLiteral("East Wing"), system.definition.systemName}));
    }

    // Another connection on the file (another workstation) changes a field of the shown key; the main page's save
    // of another field keeps the other connection's value.
    void aKeySaveKeepsWhatAnotherConnectionChanged_data() {
        QTest::addColumn<QString>("storedField");
        QTest::addColumn<QString>("storedValue");
        QTest::addColumn<QString>("typedField");
        QTest::addColumn<QString>("typedColumn");
        QTest::addColumn<QString>("typedResult");
        QTest::newRow("department") << "Department"
                                    << "ENGINEERING"
                                    << "txtDescription"
                                    << "Description"
                                    << "Front doorX";
        QTest::newRow("description") << "Description"
                                     << "Back door"
                                     << "txtKeyway"
                                     << "KeyWay"
                                     << "K1X";
        QTest::newRow("keyway") << "KeyWay"
                                << "K7"
                                << "cmbDepartment"
                                << "Department"
                                << "SALESX";
    }
    void aKeySaveKeepsWhatAnotherConnectionChanged() {
        QFETCH(QString, storedField);
        QFETCH(QString, storedValue);
        QFETCH(QString, typedField);
        QFETCH(QString, typedColumn);
        QFETCH(QString, typedResult);
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        giveKeyAB100(page);
        click(page->ChgKey[0]);

        std::unique_ptr<Database> other = Database::open(system.files.keySystemPath());
        QVERIFY(other);
        QVERIFY(other->exec(QStringLiteral("UPDATE Patterns SET %1 = ? WHERE Label = 'AB-100      '").arg(storedField),
                            {storedValue}));
        other.reset();

        QWidget* edited = page->findChild<QWidget*>(typedField);
        if (auto* box = qobject_cast<QComboBox*>(edited))
            edited = box->lineEdit();
        type(edited, QStringLiteral("X"));
        system.messages.answer(Messages::Answer::Yes);
        click(page->ChgKey[2]);

        QCOMPARE(storedOfAB100(system.db(), storedField), storedValue);
        QCOMPARE(storedOfAB100(system.db(), typedColumn), typedResult);
        // Chosen again, the key shows what the file holds.
        click(page->ChgKey[0]);
        QCOMPARE(page->txtKeyID->text(), QStringLiteral("AB-100"));
        if (storedField == QLatin1String("Department"))
            QCOMPARE(page->cmbDepartment->currentText(), storedValue);
    }
};

QTEST_MAIN(TestWindowsStayFresh)
#include "tst_windowsstayfresh.moc"
