/*
 * Checks the per-kind change counters and signals of the DataChanges singleton. A write names the
 * kinds it touched, advances only their generations and emits rowsChanged once. Opening another
 * system advances every kind and emits systemSwitched. The singleton's counters persist across
 * test functions, so each test reads the generations first and compares against those readings
 * rather than fixed values.
 */
#include "common/DataChanges.h"

#include <QSignalSpy>
#include <QTest>

class TestDataChanges : public QObject {
    Q_OBJECT
private slots:
    // A window that remembers the figures of its last reading refills only for the kinds that were written.
    void generationMovesOnlyForTheKindsWritten() {
        const quint64 keys = DataChanges::generation(ChangedRow::KeyRecords);
        const quint64 departments = DataChanges::generation(ChangedRow::Departments);
        const quint64 users = DataChanges::generation(ChangedRow::KeyUsers);
        const quint64 programUsers = DataChanges::generation(ChangedRow::ProgramUsers);
        // The spy is attached before the write so the single emission is caught; its arguments are
        // the set of kinds and the number passed as the second argument to changed.
        QSignalSpy spy(&DataChanges::instance(), &DataChanges::rowsChanged);

        DataChanges::changed(ChangedRow::Departments | ChangedRow::KeyRecords, 7);

        QVERIFY(DataChanges::generation(ChangedRow::KeyRecords) > keys);
        QVERIFY(DataChanges::generation(ChangedRow::Departments) > departments);
        QCOMPARE(DataChanges::generation(ChangedRow::KeyUsers), users);
        QCOMPARE(DataChanges::generation(ChangedRow::ProgramUsers), programUsers);
        QCOMPARE(spy.count(), 1);
        const ChangedRows rows = spy.at(0).at(0).value<ChangedRows>();
        QVERIFY(rows.testFlag(ChangedRow::Departments) && rows.testFlag(ChangedRow::KeyRecords));
        QVERIFY(!rows.testFlag(ChangedRow::Doors));
        QCOMPARE(spy.at(0).at(1).toInt(), 7);
    }

    // Another open system makes every copy out of date.
    void systemSwitchMovesEveryKind() {
        const quint64 programUsers = DataChanges::generation(ChangedRow::ProgramUsers);
        const quint64 maps = DataChanges::generation(ChangedRow::Maps);
        QSignalSpy spy(&DataChanges::instance(), &DataChanges::systemSwitched);
        DataChanges::systemOpened(3);
        QVERIFY(DataChanges::generation(ChangedRow::ProgramUsers) > programUsers);
        QVERIFY(DataChanges::generation(ChangedRow::Maps) > maps);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 3);
    }
};

QTEST_GUILESS_MAIN(TestDataChanges)
#include "tst_datachanges.moc"
