/*
 * Drives the pinning-chart windows through a stub main page registered as "frmMain". The stub
 * carries the headings, key fields and master-level cell that the chart reads. pin() sets the
 * shared IC flag and control key, selects a key on the stub, shows it and calls ShowPinningChart.
 * Tests then read the chart's labels by object name through texts, text and visible. Printed
 * output goes to a PDF file that is checked with the pdfinfo and pdfimages commands. Each test
 * gets a fresh OpenedInstallation in init, and cleanup drops it after clearing the PDF target.
 */
#include "common/TextEncoder.h"
#include "design/PinningWindows.h"
#include "design/WindowImagePrint.h"
#include "fixtures/OpenedInstallation.h"
#include "platform/HelpAccess.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Set as AppTitle in init and expected as the title of the warning boxes, through the title
// provider set in initTestCase.
const QString Title = QStringLiteral("Keyloom II for Test Locksmiths");
// Compared exactly, including the leading blank, once for every message box the test answers.
const QString MasterLevelWarning =
    QStringLiteral(" This Key is a Master Level Key! You should not key a cylinder to this Pattern!");

// The main page as far as the charts read it: its headings, the selected key's fields and the master-level cell.
class MainPageStub : public RegisteredWindow {
public:
    // Only the children and their object names matter, since the chart finds them with findChild;
    // no layout is built.
    MainPageStub() {
        for (const char* name : {"lblSystem", "lblAddress", "lblCuts", "lblNumofPins"})
            label(name);
        department = new QComboBox(this);
        department->setObjectName(QStringLiteral("cmbDepartment"));
        department->setEditable(true);
        for (const char* name : {"txtDescription", "txtKeyID", "txtKeyway"})
            (new QLineEdit(this))->setObjectName(QLatin1String(name));
        // Creates ChgKey_105 to ChgKey_108. select() writes to ChgKey_(101 + pins), so these cover
        // keys of 4 to 7 pins; 5 pins uses ChgKey_106.
        for (int cell = 105; cell <= 108; ++cell)
            (new QLabel(this))->setObjectName(QStringLiteral("ChgKey_%1").arg(cell));
    }

    // The selected key of a system of `pins` pins whose master key is `master`.
    void select(const QString& cuts, const QString& master, int pins) {
        findChild<QLabel*>(QStringLiteral("lblSystem"))->setText(QStringLiteral("North Campus"));
        findChild<QLabel*>(QStringLiteral("lblAddress"))->setText(QStringLiteral("1 College Road"));
        findChild<QLabel*>(QStringLiteral("lblNumofPins"))->setText(QString::number(pins));
        findChild<QLabel*>(QStringLiteral("lblCuts"))->setText(cuts);
        // The department is set as edit text on the editable combo, not as one of its items.
        department->setEditText(QStringLiteral("FACILITIES"));
        findChild<QLineEdit*>(QStringLiteral("txtDescription"))->setText(QStringLiteral("Boiler room"));
        findChild<QLineEdit*>(QStringLiteral("txtKeyID"))->setText(QStringLiteral("BR-1"));
        findChild<QLineEdit*>(QStringLiteral("txtKeyway"))->setText(QStringLiteral("KW1"));
        // The master key goes into the cell's "tag" property with a trailing blank. For master
        // "52468" and 5 pins, ChgKey_106 gets tag "52468 ".
        findChild<QLabel*>(QStringLiteral("ChgKey_%1").arg(101 + pins))->setProperty("tag", master + QLatin1Char(' '));
    }

    QComboBox* department = nullptr;

private:
    void label(const char* name) { (new QLabel(this))->setObjectName(QLatin1String(name)); }
};

QString texts(QWidget* chart, const char* name, int count) {
    QStringList shown;
    for (int i = 0; i < count; ++i) {
        const auto* label = chart->findChild<QLabel*>(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i));
        shown << (label ? label->text() : QStringLiteral("<none>"));
    }
    return shown.join(QLatin1Char('|'));
}

QString text(QWidget* chart, const char* name) {
    const auto* label = chart->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<none>");
}

// Uses isHidden rather than isVisible, so a label counts as shown unless it was hidden itself,
// whatever its window's state.
bool visible(QWidget* chart, const QString& name) {
    const auto* label = chart->findChild<QLabel*>(name);
    return label && !label->isHidden();
}

// Waits up to 30 s for pdfinfo and reads the number after "Pages:". It returns -1 if the command
// fails or prints no such line.
int pdfPages(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    process.waitForFinished(30000);
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

// The resolution (pixels per inch across) of the first picture of a PDF file, as pdfimages lists it.
double pdfPictureResolution(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    process.waitForFinished(30000);
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    for (const QString& line : lines.mid(2)) {
        // lines.mid(2) skips the header and its rule line. simplified() collapses the column
        // padding, so with page as field 0, field 12 is x-ppi. Lines with fewer than 14 fields,
        // such as the trailing empty one, are passed over.
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        if (fields.size() >= 14)
            return fields.at(12).toDouble();
    }
    // -1 means no picture row was listed, which the caller treats as a failed print.
    return -1;
}

// Removing all whitespace lets wrapped text, with blanks or line breaks inserted anywhere, compare
// equal to the unwrapped original.
QString withoutBlanks(QString text) {
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

} // namespace

class TestPinningCharts : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenedInstallation> m_install;
    // One temporary folder for the whole test case. The PDF names include the data tag, so rows do
    // not overwrite each other's files.
    QTemporaryDir m_dir;

    // Returns the main page through the registry under the name registered in initTestCase, typed
    // as the stub.
    MainPageStub* mainPage() { return WindowRegistry::instance().load<MainPageStub>(QStringLiteral("frmMain")); }

    // The main page shows the key; its Pinning command asks for the chart.
    QWidget* pin(const QString& cuts, const QString& master, int pins, bool ic) {
        // The IC flag and control key are set before the chart is asked for, since the chart reads
        // them from the shared state. Only IC systems get a control key.
        Shared().ICCoreSystem = ic;
        Shared().ControlKeyCuts = ic ? QStringLiteral("68135") : QString();
        mainPage()->select(cuts, master, pins);
        WindowRegistry::instance().show(QStringLiteral("frmMain"));
        // A null return means no chart replaced the main page, as when a warning is cancelled or
        // the pinning right is missing.
        return ShowPinningChart();
    }

    QPushButton* button(QWidget* chart, const char* name) { return chart->findChild<QPushButton*>(name); }

private slots:
    // Window registration happens once per test case. The title provider reads AppTitle when a
    // message is shown, so the title set later in init is the one used.
    void initTestCase() {
        RegisterPinningWindows();
        WindowRegistry::instance().registerWindow(QStringLiteral("frmMain"), [] { return new MainPageStub; });
        Messages::setTitleProvider([] { return Shared().AppTitle; });
        QVERIFY(m_dir.isValid());
    }

    // Every test starts from a new installation with all rights granted. Tests that need a right
    // withdrawn clear it themselves afterwards.
    void init() {
        m_install = std::make_unique<OpenedInstallation>();
        QVERIFY2(m_install->ok(), qPrintable(m_install->error()));
        OpenedInstallation::grantAllRights();
        Shared().AppTitle = Title;
        Shared().CurrentLockBrand = QStringLiteral("Dexter");
    }

    // The PDF target is cleared first, so a later test never writes into the previous test's file.
    void cleanup() {
        WindowPrintTarget::setPdfFile(QString());
        m_install.reset();
    }

    // Key 35247 on master 52468 (control key 68135), with the sizes of the supplied brand Dexter.
    void chartsTheWorkedKey_data() {
        QTest::addColumn<bool>("ic");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::newRow("standard") << false << "frmPinningChart"
                                  << "Keyloom II - Pinning Pattern";
        QTest::newRow("interchangeable core") << true << "frmPinningChartIC"
                                              << "Keyloom - Pinning Pattern for IC Core";
    }
    void chartsTheWorkedKey() {
        QFETCH(bool, ic);
        QFETCH(QString, window);
        QFETCH(QString, caption);
        // Key cuts carry a trailing blank, as on the main page. Bottom pins equal the key's
        // digits. Top pins equal the per-chamber difference from the master: |5-3|=2, |2-5|=3,
        // |4-2|=2, |6-4|=2, |8-7|=1.
        QWidget* chart = pin(QStringLiteral("35247 "), QStringLiteral("52468"), 5, ic);
        QVERIFY(chart);
        QCOMPARE(chart->objectName(), window);
        QCOMPARE(chart->windowTitle(), caption);
        QVERIFY(chart->isVisible());
        // Showing the chart hides the main page.
        QVERIFY(!mainPage()->isVisible());
        QVERIFY(m_install->messages.shown().isEmpty());
        QVERIFY(!Shared().MasterLevelKey);
        QCOMPARE(HelpAccess::context(chart), 470);

        QCOMPARE(text(chart, "lblSystem"), QStringLiteral("North Campus"));
        QCOMPARE(text(chart, "lblAddress"), QStringLiteral("1 College Road"));
        QCOMPARE(text(chart, "lblDepartment"), QStringLiteral("FACILITIES"));
        QCOMPARE(text(chart, "lblDescription"), QStringLiteral("Boiler room"));
        QCOMPARE(text(chart, "lblKeyID"), QStringLiteral("BR-1"));
        QCOMPARE(text(chart, "lblKeyWay"), QStringLiteral("KW1"));
        QCOMPARE(text(chart, "lblCuts"), QStringLiteral("35247 "));

        QCOMPARE(texts(chart, "lblBottomPins", 5), QStringLiteral("3|2|2|4|7"));
        QCOMPARE(texts(chart, "lblTopPins", 5), QStringLiteral("2|3|2|2|1"));
        // Seven size labels exist. For a five-pin key, chambers 5 and 6 are left with empty text.
        QCOMPARE(texts(chart, "lblBot", 7), QStringLiteral(".210|.195|.195|.225|.270||"));
        QCOMPARE(texts(chart, "lblTop", 7), QStringLiteral(".030|.045|.030|.030|.015||"));
        // Pin labels past the key's pin count are hidden, not just emptied.
        for (int j = 0; j < 7; ++j) {
            QCOMPARE(visible(chart, QStringLiteral("lblBottomPins_%1").arg(j)), j < 5);
            QCOMPARE(visible(chart, QStringLiteral("lblTopPins_%1").arg(j)), j < 5);
        }
        if (ic) {
            QCOMPARE(texts(chart, "lblControlPins", 5), QStringLiteral("B|D|7|7|7"));
            QCOMPARE(texts(chart, "lblDrivePins", 5), QStringLiteral("7|5|C|A|8"));
            QVERIFY(!visible(chart, QStringLiteral("lblDrivePins_5")));
            // Only the first line of this label is compared.
            QCOMPARE(text(chart, "lblDrivePins_7").split(QLatin1Char('\n')).first(), QStringLiteral("A=10"));
            // Dexter's top sizes are those of the tall-pin example: 0.015 for each unit of the tall pin.
            QCOMPARE(texts(chart, "lblTall", 10),
                     QStringLiteral(" .150| .165| .180| .195| .210| .225| .240| .255| .270| .285"));
        }
    }

    // Without the main page the chart reads the open system's selected cell from the key-system file.
    void chartsTheSelectedCellOfTheOpenSystem() {
        QString master = QStringLiteral("52468");
        QString key = QStringLiteral("35247 ");
        QString control = QStringLiteral("68135 ");
        // EncodeText turns each string into its stored form and reports success. The chart must
        // still show the cuts decoded, as the lblCuts check below requires.
        QVERIFY(EncodeText(master) && EncodeText(key) && EncodeText(control));
        Database& db = *Shared().KeySystemDB;
        QVERIFY(db.exec(QStringLiteral("INSERT INTO KeySystem (SystemID, SystemName, Address, LockBrand, NumberOfPins, "
                                       "MasterKey) VALUES (7, 'West Wing', '9 Mill Lane', 'Dexter', 5, ?)"),
                        {master}));
        const QString row =
            QStringLiteral("INSERT INTO Patterns (SystemNumber, PageNumber, Position, Serial, Cuts, "
                           "Label, KeyWay, Department, Description) VALUES (7, ?, ?, ?, ?, ?, ?, ?, ?)");
        // The key row sits at page 1, position 6, serial 1. Its keyway is padded with blanks, and
        // the chart shows it trimmed.
        QVERIFY(db.exec(row, {1, 6, 1, key, QStringLiteral("WW-6"), QStringLiteral("KW2     "),
                              QStringLiteral("STORES"), QStringLiteral("Loading bay")}));
        // The control key's cuts are stored only in this position-200 row. The control pins shown
        // must still match the main-page case, where the control key came from the shared state.
        QVERIFY(db.exec(row, {1, 200, 2, control, QString(), QString(), QString(), QString()}));
        SharedState& shared = Shared();
        // With no main page shown, these three values are what point the chart at the key row
        // inserted above.
        shared.CurrentSystemID = 7;
        shared.CurrentPage = 1;
        shared.CurrentPosition = 6;
        shared.ICCoreSystem = true;

        QWidget* chart = ShowPinningChart();
        QVERIFY(chart);
        QCOMPARE(chart->objectName(), QStringLiteral("frmPinningChartIC"));
        QCOMPARE(text(chart, "lblSystem"), QStringLiteral("West Wing"));
        QCOMPARE(text(chart, "lblDescription"), QStringLiteral("Loading bay"));
        QCOMPARE(text(chart, "lblKeyID"), QStringLiteral("WW-6"));
        QCOMPARE(text(chart, "lblKeyWay"), QStringLiteral("KW2"));
        QCOMPARE(text(chart, "lblCuts"), QStringLiteral("35247 "));
        QCOMPARE(texts(chart, "lblBottomPins", 5), QStringLiteral("3|2|2|4|7"));
        QCOMPARE(texts(chart, "lblTopPins", 5), QStringLiteral("2|3|2|2|1"));
        QCOMPARE(texts(chart, "lblControlPins", 5), QStringLiteral("B|D|7|7|7"));
        QCOMPARE(texts(chart, "lblDrivePins", 5), QStringLiteral("7|5|C|A|8"));
    }

    // A chart still loaded from a seven-pin key, asked for a four-pin key: chambers 4 to 6 are left empty.
    void aShorterKeyLeavesTheLastChambersEmpty() {
        // The first request builds the chart for seven chambers. The second reuses the loaded
        // chart with a four-pin key.
        QWidget* chart = pin(QStringLiteral("3524713 "), QStringLiteral("5246802"), 7, false);
        QVERIFY(chart);
        QCOMPARE(texts(chart, "lblBottomPins", 7), QStringLiteral("3|2|2|4|7|0|2"));
        chart = pin(QStringLiteral("3524 "), QStringLiteral("5246"), 4, false);
        QVERIFY(chart);
        QCOMPARE(texts(chart, "lblBottomPins", 4), QStringLiteral("3|2|2|4"));
        // Chambers 4 to 6 must be cleared rather than keep the seven-pin sizes.
        QCOMPARE(texts(chart, "lblBot", 7), QStringLiteral(".210|.195|.195|.225|||"));
        QCOMPARE(texts(chart, "lblTop", 7), QStringLiteral(".030|.045|.030|.030|||"));
        for (int j = 0; j < 7; ++j)
            QCOMPARE(visible(chart, QStringLiteral("lblBottomPins_%1").arg(j)), j < 4);
    }

    // Key 55247 shares its first cut with master 52468.
    void warnsOfAMasterLevelKey_data() {
        QTest::addColumn<bool>("ic");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("shown"); // empty: no chart, the main page stays
        using A = Messages::Answer;
        // IC rows need two OKs before the chart appears. A Cancel at either box leaves the main
        // page in place.
        QTest::newRow("standard, OK") << false << QList<int>{int(A::Ok)} << "frmPinningChart";
        QTest::newRow("standard, Cancel") << false << QList<int>{int(A::Cancel)} << "";
        QTest::newRow("IC, OK twice") << true << QList<int>{int(A::Ok), int(A::Ok)} << "frmPinningChartIC";
        QTest::newRow("IC, OK then Cancel") << true << QList<int>{int(A::Ok), int(A::Cancel)} << "";
        QTest::newRow("IC, Cancel") << true << QList<int>{int(A::Cancel)} << "";
    }
    void warnsOfAMasterLevelKey() {
        QFETCH(bool, ic);
        QFETCH(QList<int>, answers);
        QFETCH(QString, shown);
        // The answers are queued before pin(), so each warning box takes the next queued answer
        // instead of waiting for a user.
        for (int answer : answers)
            m_install->messages.answer(static_cast<Messages::Answer>(answer));
        QWidget* chart = pin(QStringLiteral("55247 "), QStringLiteral("52468"), 5, ic);

        // One warning is shown per queued answer: a first Cancel stops before a second box.
        QCOMPARE(m_install->messages.texts(), QStringList(answers.size(), MasterLevelWarning));
        QCOMPARE(m_install->messages.last().buttons, Messages::Buttons::OkCancel);
        QCOMPARE(m_install->messages.last().title, Title);
        // Every queued answer was used and none is left over for a later box.
        QCOMPARE(m_install->messages.pending(), 0);
        // MasterLevelKey ends up set only in the rows where the chart was refused.
        QCOMPARE(Shared().MasterLevelKey, shown.isEmpty());
        if (shown.isEmpty()) {
            QVERIFY(!chart);
            QVERIFY(mainPage()->isVisible());
            QVERIFY(!WindowRegistry::instance().isLoaded(ic ? QStringLiteral("frmPinningChartIC")
                                                            : QStringLiteral("frmPinningChart")));
            return;
        }
        QVERIFY(chart);
        QCOMPARE(chart->objectName(), shown);
        QVERIFY(!mainPage()->isVisible());
        // In the first chamber the key and master both cut 5, so the top pin is |5-5|=0.
        QCOMPARE(texts(chart, "lblBottomPins", 5), QStringLiteral("5|2|2|4|7"));
        QCOMPARE(texts(chart, "lblTopPins", 5), QStringLiteral("0|3|2|2|1"));
        QCOMPARE(text(chart, "lblTop_0"), QStringLiteral(" ")); // Dexter's size of top pin 0: never set
    }

    void okGoesBackToTheMainPage() {
        QWidget* chart = pin(QStringLiteral("35247 "), QStringLiteral("52468"), 5, false);
        QVERIFY(chart);
        QTest::mouseClick(button(chart, "cmdHelp"), Qt::LeftButton);
        QCOMPARE(HelpAccess::lastTopic(), 300);
        QTest::mouseClick(button(chart, "cmdOK"), Qt::LeftButton);
        // OK unloads the chart rather than only hiding it, and the main page returns.
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("frmPinningChart")));
        QVERIFY(mainPage()->isVisible());
    }

    void showsNothingWithoutTheRightToReadPinning() {
        Shared().PermReadPrintPinning = false;
        mainPage()->select(QStringLiteral("35247 "), QStringLiteral("52468"), 5);
        // Loading through the registry bypasses ShowPinningChart. Without the right, the chart
        // leaves every field empty.
        QWidget* chart = WindowRegistry::instance().load(QStringLiteral("frmPinningChartIC"));
        QVERIFY(chart);
        QCOMPARE(text(chart, "lblSystem"), QString());
        QCOMPARE(text(chart, "lblCuts"), QString());
        // "||||" is five labels, all empty.
        QCOMPARE(texts(chart, "lblBottomPins", 5), QStringLiteral("||||"));
        QCOMPARE(texts(chart, "lblTall", 2), QStringLiteral("|"));
        // Unloaded so the request below builds the chart from scratch.
        WindowRegistry::instance().unload(QStringLiteral("frmPinningChartIC"));

        // Asked for as the main page asks, no chart replaces the main page.
        QVERIFY(!pin(QStringLiteral("35247 "), QStringLiteral("52468"), 5, false));
        QVERIFY(mainPage()->isVisible());
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("frmPinningChart")));
        QVERIFY(m_install->messages.shown().isEmpty());
    }

    void showsNoSizesOfABrandWithoutThem() {
        // A brand with no row of pin sizes in the table.
        Shared().CurrentLockBrand = QStringLiteral("Medeco");
        QWidget* chart = pin(QStringLiteral("35247 "), QStringLiteral("52468"), 5, true);
        QVERIFY(chart);
        QCOMPARE(texts(chart, "lblBottomPins", 5), QStringLiteral("3|2|2|4|7"));
        // Pin numbers still come from the cuts, but the size labels stay empty. The tall-pin
        // labels show " 0000" in place of sizes.
        QCOMPARE(texts(chart, "lblBot", 5), QStringLiteral("||||"));
        QCOMPARE(texts(chart, "lblTall", 10), QStringList(10, QStringLiteral(" 0000")).join(QLatin1Char('|')));
    }

    // A long description and address wrap within the chart: the window stays on the screen, nothing of either text is
    // lost, and the printed image keeps its smallest text at 6 pt or more.
    void longHeadingsWrapWithinTheScreen_data() {
        QTest::addColumn<bool>("ic");
        QTest::addColumn<QString>("description");
        const QString words = QStringLiteral("Boiler room, north wing, second basement level, beside the loading dock "
                                             "and the old generator hall, key kept by the facilities night shift");
        QTest::newRow("standard, words") << false << words;
        QTest::newRow("interchangeable core, words") << true << words;
        // A single 160-character word offers no break point, yet the window must still fit on the
        // screen.
        QTest::newRow("standard, one long word") << false << QString(160, QLatin1Char('W'));
        // The family emoji is one glyph made of several code points joined together. Wrapping must
        // not split it into replacement characters, which the check on lblDescription below rules
        // out.
        QTest::newRow("standard, emoji") << false
                                         << QString(60, QLatin1Char('X')) +
                                                QString::fromUtf8("👨‍👩‍👧‍👦").repeated(30);
    }
    void longHeadingsWrapWithinTheScreen() {
        QFETCH(bool, ic);
        QFETCH(QString, description);
        const QString pdf = m_dir.filePath(QStringLiteral("long-%1.pdf").arg(QTest::currentDataTag()));
        WindowPrintTarget::setPdfFile(pdf);
        Shared().ICCoreSystem = ic;
        Shared().ControlKeyCuts = ic ? QStringLiteral("68135") : QString();
        mainPage()->select(QStringLiteral("35247 "), QStringLiteral("52468"), 5);
        // The description is replaced after select(), so the chart reads the long text instead of
        // the stub's short one.
        mainPage()->findChild<QLineEdit*>(QStringLiteral("txtDescription"))->setText(description);
        const QString address =
            QStringLiteral("Building 14, 1 College Road, Northfield Industrial Estate, Unit 7 to 9");
        mainPage()->findChild<QLabel*>(QStringLiteral("lblAddress"))->setText(address);
        WindowRegistry::instance().show(QStringLiteral("frmMain"));
        QWidget* chart = ShowPinningChart();
        QVERIFY(chart && chart->isVisible());

        QCOMPARE(withoutBlanks(text(chart, "lblDescription")), withoutBlanks(description));
        QCOMPARE(withoutBlanks(text(chart, "lblAddress")), withoutBlanks(address));
        QVERIFY(!text(chart, "lblDescription").contains(QChar::ReplacementCharacter));
        const QRect screen = chart->screen()->availableGeometry();
        // The check uses frameGeometry, so the title bar must also lie within the screen's
        // available area.
        QVERIFY2(screen.contains(chart->frameGeometry()),
                 qPrintable(QStringLiteral("window %1,%2 %3x%4 on a screen %5 wide")
                                .arg(chart->frameGeometry().x())
                                .arg(chart->frameGeometry().y())
                                .arg(chart->frameGeometry().width())
                                .arg(chart->frameGeometry().height())
                                .arg(screen.width())));

        QTest::mouseClick(button(chart, "cmdPrint"), Qt::LeftButton);
        const double ppi = pdfPictureResolution(pdf);
        QVERIFY2(ppi > 0, qPrintable(pdf));
        // 100 pt is only a starting bound. The loop keeps the smallest font among visible labels
        // that show text.
        double smallest = 100;
        for (const QLabel* label : chart->findChildren<QLabel*>()) {
            if (label->isVisible() && !label->text().isEmpty())
                smallest = std::min(smallest, QFontInfo(label->font()).pointSizeF());
        }
        // Printed size = screen point size × screen dpi / picture ppi. Text of 8 pt at 96 dpi
        // stays 8 pt in a 96 ppi picture, but prints at 4 pt in a 192 ppi one and would fail.
        const double printed = smallest * chart->logicalDpiX() / ppi;
        QVERIFY2(printed >= 6.0, qPrintable(QStringLiteral("smallest text printed at %1 pt").arg(printed)));
    }

    void printsTheChart_data() {
        QTest::addColumn<bool>("ic");
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("printerWorks");
        QTest::addColumn<bool>("printed");
        QTest::addColumn<QStringList>("messages");
        const QStringList none;
        const QStringList failure{QStringLiteral("Check Printer Connection and retry.")};
        QTest::newRow("standard") << false << true << true << true << none;
        QTest::newRow("interchangeable core") << true << true << true << true << none;
        QTest::newRow("printer fails") << false << true << false << false << failure;
        QTest::newRow("no right to run reports") << false << false << true << false << none;
    }
    void printsTheChart() {
        QFETCH(bool, ic);
        QFETCH(bool, right);
        QFETCH(bool, printerWorks);
        QFETCH(bool, printed);
        QFETCH(QStringList, messages);
        // A path inside a folder that does not exist makes the print fail.
        const QString pdf = printerWorks ? m_dir.filePath(QStringLiteral("%1.pdf").arg(QTest::currentDataTag()))
                                         : m_dir.filePath(QStringLiteral("missing/folder/chart.pdf"));
        // Removes any earlier file, so existence afterwards proves this print wrote it.
        QFile::remove(pdf);
        WindowPrintTarget::setPdfFile(pdf);
        // Without the right to run reports, printing writes nothing and shows no message.
        Shared().PermRunReports = right;
        QWidget* chart = pin(QStringLiteral("35247 "), QStringLiteral("52468"), 5, ic);
        QVERIFY(chart);

        QTest::mouseClick(button(chart, "cmdPrint"), Qt::LeftButton);
        QCOMPARE(QFileInfo::exists(pdf), printed);
        if (printed)
            QCOMPARE(pdfPages(pdf), 1);
        QCOMPARE(m_install->messages.texts(), messages);
        if (!messages.isEmpty())
            QCOMPARE(m_install->messages.last().title, QStringLiteral("Printer Not Found"));
        // Whatever happened during printing, the three buttons are visible afterwards and the
        // chart stays open.
        for (const char* name : {"cmdOK", "cmdPrint", "cmdHelp"})
            QVERIFY2(button(chart, name)->isVisible(), name);
        QVERIFY(chart->isVisible());
    }
};

QTEST_MAIN(TestPinningCharts)
#include "tst_pinningcharts.moc"
