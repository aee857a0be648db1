/*
 * Exercises the process-wide state returned by Shared(). One test checks that clearPermissionFlags
 * clears the seven permission flags but not the others; the other checks that reset closes both
 * databases and recordsets, empties the saved SQL, system id and cell text, and removes every Qt
 * SQL connection so the files reopen.
 */
#include "common/SharedState.h"
#include "fixtures/SuppliedFiles.h"

#include <QSqlDatabase>
#include <QtTest>

class TestSharedState : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls cleanup after every test function, so flags and open databases left by one test
    // never reach the next.
    void cleanup() { Shared().reset(); }

    // After a failed logon attempt every flag is false except the second copy of IssueKeys.
    void failedLogonClearsSevenFlags() {
        SharedState& s = Shared();
        // Every flag starts true, so each false one afterwards shows clearPermissionFlags changed
        // it.
        s.PermCreateSystem = s.PermReadPrintPinning = s.PermIssueKeys = s.PermIssueKeys2 = true;
        s.PermAddEditProgramUsers = s.PermAddEditKeyUsers = s.PermAlterKeyInformation = s.PermRunReports = true;
        // AutoLogoff is not a permission flag; setting it true shows the clear leaves it alone.
        s.AutoLogoff = true;
        s.clearPermissionFlags();
        QVERIFY(!s.PermCreateSystem);
        QVERIFY(!s.PermReadPrintPinning);
        QVERIFY(!s.PermIssueKeys);
        QVERIFY(!s.PermAddEditProgramUsers);
        QVERIFY(!s.PermAddEditKeyUsers);
        QVERIFY(!s.PermAlterKeyInformation);
        QVERIFY(!s.PermRunReports);
        QVERIFY(s.PermIssueKeys2);
        QVERIFY(s.AutoLogoff);
    }

    // Resetting closes every database connection, so the files can be opened afresh.
    void resetClosesDatabasesAndRecordsets() {
        SuppliedFiles files;
        QVERIFY2(files.ok(), qPrintable(files.error()));
        SharedState& s = Shared();
        s.KeySystemDB = Database::open(files.keySystemPath());
        s.SettingsDB = Database::open(files.settingsPath());
        QVERIFY(s.KeySystemDB && s.SettingsDB);
        QVERIFY(s.PatternsRS.open(*s.KeySystemDB, QStringLiteral("Patterns")));
        QVERIFY(s.SystemInfoRS.open(*s.SettingsDB, QStringLiteral("SystemInfo")));
        s.PatternsSQL = s.PatternsRS.selectText();
        s.CurrentSystemID = 3;
        s.CellDepartment[109] = QStringLiteral("SALES");
        // One Qt connection per opened file; reset must bring this to zero, not merely close them.
        QCOMPARE(QSqlDatabase::connectionNames().size(), 2);

        s.reset();
        QVERIFY(!s.KeySystemDB);
        QVERIFY(!s.SettingsDB);
        QVERIFY(!s.PatternsRS.isOpen());
        QVERIFY(!s.SystemInfoRS.isOpen());
        QVERIFY(s.PatternsSQL.isEmpty());
        QCOMPARE(s.CurrentSystemID, 0);
        QVERIFY(s.CellDepartment[109].isEmpty());
        QVERIFY(QSqlDatabase::connectionNames().isEmpty());

        // Opening the same file again after reset shows no leftover connection stands in the way.
        s.KeySystemDB = Database::open(files.keySystemPath());
        QVERIFY(s.KeySystemDB);
    }
};

QTEST_GUILESS_MAIN(TestSharedState)
#include "tst_sharedstate.moc"
