// Fields printed side by side each stand in their own places, whatever their direction: a door label and a
// description both written in Hebrew, a Hebrew key ID beside a numeric unit, Hebrew last and first names, an empty
// department before a date. And a field that mixes right-to-left and Latin text reads on paper as the screen shows
// it: its direction taken from its first strong letter, "חדר 12 קומה 3 Room 12" standing as "Room 12 3 קומה 12 חדר".
//
// Each print goes into a PDF file whose words are read back with where they stand (pdftotext -bbox; Hebrew letters
// come back one by one). The words of each field must stand left of the words of the field after it on the line.
#include "FieldPrints.h"
#include "charts/PinningPrint.h"
#include "holders/HolderLines.h"
#include "holders/KeyReceipt.h"
#include "reports/DoorsByKeyReport.h"
#include "reports/KeyIssueByDepartment.h"
#include "reports/PickerLists.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QtTest>

namespace {

using namespace FieldPrints;

// The texts of the fields tried; the letters of fields side by side differ, so each letter read back tells its field.
const QString DoorLabel = QString::fromUtf8("דלת 7");
const QString DoorDescription = QString::fromUtf8("מחסן ראשי");
const QString DoorLocation = QString::fromUtf8("גג 4");
const QString HebrewKeyID = QString::fromUtf8("כנף");
const QString LastName = QString::fromUtf8("כהן");
const QString FirstName = QString::fromUtf8("דוד");
const QString HebrewSystem = QString::fromUtf8("קמפוס צפון");

// What a print gives back: the word that finds its line, and the fields of that line from left to right.
struct FieldLine {
    QString marker;
    QStringList fields;
};
using FieldPrintOfLine = std::function<FieldLine(PrintedPage&)>;

QString read(const QString& word) {
    return word.normalized(QString::NormalizationForm_KC);
}

// Whether a word read back is part of a field: every character of it is one of the field's (Hebrew comes back letter by
// letter, Arabic a word at a time in either order).
bool partOf(const QString& word, const QString& field) {
    const QString letters = read(word).remove(QLatin1Char(' '));
    const QString of = read(field);
    return !letters.isEmpty() && std::all_of(letters.begin(), letters.end(), [&](QChar c) { return of.contains(c); });
}

// The words of the PDF on the line of the first word that is `marker`.
QList<PdfWord> wordsOnLine(const QList<PdfWord>& words, const QString& marker) {
    const auto at = std::find_if(words.begin(), words.end(), [&](const PdfWord& w) { return read(w.text) == marker; });
    if (at == words.end())
        return {};
    QList<PdfWord> line;
    for (const PdfWord& word : words) {
        if (qAbs(word.yMin - at->yMin) < 4)
            line << word;
    }
    return line;
}

// What is wrong with where the fields stand on the line of `marker`: a field not read on it, or a field whose words do
// not all stand left of the next field's. A word belongs to the one field it is part of (others are left out).
QString placesFault(const QString& pdf, const FieldLine& expected) {
    const QList<PdfWord> line = wordsOnLine(pdfWords(pdf), expected.marker);
    if (line.isEmpty())
        return QStringLiteral("no line holds %1").arg(expected.marker);
    const qsizetype count = expected.fields.size();
    std::vector<double> left(size_t(count), 1e9);
    std::vector<double> right(size_t(count), -1e9);
    QStringList seen;
    for (const PdfWord& word : line) {
        const QString text = read(word.text);
        seen << QStringLiteral("%1@%2").arg(text).arg(word.xMin, 0, 'f', 1);
        qsizetype field = -1;
        for (qsizetype i = 0; i < count; ++i) {
            if (!partOf(word.text, expected.fields[i]))
                continue;
            field = field < 0 ? i : -2;
        }
        if (field < 0)
            continue;
        left[size_t(field)] = std::min(left[size_t(field)], word.xMin);
        right[size_t(field)] = std::max(right[size_t(field)], word.xMax);
    }
    QStringList faults;
    for (qsizetype i = 0; i < count; ++i) {
        if (right[size_t(i)] < 0)
            faults << QStringLiteral("\"%1\" not read on the line").arg(expected.fields[i]);
        else if (i + 1 < count && right[size_t(i + 1)] >= 0 && right[size_t(i)] > left[size_t(i + 1)] + 0.5)
            faults << QStringLiteral("\"%1\" reaches past the start of \"%2\"")
                          .arg(expected.fields[i], expected.fields[i + 1]);
    }
    if (faults.isEmpty())
        return QString();
    return faults.join(QLatin1Char('\n')) + QStringLiteral("\nline: ") + seen.join(QLatin1Char(' '));
}

QString printed(const FieldPrintOfLine& print, const QString& name, const QString& pdf, FieldLine& expected) {
    PagePrinter printer(pdf);
    PrintedPage out(&printer);
    expected = print(out);
    if (!out.endDocument())
        return QStringLiteral("the document could not be ended");
    keepForALook(pdf, name + QStringLiteral(".pdf"));
    return QString();
}

// Doors by key with one change key K1 holding one door, and the top master; `unkeyed` prints the unkeyed-doors list.
DoorsByKeyInput doorsOfK1(bool unkeyed, bool throughMaster) {
    DoorsByKeyInput in;
    in.context = context();
    in.unkeyedOnly = unkeyed;
    in.keys.push_back(changeKey(0, QStringLiteral("K1")));
    in.registeredKeys.push_back({QStringLiteral("K1"), Cuts.left(6)});
    if (throughMaster) {
        PatternRow master = changeKey(0, QStringLiteral("GM"));
        master.position = 100;
        master.cuts = TopMaster;
        in.keys.push_back(master);
        in.entries << QStringLiteral("GM");
    } else {
        in.entries << QStringLiteral("K1");
    }
    ReportDoor door;
    door.label = DoorLabel;
    door.description = DoorDescription;
    door.location = DoorLocation;
    door.cutsLabel = QStringLiteral("K1");
    in.doors.push_back(door);
    return in;
}

// Key issue by department: key user 77 (Hebrew last and first names) holding unit 12 of a key with a Hebrew key ID.
KeyIssueByDepartmentInput departmentOf77() {
    KeyIssueByDepartmentInput in;
    in.context = context();
    in.departments << QStringLiteral("SALES");
    in.keyUsers.push_back({QStringLiteral("77"), LastName, FirstName, QStringLiteral("SALES")});
    PatternRow key = changeKey(0, PadCut(HebrewKeyID, KeyIDWidth));
    key.description = QStringLiteral("Office");
    in.keys.push_back(key);
    in.issued.push_back({PadCut(HebrewKeyID, KeyIDWidth), QStringLiteral("12"), QStringLiteral("77"), 20240315});
    return in;
}

KeyReceiptSheet receiptOf77() {
    KeyReceiptSheet sheet;
    sheet.kind = ReceiptKind::User;
    sheet.appTitle = AppTitle;
    sheet.systemName = SystemName;
    sheet.date = QDate(2024, 3, 15);
    sheet.firstName = FirstName;
    sheet.lastName = LastName;
    sheet.userID = QStringLiteral("77");
    sheet.title = QString::fromUtf8("מנהל");
    sheet.department = QString();
    sheet.rows << IssuedKeyLine(HebrewKeyID, QString::fromUtf8("א5"), 20240315);
    return sheet;
}

const QHash<QString, FieldPrintOfLine>& prints() {
    static const QHash<QString, FieldPrintOfLine> all = [] {
        QHash<QString, FieldPrintOfLine> p;
        p.insert(QStringLiteral("doors by key: door line"), [](PrintedPage& out) {
            PrintDoorsByKey(out, doorsOfK1(false, false));
            return FieldLine{QString::fromUtf8("ת"), {DoorLabel, DoorDescription, DoorLocation}};
        });
        p.insert(QStringLiteral("doors by key: master entry"), [](PrintedPage& out) {
            PrintDoorsByKey(out, doorsOfK1(false, true));
            return FieldLine{QString::fromUtf8("ת"),
                             {DoorLabel, DoorDescription, QStringLiteral("assigned to key K1")}};
        });
        p.insert(QStringLiteral("unkeyed doors: door line"), [](PrintedPage& out) {
            PrintDoorsByKey(out, doorsOfK1(true, false));
            return FieldLine{QString::fromUtf8("ת"), {DoorLabel, DoorDescription, DoorLocation}};
        });
        p.insert(QStringLiteral("key issue by department: key line"), [](PrintedPage& out) {
            PrintKeyIssueByDepartment(out, departmentOf77());
            return FieldLine{QString::fromUtf8("ף"), {HebrewKeyID, QStringLiteral("12"), QStringLiteral("Office")}};
        });
        p.insert(QStringLiteral("key issue by department: holder line"), [](PrintedPage& out) {
            PrintKeyIssueByDepartment(out, departmentOf77());
            return FieldLine{QStringLiteral("77"), {QStringLiteral("77"), LastName, FirstName}};
        });
        p.insert(QStringLiteral("key receipt: names"), [](PrintedPage& out) {
            PrintKeyReceiptSheet(out, receiptOf77());
            return FieldLine{QStringLiteral("Name"), {QStringLiteral("Name"), FirstName, LastName}};
        });
        p.insert(QStringLiteral("key receipt: title and empty department"), [](PrintedPage& out) {
            PrintKeyReceiptSheet(out, receiptOf77());
            return FieldLine{QStringLiteral("Title"),
                             {QStringLiteral("Title"), QString::fromUtf8("מנהל"), QStringLiteral("Department")}};
        });
        p.insert(QStringLiteral("key receipt: key row"), [](PrintedPage& out) {
            PrintKeyReceiptSheet(out, receiptOf77());
            return FieldLine{QString::fromUtf8("ף"),
                             {HebrewKeyID, QString::fromUtf8("א5"), QStringLiteral("03/15/2024")}};
        });
        p.insert(QStringLiteral("key list by user: holder and key"), [](PrintedPage& out) {
            PickerSource source;
            source.keyUsers.push_back({QStringLiteral("77"), LastName, FirstName, QStringLiteral("SALES")});
            KeyIssueByUserInput in;
            in.context = context();
            for (const PickerLine& entry : AllPrintEntries(PickerKind::KeyUsers, source))
                in.users << ChosenKeyUser{entry.text, entry.identity, entry.fields};
            in.keys.push_back(changeKey(0, PadCut(HebrewKeyID, KeyIDWidth)));
            in.issued.push_back(
                {PadCut(HebrewKeyID, KeyIDWidth), QStringLiteral("12"), QStringLiteral("77"), 20240315});
            PrintKeyIssueByUser(out, in);
            return FieldLine{QStringLiteral("77"),
                             {QStringLiteral("77"), LastName, FirstName, HebrewKeyID, QStringLiteral("12")}};
        });
        p.insert(QStringLiteral("key issue chart: heading"), [](PrintedPage& out) {
            KeyIssueChartInput in;
            in.context = context();
            in.context.systemName = HebrewSystem;
            in.keys.push_back(changeKey(0, PadCut(QStringLiteral("K1"), KeyIDWidth)));
            in.entries << PadCut(QStringLiteral("K1"), KeyIDWidth);
            in.units.push_back({PadCut(QStringLiteral("K1"), KeyIDWidth), QStringLiteral("1")});
            PrintKeyIssueChart(out, in);
            return FieldLine{QStringLiteral("Chart"), {QStringLiteral("Chart"), HebrewSystem, QStringLiteral("K1")}};
        });
        p.insert(QStringLiteral("key issue chart: description, empty department, date"), [](PrintedPage& out) {
            KeyIssueChartInput in;
            in.context = context();
            PatternRow key = changeKey(0, PadCut(QStringLiteral("K1"), KeyIDWidth));
            key.description = DoorDescription;
            key.department = QString();
            in.keys.push_back(key);
            in.entries << PadCut(QStringLiteral("K1"), KeyIDWidth);
            in.units.push_back({PadCut(QStringLiteral("K1"), KeyIDWidth), QStringLiteral("1")});
            PrintKeyIssueChart(out, in);
            return FieldLine{QStringLiteral("03/15/2024"), {DoorDescription, QStringLiteral("03/15/2024")}};
        });
        return p;
    }();
    return all;
}

// The mixed descriptions and the order their parts stand in on the screen, from the left.
const QList<std::tuple<const char*, QString, QStringList>>& mixedSamples() {
    static const QList<std::tuple<const char*, QString, QStringList>> all = {
        {"Hebrew",
         QString::fromUtf8("חדר 12 קומה 3 Room 12"),
         {QStringLiteral("Room"), QString::fromUtf8("קומה"), QString::fromUtf8("חדר")}},
        {"Arabic",
         QString::fromUtf8("غرفة 12 طابق 3 Room 12"),
         {QStringLiteral("Room"), QString::fromUtf8("طابق"), QString::fromUtf8("غرفة")}},
    };
    return all;
}

// The prints of a key description, each with the description `text` on a key's line.
const QHash<QString, std::function<void(PrintedPage&, const QString&)>>& descriptionPrints() {
    static const QHash<QString, std::function<void(PrintedPage&, const QString&)>> all = [] {
        QHash<QString, std::function<void(PrintedPage&, const QString&)>> p;
        const auto key = [](const QString& text) {
            PatternRow row = changeKey(0, QStringLiteral("K0001"));
            row.description = text;
            return row;
        };
        p.insert(QStringLiteral("key list"), [key](PrintedPage& out, const QString& text) {
            PrintKeyList(out, chartBasics(), {key(text)}, UnitsMade{});
        });
        p.insert(QStringLiteral("complete chart"), [key](PrintedPage& out, const QString& text) {
            CompleteChartSetup setup;
            static_cast<ChartBasics&>(setup) = chartBasics();
            setup.size = 8;
            PrintCompleteChartPage(out, setup, 1, {key(text)});
        });
        p.insert(QStringLiteral("pinning print"), [](PrintedPage& out, const QString& text) {
            PinningPrintSetup setup;
            static_cast<ChartBasics&>(setup) = chartBasics();
            PrintPinningCharts(out, setup,
                               {{PinningCutsEntry(QStringLiteral("K1"), QStringLiteral("352461 "), 6), text}});
        });
        p.insert(QStringLiteral("key issue by department"), [](PrintedPage& out, const QString& text) {
            KeyIssueByDepartmentInput in = departmentOf77();
            in.keys.front().description = text;
            PrintKeyIssueByDepartment(out, in);
        });
        p.insert(QStringLiteral("doors by key: door"), [](PrintedPage& out, const QString& text) {
            DoorsByKeyInput in = doorsOfK1(false, false);
            in.doors.front().label = QStringLiteral("D7");
            in.doors.front().description = text;
            PrintDoorsByKey(out, in);
        });
        return p;
    }();
    return all;
}

// Where the parts of `text` stand, from the left, as Qt lays it out on the screen: a label's layout, its direction
// taken from the text.
QStringList screenOrder(const QString& text, const QStringList& parts, const QString& pdf) {
    {
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        QFont font(ReportFont);
        font.setPointSizeF(10);
        QTextLayout layout(text, font, &writer);
        QTextOption option;
        option.setTextDirection(Qt::LayoutDirectionAuto);
        layout.setTextOption(option);
        layout.beginLayout();
        layout.createLine().setLineWidth(1e5);
        layout.endLayout();
        layout.draw(&painter, QPointF(100, 1000));
    }
    QList<std::pair<double, QString>> placed;
    for (const PdfWord& word : pdfWords(pdf)) {
        for (const QString& part : parts) {
            if (partOf(word.text, part))
                placed.append({word.xMin, part});
        }
    }
    std::sort(placed.begin(), placed.end());
    QStringList order;
    for (const auto& [x, part] : placed) {
        if (order.isEmpty() || order.last() != part)
            order << part;
    }
    return order;
}

} // namespace

class TestFieldPlaces : public QObject {
    Q_OBJECT
private slots:
    void fieldsKeepTheirPlaces_data() {
        QTest::addColumn<QString>("print");
        QStringList names = prints().keys();
        names.sort();
        for (const QString& name : names)
            QTest::newRow(qPrintable(name)) << name;
    }
    void fieldsKeepTheirPlaces() {
        QFETCH(QString, print);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("fields.pdf"));
        FieldLine expected;
        const QString failed =
            printed(prints()[print], QString(print).replace(QRegularExpression("[^A-Za-z]+"), "-"), pdf, expected);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        const QString fault = placesFault(pdf, expected);
        QVERIFY2(fault.isEmpty(), qPrintable(fault + QStringLiteral("\n") + pdfText(pdf)));
    }

    // The screen itself: a label lays the mixed text out right to left, from its first letter.
    void screenShowsMixedTextFromItsFirstLetter() {
        QTemporaryDir dir;
        for (const auto& [sample, text, order] : mixedSamples())
            QCOMPARE(screenOrder(text, order, dir.filePath(QStringLiteral("screen.pdf"))), order);
    }

    void mixedDirectionPrintsAsTheScreenShowsIt_data() {
        QTest::addColumn<QString>("print");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("order");
        QStringList names = descriptionPrints().keys();
        names.sort();
        for (const QString& name : names) {
            for (const auto& [sample, text, order] : mixedSamples())
                QTest::addRow("%s, %s", qPrintable(name), sample) << name << text << order;
        }
    }
    void mixedDirectionPrintsAsTheScreenShowsIt() {
        QFETCH(QString, print);
        QFETCH(QString, text);
        QFETCH(QStringList, order);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("mixed.pdf"));
        const FieldPrintOfLine printOf = [&](PrintedPage& out) {
            descriptionPrints()[print](out, text);
            return FieldLine{QStringLiteral("Room"), order};
        };
        FieldLine expected;
        const QString failed =
            printed(printOf, QStringLiteral("mixed-") + QString(print).replace(' ', '-'), pdf, expected);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        const QString fault = placesFault(pdf, expected);
        QVERIFY2(fault.isEmpty(), qPrintable(fault + QStringLiteral("\n") + pdfText(pdf)));
    }
};

QTEST_MAIN(TestFieldPlaces)
#include "tst_fieldplaces.moc"
