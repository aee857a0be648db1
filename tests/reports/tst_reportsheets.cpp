// The reports on paper: printed into PDF files on Letter and A4 sheets and read back, every sheet starts with its
// header and every line of the report is on a sheet.
#include "common/FixedWidthText.h"
#include "common/PrintedPage.h"
#include "fixtures/PdfText.h"
#include "platform/PagePrinter.h"
#include "reports/KeyIssueByDepartment.h"

#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString DepartmentTitle = QStringLiteral("Key Issue by Department Chart for North Campus");

ReportContext context() {
    ReportContext c;
    c.appTitle = QStringLiteral("Keyloom II for Test Locksmiths");
    c.systemName = QStringLiteral("North Campus");
    c.pins = 5;
    c.topMasterTag = QStringLiteral("13579 ");
    c.date = QStringLiteral("03/15/2024");
    return c;
}

// A department with a user holding `bigUnits` units of one key, then `others` users with one unit each.
KeyIssueByDepartmentInput departmentWith(int bigUnits, int others) {
    KeyIssueByDepartmentInput in;
    in.context = context();
    in.departments = {QStringLiteral("SALES")};
    PatternRow key;
    key.label = PadCut(QStringLiteral("AA1"), 12);
    key.cuts = QStringLiteral("12345");
    key.description = QStringLiteral("Office");
    in.keys = {key};
    in.keyUsers.push_back(
        {QStringLiteral("BIG"), QStringLiteral("HOLDER"), QStringLiteral("ONE"), QStringLiteral("SALES")});
    for (int unit = 1; unit <= bigUnits; ++unit)
        in.issued.push_back({key.label, QStringLiteral("U%1").arg(unit), QStringLiteral("BIG"), {}});
    for (int user = 1; user <= others; ++user) {
        const QString id = QStringLiteral("P%1").arg(user);
        in.keyUsers.push_back({id, QStringLiteral("PERSON"), id, QStringLiteral("SALES")});
        in.issued.push_back({key.label, QStringLiteral("V%1").arg(user), id, {}});
    }
    return in;
}

} // namespace

class TestReportSheets : public QObject {
    Q_OBJECT
private slots:
    // A user with 65 units crosses a sheet: the lines past the sheet's room go on under the header of the next
    // sheet, never onto a bare one; on a large department every sheet has its header too.
    void departmentChartSheetsHaveTheirHeader_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("bigUnits");
        QTest::addColumn<int>("others");
        QTest::newRow("Letter, 65 units") << int(QPageSize::Letter) << 65 << 3;
        QTest::newRow("A4, 65 units") << int(QPageSize::A4) << 65 << 3;
        QTest::newRow("Letter, 150 users") << int(QPageSize::Letter) << 20 << 150;
        QTest::newRow("A4, 150 users") << int(QPageSize::A4) << 20 << 150;
    }
    void departmentChartSheetsHaveTheirHeader() {
        QFETCH(int, page);
        QFETCH(int, bigUnits);
        QFETCH(int, others);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("department.pdf"));
        {
            PagePrinter printer(pdf);
            printer.device().setPageSize(QPageSize(QPageSize::PageSizeId(page)));
            PrintedPage out(&printer);
            PrintKeyIssueByDepartment(out, departmentWith(bigUnits, others));
            QVERIFY(out.endDocument());
        }
        const int sheets = pageCount(pdf);
        QVERIFY(sheets >= 2);
        int keyLines = 0;
        for (int sheet = 1; sheet <= sheets; ++sheet) {
            const QString text = pdfText(pdf, sheet);
            QVERIFY2(text.contains(DepartmentTitle), qPrintable(QStringLiteral("sheet %1:\n%2").arg(sheet).arg(text)));
            keyLines += int(text.count(QStringLiteral("AA1          ")));
            if (sheet > 1)
                QVERIFY2(text.contains(QLatin1String("SALES . . . Continued")), qPrintable(text));
        }
        QCOMPARE(keyLines, bigUnits + others);
        // The big holder's last unit is printed, on a sheet with the header.
        QVERIFY(pdfText(pdf).contains(QStringLiteral("  U%1 - Office").arg(bigUnits)));
    }
};

QTEST_MAIN(TestReportSheets)
#include "tst_reportsheets.moc"
