// The charts on paper, Letter and A4: every sheet of every chart starts with its heading, and nothing is lost between
// the sheets. Each chart is printed from its command into a PDF file on the paper chosen and read back.
#include "charts/ChartWindows.h"
#include "charts/PinningPrint.h"
#include "common/PrintedPage.h"
#include "design/WindowImagePrint.h"
#include "fixtures/ChartSystems.h"
#include "fixtures/PdfText.h"
#include "platform/CommandRegistry.h"

#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The print target of the program set to a PDF file on the paper given, as Printer Setup would choose it.
class PaperTarget {
public:
    explicit PaperTarget(QPageSize::PageSizeId paper) : m_printer(QPrinter::HighResolution) {
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setOutputFileName(m_dir.filePath(QStringLiteral("chart.pdf")));
        m_printer.setPageSize(QPageSize(paper));
        m_printer.setPageOrientation(QPageLayout::Portrait);
        WindowPrintTarget::setPdfFile(QString());
        WindowPrintTarget::setPrinter(&m_printer);
    }
    ~PaperTarget() { WindowPrintTarget::setPrinter(nullptr); }
    // The file of the n-th document printed.
    QString pdf(int document = 1) const {
        return PagePrinter::DocumentPath(m_dir.filePath(QStringLiteral("chart.pdf")), document);
    }

private:
    QTemporaryDir m_dir;
    QPrinter m_printer;
};

QString sheetList(const QList<int>& sheets) {
    QStringList numbers;
    for (int sheet : sheets)
        numbers << QString::number(sheet);
    return QStringLiteral("sheets without the heading: ") + numbers.join(QLatin1Char(' '));
}

// Gives the first `count` change keys of the system key IDs K001, K002 ... in page and position order.
bool nameKeys(Database& db, int count) {
    return db.exec(QStringLiteral("UPDATE Patterns SET Label = printf('K%03d        ', rowid) WHERE rowid IN "
                                  "(SELECT rowid FROM Patterns WHERE Master = 0 ORDER BY PageNumber, Position "
                                  "LIMIT ?)"),
                   {count});
}

} // namespace

class TestChartSheets : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterChartWindows(); }

    void paper_data() {
        QTest::addColumn<int>("paper");
        QTest::newRow("Letter") << int(QPageSize::Letter);
        QTest::newRow("A4") << int(QPageSize::A4);
    }

    // The complete chart of pages 1 and 2 of a 7-pin system with the masters listing of all its pages (several
    // sheets, more on Letter than on A4): the page sheets carry their page heading, the masters listing's heading
    // stands on each of its sheets, and every page's masters are printed.
    void completeChartSheets_data() { paper_data(); }
    void completeChartSheets() {
        QFETCH(int, paper);
        ChartInstallation installation(StandardSystem("7", "1357913"));
        QVERIFY2(installation.created, qPrintable(installation.error()));
        PaperTarget target{QPageSize::PageSizeId(paper)};
        installation.messages.answer(Messages::Answer::Yes).printer(1, 2, 1);
        QVERIFY(CommandRegistry::instance().run(QStringLiteral("PrintCompleteChart")));
        keepForALook(target.pdf(), QStringLiteral("complete-%1.pdf").arg(paper));
        const QStringList sheets = pdfSheets(target.pdf());
        QVERIFY2(sheets.size() > 4 + 1, qPrintable(QString::number(sheets.size())));
        const QStringList pageHeadings = {
            QStringLiteral("North Campus - System Page Number 1 Part II"),
            QStringLiteral("North Campus - System Page Number 1 Part I "),
            QStringLiteral("North Campus - System Page Number 2 Part II"),
            QStringLiteral("North Campus - System Page Number 2 Part I "),
        };
        for (int sheet = 0; sheet < sheets.size(); ++sheet) {
            const QString heading = sheet < 4 ? pageHeadings[sheet] : QStringLiteral("Complete Chart for North Campus");
            QVERIFY2(sheets[sheet].simplified().contains(heading),
                     qPrintable(QStringLiteral("sheet %1:\n%2").arg(sheet + 1).arg(sheets[sheet])));
            QVERIFY(sheets[sheet].contains(QLatin1String("Keyloom II for Acme Locks")));
        }
        const QString all = sheets.join(QLatin1Char('\f'));
        const int lastPage = installation.db().scalar(QStringLiteral("SELECT MAX(PageNumber) FROM Patterns")).toInt();
        QVERIFY(lastPage > 200);
        for (int page = 1; page <= lastPage; ++page)
            QVERIFY2(all.contains(QStringLiteral("Pg%1 Mstr").arg(page)), qPrintable(QString::number(page)));
        // Page 33's masters begin a sheet, as they always have.
        for (const QString& sheet : sheets) {
            if (sheet.contains(QLatin1String("Pg33 Mstr")))
                QVERIFY(!sheet.contains(QLatin1String("Pg32 Mstr")));
        }
    }

    // The key list chart of 120 keys: each sheet has the header with its column heads, and its footer.
    void keyListSheets_data() { paper_data(); }
    void keyListSheets() {
        QFETCH(int, paper);
        ChartInstallation installation(StandardSystem("4", "2468"));
        QVERIFY(installation.created);
        QVERIFY(nameKeys(installation.db(), 120));
        PaperTarget target{QPageSize::PageSizeId(paper)};
        QVERIFY(CommandRegistry::instance().run(QStringLiteral("PrintKeyListChart")));
        QCOMPARE(pageCount(target.pdf()), 5);
        QList<int> without = sheetsWithout(target.pdf(), QStringLiteral("Key List for North Campus"));
        QVERIFY2(without.isEmpty(), qPrintable(sheetList(without)));
        without = sheetsWithout(target.pdf(), QStringLiteral("#Made"));
        QVERIFY2(without.isEmpty(), qPrintable(sheetList(without)));
        const QStringList sheets = pdfSheets(target.pdf());
        for (int sheet = 0; sheet < sheets.size(); ++sheet)
            QVERIFY(sheets[sheet].contains(QStringLiteral("Page # %1").arg(sheet + 1)));
    }

    // Print Page: the page view chart on its sheet and the pinning charts on theirs (two for interchangeable cores),
    // each with its header.
    void pageChartSheets_data() {
        QTest::addColumn<int>("paper");
        QTest::addColumn<NewSystemDefinition>("definition");
        QTest::addColumn<int>("pinningSheets");
        QTest::newRow("Letter, 7 pins") << int(QPageSize::Letter) << StandardSystem("7", "1357913") << 1;
        QTest::newRow("A4, 7 pins") << int(QPageSize::A4) << StandardSystem("7", "1357913") << 1;
        QTest::newRow("Letter, cores") << int(QPageSize::Letter) << ICSystem("6", "246824", "357531") << 2;
        QTest::newRow("A4, cores") << int(QPageSize::A4) << ICSystem("6", "246824", "357531") << 2;
    }
    void pageChartSheets() {
        QFETCH(int, paper);
        QFETCH(NewSystemDefinition, definition);
        QFETCH(int, pinningSheets);
        ChartInstallation installation(definition);
        QVERIFY2(installation.created, qPrintable(installation.error()));
        installation.showPage(2);
        PaperTarget target{QPageSize::PageSizeId(paper)};
        installation.messages.answer(Messages::Answer::Yes);
        QVERIFY(CommandRegistry::instance().run(QStringLiteral("cmdPrintPage")));
        QCOMPARE(pageCount(target.pdf(1)), 1);
        QList<int> without = sheetsWithout(target.pdf(1), QStringLiteral("Page View for Page 2"));
        QVERIFY2(without.isEmpty(), qPrintable(sheetList(without)));
        QCOMPARE(pageCount(target.pdf(2)), pinningSheets);
        without = sheetsWithout(target.pdf(2), QStringLiteral("Pinning Chart for Page 2"));
        QVERIFY2(without.isEmpty(), qPrintable(sheetList(without)));
    }

    // The pinning charts of 70 chosen keys: three sheets, each with the header and its pin-size table, and every key.
    void pinningChartSheets_data() {
        QTest::addColumn<int>("paper");
        QTest::addColumn<bool>("icCore");
        QTest::newRow("Letter") << int(QPageSize::Letter) << false;
        QTest::newRow("A4") << int(QPageSize::A4) << false;
        QTest::newRow("Letter, cores") << int(QPageSize::Letter) << true;
        QTest::newRow("A4, cores") << int(QPageSize::A4) << true;
    }
    void pinningChartSheets() {
        QFETCH(int, paper);
        QFETCH(bool, icCore);
        ChartInstallation installation(icCore ? ICSystem("6", "246824", "357531") : StandardSystem("6", "246824"));
        QVERIFY2(installation.created, qPrintable(installation.error()));
        std::vector<PinningKey> keys;
        for (int i = 1; i <= 70; ++i)
            keys.push_back(PinningKey{
                PinningCutsEntry(QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("352461 "), 6),
                QStringLiteral("Door %1").arg(i)});
        PaperTarget target{QPageSize::PageSizeId(paper)};
        PrintChosenPinning(keys, DefaultReportLogo());
        QCOMPARE(pageCount(target.pdf()), icCore ? 4 : 3);
        QList<int> without = sheetsWithout(target.pdf(), QStringLiteral("Pinning Chart for North Campus"));
        QVERIFY2(without.isEmpty(), qPrintable(sheetList(without)));
        without = sheetsWithout(target.pdf(), QStringLiteral("_Pins ___0"));
        QVERIFY2(without.isEmpty(), qPrintable(sheetList(without)));
        const QString all = pdfText(target.pdf());
        for (int i = 1; i <= 70; ++i)
            QVERIFY(all.contains(QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'))));
    }
};

QTEST_MAIN(TestChartSheets)
#include "tst_chartsheets.moc"
