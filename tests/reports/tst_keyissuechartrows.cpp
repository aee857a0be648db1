/*
 * Checks that ReadKeyIssueChartRows, which fills a KeyIssueChartInput from the shared key system
 * database for the listed keys only, yields a chart that prints line for line what wholeSystem's
 * read of every row of system 7 prints. initTestCase opens the supplied database into Shared() and
 * stores key, unit, issue and holder rows that cover padded key IDs, bytes that are not valid
 * UTF-8, null holders, duplicate holder IDs and rows of another system. printsAsFromTheWholeSystem
 * compares the two prints through printed(), then looks for texts that must or must not appear;
 * slotsLeftForOtherWindows checks the SQL and record sets the read leaves in Shared(). All slots
 * share one database and one Shared(), and Qt runs them in declaration order, so the unit
 * slotsLeftForOtherWindows adds is stored only after every chart comparison has run.
 */
#include "common/FixedWidthText.h"
#include "common/SharedState.h"
#include "fixtures/SuppliedFiles.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "reports/KeyIssueChartRows.h"

#include <QtTest>

// The key issue chart reads only the rows of the keys it lists. It must print exactly what it printed from the whole
// system's rows: key IDs compared without trailing blanks, texts stored as bytes that are not valid UTF-8, missing
// values and other systems' rows included.

namespace {

// Only this system's rows may reach the chart; the SQL in slotsLeftForOtherWindows spells it as
// the literal 7, so the two must change together.
constexpr int System = 7;
// Rows stored under this number reuse key K1 and holder IDs U1 and U2 with other texts, which must
// never show in the chart.
constexpr int OtherSystem = 8;
// With the five named keys, listing every key lists 45 entries, the many-keys case of the data
// table.
constexpr int FillerKeys = 40;

QString fillerKey(int i) {
    return QStringLiteral("F%1").arg(i);
}

// Every helper goes through Shared().KeySystemDB, so initTestCase must open the database before
// any of them runs.
Database& db() {
    return *Shared().KeySystemDB;
}

const QByteArray BrokenKey("B\xff-1");  // a key ID stored as bytes that are not valid UTF-8
const QByteArray BrokenHolder("H\xfe"); // a holder ID likewise

// QFAIL here returns only from exec; the calling slot carries on, but the test is recorded as
// failed with the database's error text.
void exec(const QString& sql, const QVariantList& values) {
    if (!db().exec(sql, values))
        QFAIL(qPrintable(db().lastError()));
}

// The serial is one more than the count of all Patterns rows, both systems included, so serials
// rise in insertion order: the first padded K1 row gets 1 and the second K1 row gets 3, which puts
// it after the first when wholeSystem orders by Serial. The label is a QVariant so raw bytes can
// be stored.
void addKey(int system, const QVariant& label, const QString& description, const QString& department) {
    exec(QStringLiteral("INSERT INTO Patterns (SystemNumber, PageNumber, Position, Serial, Cuts, Label, Description, "
                        "Department) VALUES (?, 1, 0, ?, '', ?, ?, ?)"),
         {system, db().scalar(QStringLiteral("SELECT count(*) FROM Patterns")).toInt() + 1, label, description,
          department});
}

// A KeyUnit row is always stored, a UsertoUnit row only when holder is valid. A QVariant built
// from the QString metatype is valid though null, so K1's unit 4 is issued with a null holder,
// while its unit 2 with the default holder is never issued. The date goes into KeyUsersID.
void addUnit(int system, const QVariant& keyID, int number, const QVariant& holder = {}, const QVariant& date = {}) {
    exec(QStringLiteral("INSERT INTO KeyUnit (SystemNumber, UnitIDNumber, UnitID, KeyID) VALUES (?, ?, ?, ?)"),
         {system, number, QString::number(number), keyID});
    if (holder.isValid())
        exec(QStringLiteral("INSERT INTO UsertoUnit (SystemNumber, KeyID, UnitID, UserID, KeyUsersID) VALUES "
                            "(?, ?, ?, ?, ?)"),
             {system, keyID, QString::number(number), holder, date});
}

// Every holder's first name is ANN, which is why the expected texts read "FIRST ANN" or "JONES
// ANN"; the department column is left unset.
void addUser(int system, const QVariant& id, const QString& last) {
    exec(QStringLiteral("INSERT INTO KeyUsers (SystemNumber, UserIDNumber, Lastname, Firstname) VALUES (?, ?, ?, "
                        "'ANN')"),
         {system, id, last});
}

// The chart's rows read from the whole system, as the chart read them before it read only its listed keys.
KeyIssueChartInput wholeSystem(const QStringList& entries) {
    KeyIssueChartInput in;
    in.entries = entries;
    Recordset rs;
    // Each table is filtered by this condition and read in a fixed order: key rows by Serial,
    // issued units by UnitID, units by UnitIDNumber, each with rowid to break ties; the one
    // Recordset is reopened for each table.
    const QString bySystem = QStringLiteral("SystemNumber = ?");
    rs.open(db(), QStringLiteral("Patterns"), bySystem, {System}, QStringLiteral("Serial, rowid"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        PatternRow row;
        row.label = rs.text(QStringLiteral("Label"));
        row.description = rs.text(QStringLiteral("Description"));
        row.department = rs.text(QStringLiteral("Department"));
        in.keys.push_back(row);
    }
    rs.open(db(), QStringLiteral("UsertoUnit"), bySystem, {System}, QStringLiteral("UnitID, rowid"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        in.issued.push_back({rs.text(QStringLiteral("KeyID")), rs.text(QStringLiteral("UnitID")),
                             rs.text(QStringLiteral("UserID")), rs.value(QStringLiteral("KeyUsersID"))});
    rs.open(db(), QStringLiteral("KeyUnit"), bySystem, {System}, QStringLiteral("UnitIDNumber, rowid"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        in.units.push_back({rs.text(QStringLiteral("KeyID")), rs.text(QStringLiteral("UnitID"))});
    // KeyUsers is opened with no order, so holders arrive in the database's own order.
    rs.open(db(), QStringLiteral("KeyUsers"), bySystem, {System});
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        in.keyUsers.push_back({rs.text(QStringLiteral("UserIDNumber")), rs.text(QStringLiteral("Lastname")),
                               rs.text(QStringLiteral("Firstname")), rs.text(QStringLiteral("Department"))});
    return in;
}

// Builds a page with no printer and renders each collected line as "sheet: text", so a line that
// moves to another sheet also breaks the comparison.
QStringList printed(const KeyIssueChartInput& in) {
    PrintedPage page(nullptr, true);
    PrintKeyIssueChart(page, in);
    QStringList lines;
    for (const PrintedLine& line : page.lines())
        lines << QStringLiteral("%1: %2").arg(line.sheet).arg(line.text());
    return lines;
}

} // namespace

class TestKeyIssueChartRows : public QObject {
    Q_OBJECT

    SuppliedFiles m_files;

private slots:
    void initTestCase() {
        QVERIFY2(m_files.ok(), qPrintable(m_files.error()));
        QString error;
        Shared().KeySystemDB = Database::open(m_files.keySystemPath(), &error);
        QVERIFY2(Shared().KeySystemDB, qPrintable(error));
        Shared().CurrentSystemID = System;
        // K1 is stored in this 12-character PadCut form, bare and with two trailing blanks;
        // listing "K1" must reach all three.
        const QString k1 = PadCut(QStringLiteral("K1"), 12);
        addKey(System, k1, QStringLiteral("Old office"), QString());
        addKey(System, QStringLiteral("K10"), QStringLiteral("Annex"), QStringLiteral("OPS"));
        addKey(System, k1, QStringLiteral("Front office"), QStringLiteral("ADMIN")); // the last row of K1 decides
        addKey(System, BrokenKey, QStringLiteral("Broken"), QString());
        addKey(System, QStringLiteral("K3"), QStringLiteral("No units"), QString());
        addKey(OtherSystem, QStringLiteral("K1"), QStringLiteral("Elsewhere"), QString());
        // Keys without units, enough for the rows of a few listed keys to be looked up key by key; the rows of many
        // listed keys are read with the whole system's.
        for (int i = 1; i <= FillerKeys; ++i)
            addKey(System, fillerKey(i), QString(), QString());

        addUnit(System, k1, 3, QStringLiteral("U1"), 20240315);
        addUnit(System, QStringLiteral("K1"), 1, QStringLiteral("U2"), 20240316);
        addUnit(System, QStringLiteral("K1  "), 2);
        addUnit(System, k1, 4, QVariant(QMetaType(QMetaType::QString)), 20240317); // issued without a holder
        addUnit(System, QStringLiteral("K10"), 1, QStringLiteral("U1"));
        addUnit(System, BrokenKey, 1, BrokenHolder, 20240318);
        // K2 has a unit and an issue but no Patterns row: the "key of no key row" case, where only
        // its holder JONES shows.
        addUnit(System, QStringLiteral("K2"), 1, QStringLiteral("U2"));
        addUnit(OtherSystem, QStringLiteral("K1"), 5, QStringLiteral("U1"), 20240319);

        addUser(System, QVariant(QMetaType(QMetaType::QString)), QStringLiteral("NOBODY")); // no TM ID
        addUser(System, QStringLiteral("U2"), QStringLiteral("JONES"));
        // Two holders share U1; the data expects FIRST printed for U1 and SECOND never.
        addUser(System, QStringLiteral("U1"), QStringLiteral("FIRST"));
        addUser(System, QStringLiteral("U1"), QStringLiteral("SECOND"));
        // stored as a text of broken bytes, not as bytes
        exec(QStringLiteral("INSERT INTO KeyUsers (SystemNumber, UserIDNumber, Lastname, Firstname) VALUES (?, "
                            "CAST(? AS TEXT), 'BROKEN', 'ANN')"),
             {System, BrokenHolder});
        addUser(OtherSystem, QStringLiteral("U2"), QStringLiteral("ELSEWHERE"));
    }

    void printsAsFromTheWholeSystem_data() {
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("shown");  // texts the chart prints
        QTest::addColumn<QStringList>("absent"); // texts it must not print
        // The listed entry is the stored bytes decoded as UTF-8, so it is not the same text as the
        // raw bytes; the read must still reach the key row "Broken" and its holder stored as text.
        const QString broken = QString::fromUtf8(BrokenKey);
        // K1's expected texts: the later key row's "Front office", holders U1 and U2, and NOBODY,
        // the holder with a null ID, printed for the unit issued with a null holder.
        const QStringList k1{QStringLiteral("Front office"), QStringLiteral("FIRST ANN"), QStringLiteral("JONES ANN"),
                             QStringLiteral("NOBODY ANN")};
        // Texts that must stay out when only system 7's K1 rows count: the second U1 holder,
        // system 8's holder, the first K1 row's description and the date of system 8's unit as the
        // chart prints it.
        const QStringList elsewhere{QStringLiteral("SECOND"), QStringLiteral("ELSEWHERE"), QStringLiteral("Old office"),
                                    QStringLiteral("03/19/2024")};
        QTest::newRow("K1 alone") << QStringList{QStringLiteral("K1")} << k1 << elsewhere;
        QTest::newRow("K10, K1 padded, a key without units")
            << QStringList{QStringLiteral("K10"), PadCut(QStringLiteral("K1"), 12), QStringLiteral("K3")}
            << k1 + QStringList{QStringLiteral("Annex")} << elsewhere + QStringList{QStringLiteral("No units")};
        QTest::newRow("key stored as broken bytes")
            << QStringList{broken} << QStringList{QStringLiteral("Broken"), QStringLiteral("BROKEN ANN")}
            << QStringList{QStringLiteral("FIRST")};
        QTest::newRow("broken key among others") << QStringList{QStringLiteral("K2"), broken, QStringLiteral("K1")}
                                                 << k1 + QStringList{QStringLiteral("BROKEN ANN")} << elsewhere;
        QTest::newRow("key of no key row")
            << QStringList{QStringLiteral("K2")} << QStringList{QStringLiteral("JONES")} << elsewhere;
        QStringList every{QStringLiteral("K1"), QStringLiteral("K10"), broken, QStringLiteral("K2"),
                          QStringLiteral("K3")};
        for (int i = 1; i <= FillerKeys; ++i)
            every << fillerKey(i);
        QTest::newRow("every key") << every << k1 + QStringList{QStringLiteral("Annex"), QStringLiteral("BROKEN ANN")}
                                   << elsewhere;
        QStringList many = every;
        many.removeAll(broken);
        QTest::newRow("every key but the broken one")
            << many << k1 << elsewhere + QStringList{QStringLiteral("BROKEN")};
        // With no listed keys the chart prints nothing, not even its title.
        QTest::newRow("nothing") << QStringList{} << QStringList{} << QStringList{QStringLiteral("Key Issue Chart")};
    }
    void printsAsFromTheWholeSystem() {
        QFETCH(QStringList, listed);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, absent);
        KeyIssueChartInput read;
        read.entries = listed;
        QString error;
        // The read under test fills read from Shared() for the listed keys; its print is compared
        // line for line with the whole-system baseline, and the text checks then make sure the two
        // do not merely agree on an empty or wrong chart.
        QVERIFY2(ReadKeyIssueChartRows(Shared(), read, &error), qPrintable(error));
        const QStringList lines = printed(read);
        QCOMPARE(lines, printed(wholeSystem(listed)));
        const QString all = lines.join(QLatin1Char('\n'));
        for (const QString& text : shown)
            QVERIFY2(all.contains(text), qPrintable(text + QStringLiteral(" not in:\n") + all));
        for (const QString& text : absent)
            QVERIFY2(!all.contains(text), qPrintable(text));
    }

    // The slots the chart leaves for other windows hold the whole system in the chart's orders, read when a window
    // first uses them: rows stored after the print are there.
    void slotsLeftForOtherWindows() {
        KeyIssueChartInput read;
        read.entries = {QStringLiteral("K1")};
        QString error;
        QVERIFY2(ReadKeyIssueChartRows(Shared(), read, &error), qPrintable(error));
        // The SQL left for other windows orders by the same columns as wholeSystem, with rowid
        // last.
        QVERIFY(Shared().UsertoUnitSQL.endsWith(QStringLiteral("ORDER BY UnitID, rowid")));
        QVERIFY(Shared().KeyUnitSQL.endsWith(QStringLiteral("ORDER BY UnitIDNumber, rowid")));
        QVERIFY(Shared().KeyUsersSQL.contains(QStringLiteral("FROM \"KeyUsers\"")));
        // Stored after the read; the counts below include it only if the sets are read when first
        // used, not when the chart printed.
        addUnit(System, QStringLiteral("K9"), 9, QStringLiteral("U9"));
        const int issued =
            db().scalar(QStringLiteral("SELECT count(*) FROM UsertoUnit WHERE SystemNumber = 7")).toInt();
        Recordset& units = Shared().UsertoUnitRS;
        QCOMPARE(units.recordCount(), issued);
        QStringList order;
        // The unit IDs are compared as the texts read, so the order checked is std::sort's string
        // order, where "1" comes before "9".
        for (units.moveFirst(); !units.eof(); units.moveNext())
            order << units.text(QStringLiteral("UnitID"));
        QStringList sorted = order;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(order, sorted);
        QCOMPARE(Shared().KeyUnitRS.recordCount(),
                 db().scalar(QStringLiteral("SELECT count(*) FROM KeyUnit WHERE SystemNumber = 7")).toInt());
        // The five KeyUsers rows of system 7: NOBODY, JONES, FIRST, SECOND and the holder stored
        // from broken bytes; system 8's row stays out.
        QCOMPARE(Shared().KeyUsersRS.recordCount(), 5);
    }
};

QTEST_MAIN(TestKeyIssueChartRows)
#include "tst_keyissuechartrows.moc"
