#pragma once

#include "SampleSystemPrints.h"
#include "charts/CompleteChart.h"
#include "charts/KeyListChart.h"
#include "charts/PageChart.h"
#include "common/FixedWidthText.h"
#include "common/PrintedPage.h"
#include "fixtures/PdfText.h"
#include "platform/PagePrinter.h"
#include "reports/DoorsByKeyReport.h"
#include "reports/KeyIssueByUser.h"
#include "reports/KeyIssueChart.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

// Prints of one entry for each field text, the field under test holding the text, shared by the tests of printed
// columns and of reading order. Each gives the word that stands in the column after the field in each entry.
namespace FieldPrints {

using namespace SampleSystemPrints;

using FieldPrint = std::function<QStringList(PrintedPage&, const QStringList&)>;

inline QString number(int n) {
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

// The n-th change key (from 0), labelled `label`.
inline PatternRow changeKey(int n, const QString& label) {
    return SampleSystemPrints::changeKey(n, label, 501);
}

inline QStringList pageViewChart(PrintedPage& out, const QStringList& labels) {
    QStringList cuts;
    for (int i = 0; i < labels.size(); ++i)
        cuts << QString::number(300001 + i);
    PrintPageViewChart(out, shownPage(labels, [&](int i) { return cuts[i] + QLatin1Char(' '); }), 9);
    return cuts;
}

inline QStringList keyListDepartments(PrintedPage& out, const QStringList& departments) {
    std::vector<PatternRow> rows;
    QStringList descriptions;
    for (int i = 0; i < departments.size(); ++i) {
        rows.push_back(changeKey(i, QStringLiteral("K") + number(i)));
        rows.back().department = departments[i];
        rows.back().description = descriptions.emplace_back(QStringLiteral("DESC") + number(i));
    }
    PrintKeyList(out, chartBasics(), rows, UnitsMade{});
    return descriptions;
}

inline QStringList completeChartKeyIDs(PrintedPage& out, const QStringList& labels) {
    CompleteChartSetup setup;
    static_cast<ChartBasics&>(setup) = chartBasics();
    setup.size = 8;
    std::vector<PatternRow> rows;
    QStringList serials;
    for (int i = 0; i < labels.size(); ++i) {
        rows.push_back(changeKey(i, labels[i]));
        serials << QString::number(rows.back().serial);
    }
    PrintCompleteChartPage(out, setup, 1, rows);
    return serials;
}

inline QStringList keyIssueChartNames(PrintedPage& out, const QStringList& names) {
    KeyIssueChartInput in;
    in.context = context();
    const QString key = PadCut(QStringLiteral("K0001"), KeyIDWidth);
    in.keys.push_back(changeKey(0, key));
    in.entries << key;
    QStringList dates;
    for (int i = 0; i < names.size(); ++i) {
        const QString unit = QStringLiteral("U") + number(i);
        const QString user = QStringLiteral("T") + number(i);
        in.units.push_back({key, unit});
        in.issued.push_back({key, unit, user, 20240301 + i});
        in.keyUsers.push_back({user, names[i], QString(), QStringLiteral("SALES")});
        dates << QStringLiteral("03/%1/2024").arg(i + 1, 2, 10, QLatin1Char('0'));
    }
    PrintKeyIssueChart(out, in);
    return dates;
}

inline QStringList keyIssueByUserNames(PrintedPage& out, const QStringList& names) {
    KeyIssueByUserInput in;
    in.context = context();
    QStringList keys;
    for (int i = 0; i < names.size(); ++i) {
        keys << QStringLiteral("K") + number(i);
        in.keys.push_back(changeKey(i, PadCut(keys.last(), KeyIDWidth)));
        in.users << ChosenKeyUser{names[i], QStringLiteral("T") + number(i)};
        in.issued.push_back({PadCut(keys.last(), KeyIDWidth), QStringLiteral("U") + number(i),
                             QStringLiteral("T") + number(i), 20240315});
    }
    PrintKeyIssueByUser(out, in);
    return keys;
}

// The doors-by-key input of one key for each description, each key with a door "D" of its number.
inline DoorsByKeyInput doorsByKey(const QStringList& descriptions, bool unkeyedOnly, QStringList& departments) {
    DoorsByKeyInput in;
    in.context = context();
    in.unkeyedOnly = unkeyedOnly;
    for (int i = 0; i < descriptions.size(); ++i) {
        const QString key = QStringLiteral("K") + number(i);
        PatternRow row = changeKey(i, key);
        row.description = descriptions[i];
        row.department = departments.emplace_back(QStringLiteral("DEPT") + number(i));
        in.keys.push_back(row);
        in.entries << key;
        in.registeredKeys.push_back({key, Cuts.left(6)});
        ReportDoor door;
        door.label = QStringLiteral("D") + number(i);
        door.description = QStringLiteral("Door");
        door.location = QStringLiteral("Hall");
        door.cutsLabel = key;
        in.doors.push_back(door);
    }
    return in;
}

// What a reader reads on the paper, blanks run together: the direction marks pdftotext sets around right-to-left
// text stand between words (it may put the blank between a right-to-left word and the next word before the first),
// and the letter forms read as their letters.
inline QString asRead(const QString& text) {
    QString read;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool mark = (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E || u == 0x200F;
        read += mark ? QChar(u' ') : c;
    }
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    return read.normalized(QString::NormalizationForm_KC).replace(blanks, QStringLiteral(" "));
}

// How a text drawn whole by Qt on a line between other words reads back: right-to-left words in the order they are
// typed, a number beside them where the bidirectional layout puts it.
inline QString readingOf(const QString& text) {
    static QHash<QString, QString> known;
    if (known.contains(text))
        return known.value(text);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("whole.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QPainter painter(&printer);
        QFont font(ReportFont);
        font.setPointSizeF(10);
        painter.setFont(font);
        painter.drawText(QPointF(0, 1000), QStringLiteral("K0001   ") + text + QStringLiteral("   SALES"));
    }
    const QString line = lineWith(asRead(pdfText(pdf)), QStringLiteral("K0001"));
    const qsizetype start = line.indexOf(QLatin1String("K0001")) + 5;
    const QString reading = line.mid(start, line.indexOf(QLatin1String("SALES")) - start).trimmed();
    known.insert(text, reading);
    return reading;
}

// Where each word read from a PDF starts on its line; words read more than once are left out.
inline QHash<QString, double> wordStarts(const QString& pdf) {
    QHash<QString, double> starts;
    QSet<QString> repeated;
    for (const PdfWord& word : pdfWords(pdf)) {
        if (starts.contains(word.text))
            repeated.insert(word.text);
        starts.insert(word.text, word.xMin);
    }
    for (const QString& word : repeated)
        starts.remove(word);
    return starts;
}

// The texts of one print: a row of plain text, a row of each sample, a row of plain text.
inline QStringList betweenPlainRows(const QList<std::pair<const char*, QString>>& samples) {
    QStringList texts{QStringLiteral("KEY1")};
    for (const auto& [sample, text] : samples)
        texts << text;
    texts << QStringLiteral("ABCD");
    return texts;
}

// Prints the texts with the print `name` into `pdf`, kept for a look under the print's name; the words the print
// gives (`markers`). False when the document could not be ended.
inline bool printToPdf(const FieldPrint& print, const QString& name, const QStringList& texts, const QString& pdf,
                       QStringList& markers) {
    {
        PagePrinter printer(pdf);
        PrintedPage out(&printer);
        markers = print(out, texts);
        if (!out.endDocument())
            return false;
    }
    keepForALook(pdf, QString(name).replace(QRegularExpression(QStringLiteral("[^A-Za-z]+")), "-") + ".pdf");
    return true;
}

} // namespace FieldPrints
