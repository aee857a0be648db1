/*
 * Prints the key list chart. CountUnitsMade counts the key units of each key ID in the system,
 * keyed by the ID with trailing blanks removed. PrintKeyList then walks the rows in label order
 * and prints one entry per key ID, followed by a spacing line. A sheet closes and the header
 * repeats whenever the sheet counter is full. PrintKeyListChart checks the reports right, saves
 * the pending main-page key and opens the printer. It reads the rows and the counts, and reports
 * either read failure on the printer instead of printing.
 */
#include "charts/KeyListChart.h"

#include "charts/ChartRows.h"
#include "charts/ChartSystem.h"
#include "common/FixedWidthText.h"
#include "common/PrintedPage.h"
#include "common/SharedState.h"
#include "common/TableNames.h"
#include "design/WindowImagePrint.h"
#include "mainpage/MainPageAccess.h"
#include "platform/Database.h"
#include "platform/NameForm.h"
#include "platform/PagePrinter.h"
#include "platform/TextPlaces.h"
#include "platform/WaitCursor.h"

#include <QSqlQuery>

namespace {

// Widest description an entry may take, in text places.
constexpr int DescriptionWidth = 40;
// A label whose first character has this code or more prints no entry (only its spacing line).
constexpr int FirstUnprintedCode = 123;

// The column headings drawn by `heads` use the same colors as the entry fields below them, from
// cyan key ID to black description. Bold is switched off again before the body starts.
void printHeader(PrintedPage& out, const ChartBasics& setup) {
    PageHeader header;
    header.appTitle = setup.appTitle;
    header.title = QStringList{QStringLiteral("Key List for "), setup.system};
    header.dateLines << QStringList{DateItem(setup.date)};
    header.rules = 2;
    header.logo = setup.logo;
    header.heads = [](PrintedPage& page) {
        page.bold(true);
        page.atZone(2).line(QStringLiteral(" "));
        page.color(PrintColor::Cyan).text(QStringLiteral("   ")).text(QStringLiteral("Key ID    "));
        page.color(PrintColor::Red).text(QStringLiteral("#Made   "));
        page.color(PrintColor::Blue).text(QStringLiteral("Page ")).nextZone();
        page.color(PrintColor::Green).text(QStringLiteral("Department                  "));
        page.color(PrintColor::Black).line(QStringLiteral("Description"));
        page.line(QStringLiteral("   ") + RuleText(94));
        page.line(QStringLiteral("    "));
        page.bold(false);
    };
    PrintPageHeader(out, header);
}

// Rows for which this is true are dropped from the listing before printing, so they get neither an
// entry nor a spacing line and are not counted on the sheet.
bool printsNothing(const QString& label) {
    return label.isEmpty() || label.front() == QLatin1Char(' ');
}

} // namespace

// The grouped query is tried first through selectRows. If that fails, the same SQL runs as a plain
// query, and only when that query is also inactive is `ok` left false with the database error.
UnitsMade CountUnitsMade(Database& keySystemDB, int systemID) {
    UnitsMade units;
    // Grouped by the stored key ID (the index serves it); IDs that differ only in trailing blanks are one key.
    const QString sql = QStringLiteral("SELECT rtrim(%1, ' '), COUNT(*) FROM %2 WHERE %3 = ? GROUP BY %1")
                            .arg(KeyUnitTable::KeyID, KeyUnitTable::Table, KeyUnitTable::SystemNumber);
    Database::Rows counted;
    // Raw IDs that differ only in trailing blanks form separate groups but trim to the same key,
    // so their counts are added with += rather than assigned.
    if (keySystemDB.selectRows(sql, {systemID}, counted)) {
        units.byKeyID.reserve(counted.values.size());
        for (const QVector<QVariant>& row : counted.values)
            units.byKeyID[row[0].toString()] += row[1].toLongLong();
        units.ok = true;
        return units;
    }
    QSqlQuery query = keySystemDB.select(sql, {systemID});
    if (!query.isActive()) {
        units.error = keySystemDB.lastError();
        return units;
    }
    while (query.next())
        units.byKeyID[TrimTrailingBlanks(query.value(0).toString())] += query.value(1).toLongLong();
    units.ok = true;
    return units;
}

// Example: "Front door" followed by a line break and "rear" gives "Front door". A break at
// position 0, a result below 1, or a first line wider than 40 places falls back to the first 40
// places of the whole text, joined into one line and cut to 40 again.
QString KeyListDescription(const QString& description) {
    const int lineBreak = FirstLineBreak(description);
    if (lineBreak < 1 || TextPlaces(description.left(lineBreak)) > DescriptionWidth)
        return LeftPlaces(OneLine(LeftPlaces(description, DescriptionWidth)), DescriptionWidth);
    return description.left(lineBreak);
}

void PrintKeyList(PrintedPage& out, const ChartBasics& setup, const std::vector<PatternRow>& rows,
                  const UnitsMade& units) {
    SheetCounter counter{50, 54, 45};
    std::vector<const PatternRow*> listed;
    for (const PatternRow& row : rows) {
        if (!printsNothing(row.label))
            listed.push_back(&row);
    }
    printHeader(out, setup);
    out.size(10).bold(false);
    out.setSheetHeading([&](PrintedPage&) {
        printHeader(out, setup);
        out.size(10).bold(false);
    });
    const QString master = setup.masterCuts.left(setup.pins);
    for (size_t i = 0; i < listed.size(); ++i) {
        const PatternRow& row = *listed[i];
        // A label with no units row finds no entry in the hash and reads as 0, which prints in
        // yellow.
        const qint64 made = units.byKeyID.value(TrimTrailingBlanks(row.label));
        // The key ID and the department as names are shown: without direction controls.
        const QString keyID = WithoutDirectionControls(row.label);
        // An entry whose key ID is empty after stripping direction controls, or starts at
        // FirstUnprintedCode or above, still prints its spacing line and still counts two lines.
        if (!keyID.isEmpty() && keyID.front().unicode() < FirstUnprintedCode) {
            quint32 keyColor = PrintColor::Black;
            // A master whose first `pins` cuts equal the top master's cuts prints green, any other
            // master cyan, and change keys black.
            if (row.master)
                keyColor = row.cuts.left(setup.pins) == master ? PrintColor::Green : PrintColor::Cyan;
            out.color(keyColor).text(QStringLiteral("   ") + LeftField(keyID, 10));
            out.color(made > 0 ? PrintColor::Red : PrintColor::Yellow);
            out.text(QLatin1Char(' ') + LeftField(SignedNumberText(made), 7));
            out.color(PrintColor::Blue).number(row.page).nextZone();
            out.color(PrintColor::Green).text(LeftField(WithoutDirectionControls(row.department), 26)).nextZone();
            out.color(PrintColor::Black).line(KeyListDescription(row.description));
        }
        out.line(QStringLiteral("   "));
        // Every listed row advances the counter by two lines: the entry and its spacing line.
        counter.lines += 2;
        // No sheet is started after the last entry, so the final CloseSheet never follows an empty
        // sheet.
        if (counter.full() && i + 1 < listed.size()) {
            CloseSheet(out, counter);
            out.newPage().underline(false);
            printHeader(out, setup);
            out.size(10).bold(false);
        }
    }
    // The heading callback captures `out` and `setup` by reference, so it is cleared before this
    // function returns.
    out.setSheetHeading({});
    CloseSheet(out, counter);
}

void PrintKeyListChart() {
    SharedState& shared = Shared();
    if (!shared.PermRunReports)
        return;
    SavePendingMainPageKey();
    ChartSystem system;
    std::unique_ptr<PagePrinter> printer = StartChartPrint(system);
    if (!printer)
        return;
    Database& db = *shared.KeySystemDB;
    const ChartRowsRead rows = ReadChartRows(db, shared.CurrentSystemID, ChartRowsWanted::ByLabel);
    const UnitsMade units = CountUnitsMade(db, shared.CurrentSystemID);
    if (!rows.ok || !units.ok) {
        // When both reads fail, the rows error is the one reported.
        ReportReadFailure(*printer, !rows.ok ? rows.error : units.error);
        return;
    }
    PrintedPage out(printer.get());
    PrintKeyList(out, BasicsOf(system, LogoOfWindow(MainPage())), rows.rows, units);
    FinishChart(out, *printer);
}
