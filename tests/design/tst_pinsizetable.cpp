/*
 * Exercises PinSizeTableService against the Manufacturer table of a fresh installation for each
 * test: finding a brand's sizes, listing brands, saving, removing, and finding the systems that
 * use a brand. The supplied file holds four brand rows, and several checks count rows against
 * that. markedSizes fills a table whose every text names its own pin, so a read shows which slot a
 * value came from.
 */
#include "design/CreateKeySystem.h"
#include "design/PinSizeTable.h"
#include "fixtures/NewSystemDefinitions.h"
#include "fixtures/OpenedInstallation.h"

#include <QtTest>

namespace {

// The installation's shared key-system database, which is valid only between init and cleanup.
Database& db() {
    return *Shared().KeySystemDB;
}

// Counts rows by SQL equality on Name, unlike the service's own matching, which ignores letter
// case.
int brandRows(const QString& name) {
    return db().scalar(QStringLiteral("SELECT count(*) FROM Manufacturer WHERE Name = ?"), {name}).toInt();
}

int allRows() {
    return db().scalar(QStringLiteral("SELECT count(*) FROM Manufacturer")).toInt();
}

// Sizes whose texts tell the pin they belong to: bottom n is "b<n>", top n is "t<n>", behind a prefix.
PinSizeTable markedSizes(const QString& prefix) {
    // Fills pins 0 to 9 on both sides. A prefix of "x" gives "xb3" for bottom pin 3 and "xt9" for
    // top pin 9.
    PinSizeTable sizes;
    for (int pin = 0; pin < 10; ++pin) {
        sizes.bottom[pin] = QStringLiteral("%1b%2").arg(prefix).arg(pin);
        sizes.top[pin] = QStringLiteral("%1t%2").arg(prefix).arg(pin);
    }
    return sizes;
}

} // namespace

class TestPinSizeTable : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenedInstallation> m_install;

private slots:
    void init() {
        m_install = std::make_unique<OpenedInstallation>();
        QVERIFY2(m_install->ok(), qPrintable(m_install->error()));
    }
    void cleanup() { m_install.reset(); }

    void findsBrandsByWholeNameInAnyCase_data() {
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QString>("bottom3"); // empty: no row found
        QTest::addColumn<QString>("top9");
        QTest::newRow("as stored") << "Dexter"
                                   << ".210"
                                   << ".135";
        QTest::newRow("other letter case") << "dEXTER"
                                           << ".210"
                                           << ".135";
        QTest::newRow("blanks inside count") << "Corbin Z bow"
                                             << ".189"
                                             << ".127";
        QTest::newRow("trailing blank") << "Dexter "
                                        << ""
                                        << "";
        QTest::newRow("prefix") << "Dex"
                                << ""
                                << "";
        QTest::newRow("longer name") << "Dexter Two"
                                     << ""
                                     << "";
        // An empty name must not match any row.
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void findsBrandsByWholeNameInAnyCase() {
        QFETCH(QString, brand);
        QFETCH(QString, bottom3);
        QFETCH(QString, top9);
        const BrandPinSizes sizes = PinSizeTableService::sizesOf(db(), brand);
        QCOMPARE(sizes.found, !bottom3.isEmpty());
        // A found brand here is backed by exactly one row.
        QCOMPARE(sizes.rows, bottom3.isEmpty() ? 0 : 1);
        // A brand without a row has no sizes: never those of another brand.
        QCOMPARE(sizes.sizes.bottom[3], bottom3);
        QCOMPARE(sizes.sizes.top[9], top9);
        // Top pin 0 of a stored brand reads as a single blank. A brand that is not found has every
        // size empty.
        QCOMPARE(sizes.sizes.top[0], bottom3.isEmpty() ? QString() : QStringLiteral(" "));
    }

    void listsBrandsInTableOrder() {
        // The list keeps table order and is not sorted: the Z bow row comes before the X bow row.
        QCOMPARE(PinSizeTableService::brandNames(db()),
                 QStringList({"Arrow", "Corbin Z bow", "Corbin X bow", "Dexter"}));
    }

    void savesANewBrandAndReadsItBack() {
        PinSizeTable typed = markedSizes(QString());
        typed.bottom[0] = QStringLiteral(".14567"); // longer than a size box holds
        const PinSizeChange change = PinSizeTableService::save(db(), QStringLiteral("Medeco"), typed);
        QVERIFY2(change.done, qPrintable(change.message));
        QVERIFY(change.added);
        QCOMPARE(brandRows(QStringLiteral("Medeco")), 1);

        const BrandPinSizes read = PinSizeTableService::sizesOf(db(), QStringLiteral("MEDECO"));
        QVERIFY(read.found);
        // The stored size keeps only its first four characters: ".14567" becomes ".145".
        QCOMPARE(read.sizes.bottom[0], QStringLiteral(".145"));
        QCOMPARE(read.sizes.bottom[9], QStringLiteral("b9"));
        QCOMPARE(read.sizes.top[4], QStringLiteral("t4"));

        // A second save changes the row, adds none.
        typed.top[4] = QStringLiteral(".060");
        // Saving under a lower-case spelling updates the existing row instead of adding one.
        const PinSizeChange again = PinSizeTableService::save(db(), QStringLiteral("medeco"), typed);
        QVERIFY(again.done && !again.added);
        // Four supplied rows plus the single row added by the first save.
        QCOMPARE(allRows(), 5);
        QCOMPARE(PinSizeTableService::sizesOf(db(), QStringLiteral("Medeco")).sizes.top[4], QStringLiteral(".060"));
        // The stored name keeps the spelling it was added with.
        QCOMPARE(brandRows(QStringLiteral("Medeco")), 1);
    }

    void refusesABrandWithoutName_data() {
        QTest::addColumn<QString>("brand");
        QTest::newRow("empty") << "";
        // A name of blanks only is refused, just like an empty one.
        QTest::newRow("blanks") << "   ";
    }
    void refusesABrandWithoutName() {
        QFETCH(QString, brand);
        const PinSizeChange change = PinSizeTableService::save(db(), brand, markedSizes(QString()));
        QVERIFY(!change.done);
        QCOMPARE(change.message, QStringLiteral("Enter the Lock Brand before saving its pin sizes."));
        // Still four rows: a refused save adds nothing.
        QCOMPARE(allRows(), 4);
    }

    // Two rows whose names differ only in letter case are one brand.
    void treatsCaseVariantRowsAsOneBrand() {
        const PinSizeTable later = markedSizes(QStringLiteral("x"));
        // Adds a second row for the supplied brand, spelled in upper case, with only Bottom3 and
        // Top9 filled.
        QVERIFY(db().exec(QStringLiteral("INSERT INTO Manufacturer (Name, Bottom3, Top9) VALUES ('DEXTER', ?, ?)"),
                          {later.bottom[3], later.top[9]}));

        QCOMPARE(PinSizeTableService::sizesOf(db(), QStringLiteral("Dexter")).rows, 2);
        // The default match takes the later row's value, while Match::First returns the supplied
        // row's ".210".
        QCOMPARE(PinSizeTableService::sizesOf(db(), QStringLiteral("Dexter")).sizes.bottom[3], QStringLiteral("xb3"));
        QCOMPARE(PinSizeTableService::sizesOf(db(), QStringLiteral("Dexter"), PinSizeTableService::Match::First)
                     .sizes.bottom[3],
                 QStringLiteral(".210"));

        // One save writes its sizes into both case-variant rows.
        const PinSizeChange saved = PinSizeTableService::save(db(), QStringLiteral("dexter"), markedSizes("s"));
        QVERIFY(saved.done);
        QCOMPARE(saved.rows, 2);
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Manufacturer WHERE Top9 = 'st9'")).toInt(), 2);

        // Removing the brand deletes both rows.
        const PinSizeChange deleted = PinSizeTableService::remove(db(), QStringLiteral("Dexter"));
        QVERIFY(deleted.done);
        QCOMPARE(deleted.rows, 2);
        QCOMPARE(PinSizeTableService::brandNames(db()), QStringList({"Arrow", "Corbin Z bow", "Corbin X bow"}));
    }

    void deletesOnlyAStoredBrand() {
        // A prefix of a stored name matches nothing, so nothing is deleted.
        const PinSizeChange change = PinSizeTableService::remove(db(), QStringLiteral("Dext"));
        QVERIFY(!change.done);
        QCOMPARE(change.message, QStringLiteral("No pin sizes are stored for Dext."));
        QCOMPARE(allRows(), 4);
    }

    void tellsWhichSystemsUseABrand() {
        NewSystemDefinition north = StandardSystem(QStringLiteral("5"), QStringLiteral("24680"));
        QVERIFY(CreateKeySystem(db(), north).created); // brand "Arrow"
        NewSystemDefinition south = north;
        south.systemName = QStringLiteral("South Campus");
        // The same brand spelled in upper case must still count as a user of it.
        south.lockBrand = QStringLiteral("ARROW");
        QVERIFY(CreateKeySystem(db(), south).created);
        NewSystemDefinition west = north;
        west.systemName = QStringLiteral("West Wing");
        west.lockBrand = QStringLiteral("Dexter");
        QVERIFY(CreateKeySystem(db(), west).created);

        // A lower-case query finds both systems of that brand, and the third system, which uses
        // another brand, is left out.
        QCOMPARE(PinSizeTableService::systemsUsing(db(), QStringLiteral("arrow")),
                 QStringList({"North Campus", "South Campus"}));
        // A stored brand that no system uses gives an empty list.
        QCOMPARE(PinSizeTableService::systemsUsing(db(), QStringLiteral("Corbin Z bow")), QStringList());
    }
};

QTEST_MAIN(TestPinSizeTable)
#include "tst_pinsizetable.moc"
