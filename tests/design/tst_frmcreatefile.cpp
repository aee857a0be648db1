/*
 * Drives the create-master-key window through its widgets as an operator would, and checks what it
 * shows, what it writes to the key-system file and which windows it leaves loaded. initTestCase
 * registers the new-system windows once and puts ChooserStub and a plain widget in place of the
 * chooser and the brand window. init builds a fresh OpenedInstallation with every right before
 * each test, and cleanup drops it, so each test starts from an empty key-system file. The helpers
 * count rows through Shared().KeySystemDB, and install().messages records each message box shown,
 * which the tests compare against the program's wording.
 */
#include "common/PageCellModel.h"
#include "common/TextEncoder.h"
#include "design/ChangeKeyPreview.h"
#include "design/CreateKeySystem.h"
#include "design/NewSystemWindows.h"
#include "design/RandomMaster.h"
#include "design/frmCreateFile.h"
#include "fixtures/HeldDataFile.h"
#include "fixtures/NewSystemDefinitions.h"
#include "fixtures/OpenedInstallation.h"
#include "fixtures/WindowDriving.h"
#include "platform/FieldNavigation.h"
#include "platform/HelpAccess.h"
#include "shell/ChooserWindows.h"
#include "shell/CloseDown.h"

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Set as Shared().AppTitle in init; the title provider installed in initTestCase returns it, so a
// message shown without a title of its own carries this text.
const QString Title = QStringLiteral("Keyloom II for Test Locksmiths");

// The chooser as far as this window needs it: it lists the systems by name and remembers which one Open opened.
class ChooserStub : public RegisteredWindow {
public:
    // One value for every stub instance, read after the window has acted; init clears it so a test
    // sees only its own Open click. It stays empty if Open is clicked with no current item.
    static inline QString opened;

    // Sorting is on, so the list is in ascending name order whatever order the query returns;
    // "Annex" therefore comes before "North Campus".
    ChooserStub() {
        list = new QListWidget(this);
        list->setObjectName(QStringLiteral("lstSystemFiles"));
        list->setSortingEnabled(true);
        auto* open = new QPushButton(QStringLiteral("&Open"), this);
        open->setObjectName(QStringLiteral("cmdOpen"));
        QObject::connect(open, &QPushButton::clicked, this,
                         [this] { opened = list->currentItem() ? list->currentItem()->text() : QString(); });
    }
    // Lists the name of every KeySystem row and makes the first row current, so Open has an item
    // to report even if nothing else picks one.
    void Form_Load() override {
        QSqlQuery names = Shared().KeySystemDB->select(QStringLiteral("SELECT SystemName FROM KeySystem"));
        while (names.next())
            list->addItem(names.value(0).toString());
        if (list->count() > 0)
            list->setCurrentRow(0);
    }
    QListWidget* list;
};

// Runs a scalar query against the shared key-system file; a NULL result, such as max() over no
// rows, reads as 0.
int count(const QString& sql, const QVariantList& values = {}) {
    return Shared().KeySystemDB->scalar(sql, values).toInt();
}

// Number of systems in the file, used to show that a refused or failed Create wrote nothing.
int systems() {
    return count(QStringLiteral("SELECT count(*) FROM KeySystem"));
}

// Number of pattern rows over every system, the second half of the nothing-written checks.
int patterns() {
    return count(QStringLiteral("SELECT count(*) FROM Patterns"));
}

// Creates a 4-pin system with master 2468 directly, without the window. QVERIFY returns only from
// this helper, so a failure is recorded while the calling test goes on.
void addSystem(const QString& name) {
    NewSystemDefinition d = StandardSystem(QStringLiteral("4"), QStringLiteral("2468"));
    d.systemName = name;
    QVERIFY(CreateKeySystem(*Shared().KeySystemDB, d).created);
}

// Inserts a brand with only its name; the other columns take their table defaults.
void addBrandRow(const QString& name) {
    QVERIFY(Shared().KeySystemDB->exec(QStringLiteral("INSERT INTO Manufacturer (Name) VALUES (?)"), {name}));
}

// Types into a field as the operator does after moving into it: the field's text selected, then each key.
void typeInto(QLineEdit* field, const QString& keys) {
    // Selecting first makes the first key replace the whole text, as it does when the field is
    // entered by Tab.
    field->selectAll();
    QTest::keyClicks(field, keys);
}

// Texts of the list's items in their shown order.
QStringList listLines(QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// Texts of the combo box's items in their shown order, apart from the edit text.
QStringList comboItems(QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

} // namespace

// Each accessor looks the window up in the registry by name on every call, so after the window has
// been unloaded window() returns null and the tests check isLoaded instead of touching its
// widgets.
class TestCreateFileWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenedInstallation> m_install;

    // Valid only between init and cleanup, while m_install holds an installation.
    OpenedInstallation& install() { return *m_install; }

    // Widgets are found by objectName; a missing name gives null, which the tests check with
    // QVERIFY before use.
    QWidget* window() { return WindowRegistry::instance().window(QStringLiteral("frmCreateFile")); }
    template <class T> T* field(const char* name) { return window()->findChild<T*>(QLatin1String(name)); }
    QLineEdit* edit(const char* name) { return field<QLineEdit>(name); }
    QPushButton* button(const char* name) { return field<QPushButton>(name); }

    // Returns the window shown and made active, or null, which every test checks before going on.
    QWidget* openWindow() { return WindowDriving::showActive(QStringLiteral("frmCreateFile")); }

    // Gives the field the focus as the operator does, so that the window's focus handling runs.
    void focus(QWidget* widget) { WindowDriving::tabInto(widget); }

    // setText runs no keystroke handling, so these fields take the values as given; the master is
    // typed last, key by key, so the preview is worked out from the cut fields already set. The
    // defaults give cuts 0 to 9 by steps of 2 with safety factor 7.
    void enterSystem(const QString& pins, const QString& master, const QString& minimum = QStringLiteral("0"),
                     const QString& maximum = QStringLiteral("9"), const QString& increment = QStringLiteral("2"),
                     const QString& safety = QStringLiteral("7")) {
        edit("txtSystemName")->setText(QStringLiteral("North Campus"));
        edit("txtSystemAddress")->setText(QStringLiteral("1 College Road"));
        edit("txtMinimumPin")->setText(minimum);
        edit("txtMaximumPin")->setText(maximum);
        edit("txtIncrement")->setText(increment);
        edit("txtNumberofPins")->setText(pins);
        edit("txtSafetyFactor")->setText(safety);
        typeInto(edit("txtMasterKey"), master);
    }

private slots:
    // Runs once for the whole class: the window factories stay registered across tests, while the
    // installation and its file are rebuilt in init.
    void initTestCase() {
        HeldDataFile::useShortBusyWait();
        RegisterNewSystemWindows();
        // The stub lets a test see which system the chooser was asked to open without the real
        // chooser going on to the main window.
        WindowRegistry::instance().registerWindow(QStringLiteral("frmOpenFile"), [] { return new ChooserStub; });
        // A bare widget, so the brand tests can check that the brand window was loaded and shown
        // without running any code of its own.
        WindowRegistry::instance().registerWindow(QStringLiteral("frmManufacturer"), [] { return new QWidget; });
        Messages::setTitleProvider([] { return Shared().AppTitle; });
        FieldNavigation::install();
    }

    // Every right is granted here; the tests of refused rights take one away afterwards through
    // Shared().
    void init() {
        m_install = std::make_unique<OpenedInstallation>();
        QVERIFY2(install().ok(), qPrintable(install().error()));
        OpenedInstallation::grantAllRights();
        Shared().AppTitle = Title;
        ChooserStub::opened.clear();
    }

    // Releases the installation before the next test's init builds another.
    void cleanup() { m_install.reset(); }

    // Rows give the text shown after the keys. Pin counts stay within 4 to 7: 9 shows 7 and an
    // emptied count shows 4. For the largest cut, the 2 replaces the 1 and is shown as 5.
    void numericFieldsKeepTheirRange_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        // Each keystroke replaces the whole text of the depth, safety-factor and pin fields.
        QTest::newRow("largest cut 1 then 2") << "txtMaximumPin"
                                              << "12"
                                              << "5";
        QTest::newRow("largest cut 7") << "txtMaximumPin"
                                       << "7"
                                       << "7";
        QTest::newRow("smallest cut 5") << "txtMinimumPin"
                                        << "5"
                                        << "4";
        QTest::newRow("smallest cut 3") << "txtMinimumPin"
                                        << "3"
                                        << "3";
        QTest::newRow("smallest cut a letter") << "txtMinimumPin"
                                               << "x"
                                               << "0";
        QTest::newRow("smallest cut emptied") << "txtMinimumPin"
                                              << "\b"
                                              << "0";
        QTest::newRow("safety factor 1") << "txtSafetyFactor"
                                         << "1"
                                         << "2";
        QTest::newRow("pins 9") << "txtNumberofPins"
                                << "9"
                                << "7";
        QTest::newRow("pins emptied") << "txtNumberofPins"
                                      << "\b"
                                      << "4";
        QTest::newRow("pins 5") << "txtNumberofPins"
                                << "5"
                                << "5";
        // The increment appends: a second digit goes over 4.
        QTest::newRow("increment 3 then 1") << "txtIncrement"
                                            << "31"
                                            << "4";
        // An increment of 0 is shown as 1.
        QTest::newRow("increment 0") << "txtIncrement"
                                     << "0"
                                     << "1";
    }

    // The "\b" rows stand for emptying the field: all text selected, then one Backspace.
    void numericFieldsKeepTheirRange() {
        QFETCH(QString, name);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QVERIFY(openWindow());
        QLineEdit* box = edit(qPrintable(name));
        QVERIFY(box);
        // Emptying is done with a real key so the same key handling runs as for typed digits.
        if (keys == QLatin1String("\b")) {
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Backspace);
        } else {
            typeInto(box, keys);
        }
        QCOMPARE(box->text(), shown);
    }

    // A field clicked into with the mouse takes what is typed in place of what it showed: typing 4 into the pin
    // count that shows 6 gives 4, not 64 clamped to 7.
    void clickedFieldTakesTheTypedValue_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("number of pins") << "txtNumberofPins"
                                        << "4"
                                        << "4";
        QTest::newRow("largest cut") << "txtMaximumPin"
                                     << "7"
                                     << "7";
        QTest::newRow("safety factor") << "txtSafetyFactor"
                                       << "5"
                                       << "5";
        QTest::newRow("smallest cut") << "txtMinimumPin"
                                      << "3"
                                      << "3";
        QTest::newRow("increment") << "txtIncrement"
                                   << "3"
                                   << "3";
        QTest::newRow("name") << "txtSystemName"
                              << "South Campus"
                              << "South Campus";
        QTest::newRow("master key") << "txtMasterKey"
                                    << "135791"
                                    << "135791";
    }
    // The address is clicked first so that the click on the field under test is a real change of
    // focus made by the mouse, not by Tab.
    void clickedFieldTakesTheTypedValue() {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QVERIFY(openWindow());
        edit("txtSystemName")->setText(QStringLiteral("North Campus"));
        edit("txtMasterKey")->setText(QStringLiteral("246802"));
        WindowDriving::clickOn(edit("txtSystemAddress"));
        QLineEdit* field = edit(qPrintable(name));
        WindowDriving::clickOn(field);
        // The field must hold the focus before typing, or the keys would prove nothing about mouse
        // entry.
        QCOMPARE(QApplication::focusWidget(), field);
        QTest::keyClicks(field, typed);
        QCOMPARE(field->text(), kept);
    }

    // Checks the values and type shown when the window opens, then that fractions set into the
    // smallest cut are kept or turned into 0.
    void startingValuesAndPastedFractions() {
        QVERIFY(openWindow());
        QCOMPARE(edit("txtMinimumPin")->text(), QStringLiteral("0"));
        QCOMPARE(edit("txtMaximumPin")->text(), QStringLiteral("9"));
        QCOMPARE(edit("txtSafetyFactor")->text(), QStringLiteral("7"));
        QCOMPARE(edit("txtNumberofPins")->text(), QStringLiteral("6"));
        QCOMPARE(edit("txtIncrement")->text(), QStringLiteral("2"));
        QVERIFY(field<QRadioButton>("opType0")->isChecked());
        QVERIFY(edit("txtAngle")->isHidden());
        QVERIFY(edit("txtControlKey")->isHidden());
        // The title ends in a blank, and the expected text keeps it.
        QCOMPARE(window()->windowTitle(), QStringLiteral("Keyloom II - Create Master Key "));
        // A fraction within range stays as it was put in; one below 1 in the smallest cut becomes 0.
        edit("txtMinimumPin")->setText(QStringLiteral("2.5"));
        QCOMPARE(edit("txtMinimumPin")->text(), QStringLiteral("2.5"));
        edit("txtMinimumPin")->setText(QStringLiteral("0.5"));
        QCOMPARE(edit("txtMinimumPin")->text(), QStringLiteral("0"));
        // A negative smallest cut becomes 0, as a fraction below 1 does.
        edit("txtMinimumPin")->setText(QStringLiteral("-3"));
        QCOMPARE(edit("txtMinimumPin")->text(), QStringLiteral("0"));
    }

    // Each row names a control, its help context and the longest text it keeps; a longest of 0
    // means only the help context is checked.
    void fieldsHelpAndLengths_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("help");
        QTest::addColumn<int>("longest"); // 0: no limit checked
        QTest::newRow("name") << "txtSystemName" << 550 << 50;
        QTest::newRow("address") << "txtSystemAddress" << 20 << 50;
        QTest::newRow("notes") << "txtNotes" << 555 << 250;
        QTest::newRow("master key") << "txtMasterKey" << 100 << 12;
        QTest::newRow("brand") << "txtLockBrand" << 300 << 0;
        QTest::newRow("smallest cut") << "txtMinimumPin" << 400 << 0;
        QTest::newRow("largest cut") << "txtMaximumPin" << 390 << 0;
        QTest::newRow("safety factor") << "txtSafetyFactor" << 540 << 0;
        QTest::newRow("pins") << "txtNumberofPins" << 420 << 0;
        QTest::newRow("increment") << "txtIncrement" << 200 << 0;
        QTest::newRow("standard") << "opType0" << 557 << 0;
        QTest::newRow("angled cut") << "opType1" << 557 << 0;
        QTest::newRow("IC core") << "opType2" << 557 << 0;
        QTest::newRow("Help") << "cmdHelp" << 10 << 0;
    }

    void fieldsHelpAndLengths() {
        QFETCH(QString, name);
        QFETCH(int, help);
        QFETCH(int, longest);
        QVERIFY(openWindow());
        QWidget* control = window()->findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(HelpAccess::context(control), help);
        if (longest == 0)
            return;
        // Five characters more than the limit, so a cut at the limit shows in the comparison.
        const QString typed = QString(longest + 5, QLatin1Char('1'));
        // QPlainTextEdit has no maxLength of its own, so the window itself must cut the notes at
        // 250.
        if (auto* notes = qobject_cast<QPlainTextEdit*>(control)) {
            notes->insertPlainText(typed);
            QCOMPARE(notes->toPlainText(), typed.left(longest));
        } else {
            auto* box = qobject_cast<QLineEdit*>(control);
            QVERIFY(box);
            typeInto(box, typed);
            QCOMPARE(box->text(), typed.left(longest));
        }
    }

    // Each type shows its own box; a box hidden by another choice keeps what was typed into it.
    void typeOptionsShowTheirBoxAndKeepItsText() {
        QVERIFY(openWindow());
        field<QRadioButton>("opType2")->click();
        QVERIFY(edit("txtControlKey")->isVisible());
        QVERIFY(field<QLabel>("lblControlKey")->isVisible());
        QVERIFY(edit("txtAngle")->isHidden());
        // Set while its box is visible, so the test can show that two later choices leave it as it
        // was.
        edit("txtControlKey")->setText(QStringLiteral("353535"));
        field<QRadioButton>("opType1")->click();
        QVERIFY(edit("txtControlKey")->isHidden());
        QVERIFY(field<QLabel>("lblControlKey")->isHidden());
        QVERIFY(edit("txtAngle")->isVisible());
        QVERIFY(field<QLabel>("lblAngle")->isVisible());
        field<QRadioButton>("opType0")->click();
        QVERIFY(edit("txtAngle")->isHidden());
        QVERIFY(edit("txtControlKey")->isHidden());
        // After the angled and standard choices have both hidden it, the control key box still
        // holds its text.
        QCOMPARE(edit("txtControlKey")->text(), QStringLiteral("353535"));
    }

    // Each row sets increment, safety factor and pins, then types the master. Four pins give 4
    // pages of 64, 256 in all, and seven pins 256 pages of 64, 16384 in all. Safety factor 2 makes
    // pages uneven, totalling 74. Increment 3 over master 0000 gives 3 pages of 27, 81 in all.
    // Each page label is padded to ten characters before the "=".
    void previewFollowsTheMasterKey_data() {
        QTest::addColumn<QString>("pins");
        QTest::addColumn<QString>("master");
        QTest::addColumn<QString>("increment");
        QTest::addColumn<QString>("safety");
        QTest::addColumn<QStringList>("someLines"); // lines expected at the start of the list
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("lastLine");
        QTest::addColumn<QString>("total");
        QTest::newRow("4 pins") << "4"
                                << "2468"
                                << "2"
                                << "9" << QStringList{"Page 1    = 64", "Page 2    = 64"} << 4 << "Page 4    = 64"
                                << "Total Usable Change Keys = 256";
        QTest::newRow("7 pins") << "7"
                                << "1357913"
                                << "2"
                                << "9" << QStringList{"Page 1    = 64"} << 256 << "Page 256  = 64"
                                << "Total Usable Change Keys = 16384";
        QTest::newRow("5 pins, safety factor 2")
            << "5"
            << "24682"
            << "2"
            << "2" << QStringList{"Page 1    = 8", "Page 2    = 15", "Page 3    = 0"} << 16 << "Page 16   = 3"
            << "Total Usable Change Keys = 74";
        QTest::newRow("increment 3") << "4"
                                     << "0000"
                                     << "3"
                                     << "9" << QStringList{"Page 1    = 27"} << 3 << "Page 3    = 27"
                                     << "Total Usable Change Keys = 81";
    }

    // The list is expected to stay empty while the master lacks one cut and to fill on the last
    // key.
    void previewFollowsTheMasterKey() {
        QFETCH(QString, pins);
        QFETCH(QString, master);
        QFETCH(QString, increment);
        QFETCH(QString, safety);
        QFETCH(QStringList, someLines);
        QFETCH(int, lines);
        QFETCH(QString, lastLine);
        QFETCH(QString, total);
        QVERIFY(openWindow());
        auto* list = field<QListWidget>("List1");
        auto* totalLabel = field<QLabel>("lblTotalChanges");
        edit("txtIncrement")->setText(increment);
        edit("txtSafetyFactor")->setText(safety);
        edit("txtNumberofPins")->setText(pins);

        // Nothing is shown until the master key has a cut for every pin.
        typeInto(edit("txtMasterKey"), master.left(master.size() - 1));
        // Before the preview runs, the total line shows its label with no number.
        QCOMPARE(list->count(), 0);
        QCOMPARE(totalLabel->text(), QStringLiteral("Total Usable Change Keys ="));
        QTest::keyClicks(edit("txtMasterKey"), master.right(1));

        const QStringList shown = listLines(list);
        QCOMPARE(shown.size(), lines);
        QCOMPARE(shown.mid(0, someLines.size()), someLines);
        QCOMPARE(shown.last(), lastLine);
        QCOMPARE(totalLabel->text(), total);
        // A valid preview shows no message box.
        QVERIFY(install().messages.shown().isEmpty());

        // Changing the cuts does not recompute; a longer master does not either.
        edit("txtSafetyFactor")->setText(QStringLiteral("2"));
        QTest::keyClicks(edit("txtMasterKey"), QStringLiteral("1"));
        QCOMPARE(listLines(list), shown);
    }

    // With increment 1, the first case sets largest cut 5 and keeps smallest cut 0, which the
    // preview refuses with one message. The second sets the smallest to 1, a variance of 4 by the
    // comment below, which passes.
    void pinVarianceStopsThePreview() {
        QVERIFY(openWindow());
        auto* list = field<QListWidget>("List1");
        edit("txtNumberofPins")->setText(QStringLiteral("4"));
        typeInto(edit("txtMasterKey"), QStringLiteral("2468"));
        const QStringList before = listLines(list);
        QCOMPARE(before.size(), 4);

        edit("txtIncrement")->setText(QStringLiteral("1"));
        edit("txtMaximumPin")->setText(QStringLiteral("5"));
        typeInto(edit("txtMasterKey"), QStringLiteral("1234"));
        QCOMPARE(install().messages.shown().size(), 1);
        QCOMPARE(
            install().messages.last().text,
            QStringLiteral("Keyloom II is limited to a pin variance of 5 when creating a Single Increment System"));
        QCOMPARE(install().messages.last().title, QStringLiteral("Pin Variance Error"));
        // The refused preview leaves the list as the earlier 4-pin preview left it.
        QCOMPARE(listLines(list), before);

        // A variance of 4 passes.
        edit("txtMinimumPin")->setText(QStringLiteral("1"));
        // Cleared so that the next check sees only the message of the second master.
        install().messages.clearShown();
        typeInto(edit("txtMasterKey"), QStringLiteral("1234"));
        QVERIFY(install().messages.shown().isEmpty());
        // A list that differs from the earlier one shows that the preview ran again.
        QVERIFY(listLines(list) != before);
    }

    // With the window's starting values (6 pins, cuts 0 to 9, increment 2, safety factor 7), each
    // drawn master has six cuts and no 9, and an 8 in one of its first two places. It also has a 0
    // or 1 in one of its last two places, and no two neighbouring cuts differ by more than 7.
    void randomMasterFillsAValidMaster() {
        QVERIFY(openWindow());
        auto* list = field<QListWidget>("List1");
        QSet<QString> drawn;
        for (int click = 0; click < 5; ++click) {
            button("cmdRandomMaster")->click();
            const QString master = edit("txtMasterKey")->text();
            QCOMPARE(master.size(), 6);
            QVERIFY2(master[0] == QLatin1Char('8') || master[1] == QLatin1Char('8'), qPrintable(master));
            QVERIFY2(master[4] <= QLatin1Char('1') || master[5] <= QLatin1Char('1'), qPrintable(master));
            QVERIFY2(!master.contains(QLatin1Char('9')), qPrintable(master));
            for (int p = 0; p + 1 < 6; ++p)
                QVERIFY2(qAbs(master[p].unicode() - master[p + 1].unicode()) <= 7, qPrintable(master));
            drawn.insert(master);

            // The fields are the window's starting values with the drawn master, so the expected
            // lines come from the same preview the window runs.
            ChangeKeyPreviewFields fields{QStringLiteral("0"), QStringLiteral("9"), QStringLiteral("2"),
                                          QStringLiteral("6"), QStringLiteral("7"), master};
            const ChangeKeyPreviewResult expected = ChangeKeyPreview::Run(fields);
            QCOMPARE(listLines(list), expected.listLines);
            QCOMPARE(field<QLabel>("lblTotalChanges")->text(), expected.totalLine);
        }
        // Five clicks giving at least two masters show that the draw is not fixed.
        QVERIFY(drawn.size() > 1);
        QVERIFY(install().messages.shown().isEmpty());
    }

    // With 4 pins and safety factor 2 no master can be drawn, so the master typed before is kept
    // and only the draw's own message shows, under the program title.
    void randomMasterReportsWhatItCannotDraw() {
        QVERIFY(openWindow());
        // The deep cut 8 near the bow cannot step down to 0 or 1 at the tip by steps of 2.
        edit("txtNumberofPins")->setText(QStringLiteral("4"));
        edit("txtSafetyFactor")->setText(QStringLiteral("2"));
        edit("txtMasterKey")->setText(QStringLiteral("2468"));
        button("cmdRandomMaster")->click();
        QCOMPARE(install().messages.texts(), QStringList{RandomMaster::NoMasterMessage});
        QCOMPARE(install().messages.last().title, Title);
        QCOMPARE(edit("txtMasterKey")->text(), QStringLiteral("2468"));

        // With a single increment over too wide a variance the preview's message shows once per click.
        install().messages.clearShown();
        edit("txtSafetyFactor")->setText(QStringLiteral("7"));
        edit("txtIncrement")->setText(QStringLiteral("1"));
        button("cmdRandomMaster")->click();
        QCOMPARE(install().messages.shown().size(), 1);
        QCOMPARE(install().messages.last().title, QStringLiteral("Pin Variance Error"));
        // The master is drawn although the preview refuses the variance, so the field holds four
        // cuts.
        QCOMPARE(edit("txtMasterKey")->text().size(), 4);

        // A number of pins that is not whole: the master has the whole number of cuts and the preview says so.
        install().messages.clearShown();
        edit("txtIncrement")->setText(QStringLiteral("2"));
        edit("txtNumberofPins")->setText(QStringLiteral("4.5"));
        button("cmdRandomMaster")->click();
        // The pin count 4.5 is quoted as typed in the preview's message, while the master gets
        // four cuts and the list four pages.
        QCOMPARE(install().messages.texts(), QStringList{QStringLiteral("You need 4.5 Cuts for Master Key")});
        QCOMPARE(install().messages.last().title, Title);
        QCOMPARE(edit("txtMasterKey")->text().size(), 4);
        QCOMPARE(field<QListWidget>("List1")->count(), 4);
    }

    // specialPosition is the Patterns position where the type keeps its extra cuts; the expected
    // cuts are the four entered followed by one blank.
    void createWritesTheSystemAndTheChooserOpensIt_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("specialPosition"); // 0: none
        QTest::addColumn<QString>("specialCuts");
        QTest::newRow("standard") << 0 << 0 << QString();
        QTest::newRow("angled cut") << 1 << AngleCutsPosition << "1234 ";
        QTest::newRow("IC core") << 2 << ControlKeyPosition << "3535 ";
    }

    // Annex is made first, so the new system takes number 2 and the chooser lists two systems.
    void createWritesTheSystemAndTheChooserOpensIt() {
        QFETCH(int, type);
        QFETCH(int, specialPosition);
        QFETCH(QString, specialCuts);
        addSystem(QStringLiteral("Annex"));
        QVERIFY(openWindow());
        enterSystem(QStringLiteral("4"), QStringLiteral("2468"));
        field<QComboBox>("txtLockBrand")->setEditText(QStringLiteral("Arrow"));
        field<QPlainTextEdit>("txtNotes")->setPlainText(QStringLiteral("Phase one"));
        field<QRadioButton>(qPrintable(QStringLiteral("opType%1").arg(type)))->click();
        // Both extra boxes are filled whatever the type, so the pattern checks below show that
        // only the chosen type's box is written.
        edit("txtAngle")->setText(QStringLiteral("1234"));
        edit("txtControlKey")->setText(QStringLiteral("3535"));
        QCOMPARE(edit("txtAngle")->isVisible(), type == 1);
        QCOMPARE(edit("txtControlKey")->isVisible(), type == 2);

        button("cmdCreate")->click();
        QVERIFY2(install().messages.shown().isEmpty(), qPrintable(install().messages.texts().join('\n')));

        QSqlQuery row = Shared().KeySystemDB->select(
            QStringLiteral("SELECT SystemID, Address, LockBrand, NumberOfPins, PinIncrement, SafetyFactor, MasterKey, "
                           "Notes FROM KeySystem WHERE SystemName = ?"),
            {QStringLiteral("North Campus")});
        QVERIFY(row.next());
        const int id = row.value(0).toInt();
        QCOMPARE(id, 2);
        QCOMPARE(row.value(1).toString(), QStringLiteral("1 College Road"));
        QCOMPARE(row.value(2).toString(), QStringLiteral("Arrow"));
        QCOMPARE(row.value(3).toInt(), 4);
        QCOMPARE(row.value(4).toInt(), 2);
        QCOMPARE(row.value(5).toInt(), 7);
        QString master = row.value(6).toString();
        // DecodeText decodes the stored text in place and reports success; only then is it
        // compared with the master typed.
        QVERIFY(DecodeText(master));
        QCOMPARE(master, QStringLiteral("2468"));
        QCOMPARE(row.value(7).toString(), QStringLiteral("Phase one"));
        QCOMPARE(count(QStringLiteral("SELECT max(PageNumber) FROM Patterns WHERE SystemNumber = ?"), {id}), 4);
        // Positions from 189 up are counted; exactly one such row is expected for the angled and
        // IC types and none for standard.
        QCOMPARE(
            count(QStringLiteral("SELECT count(*) FROM Patterns WHERE SystemNumber = ? AND Position >= 189"), {id}),
            specialPosition ? 1 : 0);
        if (specialPosition) {
            QSqlQuery special = Shared().KeySystemDB->select(
                QStringLiteral("SELECT Cuts FROM Patterns WHERE SystemNumber = ? AND Position = ?"),
                {id, specialPosition});
            QVERIFY(special.next());
            QString cuts = special.value(0).toString();
            QVERIFY(DecodeText(cuts));
            QCOMPARE(cuts, specialCuts);
        }

        // The chooser lists the new system and opens it; this window is gone.
        auto* chooser = WindowRegistry::instance().window<ChooserStub>(QStringLiteral("frmOpenFile"));
        QVERIFY(chooser);
        QCOMPARE(chooser->list->count(), 2);
        // Form_Load alone would make Annex current, so an opened name of North Campus shows that
        // Open was clicked with the new system current.
        QCOMPARE(ChooserStub::opened, QStringLiteral("North Campus"));
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("frmCreateFile")));
    }

    // Notes pasted at the start of nearly full notes keep what fits of them, and the notes keep their end; control
    // characters are left out, line breaks and tabs stay.
    void fullNotesKeepTheirEnd() {
        // The typed notes are 237 n's, a line break and nine more characters, 247 in all, leaving
        // 3 of the 250. The pasted text loses its NUL, bell and escape, leaving "AB", a tab, then
        // "URGENT-". Only "AB" and the tab fit at the start, and the X typed afterwards adds
        // nothing.
        addSystem(QStringLiteral("Annex"));
        QVERIFY(openWindow());
        enterSystem(QStringLiteral("4"), QStringLiteral("2468"));
        auto* notes = field<QPlainTextEdit>("txtNotes");
        const QString typed = QString(237, QLatin1Char('n')) + QStringLiteral("\nPh-061-ZZ");
        WindowDriving::clickOn(notes);
        QGuiApplication::clipboard()->setText(typed);
        QTest::keyClick(notes, Qt::Key_V, Qt::ControlModifier);
        // Ctrl+Home puts the cursor before the first character so the second paste goes in front
        // of the notes.
        QTest::keyClick(notes, Qt::Key_Home, Qt::ControlModifier);
        QGuiApplication::clipboard()->setText(QStringLiteral("A") + QChar(0) + QStringLiteral("\aB\x1B\tURGENT-"));
        WindowDriving::pasteFromContextMenu(notes);
        QTest::keyClick(notes, Qt::Key_X);
        const QString kept = QStringLiteral("AB\t") + typed;
        QCOMPARE(notes->toPlainText(), kept);

        button("cmdCreate")->click();
        QVERIFY2(install().messages.shown().isEmpty(), qPrintable(install().messages.texts().join('\n')));
        QCOMPARE(Shared()
                     .KeySystemDB
                     ->scalar(QStringLiteral("SELECT Notes FROM KeySystem WHERE SystemName = ?"),
                              {QStringLiteral("North Campus")})
                     .toString(),
                 kept);
    }

    // Uses the real chooser windows here, and puts the stub back right after Create so later tests
    // get the stub again.
    void theChooserOpensTheNewSystem() {
        // The program's own chooser, leading to a main page that only shows itself.
        WindowRegistry& registry = WindowRegistry::instance();
        RegisterChooserWindows();
        registry.registerWindow(QStringLiteral("frmMain"), [] { return new QWidget; });
        addSystem(QStringLiteral("Annex")); // listed first
        QVERIFY(openWindow());
        enterSystem(QStringLiteral("5"), QStringLiteral("24682"));
        button("cmdCreate")->click();
        registry.registerWindow(QStringLiteral("frmOpenFile"), [] { return new ChooserStub; });

        QVERIFY2(install().messages.shown().isEmpty(), qPrintable(install().messages.texts().join('\n')));
        // The system made current after Create is the one stored under the new name, number 2,
        // since Annex holds 1.
        QCOMPARE(Shared().CurrentSystemID, count(QStringLiteral("SELECT SystemID FROM KeySystem WHERE SystemName = ?"),
                                                 {QStringLiteral("North Campus")}));
        QCOMPARE(Shared().CurrentSystemID, 2);
        QVERIFY(registry.isLoaded(QStringLiteral("frmMain")));
        QVERIFY(!registry.isLoaded(QStringLiteral("frmCreateFile")));
    }

    // Name clashes are found whatever the letter case and with blanks around the name trimmed. A
    // short master is measured against the starting count of 6 pins. Each row also names the field
    // that must hold the focus after the message.
    void createRefusesBadEntriesAndWritesNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("master");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("controlKey");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focusField");
        const QString taken = QStringLiteral("A key system named Annex exists already. Choose another name.");
        QTest::newRow("no name") << ""
                                 << "246802" << 0 << ""
                                 << "The Name of Key System is required"
                                 << "txtSystemName";
        QTest::newRow("name of another system") << "Annex"
                                                << "246802" << 0 << "" << taken << "txtSystemName";
        QTest::newRow("name of another system, other letter case") << "ANNEX"
                                                                   << "246802" << 0 << "" << taken << "txtSystemName";
        QTest::newRow("name of another system, blanks around") << "  annex "
                                                               << "246802" << 0 << "" << taken << "txtSystemName";
        QTest::newRow("short master") << "North Campus"
                                      << "2468" << 0 << ""
                                      << "You need 6 Cuts for Master Key"
                                      << "txtMasterKey";
        QTest::newRow("IC without control key") << "North Campus"
                                                << "246802" << 2 << ""
                                                << "An IC Core 23 system needs its Control Key"
                                                << "txtControlKey";
        QTest::newRow("IC control key that is the master key")
            << "North Campus"
            << "246864" << 2 << "246864"
            << "The Control Key must differ from the Master Key, or the Master Key would remove the cores"
            << "txtControlKey";
        QTest::newRow("angled cut without angles") << "North Campus"
                                                   << "246802" << 1 << ""
                                                   << "An Angled Cut system needs its Angle Values"
                                                   << "txtAngle";
    }

    // The messages are cleared after the fields are set, so only what Create shows is compared;
    // the counts before are taken after Annex is made.
    void createRefusesBadEntriesAndWritesNothing() {
        QFETCH(QString, name);
        QFETCH(QString, master);
        QFETCH(int, type);
        QFETCH(QString, controlKey);
        QFETCH(QString, message);
        QFETCH(QString, focusField);
        addSystem(QStringLiteral("Annex"));
        const int systemsBefore = systems();
        const int patternsBefore = patterns();
        QVERIFY(openWindow());
        edit("txtSystemName")->setText(name);
        edit("txtMasterKey")->setText(master);
        field<QRadioButton>(qPrintable(QStringLiteral("opType%1").arg(type)))->click();
        edit("txtControlKey")->setText(controlKey);
        install().messages.clearShown();

        button("cmdCreate")->click();
        QCOMPARE(install().messages.texts(), QStringList{message});
        QCOMPARE(systems(), systemsBefore);
        QCOMPARE(patterns(), patternsBefore);
        QVERIFY(WindowRegistry::instance().isLoaded(QStringLiteral("frmCreateFile")));
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("frmOpenFile")));
        // Focus is given to the field named in the row so the operator can correct it at once.
        QCOMPARE(QApplication::focusWidget(), window()->findChild<QWidget*>(focusField));
    }

    // Another workstation holds the key-system file: Create says so in the program's words and writes nothing;
    // once the file is free the same entries create the system.
    void createWithTheFileHeldElsewhereWritesNothing() {
        QVERIFY(openWindow());
        enterSystem(QStringLiteral("4"), QStringLiteral("2468"));
        install().messages.clearShown();
        {
            // The file is held only inside this block, so the second click below finds it free.
            HeldDataFile other(install().files.keySystemPath());
            QVERIFY(other.held());
            button("cmdCreate")->click();
        }
        // The message quotes the file path in the platform's native separators.
        QCOMPARE(install().messages.texts(),
                 QStringList{QStringLiteral("The data file %1 is in use at another workstation. Please try again in "
                                            "a moment.")
                                 .arg(QDir::toNativeSeparators(install().files.keySystemPath()))});
        QCOMPARE(systems(), 0);
        QCOMPARE(patterns(), 0);
        QVERIFY(WindowRegistry::instance().isLoaded(QStringLiteral("frmCreateFile")));

        button("cmdCreate")->click();
        QCOMPARE(systems(), 1);
    }

    // The right is taken away before the window opens; Create is then tried by a click on the
    // disabled button, by Alt+R and by calling cmdCreate_Click directly, and none of them writes a
    // system or shows a message.
    void createDoesNothingWithoutTheRight() {
        Shared().PermCreateSystem = false;
        QVERIFY(openWindow());
        enterSystem(QStringLiteral("4"), QStringLiteral("2468"));
        QVERIFY(!button("cmdCreate")->isEnabled());
        button("cmdCreate")->click();
        QTest::keyClick(window(), Qt::Key_R, Qt::AltModifier);
        WindowRegistry::instance().window<frmCreateFile>(QStringLiteral("frmCreateFile"))->cmdCreate_Click();
        QCOMPARE(systems(), 0);
        QVERIFY(install().messages.shown().isEmpty());
    }

    // A brand counts as known only if its whole name matches, letter case aside; a prefix either
    // way or a trailing blank makes a new brand, and empty or blank text adds none.
    void lockBrandsAreMatchedWhole_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("added");
        QTest::newRow("same name") << "Arrow" << false;
        QTest::newRow("other letter case") << "aRROW" << false;
        QTest::newRow("a prefix of a brand") << "Arr" << true;
        QTest::newRow("a brand is a prefix of it") << "Arrow Two" << true;
        QTest::newRow("a trailing blank") << "Arrow " << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("only blanks") << "   " << false;
    }

    // The brand is checked when the box loses the focus, so the test enters it, sets the text and
    // moves on to the notes.
    void lockBrandsAreMatchedWhole() {
        QFETCH(QString, typed);
        QFETCH(bool, added);
        const int brandsBefore = count(QStringLiteral("SELECT count(*) FROM Manufacturer"));
        QVERIFY(openWindow());
        auto* brand = field<QComboBox>("txtLockBrand");
        focus(brand);
        QVERIFY(brand->hasFocus());
        brand->setEditText(typed);
        focus(field<QPlainTextEdit>("txtNotes"));

        // Whatever was typed becomes the current brand, whether or not it was added.
        QCOMPARE(Shared().CurrentLockBrand, typed);
        QCOMPARE(brand->currentText(), typed);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Manufacturer")), brandsBefore + (added ? 1 : 0));
        QCOMPARE(WindowRegistry::instance().isLoaded(QStringLiteral("frmManufacturer")), added);
        if (added) {
            QSqlQuery row = Shared().KeySystemDB->select(
                QStringLiteral("SELECT Bottom0, Bottom9, Top0, Top9 FROM Manufacturer WHERE Name = ?"), {typed});
            QVERIFY(row.next());
            // A new brand row gets a single blank in each of its four cut columns.
            for (int i = 0; i < 4; ++i)
                QCOMPARE(row.value(i).toString(), QStringLiteral(" "));
            QVERIFY(WindowRegistry::instance().window(QStringLiteral("frmManufacturer"))->isVisible());
            QVERIFY(WindowRegistry::instance().isLoaded(QStringLiteral("frmCreateFile")));
        }

        // Leaving the brand box again adds nothing more.
        focus(brand);
        focus(field<QPlainTextEdit>("txtNotes"));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Manufacturer")), brandsBefore + (added ? 1 : 0));
    }

    // Brands belong to the whole installation: without the right to create systems the brand box adds none.
    void brandBoxAddsNoBrandWithoutTheRight() {
        Shared().PermCreateSystem = false;
        const int brandsBefore = count(QStringLiteral("SELECT count(*) FROM Manufacturer"));
        QVERIFY(openWindow());
        auto* brand = field<QComboBox>("txtLockBrand");
        // Mouse clicks are used here in place of Tab, so the leave check is shown to run for both
        // ways of moving.
        WindowDriving::clickOn(brand->lineEdit());
        QTest::keyClicks(brand->lineEdit(), QStringLiteral("Medeco"));
        WindowDriving::clickOn(field<QPlainTextEdit>("txtNotes"));
        QCOMPARE(Shared().CurrentLockBrand, QStringLiteral("Medeco"));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Manufacturer")), brandsBefore);
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("frmManufacturer")));
        QVERIFY(install().messages.shown().isEmpty());
    }

    // The list first opened leaves out a brand whose name starts with blanks, is sorted without
    // regard to letter case and shows no current text.
    void brandListIsSortedAndRefilledFromTheSmallestCut() {
        addBrandRow(QStringLiteral("  Retired brand"));
        addBrandRow(QStringLiteral("abloy"));
        QVERIFY(openWindow());
        auto* brand = field<QComboBox>("txtLockBrand");
        const QStringList offered = comboItems(brand);
        QVERIFY(offered.contains(QStringLiteral("Arrow")));
        QVERIFY(offered.contains(QStringLiteral("abloy")));
        QVERIFY(!offered.contains(QStringLiteral("  Retired brand")));
        QStringList sorted = offered;
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
        QCOMPARE(offered, sorted);
        QCOMPARE(brand->currentText(), QString());

        // A brand added meanwhile, and the set-aside one, are listed once the smallest cut has had the focus; the box
        // then shows the current brand (here the brand of the system open before).
        Shared().CurrentLockBrand = QStringLiteral("Dexter");
        addBrandRow(QStringLiteral("Zeiss Ikon"));
        // Focus on the smallest cut refills the list from the table, now with the blank-led and
        // newly added brands, and shows Shared().CurrentLockBrand.
        focus(edit("txtMinimumPin"));
        const QStringList every = comboItems(brand);
        QVERIFY(every.contains(QStringLiteral("  Retired brand")));
        QVERIFY(every.contains(QStringLiteral("Zeiss Ikon")));
        QCOMPARE(brand->currentText(), QStringLiteral("Dexter"));
    }

    // Each row chooses whether a system exists and whether the window is shut by its close box or
    // by Cancel.
    void cancelAndCloseBox_data() {
        QTest::addColumn<bool>("withSystem");
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Cancel, no system") << false << false;
        QTest::newRow("close box, no system") << false << true;
        QTest::newRow("Cancel with a system") << true << false;
        QTest::newRow("close box with a system") << true << true;
    }

    void cancelAndCloseBox() {
        QFETCH(bool, withSystem);
        QFETCH(bool, closeBox);
        if (withSystem)
            addSystem(QStringLiteral("Annex"));
        QVERIFY(openWindow());
        const int closeDowns = CloseDown::count();
        if (closeBox)
            window()->close();
        else
            button("cmdCancel")->click();

        WindowRegistry& registry = WindowRegistry::instance();
        QVERIFY(!registry.isLoaded(QStringLiteral("frmCreateFile")));
        // With no system to open the program closes down once; with a system the chooser opens
        // instead and no close-down runs.
        QCOMPARE(CloseDown::count(), closeDowns + (withSystem ? 0 : 1));
        QCOMPARE(registry.isLoaded(QStringLiteral("frmOpenFile")), withSystem);
        QVERIFY(install().messages.shown().isEmpty());
    }
};

QTEST_MAIN(TestCreateFileWindow)
#include "tst_frmcreatefile.moc"
