// Right-to-left text prints in its reading order: a key description, a holder's name or a key ID written in Hebrew or
// Arabic reads back from the paper as it was typed, its words whole and in order, with numbers and Latin where Qt lays
// them out; and the column after it stands where it stands after plain text. Each print goes into a PDF file that is
// read back as a reader sees it (pdftotext).
//
// pdftotext gives right-to-left text in the order it is read, between direction marks, and Arabic letters in the forms
// drawn (initial, medial, final); the marks are dropped and the forms read as their letters before comparing.
#include "FieldPrints.h"
#include "charts/CompleteChart.h"
#include "charts/KeyListChart.h"
#include "charts/PageChart.h"
#include "charts/PinningPrint.h"
#include "common/FixedWidthText.h"
#include "common/PrintedPage.h"
#include "fixtures/PdfText.h"
#include "platform/PagePrinter.h"
#include "reports/DoorsByKeyReport.h"
#include "reports/KeyIssueByUser.h"
#include "reports/KeyIssueChart.h"

#include <QHash>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

namespace {

using namespace FieldPrints;

const QHash<QString, FieldPrint>& prints() {
    static const QHash<QString, FieldPrint> all = [] {
        QHash<QString, FieldPrint> p;
        p.insert(QStringLiteral("key list: department"), keyListDepartments);
        p.insert(QStringLiteral("key list: description"), [](PrintedPage& out, const QStringList& descriptions) {
            std::vector<PatternRow> rows;
            for (int i = 0; i < descriptions.size(); ++i) {
                rows.push_back(changeKey(i, QStringLiteral("K") + number(i)));
                rows.back().description = descriptions[i];
            }
            PrintKeyList(out, chartBasics(), rows, UnitsMade{});
            return QStringList();
        });
        p.insert(QStringLiteral("key issue chart: holder's name"), keyIssueChartNames);
        p.insert(QStringLiteral("key issue chart: key description"), [](PrintedPage& out, const QStringList& texts) {
            KeyIssueChartInput in;
            in.context = context();
            QStringList departments;
            for (int i = 0; i < texts.size(); ++i) {
                const QString key = PadCut(QStringLiteral("K") + number(i), KeyIDWidth);
                in.keys.push_back(changeKey(i, key));
                in.keys.back().description = texts[i];
                in.keys.back().department = departments.emplace_back(QStringLiteral("DEPT") + number(i));
                in.entries << key;
                in.units.push_back({key, QStringLiteral("U") + number(i)});
            }
            PrintKeyIssueChart(out, in);
            return departments;
        });
        p.insert(QStringLiteral("key issue by user: holder's name"), keyIssueByUserNames);
        p.insert(QStringLiteral("key issue by user: key ID"), [](PrintedPage& out, const QStringList& keys) {
            KeyIssueByUserInput in;
            in.context = context();
            QStringList units;
            for (int i = 0; i < keys.size(); ++i) {
                in.keys.push_back(changeKey(i, PadCut(keys[i], KeyIDWidth)));
                in.users << ChosenKeyUser{QStringLiteral("SMITH") + number(i), QStringLiteral("T") + number(i)};
                units << QStringLiteral("U") + number(i);
                in.issued.push_back(
                    {PadCut(keys[i], KeyIDWidth), units.last(), QStringLiteral("T") + number(i), 20240315});
            }
            PrintKeyIssueByUser(out, in);
            return units;
        });
        p.insert(QStringLiteral("complete chart: description"), [](PrintedPage& out, const QStringList& texts) {
            CompleteChartSetup setup;
            static_cast<ChartBasics&>(setup) = chartBasics();
            setup.size = 8;
            std::vector<PatternRow> rows;
            QStringList departments;
            for (int i = 0; i < texts.size(); ++i) {
                rows.push_back(changeKey(i, QStringLiteral("K") + number(i)));
                rows.back().description = texts[i];
                rows.back().department = departments.emplace_back(QStringLiteral("DEPT") + number(i));
            }
            PrintCompleteChartPage(out, setup, 1, rows);
            return departments;
        });
        p.insert(QStringLiteral("complete chart: key ID"), completeChartKeyIDs);
        p.insert(QStringLiteral("doors by key: key description"), [](PrintedPage& out, const QStringList& texts) {
            QStringList departments;
            PrintDoorsByKey(out, doorsByKey(texts, false, departments));
            return departments;
        });
        p.insert(QStringLiteral("unkeyed doors: key description"), [](PrintedPage& out, const QStringList& texts) {
            QStringList departments;
            PrintDoorsByKey(out, doorsByKey(texts, true, departments));
            return departments;
        });
        // A band of three keys for each text: the text's key first, then a key whose description marks the column.
        p.insert(QStringLiteral("pinning print: description"), [](PrintedPage& out, const QStringList& texts) {
            PinningPrintSetup setup;
            static_cast<ChartBasics&>(setup) = chartBasics();
            std::vector<PinningKey> keys;
            QStringList next;
            for (int i = 0; i < texts.size(); ++i) {
                next << QStringLiteral("NEXT") + number(i);
                const QStringList band{texts[i], next.last(), QStringLiteral("LAST") + number(i)};
                for (int k = 0; k < 3; ++k)
                    keys.push_back(
                        {PinningCutsEntry(QStringLiteral("K") + number(3 * i + k), QStringLiteral("352461 "), 6),
                         band[k]});
            }
            PrintPinningCharts(out, setup, keys);
            return next;
        });
        p.insert(QStringLiteral("pinning print: key ID"), [](PrintedPage& out, const QStringList& labels) {
            PinningPrintSetup setup;
            static_cast<ChartBasics&>(setup) = chartBasics();
            std::vector<PinningKey> keys;
            QStringList cuts;
            for (int i = 0; i < labels.size(); ++i) {
                cuts << QString::number(300001 + i);
                keys.push_back(
                    {PinningCutsEntry(labels[i], cuts.last() + QLatin1Char(' '), 6), QStringLiteral("Office")});
                for (int k = 1; k < 3; ++k)
                    keys.push_back({PinningCutsEntry(QStringLiteral("X"), QStringLiteral("352461 "), 6),
                                    QStringLiteral("Office")});
            }
            PrintPinningCharts(out, setup, keys);
            return cuts;
        });
        p.insert(QStringLiteral("page view chart: key ID"), pageViewChart);
        return p;
    }();
    return all;
}

// The texts tried, each short enough for an 8-place key ID field: Hebrew words, Arabic words (their letters joined),
// and Hebrew with a number.
const QList<std::pair<const char*, QString>>& samples() {
    static const QList<std::pair<const char*, QString>> all = {
        {"Hebrew", QString::fromUtf8("כהן דוד")},
        {"Arabic", QString::fromUtf8("باب خلفي")},
        {"Hebrew with a number", QString::fromUtf8("דלת 12")},
    };
    return all;
}

// What is wrong with how `typed` reads back in `read` (asRead()): a word not read whole, or the words not in the order
// Qt lays them out.
QString readingFault(const QString& read, const QString& typed) {
    QStringList faults;
    const QString expected = readingOf(typed);
    if (expected.isEmpty())
        return QStringLiteral("\"%1\" drawn whole by Qt is not read back").arg(typed);
    const QStringList words = read.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString& word : typed.split(QLatin1Char(' '))) {
        if (!words.contains(word))
            faults << QStringLiteral("\"%1\" not read whole").arg(word);
    }
    if (!read.contains(expected))
        faults << QStringLiteral("\"%1\" not read as \"%2\"").arg(typed, expected);
    return faults.join(QLatin1Char('\n'));
}

} // namespace

class TestReadingOrder : public QObject {
    Q_OBJECT
private slots:
    // The reading itself: the words of what Qt draws whole read back whole, in their order as typed.
    void textDrawnWholeReadsAsTyped() {
        QCOMPARE(readingOf(QString::fromUtf8("כהן דוד")), QString::fromUtf8("כהן דוד"));
        QCOMPARE(readingOf(QString::fromUtf8("باب خلفي")), QString::fromUtf8("باب خلفي"));
        QVERIFY(!readingOf(QString::fromUtf8("דלת 12")).isEmpty());
    }

    // Each print has a row of each sample between rows of plain text.
    void rightToLeftFieldsReadInOrder_data() {
        QTest::addColumn<QString>("print");
        QStringList names = prints().keys();
        names.sort();
        for (const QString& name : names)
            QTest::newRow(qPrintable(name)) << name;
    }
    void rightToLeftFieldsReadInOrder() {
        QFETCH(QString, print);
        const QStringList texts = betweenPlainRows(samples());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("order.pdf"));
        QStringList markers;
        QVERIFY(printToPdf(prints()[print], print, texts, pdf, markers));
        const QString paper = pdfText(pdf);
        const QString read = asRead(paper);
        QStringList faults;
        for (const auto& [sample, text] : samples()) {
            const QString fault = readingFault(read, text);
            if (!fault.isEmpty())
                faults << QString::fromLatin1(sample) + QStringLiteral(": ") + fault;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n')) + QLatin1Char('\n') + read));

        // The column after the field stands where it stands after plain text.
        if (markers.isEmpty())
            return;
        const QHash<QString, double> starts = wordStarts(pdf);
        QCOMPARE(markers.size(), texts.size());
        for (const QString& marker : markers)
            QVERIFY2(starts.contains(marker), qPrintable(marker + QStringLiteral(" not read once:\n") + paper));
        const double plain = starts.value(markers.first());
        QStringList moved;
        for (int i = 1; i < markers.size(); ++i) {
            if (qAbs(starts.value(markers[i]) - plain) >= 0.5)
                moved << QStringLiteral("after %1: %2 at %3 pt, not %4 pt")
                             .arg(i + 1 < markers.size() ? QString::fromLatin1(samples()[i - 1].first)
                                                         : QStringLiteral("plain text"))
                             .arg(markers[i])
                             .arg(starts.value(markers[i]))
                             .arg(plain);
        }
        QVERIFY2(moved.isEmpty(), qPrintable(moved.join(QLatin1Char('\n')) + QLatin1Char('\n') + read));
    }
};

QTEST_MAIN(TestReadingOrder)
#include "tst_readingorder.moc"
