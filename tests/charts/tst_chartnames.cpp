/*
 * Checks that names stored with a right-to-left override print without it on each chart the
 * program makes. Each data row names a chart, the key ID to store and the texts its printed PDF
 * must contain. The test builds a fresh 6-pin installation, stores the key ID and department on
 * page 1 with nameKey, prints the chosen chart through its command, its window or the report
 * functions, and reads the PDF text back. Each row also rejects the reversed reading of the key
 * ID. The chart windows are registered once, before any slot runs.
 */
#include "charts/ChartWindows.h"
#include "charts/frmPrintPinning.h"
#include "common/PrintedPage.h"
#include "fixtures/ChartSystems.h"
#include "fixtures/PdfText.h"
#include "platform/CommandRegistry.h"
#include "platform/PagePrinter.h"
#include "platform/WindowRegistry.h"
#include "reports/KeyIssueChart.h"
#include "reports/KeyIssueChartRows.h"

#include <QPushButton>
#include <QtTest>

// A key ID, a department or a key user's ID an older version stored with a direction control prints as it is shown
// everywhere else: without the control. Left in, the right-to-left override turns the characters after it, and the
// blanks that pad the field, around ("AB\u202E79" would read "AB 97").

namespace {

// The key ID as stored, with the override between AB and 79; every row but one stores it.
const QString StoredKeyID = QStringLiteral("AB\u202E79");
// Stored as the department of each key nameKey names; the rows expect it read as SALES.
const QString StoredDepartment = QStringLiteral("SA\u202ELES");
// The key user's ID, given the issued unit in keyIssueChart and expected on paper as 7712.
const QString StoredHolder = QStringLiteral("77\u202E12");

// Runs one statement with bound values; on failure it logs the database's last error as a warning,
// so a failing test shows why, and returns false.
bool exec(Database& db, const QString& sql, const QVariantList& values) {
    if (db.exec(sql, values))
        return true;
    qWarning("%s", qPrintable(db.lastError()));
    return false;
}

// Gives the first change key of page 1 (or, with `level`, the page master level of page 1) the key ID and department.
bool nameKey(ChartInstallation& installation, const QString& keyID, bool level) {
    // Position 104 picks the page master level; otherwise the first row with Master = 0 by
    // position is taken. The fragment is put into the WHERE clause by arg, so it also carries the
    // ORDER BY.
    const QString cell = level ? QStringLiteral("Position = 104") : QStringLiteral("Master = 0 ORDER BY Position");
    const QVariant row = installation.db().scalar(
        QStringLiteral("SELECT rowid FROM Patterns WHERE SystemNumber = ? AND PageNumber = 1 AND %1 LIMIT 1").arg(cell),
        {installation.systemID()});
    // An invalid rowid means page 1 has no such row; the update is then not tried and nameKey
    // returns false.
    return row.isValid() &&
           exec(installation.db(), QStringLiteral("UPDATE Patterns SET Label = ?, Department = ? WHERE rowid = ?"),
                {keyID, StoredDepartment, row});
}

// The key issue chart of the key, with one unit issued to a key user.
QString keyIssueChart(ChartInstallation& installation, const QString& keyID) {
    Database& db = installation.db();
    const int system = installation.systemID();
    // The inserts give the key unit 1, issue that unit to the stored key user, and name that user.
    // The || chain stops at the first failure and returns an empty text, which the test reports as
    // nothing printed.
    if (!exec(db,
              QStringLiteral("INSERT INTO KeyUnit (SystemNumber, UnitIDNumber, UnitID, KeyID) VALUES (?, 1, '1', ?)"),
              {system, keyID}) ||
        !exec(db, QStringLiteral("INSERT INTO UsertoUnit (SystemNumber, KeyID, UnitID, UserID) VALUES (?, ?, '1', ?)"),
              {system, keyID, StoredHolder}) ||
        !exec(db,
              QStringLiteral("INSERT INTO KeyUsers (SystemNumber, UserIDNumber, Lastname, Firstname) VALUES (?, ?, "
                             "'SMITH', 'ANN')"),
              {system, StoredHolder}))
        return {};
    // Only the stored key ID is in entries, so the chart carries that one key.
    KeyIssueChartInput in;
    in.entries = {keyID};
    in.context.appTitle = QStringLiteral("Keys");
    in.context.systemName = installation.definition.systemName;
    in.context.date = QStringLiteral("03/05/2026");
    QString error;
    // The rows are read into the input before printing; on failure the error is logged and an
    // empty text returned.
    if (!ReadKeyIssueChartRows(Shared(), in, &error)) {
        qWarning("%s", qPrintable(error));
        return {};
    }
    // The chart goes into the installation's first PDF file, and its text is read back only when
    // endDocument reports success.
    PagePrinter printer(installation.pdf(1));
    PrintedPage out(&printer);
    PrintKeyIssueChart(out, in);
    return out.endDocument() ? pdfText(installation.pdf(1)) : QString();
}

// The pinning print of every keyable key, chosen and printed in its window.
QString pinningPrint(ChartInstallation& installation) {
    // A null window gives an empty text, which fails the test as nothing printed.
    auto* window = WindowRegistry::instance().load<frmPrintPinning>(QStringLiteral("frmPrintPinning"));
    if (!window)
        return {};
    WindowRegistry::instance().show(QStringLiteral("frmPrintPinning"));
    // Add All comes first so the chosen list holds the keys when Print is clicked; Cancel then
    // closes the window.
    QTest::mouseClick(window->cmdAddAll, Qt::LeftButton);
    QTest::mouseClick(window->cmdPrint, Qt::LeftButton);
    QTest::mouseClick(window->cmdCancel, Qt::LeftButton);
    // Without a written file an empty text is returned instead of reading a missing file.
    return QFile::exists(installation.pdf(1)) ? pdfText(installation.pdf(1)) : QString();
}

} // namespace

class TestChartNames : public QObject {
    Q_OBJECT
private slots:
    // Registers the chart windows so the registry can load them by name.
    void initTestCase() { RegisterChartWindows(); }

    // Each row gives the chart to print, the key ID to store and every text that chart must show;
    // charts without a department column expect only AB79.
    void namesPrintWithoutDirectionControls_data() {
        QTest::addColumn<QString>("print");
        QTest::addColumn<QString>("keyID");
        QTest::addColumn<QStringList>("read");
        const QStringList withDepartment{QStringLiteral("AB79"), QStringLiteral("SALES")};
        QTest::newRow("complete chart: page") << QStringLiteral("complete chart") << StoredKeyID << withDepartment;
        QTest::newRow("complete chart: master levels")
            << QStringLiteral("complete chart masters") << StoredKeyID << withDepartment;
        QTest::newRow("key list") << QStringLiteral("key list") << StoredKeyID << withDepartment;
        // A key ID whose first character is a control is listed as the key ID shown, not left out.
        QTest::newRow("key list: a control first")
            << QStringLiteral("key list") << QStringLiteral("\u202EAB79") << withDepartment;
        QTest::newRow("page view") << QStringLiteral("page view") << StoredKeyID << QStringList{QStringLiteral("AB79")};
        QTest::newRow("page pinning charts")
            << QStringLiteral("page pinning") << StoredKeyID << QStringList{QStringLiteral("AB79")};
        QTest::newRow("pinning print") << QStringLiteral("pinning print") << StoredKeyID
                                       << QStringList{QStringLiteral("AB79")};
        // The key issue chart also shows the key user's ID, StoredHolder without its control.
        QTest::newRow("key issue chart") << QStringLiteral("key issue chart") << StoredKeyID
                                         << QStringList{QStringLiteral("AB79"), QStringLiteral("SALES"),
                                                        QStringLiteral("7712")};
    }
    void namesPrintWithoutDirectionControls() {
        QFETCH(QString, print);
        QFETCH(QString, keyID);
        QFETCH(QStringList, read);
        // A new installation per row, so no row sees names stored by another.
        ChartInstallation installation(StandardSystem("6", "246824"));
        QVERIFY2(installation.created, qPrintable(installation.error()));
        // Only the master-level row names cell 104 instead of a change key, so the complete chart
        // shows the name among its master levels.
        QVERIFY(nameKey(installation, keyID, print == QLatin1String("complete chart masters")));
        QString paper;
        if (print.startsWith(QLatin1String("complete chart"))) {
            // Answers Yes to the chart's question and sets the printer choice before the command
            // runs.
            installation.messages.answer(Messages::Answer::Yes).printer(1, 1, 1);
            QVERIFY(CommandRegistry::instance().run(QStringLiteral("PrintCompleteChart")));
            paper = pdfText(installation.pdf(1));
        } else if (print == QLatin1String("key list")) {
            QVERIFY(CommandRegistry::instance().run(QStringLiteral("PrintKeyListChart")));
            paper = pdfText(installation.pdf(1));
        } else if (print.startsWith(QLatin1String("page "))) {
            installation.showPage(1);
            installation.messages.answer(Messages::Answer::Yes);
            QVERIFY(CommandRegistry::instance().run(QStringLiteral("cmdPrintPage")));
            // Print Page writes the page view chart as document 1 and the pinning charts as
            // document 2, so the pinning row reads the second file.
            paper = pdfText(installation.pdf(print == QLatin1String("page view") ? 1 : 2));
        } else if (print == QLatin1String("pinning print")) {
            paper = pinningPrint(installation);
        } else {
            paper = keyIssueChart(installation, keyID);
        }
        // An empty text means printing or reading back failed.
        QVERIFY2(!paper.isEmpty(), "nothing printed");
        // On a missing text the whole printed text is shown.
        for (const QString& text : read)
            QVERIFY2(paper.contains(text), qPrintable(text + QStringLiteral(" not read on:\n") + paper));
        // Nor is it read turned around.
        QVERIFY2(!paper.contains(QRegularExpression(QStringLiteral("AB\\s*97|97\\s*BA"))), qPrintable(paper));
    }
};

QTEST_MAIN(TestChartNames)
#include "tst_chartnames.moc"
