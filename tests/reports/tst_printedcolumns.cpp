// Printed columns line up whatever the text of the fields before them: an emoji with its skin tone, a letter with its
// accent written as two codes, a flag, East Asian characters or Hebrew and Arabic words in a fixed-width field take the
// places they are drawn in, so the next column starts where it starts in the rows of plain text. Each print goes into a
// PDF file whose words are read back with their positions on the sheet.
#include "FieldPrints.h"
#include "charts/CompleteChart.h"
#include "charts/KeyListChart.h"
#include "charts/PageChart.h"
#include "common/FixedWidthText.h"
#include "common/PrintedPage.h"
#include "fixtures/PdfText.h"
#include "holders/KeyReceipt.h"
#include "platform/PagePrinter.h"
#include "platform/WholeCharacters.h"
#include "reports/DoorChartByHardware.h"
#include "reports/DoorsByKeyReport.h"
#include "reports/KeyIssueByDepartment.h"
#include "reports/KeyIssueByUser.h"
#include "reports/KeyIssueChart.h"

#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

namespace {

using namespace FieldPrints;

// Maps a print name to a FieldPrint. Each FieldPrint puts the given texts into one field of a
// report and returns one marker per text: the word printed in a later column of that row. The
// table is built once, by the static lambda.
const QHash<QString, FieldPrint>& prints() {
    static const QHash<QString, FieldPrint> all = [] {
        QHash<QString, FieldPrint> p;
        p.insert(QStringLiteral("page view chart: key ID"), pageViewChart);
        p.insert(QStringLiteral("key list chart: key ID"), [](PrintedPage& out, const QStringList& labels) {
            std::vector<PatternRow> rows;
            UnitsMade units;
            QStringList made;
            for (int i = 0; i < labels.size(); ++i) {
                // Each label becomes a change key row, and its units number (701 + i) is the
                // marker.
                rows.push_back(changeKey(i, labels[i]));
                // The units map is keyed by the label without its trailing blanks.
                units.byKeyID.insert(TrimTrailingBlanks(labels[i]), 701 + i);
                made << QString::number(701 + i);
            }
            PrintKeyList(out, chartBasics(), rows, units);
            return made;
        });
        p.insert(QStringLiteral("key list chart: department"), keyListDepartments);
        p.insert(QStringLiteral("complete chart: key ID"), completeChartKeyIDs);
        p.insert(QStringLiteral("key issue chart: holder's name"), keyIssueChartNames);
        p.insert(QStringLiteral("key issue by user: holder's name"), keyIssueByUserNames);
        // The texts become TM IDs of users in one department that has one key. Each user's last
        // name is the marker.
        p.insert(QStringLiteral("key issue by department: TM ID"), [](PrintedPage& out, const QStringList& ids) {
            KeyIssueByDepartmentInput in;
            in.context = context();
            in.departments = {QStringLiteral("SALES")};
            in.keys.push_back(changeKey(0, PadCut(QStringLiteral("K0001"), KeyIDWidth)));
            QStringList names;
            for (int i = 0; i < ids.size(); ++i) {
                names << QStringLiteral("SMITH") + number(i);
                in.keyUsers.push_back({ids[i], names.last(), QStringLiteral("ANN"), QStringLiteral("SALES")});
            }
            PrintKeyIssueByDepartment(out, in);
            return names;
        });
        // Each label is a door with the same hardware type, and the door's description is the
        // marker.
        p.insert(QStringLiteral("door chart by hardware: door label"), [](PrintedPage& out, const QStringList& labels) {
            DoorChartInput in;
            in.context = context();
            in.hardwareTypes << QStringLiteral("Closer");
            QStringList descriptions;
            for (int i = 0; i < labels.size(); ++i) {
                ReportDoor door;
                door.label = labels[i];
                // emplace_back returns the stored string, so the description is recorded as a
                // marker and assigned to the door in one step.
                door.description = descriptions.emplace_back(QStringLiteral("DESC") + number(i));
                door.location = QStringLiteral("Hall");
                door.hardware = QStringLiteral("Closer");
                in.doors.push_back(door);
            }
            PrintDoorChart(out, in);
            return descriptions;
        });
        p.insert(QStringLiteral("doors by key: key description"), [](PrintedPage& out, const QStringList& texts) {
            QStringList departments;
            // doorsByKey fills departments, which the test then uses as markers.
            PrintDoorsByKey(out, doorsByKey(texts, false, departments));
            return departments;
        });
        // Each key ID goes on a receipt row beside a unit "U" + i, and the unit is the marker.
        p.insert(QStringLiteral("key receipt: key ID"), [](PrintedPage& out, const QStringList& keys) {
            KeyReceiptSheet sheet;
            sheet.kind = ReceiptKind::User;
            sheet.appTitle = AppTitle;
            sheet.systemName = SystemName;
            sheet.keyPolicy = QStringLiteral("Keys remain the property of the company.");
            sheet.date = QDate(2024, 3, 15);
            sheet.firstName = QStringLiteral("ANN");
            sheet.lastName = QStringLiteral("SMITH");
            QStringList units;
            for (int i = 0; i < keys.size(); ++i)
                sheet.rows << KeyReceiptRow(keys[i], units.emplace_back(QStringLiteral("U") + number(i)));
            PrintKeyReceiptSheet(out, sheet);
            return units;
        });
        return p;
    }();
    return all;
}

// The texts tried in a field, each between two rows of plain text.
const QList<std::pair<const char*, QString>>& samples() {
    // The first of each pair names the sample in failure messages; the second is the text printed.
    static const QList<std::pair<const char*, QString>> all = {
        {"emoji with skin tones",
         QString::fromUtf8("KEY\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD")},
        {"accent written as two codes", QString::fromUtf8("CAFE\xCC\x81-1")},
        {"flag", QString::fromUtf8("FLAG\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA")},
        {"East Asian name", QString::fromUtf8("K\xE5\xB1\xB1\xE7\x94\xB0\xE5\xA4\xAA\xE9\x83\x8E")},
        // (after a Latin letter: the key list prints no entry for a key ID starting with a letter beyond ASCII)
        {"Hebrew name", QString::fromUtf8("K כהן דוד")},
        {"Arabic words", QString::fromUtf8("K باب خلفي")},
    };
    return all;
}

} // namespace

class TestPrintedColumns : public QObject {
    Q_OBJECT
private slots:
    // Each print has a row of each sample between rows of plain text.
    void nextColumnStaysInPlace_data() {
        QTest::addColumn<QString>("print");
        // QHash keys come in no fixed order, so they are sorted to give stable data rows.
        QStringList names = prints().keys();
        names.sort();
        for (const QString& name : names)
            QTest::newRow(qPrintable(name)) << name;
    }
    void nextColumnStaysInPlace() {
        QFETCH(QString, print);
        const QStringList texts = betweenPlainRows(samples());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("columns.pdf"));
        QStringList markers;
        // printToPdf fills markers with one word per printed row.
        QVERIFY(printToPdf(prints()[print], print, texts, pdf, markers));
        const QHash<QString, double> starts = wordStarts(pdf);
        // One marker per text.
        QCOMPARE(markers.size(), texts.size());
        for (const QString& marker : markers)
            QVERIFY2(starts.contains(marker), qPrintable(marker + QStringLiteral(" not read once:\n") + pdfText(pdf)));
        // The first row is plain text, and its marker's start sets the reference position.
        const double plain = starts.value(markers.first());
        QStringList moved;
        for (int i = 1; i < markers.size(); ++i) {
            // A start that differs by 0.5 pt or more counts as moved.
            if (qAbs(starts.value(markers[i]) - plain) >= 0.5)
                moved << QStringLiteral("after %1: %2 at %3 pt, not %4 pt")
                             .arg(i + 1 < markers.size() ? QString::fromLatin1(samples()[i - 1].first)
                                                         : QStringLiteral("plain text"))
                             .arg(markers[i])
                             .arg(starts.value(markers[i]))
                             .arg(plain);
        }
        QVERIFY2(moved.isEmpty(), qPrintable(moved.join(QLatin1Char('\n')) + QLatin1Char('\n') + pdfText(pdf)));
    }

    // The key list shows the first 40 places of a description: an emoji that ends in the 40th place is printed whole,
    // one that would end past it is left out whole, never cut in half.
    void keyListDescriptionCutBetweenWholeCharacters_data() {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("printed");
        // Thirty-eight letters put a two-place character in places 39 and 40. Thirty-nine letters
        // put it across the cut, in places 40 and 41.
        const QString a38(38, QLatin1Char('A'));
        const QString a39(39, QLatin1Char('A'));
        const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80");
        const QString thumb = QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD");
        const QString han = QString::fromUtf8("\xE5\xB1\xB1");
        // Ending exactly in place 40, the character is kept whole.
        QTest::newRow("emoji in places 39 and 40") << a38 + grin + QStringLiteral("ZZ") << a38 + grin;
        QTest::newRow("emoji with skin tone in places 39 and 40") << a38 + thumb + QStringLiteral("ZZ") << a38 + thumb;
        // Across the cut, the character is dropped whole, leaving 39 places; the "ZZ" after it is
        // gone too.
        QTest::newRow("emoji across the cut") << a39 + grin + QStringLiteral("ZZ") << a39;
        QTest::newRow("emoji with skin tone across the cut") << a39 + thumb + QStringLiteral("ZZ") << a39;
        QTest::newRow("East Asian character across the cut") << a39 + han + QStringLiteral("ZZ") << a39;
        // A line break after the cut does not change where the description is cut.
        QTest::newRow("emoji across the cut before a line break")
            << a39 + grin + QStringLiteral("ZZ\r\nSecond line") << a39;
    }
    void keyListDescriptionCutBetweenWholeCharacters() {
        QFETCH(QString, description);
        QFETCH(QString, printed);
        // KeyListDescription is checked directly before the same description goes through a
        // printed key list.
        QCOMPARE(KeyListDescription(description), printed);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("keylist.pdf"));
        QString laidOut;
        {
            PagePrinter printer(pdf);
            PrintedPage out(&printer, true);
            PatternRow row = changeKey(0, QStringLiteral("K0001"));
            row.description = description;
            PrintKeyList(out, chartBasics(), {row}, UnitsMade{});
            QVERIFY(out.endDocument());
            // The laid-out lines are joined so that half characters and the kept text can be
            // checked before reading the PDF.
            for (const PrintedLine& line : out.lines())
                laidOut += line.text() + QLatin1Char('\n');
        }
        QVERIFY2(!HasHalfCharacters(laidOut), qPrintable(laidOut));
        QVERIFY2(laidOut.contains(printed), qPrintable(laidOut));
        const QString read = pdfText(pdf);
        // A replacement character in the read text would mean a character split in the PDF.
        QVERIFY2(!read.contains(QChar::ReplacementCharacter), qPrintable(read));
        // Nothing after the cut may reach the paper.
        QVERIFY2(!read.contains(QLatin1String("ZZ")), qPrintable(read));
    }
};

// QTEST_MAIN creates a full application object, where the picker test uses QTEST_GUILESS_MAIN.
QTEST_MAIN(TestPrintedColumns)
#include "tst_printedcolumns.moc"
