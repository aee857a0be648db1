// The reports on paper: printed into PDF files on Letter and A4 sheets and read back, every sheet starts with its
// header and every line of the report is on a sheet.
#include "charts/ChartDocument.h"
#include "common/FixedWidthText.h"
#include "common/PrintedPage.h"
#include "fixtures/PdfText.h"
#include "holders/KeyReceipt.h"
#include "platform/PagePrinter.h"
#include "reports/DoorChartByHardware.h"
#include "reports/KeyIssueByDepartment.h"
#include "reports/KeyIssueByUser.h"

#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A company name of 49 characters (the field takes 50) in the program's title.
const QString LongAppTitle = QStringLiteral("Keyloom II for Northern Counties Security and Lock Services, Inc");
// A key policy of 240 characters on one line, and one with its own line breaks.
const QString LongPolicy = QStringLiteral(
    "Keys remain the property of the company and may not be copied or lent to anyone. Keys are issued to "
    "the holder named on this receipt, who signs for each of them. Report lost keys to the facilities "
    "office at once.");

// The right edge of the printable part of a sheet, in points: the PDF page printer leaves a quarter inch.
double rightEdge(QPageSize::PageSizeId id) {
    // Points are whole in QPageSize's point sizes (A4 is 595.28 points wide): the width comes from millimetres.
    return QPageSize(id).size(QPageSize::Millimeter).width() / 25.4 * 72 - 18 + 0.5;
}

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

// A department whose first holder has `lead` units, then `others` holders with one unit each, then a holder with
// `bigUnits` units: the holders' lines fall at every place of a sheet as `lead` changes.
KeyIssueByDepartmentInput departmentEndingWith(int lead, int others, int bigUnits) {
    KeyIssueByDepartmentInput in = departmentWith(0, 0);
    in.keyUsers.clear();
    const QString key = in.keys.front().label;
    auto holder = [&](const QString& id, const QString& last, int units, const QString& unitPrefix) {
        in.keyUsers.push_back({id, last, id, QStringLiteral("SALES")});
        for (int unit = 1; unit <= units; ++unit)
            in.issued.push_back({key, unitPrefix + QString::number(unit), id, {}});
    };
    holder(QStringLiteral("LEAD"), QStringLiteral("FIRST"), lead, QStringLiteral("L"));
    for (int user = 1; user <= others; ++user)
        holder(QStringLiteral("P%1").arg(user), QStringLiteral("PERSON"), 1, QStringLiteral("V%1-").arg(user));
    holder(QStringLiteral("BIG"), QStringLiteral("HOLDER"), bigUnits, QStringLiteral("U"));
    return in;
}

// The holder of a printed line of the department chart: the ID of a holder line, else an empty text.
QString holderOf(const QString& line) {
    static const QRegularExpression holderLine(QStringLiteral("^\\s+(LEAD|P\\d+|BIG)\\s+(FIRST|PERSON|HOLDER)\\b"));
    const QRegularExpressionMatch m = holderLine.match(line);
    return m.hasMatch() ? m.captured(1) : QString();
}

bool isKeyLine(const QString& line) {
    return line.contains(QLatin1String(" - Office"));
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

    // A holder's key lines that go on on the next sheet have the holder's line above them there, marked continued;
    // a holder's line never stands at the foot of a sheet without its first key line; no key line is lost.
    void departmentHolderStaysWithItsKeys_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("lead");
        for (const auto& [name, paper] : {std::pair{"Letter", QPageSize::Letter}, std::pair{"A4", QPageSize::A4}}) {
            for (int lead = 1; lead <= 3; ++lead)
                QTest::addRow("%s, lead %d", name, lead) << int(paper) << lead;
        }
    }
    void departmentHolderStaysWithItsKeys() {
        QFETCH(int, page);
        QFETCH(int, lead);
        const int others = 15;
        const int bigUnits = 65;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("department.pdf"));
        {
            PagePrinter printer(pdf);
            printer.device().setPageSize(QPageSize(QPageSize::PageSizeId(page)));
            PrintedPage out(&printer);
            PrintKeyIssueByDepartment(out, departmentEndingWith(lead, others, bigUnits));
            QVERIFY(out.endDocument());
        }
        keepForALook(pdf, QStringLiteral("department-%1-%2.pdf").arg(page).arg(lead));
        const QStringList sheets = pdfSheets(pdf);
        QVERIFY(sheets.size() >= 2);
        int keyLines = 0;
        for (int sheet = 0; sheet < sheets.size(); ++sheet) {
            const QString where = QStringLiteral("sheet %1:\n%2").arg(sheet + 1).arg(sheets[sheet]);
            QVERIFY2(sheets[sheet].contains(DepartmentTitle), qPrintable(where));
            QString holder;        // the holder whose lines the sheet shows now
            bool keysUnder = true; // the last holder line has a key line under it on this sheet
            for (const QString& line : sheets[sheet].split(QLatin1Char('\n'))) {
                const QString id = holderOf(line);
                if (!id.isEmpty()) {
                    QVERIFY2(keysUnder, qPrintable(where));
                    holder = id;
                    keysUnder = false;
                    // Only a holder whose keys began on the sheet before is marked continued, at the top.
                    if (line.contains(QLatin1String(". . . Continued")))
                        QCOMPARE(id, QStringLiteral("BIG"));
                } else if (isKeyLine(line)) {
                    QVERIFY2(!holder.isEmpty(), qPrintable(where)); // no key line without its holder above it
                    keysUnder = true;
                    ++keyLines;
                }
            }
            QVERIFY2(keysUnder, qPrintable(where));
        }
        QCOMPARE(keyLines, lead + others + bigUnits);
        QVERIFY(sheets.join(QLatin1Char('\f')).contains(QLatin1String("HOLDER BIG . . . Continued")));
    }

    // A key line with a long description goes on under the key ID on the next lines, at its own size.
    void departmentLongDescriptionsWrap() {
        KeyIssueByDepartmentInput in = departmentWith(3, 0);
        QStringList words;
        for (int word = 1; word <= 40; ++word)
            words << QStringLiteral("room%1").arg(word, 2, 10, QLatin1Char('0'));
        in.keys.front().description = words.join(QLatin1Char(' '));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("department.pdf"));
        {
            PagePrinter printer(pdf);
            PrintedPage out(&printer);
            PrintKeyIssueByDepartment(out, in);
            QVERIFY(out.endDocument());
        }
        QCOMPARE(wordsPast(pdf, rightEdge(QPageSize::Letter)), QStringList());
        QCOMPARE(wordsSmallerThan(pdf, 5.5), QStringList());
        const QString text = pdfText(pdf);
        for (const QString& word : std::as_const(words))
            QCOMPARE(int(text.count(word)), 3);
        // The lines that go on start under the key ID.
        const QString goesOn = lineWith(text, QStringLiteral("room40"));
        QCOMPARE(goesOn.indexOf(QLatin1String("room")),
                 lineWith(text, QStringLiteral("U1 - ")).indexOf(QLatin1String("AA1")));
    }

    // Door labels and descriptions too long for their line go on under themselves on the next line, at their own
    // size: nothing printed past the edge, nothing too small to read, every word printed.
    void doorChartLongLabels_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("labelLength");
        for (const auto& [name, paper] : {std::pair{"Letter", QPageSize::Letter}, std::pair{"A4", QPageSize::A4}}) {
            for (int length : {13, 40, 74, 89, 120})
                QTest::addRow("%s, label of %d", name, length) << int(paper) << length;
        }
    }
    void doorChartLongLabels() {
        QFETCH(int, page);
        QFETCH(int, labelLength);
        QString label;
        for (int word = 1; label.size() < labelLength; ++word)
            label += QStringLiteral("WING%1 ").arg(word, 2, 10, QLatin1Char('0'));
        label = label.left(labelLength).trimmed();
        DoorChartInput doors;
        doors.context = context();
        doors.hardwareTypes = {QStringLiteral("Closer")};
        for (int door = 1; door <= 40; ++door) {
            ReportDoor d;
            d.label = QStringLiteral("D%1 ").arg(door, 2, 10, QLatin1Char('0')) + label;
            d.description =
                QStringLiteral("Main entrance east side double door with panic bar and closer %1").arg(door);
            d.location = QStringLiteral("North wing ground floor by the loading dock %1").arg(door);
            d.hardware = QStringLiteral("Closer");
            doors.doors.push_back(d);
        }
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("doors.pdf"));
        {
            PagePrinter printer(pdf);
            printer.device().setPageSize(QPageSize(QPageSize::PageSizeId(page)));
            PrintedPage out(&printer);
            PrintDoorChart(out, doors);
            QVERIFY(out.endDocument());
        }
        keepForALook(pdf, QStringLiteral("doors-%1-%2.pdf").arg(page).arg(labelLength));
        const QStringList past = wordsPast(pdf, rightEdge(QPageSize::PageSizeId(page)));
        QVERIFY2(past.isEmpty(), qPrintable(past.join(QLatin1Char(' '))));
        const QStringList small = wordsSmallerThan(pdf, 5.5);
        QVERIFY2(small.isEmpty(), qPrintable(small.mid(0, 10).join(QLatin1Char(' '))));
        QStringList words;
        for (const PdfWord& word : pdfWords(pdf))
            words << word.text;
        for (const ReportDoor& door : doors.doors) {
            for (const QString& text : {door.label, door.description, door.location}) {
                for (const QString& word : text.split(QLatin1Char(' ')))
                    QVERIFY2(words.contains(word), qPrintable(word));
            }
        }
        QCOMPARE(int(words.count(QStringLiteral("D40"))), 1);
        const QList<int> without = sheetsWithout(pdf, QStringLiteral("Door Chart - North Campus"));
        QVERIFY(without.isEmpty());
    }

    // The key issue by user chart and the door chart over many sheets: each sheet starts with its header.
    void otherReportsSheetsHaveTheirHeader_data() {
        QTest::addColumn<int>("page");
        QTest::newRow("Letter") << int(QPageSize::Letter);
        QTest::newRow("A4") << int(QPageSize::A4);
    }
    void otherReportsSheetsHaveTheirHeader() {
        QFETCH(int, page);
        KeyIssueByUserInput byUser;
        byUser.context = context();
        PatternRow key;
        key.label = PadCut(QStringLiteral("AA1"), 12);
        byUser.keys = {key};
        for (int user = 1; user <= 40; ++user) {
            const QString id = QStringLiteral("T%1").arg(user, 3, 10, QLatin1Char('0'));
            byUser.users << ChosenKeyUser{QStringLiteral("PERSON ") + id, id};
            for (int unit = 1; unit <= user % 4 + 1; ++unit)
                byUser.issued.push_back({key.label, QStringLiteral("U%1").arg(unit), id, {}});
        }
        DoorChartInput doors;
        doors.context = context();
        doors.hardwareTypes = {QStringLiteral("Closer"), QStringLiteral("Exit device")};
        for (int door = 1; door <= 150; ++door) {
            ReportDoor d;
            d.label = QStringLiteral("D%1").arg(door, 4, 10, QLatin1Char('0'));
            d.description = QStringLiteral("Office");
            d.location = QStringLiteral("East wing");
            d.hardware = door % 3 ? QStringLiteral("Closer") : QStringLiteral("Exit device");
            doors.doors.push_back(d);
        }
        const QList<std::pair<QString, std::function<void(PrintedPage&)>>> reports = {
            {QStringLiteral("Key Issue by User Chart for North Campus"),
             [&](PrintedPage& out) { PrintKeyIssueByUser(out, byUser); }},
            {QStringLiteral("Door Chart - North Campus"), [&](PrintedPage& out) { PrintDoorChart(out, doors); }},
        };
        for (const auto& [title, report] : reports) {
            QTemporaryDir dir;
            const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
            {
                PagePrinter printer(pdf);
                printer.device().setPageSize(QPageSize(QPageSize::PageSizeId(page)));
                PrintedPage out(&printer);
                report(out);
                QVERIFY(out.endDocument());
            }
            const int sheets = pageCount(pdf);
            QVERIFY(sheets >= 2);
            for (int sheet = 1; sheet <= sheets; ++sheet) {
                const QString text = pdfText(pdf, sheet);
                QVERIFY2(text.contains(title), qPrintable(QStringLiteral("sheet %1:\n%2").arg(sheet).arg(text)));
            }
        }
    }

    // A 49-character company name and a 240-character key policy fit the receipt: every word lies on the sheet, the
    // policy's last sentence is printed, the signature rules end at the margin and the receipt keeps to one sheet.
    void receiptFitsTheSheet_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("policy");
        QTest::newRow("Letter, one line") << int(QPageSize::Letter) << LongPolicy;
        QTest::newRow("A4, one line") << int(QPageSize::A4) << LongPolicy;
        QTest::newRow("Letter, own line breaks")
            << int(QPageSize::Letter) << QStringLiteral("First rule.\r\n") + LongPolicy + QStringLiteral("\r\nLast.");
    }
    void receiptFitsTheSheet() {
        QFETCH(int, page);
        QFETCH(QString, policy);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("receipt.pdf"));
        KeyReceiptSheet sheet;
        sheet.kind = ReceiptKind::User;
        sheet.appTitle = LongAppTitle;
        sheet.systemName = QStringLiteral("North Campus Master System");
        sheet.keyPolicy = policy;
        sheet.date = QDate(2024, 3, 15);
        sheet.firstName = QStringLiteral("Alexandra");
        sheet.lastName = QStringLiteral("Montgomery-Smythe");
        sheet.rows = {QStringLiteral("AA1           1  - 03/15/2024")};
        {
            PagePrinter printer(pdf);
            printer.device().setPageSize(QPageSize(QPageSize::PageSizeId(page)));
            PrintedPage out(&printer);
            PrintKeyReceiptSheet(out, sheet);
            QVERIFY(out.endDocument());
        }
        const QString text = pdfText(pdf);
        QCOMPARE(pageCount(pdf), 1);
        QVERIFY2(text.contains(QLatin1String("office at once.")), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("Lock Services, Inc")), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("Locksmith")), qPrintable(text));
        const QStringList past = wordsPast(pdf, rightEdge(QPageSize::PageSizeId(page)));
        QVERIFY2(past.isEmpty(), qPrintable(past.join(QLatin1Char(' '))));
    }

    // A receipt for a holder of 65 units runs over several sheets: each has the receipt's heading, the holder and the
    // column heads; every unit is listed once and the signature lines close the last sheet.
    void longReceiptSheetsHaveTheirHeading_data() {
        QTest::addColumn<int>("page");
        QTest::newRow("Letter") << int(QPageSize::Letter);
        QTest::newRow("A4") << int(QPageSize::A4);
    }
    void longReceiptSheetsHaveTheirHeading() {
        QFETCH(int, page);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("receipt.pdf"));
        KeyReceiptSheet sheet;
        sheet.kind = ReceiptKind::User;
        sheet.appTitle = QStringLiteral("Keyloom II for Test Locksmiths");
        sheet.systemName = QStringLiteral("North Campus");
        sheet.keyPolicy = LongPolicy;
        sheet.date = QDate(2024, 3, 15);
        sheet.firstName = QStringLiteral("Alexandra");
        sheet.lastName = QStringLiteral("Montgomery");
        sheet.userID = QStringLiteral("77");
        sheet.title = QStringLiteral("Caretaker");
        sheet.department = QStringLiteral("FACILITIES");
        for (int unit = 1; unit <= 65; ++unit)
            sheet.rows << QStringLiteral("AA1           %1  - 03/15/2024").arg(unit, 3, 10, QLatin1Char('0'));
        {
            PagePrinter printer(pdf);
            printer.device().setPageSize(QPageSize(QPageSize::PageSizeId(page)));
            PrintedPage out(&printer);
            PrintKeyReceiptSheet(out, sheet);
            QVERIFY(out.endDocument());
        }
        keepForALook(pdf, QStringLiteral("receipt-%1.pdf").arg(page));
        const QStringList sheets = pdfSheets(pdf);
        QVERIFY2(sheets.size() >= 3, qPrintable(QString::number(sheets.size())));
        for (int at = 0; at < sheets.size(); ++at) {
            const QString where = QStringLiteral("sheet %1:\n%2").arg(at + 1).arg(sheets[at]);
            for (const char* heading : {"Key Receipt for North Campus", "Name - Alexandra", "Montgomery",
                                        "User ID - 77", "Department - FACILITIES", "Initial Reciept of Key"})
                QVERIFY2(sheets[at].contains(QLatin1String(heading)), qPrintable(where));
            static const QRegularExpression locksmith(QStringLiteral("^\\s*Locksmith\\s*$"),
                                                      QRegularExpression::MultilineOption);
            QCOMPARE(sheets[at].contains(locksmith), at + 1 == sheets.size());
        }
        const QString all = sheets.join(QLatin1Char('\f')).simplified();
        for (int unit = 1; unit <= 65; ++unit)
            QCOMPARE(int(all.count(QStringLiteral("AA1 %1 - 03/15/2024").arg(unit, 3, 10, QLatin1Char('0')))), 1);
        QCOMPARE(int(all.count(QLatin1String("Signed by: Alexandra Montgomery"))), 1);
    }

    // The charts' title block with the long company name, and the standard page header with its 83-underscore rule,
    // stay inside the sheet.
    void headersFitTheSheet() {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("headers.pdf"));
        {
            PagePrinter printer(pdf);
            PrintedPage out(&printer);
            PrintChartTitle(out, LongAppTitle, QStringLiteral("       Key List for North Campus Master System"),
                            QDate(2024, 3, 15));
            out.newPage();
            PageHeader header;
            header.appTitle = LongAppTitle;
            header.title = QStringList{QStringLiteral("Page View Chart for Page 12 of North Campus Master System")};
            header.dateLines = {QStringList{QStringLiteral("03/15/2024")}};
            PrintPageHeader(out, header);
            QVERIFY(out.endDocument());
        }
        const QString text = pdfText(pdf);
        QCOMPARE(text.count(QLatin1String("Lock Services, Inc")), 2);
        QVERIFY(text.contains(QLatin1String("North Campus Master System")));
        const QStringList past = wordsPast(pdf, rightEdge(QPageSize::Letter));
        QVERIFY2(past.isEmpty(), qPrintable(past.join(QLatin1Char(' '))));
    }
};

QTEST_MAIN(TestReportSheets)
#include "tst_reportsheets.moc"
