// Every report and chart on paper with every printed field at its longest (12-character key IDs, long departments,
// descriptions, locations and holder names), on Letter and A4: texts too long for their line go on under themselves,
// and still every sheet starts with the print's heading and every entry is printed once, none lost or repeated
// across a sheet break. And the lines that must stay together at the foot of a sheet do.
#include "charts/CompleteChart.h"
#include "charts/KeyListChart.h"
#include "charts/PinningPrint.h"
#include "common/FixedWidthText.h"
#include "common/PrintedPage.h"
#include "doors/CrossKeyPrint.h"
#include "fixtures/PdfText.h"
#include "holders/KeyReceipt.h"
#include "platform/PagePrinter.h"
#include "reports/DoorChartByHardware.h"
#include "reports/DoorsByKeyReport.h"
#include "reports/KeyIssueByDepartment.h"
#include "reports/KeyIssueByUser.h"
#include "reports/KeyIssueChart.h"

#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

namespace {

// printOf makes this the heading every sheet must show, except for the complete chart page, the
// masters listing and the cross-key print, which set their own.
const QString AppTitle = QStringLiteral("Keyloom II for Test Locksmiths");
const QString SystemName = QStringLiteral("North Campus Research Park");
// Texts long enough to fill or overrun their columns, so the lines holding them go on under
// themselves.
const QString LongDepartment = QStringLiteral("RESEARCH AND DEVELOPMENT LABS WEST");
const QString KeyDescription = QStringLiteral("Research laboratory wing cleanroom and instrument stores");
const QString DoorDescription = QStringLiteral("Double door to the cleanroom gowning area with closer and panic");
const QString DoorLocation = QStringLiteral("North wing second floor by the freight elevator lobby");
const QString HardwareType = QStringLiteral("Electrified mortise lock with request to exit sensor");
const QString FirstName = QStringLiteral("Alexandra-Catherine");
const QString LastName = QStringLiteral("Montgomery-Smythe-Wellington");

// Zero-pads to four digits: 7 gives "0007", 123 gives "0123"; the patterns below expect exactly
// four digits, so every number used stays under 10000.
QString number(int n) {
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}
// A 12-character key ID whose first 10 characters differ from every other's.
QString keyID(int n) {
    // For n = 7 this gives "K0007-RDLABS", 12 characters, whose first ten, "K0007-RDLA", differ by
    // the number.
    return QStringLiteral("K") + number(n) + QStringLiteral("-RDLABS");
}
QString doorLabel(int n) {
    // For n = 7, "D0007-NORTHWING-LAB": the form the door-line patterns below search for.
    return QStringLiteral("D") + number(n) + QStringLiteral("-NORTHWING-LAB");
}
QString unitID(int n) {
    // For n = 7, "U0007-A", which key lines show followed by " - ".
    return QStringLiteral("U") + number(n) + QStringLiteral("-A");
}
QString userID(int n) {
    // For n = 7, "T0007-RDLAB", the form the holder-line pattern finds.
    return QStringLiteral("T") + number(n) + QStringLiteral("-RDLAB");
}

ReportContext context() {
    ReportContext c;
    c.appTitle = AppTitle;
    c.systemName = SystemName;
    c.pins = 6;
    c.topMasterTag = QStringLiteral("135791 ");
    c.date = QStringLiteral("03/15/2024");
    return c;
}

PatternRow changeKey(int n) {
    PatternRow key;
    // Fifty keys to a page: n = 49 stays on page 1, n = 50 goes to page 2 at cell 0.
    key.page = 1 + n / 50;
    // A cell whose number ends in 4 or 9 is skipped by stepping back one: n = 14 goes to cell 13.
    key.position = n % 50 - (n % 5 == 4 ? 1 : 0); // a change key's cell, never a block master's
    key.label = keyID(n);
    key.cuts = QStringLiteral("246824 ");
    key.keyWay = QStringLiteral("KW1234");
    // The key's number at the end keeps each description distinct.
    key.description = KeyDescription + QLatin1Char(' ') + number(n);
    key.department = LongDepartment;
    key.serial = n;
    return key;
}

ReportDoor door(int n, const QString& key) {
    ReportDoor d;
    // Every third label is long enough that its door line goes on under itself.
    d.label = doorLabel(n) + (n % 3 == 0 ? QStringLiteral("-GOWNING-ROOM-EAST-ENTRY") : QString());
    d.description = DoorDescription + QLatin1Char(' ') + number(n);
    d.location = DoorLocation;
    // The suffix n % 3 gives the same three names the door chart's hardware types end in, so its
    // 120 doors spread over all three types.
    d.hardware = HardwareType + QLatin1Char(' ') + QString::number(n % 3);
    d.cutsLabel = key;
    // Every seventh door is marked cross-keyed.
    d.crosskeyed = n % 7 == 0;
    return d;
}

// 12 keys, 10 doors to each.
DoorsByKeyInput doorsByKey(bool unkeyedOnly) {
    // Door numbers run (k - 1) * 10 + d, so keys 1 to 12 get doors 1 to 120 with no number twice,
    // and each label is an entry that must print once.
    DoorsByKeyInput in;
    in.context = context();
    in.unkeyedOnly = unkeyedOnly;
    for (int k = 1; k <= 12; ++k) {
        in.keys.push_back(changeKey(k));
        in.entries << keyID(k);
        in.registeredKeys.push_back({keyID(k), QStringLiteral("246824")});
        for (int d = 1; d <= 10; ++d)
            in.doors.push_back(door((k - 1) * 10 + d, keyID(k)));
    }
    // The unkeyed print adds doors 121 to 135 with no key and lists them under UnassignedEntry.
    if (unkeyedOnly) {
        for (int d = 121; d <= 135; ++d)
            in.doors.push_back(door(d, QString()));
        in.entries << UnassignedEntry;
    }
    return in;
}

// 40 holders in the long department, each holding three units of the keys.
struct Holders {
    std::vector<ReportKeyUser> users;
    std::vector<ReportIssuedUnit> issued;
    std::vector<ReportKeyUnit> units;
    std::vector<PatternRow> keys;
};
// Holder u holds units 3u - 2 to 3u, 120 units in all; unit n belongs to key n % 4 + 1, so unit 1
// goes to key 2 and unit 4 to key 1. Key IDs are padded to KeyIDWidth as issue rows hold them.
Holders holders() {
    Holders h;
    for (int k = 1; k <= 4; ++k)
        h.keys.push_back(changeKey(k));
    for (int u = 1; u <= 40; ++u) {
        // The number after the last name keeps each holder's name distinct.
        h.users.push_back({userID(u), LastName + number(u), FirstName, LongDepartment});
        for (int i = 0; i < 3; ++i) {
            const int unit = (u - 1) * 3 + i + 1;
            const QString key = PadCut(keyID(unit % 4 + 1), KeyIDWidth);
            h.issued.push_back({key, unitID(unit), userID(u), 20240315});
            h.units.push_back({key, unitID(unit)});
        }
    }
    return h;
}

// One print of the table: what it prints, the text every sheet must hold and the entries it must print once each.
struct Print {
    // Prints through a PrintedPage that printSheets ends; set for every report but the cross-key
    // print.
    std::function<void(PrintedPage&)> print;
    std::function<bool(PagePrinter&)> printOn; // a print straight on the page printer, ending its document
    QString heading;
    QStringList entries;
};

// Builds each report's input and captures it by value in the print lambda, so the lambda outlives
// this call; a name no branch knows returns neither lambda, which the check in everySheetHeaded
// catches.
Print printOf(const QString& report) {
    Print p;
    p.heading = AppTitle;
    if (report == QLatin1String("doors by key") || report == QLatin1String("unkeyed doors by key")) {
        const DoorsByKeyInput in = doorsByKey(report.startsWith(QLatin1String("unkeyed")));
        p.print = [in](PrintedPage& out) { PrintDoorsByKey(out, in); };
        for (const ReportDoor& d : in.doors)
            p.entries << d.label;
    } else if (report == QLatin1String("key issue chart")) {
        const Holders h = holders();
        KeyIssueChartInput in;
        in.context = context();
        in.keys = h.keys;
        in.units = h.units;
        in.issued = h.issued;
        in.keyUsers = h.users;
        for (const PatternRow& key : h.keys)
            in.entries << PadCut(key.label, KeyIDWidth);
        p.print = [in](PrintedPage& out) { PrintKeyIssueChart(out, in); };
        // One entry per unit: all 120 unit IDs must appear exactly once across the sheets.
        for (const ReportKeyUnit& unit : h.units)
            p.entries << unit.unitID;
    } else if (report == QLatin1String("key issue by user")) {
        const Holders h = holders();
        KeyIssueByUserInput in;
        in.context = context();
        in.keys = h.keys;
        in.issued = h.issued;
        for (const ReportKeyUser& user : h.users)
            in.users << ChosenKeyUser{user.name(), user.idNumber};
        p.print = [in](PrintedPage& out) { PrintKeyIssueByUser(out, in); };
        for (const ReportKeyUnit& unit : h.units)
            p.entries << unit.unitID;
    } else if (report == QLatin1String("key issue by department")) {
        const Holders h = holders();
        KeyIssueByDepartmentInput in;
        in.context = context();
        // The one department all 40 holders belong to.
        in.departments = {LongDepartment};
        in.keyUsers = h.users;
        in.issued = h.issued;
        in.keys = h.keys;
        p.print = [in](PrintedPage& out) { PrintKeyIssueByDepartment(out, in); };
        for (const ReportKeyUnit& unit : h.units)
            p.entries << unit.unitID;
    } else if (report == QLatin1String("door chart by hardware")) {
        DoorChartInput in;
        in.context = context();
        for (int type = 0; type < 3; ++type)
            in.hardwareTypes << HardwareType + QLatin1Char(' ') + QString::number(type);
        for (int d = 1; d <= 120; ++d)
            in.doors.push_back(door(d, keyID(1)));
        p.print = [in](PrintedPage& out) { PrintDoorChart(out, in); };
        for (const ReportDoor& d : in.doors)
            p.entries << d.label;
    } else if (report == QLatin1String("key receipt")) {
        KeyReceiptSheet sheet;
        sheet.kind = ReceiptKind::User;
        sheet.appTitle = AppTitle;
        sheet.systemName = SystemName;
        sheet.keyPolicy = QStringLiteral("Keys remain the property of the company and may not be copied or lent.");
        sheet.date = QDate(2024, 3, 15);
        sheet.firstName = FirstName;
        sheet.lastName = LastName;
        sheet.userID = userID(1);
        sheet.title = QStringLiteral("Senior Laboratory Facilities Caretaker");
        sheet.department = LongDepartment;
        // 70 rows, so the receipt must run past one sheet as the two-sheet check requires.
        for (int unit = 1; unit <= 70; ++unit) {
            sheet.rows << KeyReceiptRow(keyID(unit % 4 + 1), unitID(unit)) + QStringLiteral(" - 03/15/2024");
            p.entries << unitID(unit);
        }
        p.print = [sheet](PrintedPage& out) { PrintKeyReceiptSheet(out, sheet); };
    } else if (report == QLatin1String("key list chart")) {
        ChartBasics basics;
        basics.appTitle = AppTitle;
        basics.system = SystemName;
        basics.pins = 6;
        basics.masterCuts = QStringLiteral("135791");
        basics.date = QDate(2024, 3, 15);
        std::vector<PatternRow> rows;
        for (int k = 1; k <= 120; ++k) {
            rows.push_back(changeKey(k));
            // Entries are the first ten characters, which differ key by key.
            p.entries << keyID(k).left(10);
        }
        p.print = [basics, rows](PrintedPage& out) { PrintKeyList(out, basics, rows, UnitsMade{}); };
    } else if (report == QLatin1String("pinning chart")) {
        PinningPrintSetup setup;
        setup.appTitle = AppTitle;
        setup.system = SystemName;
        setup.pins = 6;
        setup.masterCuts = QStringLiteral("135791");
        setup.date = QDate(2024, 3, 15);
        std::vector<PinningKey> keys;
        for (int k = 1; k <= 70; ++k) {
            // 70 keys of six cuts each with the long key description.
            keys.push_back({PinningCutsEntry(keyID(k), QStringLiteral("352461 "), 6), KeyDescription});
            p.entries << keyID(k);
        }
        p.print = [setup, keys](PrintedPage& out) { PrintPinningCharts(out, setup, keys); };
    } else if (report == QLatin1String("complete chart page")) {
        CompleteChartSetup setup;
        setup.appTitle = AppTitle;
        setup.system = SystemName;
        setup.pins = 6;
        setup.masterCuts = QStringLiteral("135791");
        setup.date = QDate(2024, 3, 15);
        setup.size = 10; // the largest print: a row with a long department goes on under itself
        std::vector<PatternRow> rows;
        // One row for each cell below FirstLevelCell, all on system page 1.
        for (int cell = 0; cell < FirstLevelCell; ++cell) {
            PatternRow row = changeKey(cell + 1);
            row.page = 1;
            row.position = cell;
            rows.push_back(row);
            p.entries << keyID(cell + 1).left(10);
        }
        // This print's sheets carry the page heading instead of the title.
        p.heading = SystemName + QStringLiteral(" - System Page Number 1 Part");
        p.print = [setup, rows](PrintedPage& out) { PrintCompleteChartPage(out, setup, 1, rows); };
    } else if (report == QLatin1String("masters listing")) {
        CompleteChartSetup setup;
        setup.appTitle = AppTitle;
        setup.system = SystemName;
        setup.pins = 6;
        setup.masterCuts = QStringLiteral("135791");
        setup.date = QDate(2024, 3, 15);
        setup.size = 10; // the largest print: a level with a long department goes on under itself
        std::vector<PatternRow> rows;
        for (int page = 1; page <= 60; ++page) {
            // Two master levels per page at the first two level cells, without labels; the entries
            // are texts the listing prints itself for each page, such as "Pg7 Mstr" and "Base 7"
            // for page 7.
            for (int position : {FirstLevelCell, FirstLevelCell + 1}) {
                PatternRow row = changeKey(page);
                row.page = page;
                row.position = position;
                row.label.clear();
                row.master = true;
                row.cuts = QStringLiteral("135791 ");
                rows.push_back(row);
            }
            p.entries << QStringLiteral("Pg%1 Mstr").arg(page) << QStringLiteral("Base %1").arg(page);
        }
        p.heading = QStringLiteral("Complete Chart for ") + SystemName;
        p.print = [setup, rows](PrintedPage& out) { PrintMastersListing(out, setup, 60, rows); };
    } else if (report == QLatin1String("cross-key print")) {
        CrossKeyPrintout printout;
        printout.systemTitle = SystemName;
        printout.doorLabel = doorLabel(1) + QStringLiteral("-GOWNING-ROOM-EAST-ENTRY");
        printout.doorDescription = DoorDescription;
        printout.doorLocation = DoorLocation;
        // Boxes labelled "B001-CROSSKEY", "B002-CROSSKEY" and so on, one per slot of keys.
        for (size_t box = 0; box < printout.keys.size(); ++box)
            printout.keys[box] = QStringLiteral("B%1-CROSSKEY").arg(box + 1, 3, 10, QLatin1Char('0'));
        printout.accessRun = true;
        // 150 change keys in the access list, each line its three fields joined with no separator,
        // the cuts with two blanks on each side.
        for (int k = 1; k <= 150; ++k) {
            printout.access.changeFields << QStringList{keyID(k), QStringLiteral("  246824  "),
                                                        KeyDescription + QStringLiteral(" - ") + LongDepartment};
            printout.access.changes << printout.access.changeFields.last().join(QString());
            p.entries << keyID(k);
        }
        p.heading = QStringLiteral("Cross Keyed Door ") + printout.doorLabel;
        // The cross-key lines print straight on the page printer, which must end its own document,
        // so this print goes through printSheetsOn.
        p.printOn = [printout](PagePrinter& printer) {
            return PrintCrossKeyLines(printer, CrossKeyPrintLines(printout));
        };
    }
    return p;
}

// Each name becomes a Letter row and an A4 row of everySheetHeaded and must match a branch of
// printOf.
const QStringList Reports = {
    QStringLiteral("doors by key"),
    QStringLiteral("unkeyed doors by key"),
    QStringLiteral("key issue chart"),
    QStringLiteral("key issue by user"),
    QStringLiteral("key issue by department"),
    QStringLiteral("door chart by hardware"),
    QStringLiteral("key receipt"),
    QStringLiteral("key list chart"),
    QStringLiteral("pinning chart"),
    QStringLiteral("complete chart page"),
    QStringLiteral("masters listing"),
    QStringLiteral("cross-key print"),
};

// Prints into a PDF file on the paper given and returns its sheets as pdftotext lays them out.
QStringList printSheets(const std::function<void(PrintedPage&)>& print, QPageSize::PageSizeId paper,
                        const QString& name) {
    // The directory and its PDF live until this returns, long enough for keepForALook to keep a
    // copy and for pdfSheets to read the sheets.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("print.pdf"));
    {
        PagePrinter printer(pdf);
        // Set before anything is printed, so every sheet takes this paper size.
        printer.device().setPageSize(QPageSize(paper));
        PrintedPage out(&printer);
        print(out);
        // A failed end of document returns one marker sheet, which fails the two-sheet and heading
        // checks and shows the marker in the message.
        if (!out.endDocument())
            return {QStringLiteral("<the printer failed>")};
    }
    keepForALook(pdf, name);
    return pdfSheets(pdf);
}

QStringList printSheetsOn(const std::function<bool(PagePrinter&)>& print, QPageSize::PageSizeId paper,
                          const QString& name) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("print.pdf"));
    {
        PagePrinter printer(pdf);
        printer.device().setPageSize(QPageSize(paper));
        // The print ends the document itself; false gives the same marker sheet as printSheets.
        if (!print(printer))
            return {QStringLiteral("<the printer failed>")};
    }
    keepForALook(pdf, name);
    return pdfSheets(pdf);
}

QString where(const QStringList& sheets, int sheet) {
    // Sheets are numbered from 1 in messages; value() shows an empty sheet for an index out of
    // range.
    return QStringLiteral("sheet %1 of %2:\n%3").arg(sheet + 1).arg(sheets.size()).arg(sheets.value(sheet));
}

// The printed lines of a sheet that hold text.
QStringList filledLines(const QString& sheet) {
    // Dropping the blank lines makes i + 1 the next printed line, so the keep-together checks
    // below pass over empty lines in the laid-out text.
    QStringList lines;
    for (const QString& line : sheet.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            lines << line;
    }
    return lines;
}

} // namespace

class TestLongFieldSheets : public QObject {
    Q_OBJECT
private slots:
    void everySheetHeaded_data() {
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("paper");
        for (const QString& report : Reports) {
            // 12 reports on two papers make 24 rows; the paper is stored as an int and cast back
            // after QFETCH.
            QTest::addRow("%s, Letter", qPrintable(report)) << report << int(QPageSize::Letter);
            QTest::addRow("%s, A4", qPrintable(report)) << report << int(QPageSize::A4);
        }
    }
    void everySheetHeaded() {
        QFETCH(QString, report);
        QFETCH(int, paper);
        const Print p = printOf(report);
        QVERIFY(p.print || p.printOn);
        // For example "key-issue-chart-" with the paper's enum value and ".pdf", so each row keeps
        // its own file.
        const QString name =
            QString(report).replace(QLatin1Char(' '), QLatin1Char('-')) + QStringLiteral("-%1.pdf").arg(paper);
        const QStringList sheets = p.printOn ? printSheetsOn(p.printOn, QPageSize::PageSizeId(paper), name)
                                             : printSheets(p.print, QPageSize::PageSizeId(paper), name);
        // At least two sheets, so every print crosses a sheet break and its heading is checked
        // after it.
        QVERIFY2(sheets.size() >= 2, qPrintable(QString::number(sheets.size())));
        for (int sheet = 0; sheet < sheets.size(); ++sheet)
            QVERIFY2(sheets[sheet].simplified().contains(p.heading), qPrintable(where(sheets, sheet)));
        // Every entry printed once, whichever sheet it falls on.
        const QString all = sheets.join(QLatin1Char('\f'));
        for (const QString& entry : p.entries) {
            // The lookahead stops an entry from matching inside a longer one: without it "Base 1"
            // would also count within "Base 12".
            const int times = int(all.count(QRegularExpression(QRegularExpression::escape(entry) + "(?![0-9])")));
            QVERIFY2(times == 1, qPrintable(QStringLiteral("%1 printed %2 times").arg(entry).arg(times)));
        }
    }
    // A holder line of the department chart never stands at the foot of a sheet without its first key line under it:
    // the first holder's units move every later holder line through the last lines of the sheet.
    void departmentHolderKeptWithItsKeys_data() {
        QTest::addColumn<int>("paper");
        // lead is the number of units the first holder gets, 1 to 8, moving every later holder
        // line down one line per step.
        QTest::addColumn<int>("lead");
        for (const auto& [name, paper] : {std::pair{"Letter", QPageSize::Letter}, std::pair{"A4", QPageSize::A4}}) {
            for (int lead = 1; lead <= 8; ++lead)
                QTest::addRow("%s, lead %d", name, lead) << int(paper) << lead;
        }
    }
    void departmentHolderKeptWithItsKeys() {
        QFETCH(int, paper);
        QFETCH(int, lead);
        KeyIssueByDepartmentInput in;
        in.context = context();
        in.departments = {LongDepartment};
        in.keys = {changeKey(1)};
        const QString key = PadCut(keyID(1), KeyIDWidth);
        int unit = 0;
        // 45 holders, each with one unit except the first, so lead + 44 units in all.
        for (int holder = 1; holder <= 45; ++holder) {
            in.keyUsers.push_back({userID(holder), LastName, FirstName, LongDepartment});
            for (int i = 0; i < (holder == 1 ? lead : 1); ++i)
                in.issued.push_back({key, unitID(++unit), userID(holder), {}});
        }
        const QStringList sheets = printSheets([&](PrintedPage& out) { PrintKeyIssueByDepartment(out, in); },
                                               QPageSize::PageSizeId(paper), QStringLiteral("holders.pdf"));
        QVERIFY(sheets.size() >= 2);
        static const QRegularExpression holderLine(QStringLiteral("T\\d{4}-RDLAB"));
        static const QRegularExpression keyLine(QStringLiteral("U\\d{4}-A - "));
        int keyLines = 0;
        for (int sheet = 0; sheet < sheets.size(); ++sheet) {
            const QStringList lines = filledLines(sheets[sheet]);
            for (int i = 0; i < lines.size(); ++i) {
                keyLines += lines[i].contains(keyLine) ? 1 : 0;
                // A holder line that is the last filled line of its sheet fails, since i + 1 runs
                // past the lines.
                if (lines[i].contains(holderLine))
                    QVERIFY2(i + 1 < lines.size() && lines[i + 1].contains(keyLine), qPrintable(where(sheets, sheet)));
            }
        }
        // Every unit's key line is printed once overall: lead + 44.
        QCOMPARE(keyLines, unit);
    }

    // A hardware type's heading never stands at the foot of a sheet without its first door: the first type's doors
    // move the second type's heading through the last lines of the sheet.
    void hardwareHeadingKeptWithItsDoor_data() {
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("doors");
        for (const auto& [name, paper] : {std::pair{"Letter", QPageSize::Letter}, std::pair{"A4", QPageSize::A4}}) {
            for (int doors = 10; doors <= 19; ++doors)
                QTest::addRow("%s, %d doors before", name, doors) << int(paper) << doors;
        }
    }
    void hardwareHeadingKeptWithItsDoor() {
        QFETCH(int, paper);
        QFETCH(int, doors);
        DoorChartInput in;
        in.context = context();
        in.hardwareTypes = {QStringLiteral("Closer"), QStringLiteral("Exit device")};
        // Doors 1 to doors are Closer and the next 20 are Exit device, so the Exit device heading
        // comes once, after them, one line lower for each extra Closer door.
        for (int d = 1; d <= doors + 20; ++d) {
            ReportDoor one = door(d, keyID(1));
            one.hardware = d <= doors ? QStringLiteral("Closer") : QStringLiteral("Exit device");
            // Doors of two and of three lines, so the heading falls on every line of the foot.
            if (d % 2)
                one.location = QStringLiteral("North wing");
            in.doors.push_back(one);
        }
        const QStringList sheets = printSheets([&](PrintedPage& out) { PrintDoorChart(out, in); },
                                               QPageSize::PageSizeId(paper), QStringLiteral("hardware.pdf"));
        static const QRegularExpression doorLine(QStringLiteral("D\\d{4}-NORTHWING-LAB"));
        int doorLines = 0;
        for (int sheet = 0; sheet < sheets.size(); ++sheet) {
            const QStringList lines = filledLines(sheets[sheet]);
            for (int i = 0; i < lines.size(); ++i) {
                doorLines += lines[i].contains(doorLine) ? 1 : 0;
                // Only a line reading just the type name counts as its heading.
                if (lines[i].trimmed() == QLatin1String("Exit device"))
                    QVERIFY2(i + 1 < lines.size() && lines[i + 1].contains(doorLine), qPrintable(where(sheets, sheet)));
            }
        }
        // Each of the doors + 20 door lines is found once overall.
        QCOMPARE(doorLines, doors + 20);
    }

    // Hardware types whose names take three lines count fewer lines than they print, so the sheets fill to their foot
    // before the line limit ends them: there too a type's heading moves to the next sheet with its first door. The
    // first type's doors move every later heading through the last lines of the sheet.
    void hardwareHeadingKeptWithItsDoorAtTheFoot_data() {
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("doors");
        for (const auto& [name, paper] : {std::pair{"Letter", QPageSize::Letter}, std::pair{"A4", QPageSize::A4}}) {
            for (int doors = 1; doors <= 8; ++doors)
                QTest::addRow("%s, %d doors before", name, doors) << int(paper) << doors;
        }
    }
    void hardwareHeadingKeptWithItsDoorAtTheFoot() {
        QFETCH(int, paper);
        QFETCH(int, doors);
        DoorChartInput in;
        in.context = context();
        int d = 0;
        for (int type = 1; type <= 24; ++type) {
            // The name repeats long texts so it runs over several lines; the marker with the
            // type's number, such as "ENDTYPE0007", ends its last line.
            const QString name = QStringLiteral("Type %1 ").arg(type) + HardwareType + QLatin1Char(' ') +
                                 DoorDescription + QLatin1Char(' ') + DoorLocation + QLatin1Char(' ') + HardwareType +
                                 QStringLiteral(" ENDTYPE%1").arg(number(type));
            in.hardwareTypes << name;
            // Type 1 gets doors doors and every other type one, so there are doors + 23 doors in
            // all, and each step of doors moves type 2's heading down a line.
            for (int i = 0; i < (type == 1 ? doors : 1); ++i) {
                ReportDoor one = door(++d, keyID(1));
                // A short label, description and location keep each door to one line.
                one.label = doorLabel(d);
                one.description = QStringLiteral("Office");
                one.location = QStringLiteral("North wing");
                one.hardware = name;
                in.doors.push_back(one);
            }
        }
        const QStringList sheets = printSheets([&](PrintedPage& out) { PrintDoorChart(out, in); },
                                               QPageSize::PageSizeId(paper), QStringLiteral("hardware-foot.pdf"));
        QVERIFY(sheets.size() >= 3);
        static const QRegularExpression doorLine(QStringLiteral("D\\d{4}-NORTHWING-LAB"));
        int doorLines = 0;
        int headings = 0;
        for (int sheet = 0; sheet < sheets.size(); ++sheet) {
            QVERIFY2(sheets[sheet].contains(AppTitle), qPrintable(where(sheets, sheet)));
            const QStringList lines = filledLines(sheets[sheet]);
            for (int i = 0; i < lines.size(); ++i) {
                doorLines += lines[i].contains(doorLine) ? 1 : 0;
                if (!lines[i].contains(QLatin1String("ENDTYPE")))
                    continue;
                ++headings;
                int next = i + 1;
                // A heading repeated on a new sheet may have "continued." between it and its door.
                if (next < lines.size() && lines[next].trimmed() == QLatin1String("continued."))
                    ++next;
                QVERIFY2(next < lines.size() && lines[next].contains(doorLine), qPrintable(where(sheets, sheet)));
            }
        }
        QCOMPARE(doorLines, d);
        // At least one heading per type; a heading repeated after a sheet break counts again.
        QVERIFY(headings >= 24);
    }

    // A door whose description goes on under itself keeps all its lines on one sheet: where they would not all fit
    // above the foot of the sheet, the door starts the next one, under the type's "continued." heading. The doors
    // before it bring its first line to each of the sheet's last lines.
    void hardwareDoorWrappedLinesKeptTogether_data() {
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("doors");
        for (const auto& [name, paper] : {std::pair{"Letter", QPageSize::Letter}, std::pair{"A4", QPageSize::A4}}) {
            for (int doors = 17; doors <= 27; ++doors)
                QTest::addRow("%s, %d doors before", name, doors) << int(paper) << doors;
        }
    }
    void hardwareDoorWrappedLinesKeptTogether() {
        QFETCH(int, paper);
        QFETCH(int, doors);
        // Forty words of ten characters, "WRAPWORD01" to "WRAPWORD40", make a description that
        // goes on under itself over several lines.
        constexpr int Words = 40;
        DoorChartInput in;
        in.context = context();
        in.hardwareTypes = {QStringLiteral("Closer")};
        // doors + 3 short doors, with LONGDOOR pushed right after door number doors, so each step
        // of doors moves its first line down one line.
        for (int d = 1; d <= doors + 3; ++d) {
            ReportDoor one = door(d, keyID(1));
            one.label = QStringLiteral("D") + number(d);
            one.description = QStringLiteral("Office");
            one.location = QStringLiteral("Hall");
            one.hardware = QStringLiteral("Closer");
            in.doors.push_back(one);
            if (d == doors) {
                // one is a copy of the door just pushed, so LONGDOOR keeps its key and the Closer
                // hardware.
                one.label = QStringLiteral("LONGDOOR");
                QStringList words;
                for (int w = 1; w <= Words; ++w)
                    words << QStringLiteral("WRAPWORD%1").arg(w, 2, 10, QLatin1Char('0'));
                one.description = words.join(QLatin1Char(' '));
                one.location = QStringLiteral("LONGLOCATION");
                in.doors.push_back(one);
            }
        }
        const QStringList sheets = printSheets([&](PrintedPage& out) { PrintDoorChart(out, in); },
                                               QPageSize::PageSizeId(paper), QStringLiteral("hardware-wrapped.pdf"));
        int sheet = 0;
        // The first sheet that holds LONGDOOR must hold all its words and its location too.
        while (sheet < sheets.size() && !sheets[sheet].contains(QLatin1String("LONGDOOR")))
            ++sheet;
        QVERIFY2(sheet < sheets.size(), qPrintable(sheets.join(QLatin1Char('\f'))));
        const QString& held = sheets[sheet];
        QVERIFY2(held.count(QLatin1String("WRAPWORD")) == Words && held.contains(QLatin1String("LONGLOCATION")),
                 qPrintable(where(sheets, sheet) + (sheet + 1 < sheets.size() ? where(sheets, sheet + 1) : QString())));
        // All 40 words printed once overall, so nothing of the door is repeated on another sheet.
        QCOMPARE(sheets.join(QLatin1Char('\f')).count(QLatin1String("WRAPWORD")), Words);
    }

    // Door lines that go on under themselves count every line they take: the line limit, not the foot of the sheet,
    // ends each sheet of a key's long door list, so a sheet holds no more counted lines than the limit allows (61,
    // and the door that passes it). Every door line, or one in five, takes three lines; the others take one.
    void doorLineCountedByItsLines_data() {
        QTest::addColumn<int>("paper");
        QTest::addColumn<bool>("unkeyedOnly");
        QTest::addColumn<int>("wrapEvery");
        for (const auto& [name, paper] : {std::pair{"Letter", QPageSize::Letter}, std::pair{"A4", QPageSize::A4}}) {
            for (int every : {1, 5}) {
                // With wrapEvery 1 every door takes three lines; with 5, doors 5, 10, 15 and so on
                // take three and the others one.
                QTest::addRow("doors by key, %s, 1 in %d wraps", name, every) << int(paper) << false << every;
                QTest::addRow("unkeyed doors, %s, 1 in %d wraps", name, every) << int(paper) << true << every;
            }
        }
    }
    void doorLineCountedByItsLines() {
        QFETCH(int, paper);
        QFETCH(bool, unkeyedOnly);
        QFETCH(int, wrapEvery);
        DoorsByKeyInput in;
        in.context = context();
        in.unkeyedOnly = unkeyedOnly;
        // One key carries all 150 doors, so its door list runs over several sheets.
        in.keys.push_back(changeKey(1));
        in.keys.back().department = QStringLiteral("SALES"); // a heading of two lines
        in.entries << keyID(1);
        in.registeredKeys.push_back({keyID(1), QStringLiteral("246824")});
        constexpr int Doors = 150;
        // A door's line count as the printer should count it: three when its number is a multiple
        // of wrapEvery, otherwise one.
        const auto linesOf = [wrapEvery](int d) { return d % wrapEvery == 0 ? 3 : 1; };
        for (int d = 1; d <= Doors; ++d) {
            ReportDoor one = door(d, keyID(1));
            one.label = doorLabel(d);
            one.description = QStringLiteral("Office");
            one.location = QStringLiteral("North wing");
            // The long description and a location lengthened further make this door's line take
            // three lines.
            if (linesOf(d) == 3) {
                one.description = DoorDescription + QLatin1Char(' ') + number(d);
                one.location = DoorLocation + QStringLiteral(" beside the loading dock ramp next to the east stair "
                                                             "tower and the service lift lobby");
            }
            in.doors.push_back(one);
        }
        const QStringList sheets = printSheets([&](PrintedPage& out) { PrintDoorsByKey(out, in); },
                                               QPageSize::PageSizeId(paper), QStringLiteral("door-lines.pdf"));
        QVERIFY(sheets.size() >= 3);
        static const QRegularExpression doorLine(QStringLiteral("D(\\d{4})-NORTHWING-LAB"));
        int printed = 0;
        for (int sheet = 0; sheet < sheets.size(); ++sheet) {
            QVERIFY2(sheets[sheet].contains(AppTitle), qPrintable(where(sheets, sheet)));
            // The header's 7 lines and the key's heading: 2 lines on the first sheet, 3 after a break.
            int counted = 7 + (sheet == 0 ? 2 : 3);
            int last = 0;
            for (auto match = doorLine.globalMatch(sheets[sheet]); match.hasNext(); ++printed) {
                // The capture is the door's four-digit number, which gives the lines that door
                // adds to the count.
                last = match.next().captured(1).toInt();
                counted += linesOf(last);
            }
            const QString message = QStringLiteral("%1 lines counted on ").arg(counted) + where(sheets, sheet);
            // A sheet may pass 61 only by the door that crosses the limit: with 60 counted, a
            // three-line door brings 63, still within 61 + 3.
            QVERIFY2(counted <= 61 + linesOf(last), qPrintable(message));
            // Every sheet but the last must have passed 61, showing that the line limit, not the
            // foot of the sheet, ended it.
            if (sheet + 1 < sheets.size())
                QVERIFY2(counted > 61, qPrintable(message)); // ended by the line limit
        }
        // All 150 door lines found once each across the sheets.
        QCOMPARE(printed, Doors);
    }

    // A page's master levels stay on one sheet: where they would not all fit under the last page's, they start the
    // next sheet, under the listing's heading. The levels of the first page move every later page through the foot.
    void mastersPageLevelsKeptTogether_data() {
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("lead");
        for (const auto& [name, paper] : {std::pair{"Letter", QPageSize::Letter}, std::pair{"A4", QPageSize::A4}}) {
            for (int lead = 1; lead <= 5; ++lead)
                QTest::addRow("%s, %d levels first", name, lead) << int(paper) << lead;
        }
    }
    void mastersPageLevelsKeptTogether() {
        QFETCH(int, paper);
        QFETCH(int, lead);
        CompleteChartSetup setup;
        setup.appTitle = AppTitle;
        setup.system = SystemName;
        // Seven pins here, with master cuts of seven.
        setup.pins = 7;
        setup.masterCuts = QStringLiteral("1357913");
        setup.date = QDate(2024, 3, 15);
        setup.size = 10;
        constexpr int Pages = 32; // page 33 always starts a sheet
        std::vector<PatternRow> rows;
        QList<int> levels;
        for (int page = 1; page <= Pages; ++page) {
            // The first page has lead levels and every other page four; levels keeps each page's
            // count for the check below.
            const int count = page == 1 ? lead : 4;
            levels << count;
            for (int level = 0; level < count; ++level) {
                PatternRow row = changeKey(page);
                row.page = page;
                row.position = FirstLevelCell + level;
                row.label.clear();
                row.master = true;
                row.cuts = QStringLiteral("1357913 ");
                // A description unique to each page, such as "Masters of page 0007", marks its
                // levels on the paper.
                row.description = QStringLiteral("Masters of page %1").arg(number(page));
                row.department = QStringLiteral("SALES");
                rows.push_back(row);
            }
        }
        const QStringList sheets = printSheets([&](PrintedPage& out) { PrintMastersListing(out, setup, Pages, rows); },
                                               QPageSize::PageSizeId(paper), QStringLiteral("masters-levels.pdf"));
        QVERIFY(sheets.size() >= 3);
        for (int sheet = 0; sheet < sheets.size(); ++sheet)
            QVERIFY2(sheets[sheet].simplified().contains(QStringLiteral("Complete Chart for ") + SystemName),
                     qPrintable(where(sheets, sheet)));
        for (int page = 1; page <= Pages; ++page) {
            const QString marker = QStringLiteral("Masters of page %1").arg(number(page));
            int sheetsWithIt = 0;
            int printed = 0;
            for (const QString& sheet : sheets) {
                const int here = int(sheet.count(marker));
                // A page whose levels split across a sheet break would show its marker on two
                // sheets.
                sheetsWithIt += here > 0 ? 1 : 0;
                printed += here;
            }
            QCOMPARE(printed, levels[page - 1]);
            QVERIFY2(sheetsWithIt == 1, qPrintable(marker));
        }
    }

    // A receipt's signature lines stay on the sheet of its last row: the number of rows moves the last row through
    // the last lines of the sheet.
    void receiptSignatureKeptWithLastRow_data() {
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("rows");
        for (const auto& [name, paper] : {std::pair{"Letter", QPageSize::Letter}, std::pair{"A4", QPageSize::A4}}) {
            // 20 to 28 rows move the last row through the sheet's last lines.
            for (int rows = 20; rows <= 28; ++rows)
                QTest::addRow("%s, %d rows", name, rows) << int(paper) << rows;
        }
    }
    void receiptSignatureKeptWithLastRow() {
        QFETCH(int, paper);
        QFETCH(int, rows);
        KeyReceiptSheet sheet;
        sheet.kind = ReceiptKind::User;
        sheet.appTitle = AppTitle;
        sheet.systemName = SystemName;
        sheet.keyPolicy = QStringLiteral("Keys remain the property of the company.");
        sheet.date = QDate(2024, 3, 15);
        sheet.firstName = FirstName;
        sheet.lastName = LastName;
        for (int unit = 1; unit <= rows; ++unit)
            sheet.rows << KeyReceiptRow(keyID(1), unitID(unit)) + QStringLiteral(" - 03/15/2024");
        const QStringList sheets = printSheets([&](PrintedPage& out) { PrintKeyReceiptSheet(out, sheet); },
                                               QPageSize::PageSizeId(paper), QStringLiteral("receipt.pdf"));
        QVERIFY(!sheets.isEmpty());
        const QStringList last = filledLines(sheets.last());
        // The last "Signed by:" line of the last sheet, or -1 when there is none.
        int signedBy = -1;
        for (int i = 0; i < last.size(); ++i) {
            if (last[i].contains(QLatin1String("Signed by:")))
                signedBy = i;
        }
        // Above 0, so a line above the signature exists to check.
        QVERIFY2(signedBy > 0, qPrintable(where(sheets, int(sheets.size()) - 1)));
        // The line right above the signature must hold the last row's unit, so the signature never
        // stands apart from it.
        QVERIFY2(last[signedBy - 1].contains(unitID(rows)), qPrintable(where(sheets, int(sheets.size()) - 1)));
        // The last filled line of the last sheet must be the "Locksmith" line.
        QVERIFY2(last.last().trimmed() == QLatin1String("Locksmith"),
                 qPrintable(where(sheets, int(sheets.size()) - 1)));
        const QString all = sheets.join(QLatin1Char('\f'));
        // One signature block in all, and every row printed once.
        QCOMPARE(int(all.count(QLatin1String("Signed by:"))), 1);
        for (int unit = 1; unit <= rows; ++unit)
            QCOMPARE(int(all.count(unitID(unit))), 1);
    }

    // A complete-chart page at a large print size runs over more than a sheet: its rows go on under the page's heading
    // on every sheet, whether the rows fit across the sheet or go on under themselves.
    void completeChartPageHeadedOnEverySheet_data() {
        QTest::addColumn<int>("paper");
        // 12 and 14 points, larger than the 10 printOf uses, so the page runs past two sheets.
        QTest::addColumn<double>("size");
        QTest::addColumn<bool>("longFields");
        for (const auto& [name, paper] : {std::pair{"Letter", QPageSize::Letter}, std::pair{"A4", QPageSize::A4}}) {
            for (double size : {12.0, 14.0}) {
                QTest::addRow("%s, %g points", name, size) << int(paper) << size << false;
                QTest::addRow("%s, %g points, long fields", name, size) << int(paper) << size << true;
            }
        }
    }
    void completeChartPageHeadedOnEverySheet() {
        QFETCH(int, paper);
        QFETCH(double, size);
        QFETCH(bool, longFields);
        CompleteChartSetup setup;
        setup.appTitle = AppTitle;
        setup.system = SystemName;
        setup.pins = 6;
        setup.masterCuts = QStringLiteral("135791");
        setup.size = size;
        std::vector<PatternRow> rows;
        for (int cell = 0; cell < FirstLevelCell; ++cell) {
            PatternRow row = changeKey(cell + 1);
            row.page = 1;
            row.position = cell;
            // Short fields let each row fit across the sheet; the long ones make it go on under
            // itself.
            if (!longFields) {
                row.description = QStringLiteral("Office");
                row.department = QStringLiteral("SALES");
            }
            rows.push_back(row);
        }
        const QStringList sheets = printSheets([&](PrintedPage& out) { PrintCompleteChartPage(out, setup, 1, rows); },
                                               QPageSize::PageSizeId(paper), QStringLiteral("complete-page.pdf"));
        QVERIFY2(sheets.size() > 2, qPrintable(QString::number(sheets.size())));
        for (int sheet = 0; sheet < sheets.size(); ++sheet) {
            const QString text = sheets[sheet].simplified();
            // Both the page heading and the column heading "Keyway Label" must stand on each
            // sheet.
            QVERIFY2(text.contains(SystemName + QStringLiteral(" - System Page Number 1 Part")) &&
                         text.contains(QLatin1String("Keyway Label")),
                     qPrintable(where(sheets, sheet)));
        }
        const QString all = sheets.join(QLatin1Char('\f'));
        for (int cell = 0; cell < FirstLevelCell; ++cell)
            QCOMPARE(int(all.count(keyID(cell + 1).left(10))), 1);
    }
};

QTEST_MAIN(TestLongFieldSheets)
#include "tst_longfieldsheets.moc"
