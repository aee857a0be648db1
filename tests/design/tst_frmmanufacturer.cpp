/*
 * Drives the pin-size window "frmManufacturer" through real widget events and checks both its
 * widgets and the Manufacturer table of the shared key-system database. Each test gets a new
 * installation in init, sets the current lock brand, shows the window through WindowDriving, then
 * types, clicks or moves focus and compares the boxes, the focus, the recorded messages and the
 * stored rows. The helpers in the anonymous namespace read the table with their own SQL, so a
 * check does not rely on the window reading it back. The sizes sit in ten bottom and ten top boxes
 * named txtBottom_N and txtTop_N, with N from 0 to 9.
 */
#include "design/CreateKeySystem.h"
#include "design/PinningWindows.h"
#include "fixtures/ListPicks.h"
#include "fixtures/NewSystemDefinitions.h"
#include "fixtures/OpenedInstallation.h"
#include "fixtures/WindowDriving.h"
#include "platform/FieldNavigation.h"
#include "platform/HelpAccess.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Title expected on every message box: init puts it in Shared().AppTitle, and deleteAsksFirst
// compares each message title against it.
const QString Title = QStringLiteral("Keyloom II for Test Locksmiths");
// Registry name of the window under test; every widget lookup starts from it.
const QString Window = QStringLiteral("frmManufacturer");

// Valid only while the installation opened in init is alive, since it dereferences the shared
// database pointer.
Database& db() {
    return *Shared().KeySystemDB;
}

// The name is bound as a parameter rather than spliced into the SQL, so names with quotes or
// blanks, such as "Dexter ", are matched as typed.
int rowsNamed(const QString& name) {
    return db().scalar(QStringLiteral("SELECT count(*) FROM Manufacturer WHERE Name = ?"), {name}).toInt();
}

// The fixture holds four brands, so tests expect 4 when nothing changed, 5 after an add and 3
// after a delete.
int allRows() {
    return db().scalar(QStringLiteral("SELECT count(*) FROM Manufacturer")).toInt();
}

// The field is spliced into a quoted column name, so it must name a real column such as "Bottom0"
// or "Top9". Rows come newest first, so where one name has two rows the later one is the one read.
QString storedSize(const QString& brand, const QString& field) {
    return db()
        .scalar(QStringLiteral("SELECT \"%1\" FROM Manufacturer WHERE Name = ? ORDER BY rowid DESC").arg(field),
                {brand})
        .toString();
}

} // namespace

// Qt Test runs the private slots as tests. m_install owns one test's database and recorded
// messages; it is rebuilt in init and dropped in cleanup.
class TestManufacturerWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenedInstallation> m_install;

    // The window is looked up on each call rather than kept, because tests unload and reopen it
    // and a kept pointer would point at a deleted widget.
    QWidget* window() { return WindowRegistry::instance().window(Window); }
    QComboBox* brand() { return window()->findChild<QComboBox*>(QStringLiteral("cmbLockBrand")); }
    QLineEdit* box(const QString& name) { return window()->findChild<QLineEdit*>(name); }
    // Size boxes are found by object name: bottom(3) looks up "txtBottom_3" and top(9) looks up
    // "txtTop_9".
    QLineEdit* bottom(int pin) { return box(QStringLiteral("txtBottom_%1").arg(pin)); }
    QLineEdit* top(int pin) { return box(QStringLiteral("txtTop_%1").arg(pin)); }
    // Takes a char pointer so that rows can pass literals. The name is read as Latin-1.
    QPushButton* button(const char* name) { return window()->findChild<QPushButton*>(QLatin1String(name)); }

    // The window reads the brand from Shared() when shown, so it must be set before showing. A
    // null return is checked by the callers' QVERIFY.
    QWidget* openOn(const QString& currentBrand) {
        Shared().CurrentLockBrand = currentBrand;
        return WindowDriving::showActive(Window);
    }

    void focus(QWidget* widget) { WindowDriving::tabInto(widget); }

    // Types a brand into the brand field and leaves it for the first size box, as the Tab key does.
    void typeBrand(const QString& name) {
        focus(brand());
        // Selecting everything first makes the keys replace the shown brand instead of being
        // appended to it.
        brand()->lineEdit()->selectAll();
        QTest::keyClicks(brand()->lineEdit(), name);
        // Leaving for the first bottom box is what makes the window look up, or add, the typed
        // brand.
        focus(bottom(0));
    }

    void typeSize(QLineEdit* field, const QString& keys) {
        focus(field);
        // Same replace-not-append step as in typeBrand.
        field->selectAll();
        QTest::keyClicks(field, keys);
    }

    // Order is bottoms 0-9 then tops 0-9, twenty texts, which is what the comparison against
    // twenty blanks expects.
    QStringList shownSizes() {
        QStringList sizes;
        for (int pin = 0; pin < 10; ++pin)
            sizes << bottom(pin)->text();
        for (int pin = 0; pin < 10; ++pin)
            sizes << top(pin)->text();
        return sizes;
    }

private slots:
    // Runs once before the first test, so these registrations last for all tests. Per-test data is
    // set in init instead.
    void initTestCase() {
        RegisterPinningWindows();
        // The main page as far as this window uses it: its Help button.
        WindowRegistry::instance().registerWindow(QStringLiteral("frmMain"), [] {
            auto* page = new QWidget;
            (new QPushButton(QStringLiteral("&Help"), page))->setObjectName(QStringLiteral("cmdHelp"));
            return page;
        });
        // The title is read from Shared().AppTitle each time a message is shown, so the Title set
        // in init reaches every message.
        Messages::setTitleProvider([] { return Shared().AppTitle; });
        FieldNavigation::install();
    }

    void init() {
        // A new installation per test keeps rows added or deleted by one test out of the next. If
        // it fails to open, the fixture's error text is the failure message.
        m_install = std::make_unique<OpenedInstallation>();
        QVERIFY2(m_install->ok(), qPrintable(m_install->error()));
        // All rights are granted here; withoutTheRightNothingIsWritten withdraws one afterwards.
        OpenedInstallation::grantAllRights();
        Shared().AppTitle = Title;
    }

    // Dropping the installation closes its database before the next init opens a new one.
    void cleanup() { m_install.reset(); }

    void opensOnTheCurrentBrand() {
        // The brand is given in lower case, and the combo shows it that way, yet the boxes hold
        // Dexter's sizes.
        QVERIFY(openOn(QStringLiteral("dexter")));
        QCOMPARE(window()->windowTitle(), QStringLiteral("Keyloom II - Pin Sizes"));
        QCOMPARE(HelpAccess::context(window()), 360);
        QCOMPARE(brand()->currentText(), QStringLiteral("dexter"));
        QStringList brands;
        for (int i = 0; i < brand()->count(); ++i)
            brands << brand()->itemText(i);
        // The list keeps Corbin Z bow before Corbin X bow, so it is not sorted by name.
        QCOMPARE(brands, QStringList({"Arrow", "Corbin Z bow", "Corbin X bow", "Dexter"}));
        QCOMPARE(bottom(0)->text(), QStringLiteral(".165"));
        QCOMPARE(bottom(9)->text(), QStringLiteral(".300"));
        // An empty size is shown as a single blank, not as an empty string.
        QCOMPARE(top(0)->text(), QStringLiteral(" "));
        QCOMPARE(top(9)->text(), QStringLiteral(".135"));
    }

    // A brand the table does not hold never shows the sizes of the brand shown before: leaving the field adds its row
    // with a blank for each size, the boxes show those blanks, and the first size takes the focus.
    void aNewBrandIsAddedWithBlankSizes_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("new name") << "Medeco";
        // A trailing blank and a prefix both count as new brands, so the lookup compares the whole
        // name, untrimmed.
        QTest::newRow("stored name and a trailing blank") << "Dexter ";
        QTest::newRow("prefix of a stored name") << "Dex";
    }
    void aNewBrandIsAddedWithBlankSizes() {
        QFETCH(QString, typed);
        QVERIFY(openOn(QStringLiteral("Dexter")));
        focus(brand());
        brand()->lineEdit()->selectAll();
        QTest::keyClicks(brand()->lineEdit(), typed);
        // Focus goes to top 5, yet the check below expects it to end on bottom 0.
        focus(top(5)); // leaving the field, wherever to
        QCOMPARE(shownSizes(), QStringList(20, QStringLiteral(" ")));
        QCOMPARE(Shared().CurrentLockBrand, typed);
        // The fixture's four rows plus the one row added for the typed name.
        QCOMPARE(allRows(), 5);
        QCOMPARE(rowsNamed(typed), 1);
        QCOMPARE(storedSize(typed, QStringLiteral("Bottom0")), QStringLiteral(" "));
        QCOMPARE(storedSize(typed, QStringLiteral("Top9")), QStringLiteral(" "));
        QCOMPARE(QApplication::focusWidget(), bottom(0));
        // The new name is also added to the combo's list.
        QVERIFY(brand()->findText(typed) >= 0);
        // Leaving it again adds nothing more.
        focus(brand());
        focus(top(5));
        QCOMPARE(allRows(), 5);
    }

    // A size box clicked into with the mouse takes what is typed in place of what it showed, also a blank of a brand
    // never saved.
    void aClickedSizeBoxTakesTheTypedSize_data() {
        QTest::addColumn<QString>("shownBrand");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("stored");
        QTest::newRow("blank size of a stored brand") << "Dexter"
                                                      << "Top0"
                                                      << "Dexter";
        QTest::newRow("size of a stored brand") << "Dexter"
                                                << "Bottom9"
                                                << "Dexter";
        QTest::newRow("blank size of a new brand") << "Medeco"
                                                   << "Bottom3"
                                                   << "Medeco";
    }
    void aClickedSizeBoxTakesTheTypedSize() {
        QFETCH(QString, shownBrand);
        QFETCH(QString, field);
        QFETCH(QString, stored);
        QVERIFY(openOn(QStringLiteral("Dexter")));
        if (shownBrand != QLatin1String("Dexter"))
            typeBrand(shownBrand);
        // A field such as "Bottom3" splits into "Bottom" and "3", giving "txtBottom_3". This only
        // works for single-digit pins.
        QLineEdit* size = box(QStringLiteral("txt%1_%2").arg(field.chopped(1)).arg(field.right(1)));
        WindowDriving::clickOn(size);
        QCOMPARE(QApplication::focusWidget(), size);
        QTest::keyClicks(size, QStringLiteral(".145"));
        // Exactly ".145" shows the old text was replaced; with Bottom9, for example, ".300" was
        // shown before.
        QCOMPARE(size->text(), QStringLiteral(".145"));
        WindowDriving::clickOn(button("cmdRecord"));
        // The stored column has the same name as the data row's field.
        QCOMPARE(storedSize(stored, field), QStringLiteral(".145"));
    }

    void saveAddsANewBrandAndItReadsBack() {
        QVERIFY(openOn(QStringLiteral("Dexter")));
        typeBrand(QStringLiteral("Medeco"));
        typeSize(bottom(0), QStringLiteral(".150"));
        typeSize(bottom(5), QStringLiteral(".225"));
        typeSize(top(9), QStringLiteral(".135"));
        QTest::mouseClick(button("cmdRecord"), Qt::LeftButton);

        // A successful save shows no message and hides the window.
        QVERIFY(m_install->messages.shown().isEmpty());
        QVERIFY(!window()->isVisible());
        QCOMPARE(rowsNamed(QStringLiteral("Medeco")), 1);
        QCOMPARE(storedSize(QStringLiteral("Medeco"), QStringLiteral("Bottom0")), QStringLiteral(".150"));
        QCOMPARE(storedSize(QStringLiteral("Medeco"), QStringLiteral("Bottom5")), QStringLiteral(".225"));
        QCOMPARE(storedSize(QStringLiteral("Medeco"), QStringLiteral("Top9")), QStringLiteral(".135"));
        // Top1 was never typed, so the new row stores the blank it was shown with.
        QCOMPARE(storedSize(QStringLiteral("Medeco"), QStringLiteral("Top1")), QStringLiteral(" "));

        // Opened again later, the window shows what was saved.
        WindowRegistry::instance().unload(Window);
        // Unloading leaves the widget's deletion posted. Flushing it makes the next openOn build a
        // new window from the stored rows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Opening on "MEDECO" finds the row saved as "Medeco", so the lookup ignores letter case.
        QVERIFY(openOn(QStringLiteral("MEDECO")));
        QCOMPARE(bottom(5)->text(), QStringLiteral(".225"));
        QCOMPARE(top(9)->text(), QStringLiteral(".135"));
        QVERIFY(brand()->findText(QStringLiteral("Medeco")) >= 0);
    }

    // A name that differs from a stored one only in letter case is that brand: its row is written, none is added.
    void saveWritesTheStoredRowOfTheBrand() {
        QVERIFY(openOn(QStringLiteral("Dexter")));
        typeBrand(QStringLiteral("ARROW"));
        // ".178" is Arrow's stored size, shown for the name typed in capitals.
        QCOMPARE(bottom(0)->text(), QStringLiteral(".178"));
        typeSize(bottom(0), QStringLiteral(".180"));
        QTest::mouseClick(button("cmdRecord"), Qt::LeftButton);

        QCOMPARE(allRows(), 4);
        QCOMPARE(storedSize(QStringLiteral("Arrow"), QStringLiteral("Bottom0")), QStringLiteral(".180"));
        // Sizes not typed keep their stored values.
        QCOMPARE(storedSize(QStringLiteral("Arrow"), QStringLiteral("Bottom1")), QStringLiteral(".192"));
        // Other brands are untouched.
        QCOMPARE(storedSize(QStringLiteral("Dexter"), QStringLiteral("Bottom0")), QStringLiteral(".165"));
    }

    // Hidden after a Save and shown again for the brand another window has named meanwhile.
    void showsTheBrandNamedWhenShownAgain() {
        QVERIFY(openOn(QStringLiteral("Arrow")));
        QTest::mouseClick(button("cmdRecord"), Qt::LeftButton);
        QVERIFY(!window()->isVisible());
        // A hidden window shown again reads the current brand anew rather than keeping Arrow.
        QVERIFY(openOn(QStringLiteral("Corbin Z bow")));
        QCOMPARE(brand()->currentText(), QStringLiteral("Corbin Z bow"));
        QCOMPARE(bottom(1)->text(), QStringLiteral(".160"));
        QTest::mouseClick(button("cmdHelp"), Qt::LeftButton);
        // Help still reaches the contents topic after the window was hidden and shown again.
        QCOMPARE(HelpAccess::lastTopic(), HelpAccess::Contents);
    }

    // Help shows the help file through the main page, whose Help button is given this window's topic.
    void helpGoesThroughTheMainPage() {
        // The main page is loaded first, so that Help in this window has a page to go through.
        QWidget* mainPage = WindowRegistry::instance().load(QStringLiteral("frmMain"));
        QVERIFY(mainPage);
        QVERIFY(openOn(QStringLiteral("Dexter")));
        QTest::mouseClick(button("cmdHelp"), Qt::LeftButton);
        QCOMPARE(HelpAccess::lastTopic(), HelpAccess::Contents);
        // After the click, the main page's Help button holds context 300.
        QCOMPARE(HelpAccess::context(mainPage->findChild<QPushButton*>(QStringLiteral("cmdHelp"))), 300);
    }

    // Sizes typed, the brand field visited again and left unchanged: the typed sizes stay to be saved.
    void revisitingTheBrandKeepsTypedSizes() {
        QVERIFY(openOn(QStringLiteral("Dexter")));
        typeSize(top(2), QStringLiteral(".031"));
        focus(brand());
        // Leaving the unchanged brand field must not reload the stored sizes over the typed
        // ".031".
        focus(bottom(0));
        QCOMPARE(top(2)->text(), QStringLiteral(".031"));
    }

    void twoRowsOfOneBrandInDifferentCase() {
        // Adds a later row whose name differs only in case from the stored Dexter.
        QVERIFY(db().exec(QStringLiteral("INSERT INTO Manufacturer (Name, Bottom0) VALUES ('DEXTER', '.999')")));
        QVERIFY(openOn(QStringLiteral("Dexter")));
        // Opened by name, the later row's ".999" is shown.
        QCOMPARE(bottom(0)->text(), QStringLiteral(".999"));                 // the later row
        QVERIFY(ListPicks::pickFromList(brand(), QStringLiteral("Dexter"))); // chosen in the list: the earlier row
        QCOMPARE(bottom(0)->text(), QStringLiteral(".165"));
        QTest::mouseClick(button("cmdRecord"), Qt::LeftButton);
        // After saving with the earlier row shown, both rows hold its sizes, ".165" and ".300".
        // Save therefore writes every row of that name, whatever the letter case.
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Manufacturer WHERE upper(Name) = 'DEXTER' AND "
                                            "Bottom0 = '.165' AND Bottom9 = '.300'"))
                     .toInt(),
                 2);
    }

    // A brand typed that equals a listed one is the brand of the field left (the later row of two), not a brand
    // chosen in the list, however the typing ends.
    void aTypedBrandIsNotChosenFromTheList_data() {
        // The key is kept as an int because the data column is declared int; it is cast back to
        // Qt::Key when pressed.
        QTest::addColumn<int>("end");
        QTest::newRow("Tab") << int(Qt::Key_Tab);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    void aTypedBrandIsNotChosenFromTheList() {
        QFETCH(int, end);
        QVERIFY(db().exec(QStringLiteral("INSERT INTO Manufacturer (Name, Bottom0) VALUES ('DEXTER', '.999')")));
        QVERIFY(openOn(QStringLiteral("Arrow")));
        focus(brand());
        brand()->lineEdit()->selectAll();
        // Keys go to the combo itself, not its line edit.
        QTest::keyClicks(brand(), QStringLiteral("Dexter"));
        QTest::keyClick(brand(), Qt::Key(end));
        // ".999" is the later DEXTER row, not the earlier Dexter row a pick from the list would
        // show.
        QCOMPARE(bottom(0)->text(), QStringLiteral(".999"));
    }

    void deleteAsksFirst_data() {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("deleted");
        // The %1 in both texts is filled with the brand as shown; "used" is the longer text ending
        // in the plain question.
        const QString plain = QStringLiteral("Delete the pin sizes of %1?");
        const QString used = QStringLiteral("%1 is the lock brand of these key systems:\n\nNorth Campus\n\nTheir "
                                            "pinning charts will show no pin sizes once it is deleted.\n\n") +
                             plain;
        QTest::newRow("confirmed") << "Arrow" << false << int(Messages::Answer::Yes) << plain << true;
        QTest::newRow("declined") << "Arrow" << false << int(Messages::Answer::No) << plain << false;
        // The question uses the shown name "ARROW", while the row removed is the stored "Arrow".
        QTest::newRow("in use, confirmed") << "ARROW" << true << int(Messages::Answer::Yes) << used << true;
        QTest::newRow("in use, declined") << "Arrow" << true << int(Messages::Answer::No) << used << false;
    }
    void deleteAsksFirst() {
        QFETCH(QString, shown);
        QFETCH(bool, inUse);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(bool, deleted);
        if (inUse)
            QVERIFY(CreateKeySystem(db(), StandardSystem(QStringLiteral("5"), QStringLiteral("24680"))).created);
        QVERIFY(openOn(shown));
        // The answer is queued before the click, so the recorded question is answered without a
        // user.
        m_install->messages.answer(static_cast<Messages::Answer>(answer));
        QTest::mouseClick(button("Command1"), Qt::LeftButton);

        QCOMPARE(m_install->messages.texts(), QStringList{question.arg(shown)});
        QCOMPARE(m_install->messages.last().title, Title);
        QCOMPARE(m_install->messages.last().buttons, Messages::Buttons::YesNo);
        QCOMPARE(rowsNamed(QStringLiteral("Arrow")), deleted ? 0 : 1);
        // Three rows left means only the named brand was removed.
        QCOMPARE(allRows(), deleted ? 3 : 4); // only that brand
        // A confirmed delete unloads the window; a declined one leaves it loaded.
        QCOMPARE(WindowRegistry::instance().isLoaded(Window), !deleted);
    }

    // Opened on a brand that has no row, Delete (by its Alt key, the brand field keeping the focus) says so.
    void deleteOfABrandWithoutSizesSaysSo() {
        QVERIFY(openOn(QStringLiteral("Medeco")));
        focus(brand());
        // The Alt+D shortcut presses Delete while the brand field keeps the focus.
        QTest::keySequence(window(), QKeySequence(QStringLiteral("Alt+D")));
        // QTRY_COMPARE retries until the message is recorded or its timeout passes.
        QTRY_COMPARE(m_install->messages.texts(), QStringList{QStringLiteral("No pin sizes are stored for Medeco.")});
        QCOMPARE(allRows(), 4);
        QVERIFY(WindowRegistry::instance().isLoaded(Window));
    }

    void withoutTheRightNothingIsWritten_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("Save clicked") << "cmdRecord" << false;
        QTest::newRow("Save by Enter") << "cmdRecord" << true;
        QTest::newRow("Delete clicked") << "Command1" << false;
    }
    void withoutTheRightNothingIsWritten() {
        QFETCH(QString, command);
        QFETCH(bool, byEnter);
        // Withdrawn after init granted every right, so only this permission is missing.
        Shared().PermCreateSystem = false;
        QVERIFY(openOn(QStringLiteral("Dexter")));
        typeBrand(QStringLiteral("Medeco"));
        typeSize(bottom(0), QStringLiteral(".150"));
        QPushButton* pressed = button(qPrintable(command));
        if (byEnter) {
            focus(pressed);
            // Enter on the focused button is the keyboard path to pressing it.
            QTest::keyClick(pressed, Qt::Key_Return);
        } else {
            QTest::mouseClick(pressed, Qt::LeftButton);
        }
        QVERIFY(m_install->messages.shown().isEmpty());
        QCOMPARE(allRows(), 4);
        QCOMPARE(rowsNamed(QStringLiteral("Dexter")), 1);
        // Without the right, nothing is written, no message is shown and the window stays open.
        QVERIFY(window()->isVisible());
    }

    // Enter and "." move along the boxes in the window's own order; "." ends a size only after two or three characters.
    void sizeBoxesMoveOn_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("keys"); // "\r" is Enter
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");
        QTest::newRow("Enter in bottom 4") << "txtBottom_4"
                                           << "\r"
                                           << ".225"
                                           << "txtBottom_5";
        // Enter in the last bottom box moves on to the first top box.
        QTest::newRow("Enter in bottom 9") << "txtBottom_9"
                                           << "\r"
                                           << ".300"
                                           << "txtTop_0";
        QTest::newRow("Enter in top 3") << "txtTop_3"
                                        << "\r"
                                        << ".045"
                                        << "txtTop_4";
        // Enter in the last top box goes to Save, not back to the sizes.
        QTest::newRow("Enter in top 9") << "txtTop_9"
                                        << "\r"
                                        << ".135"
                                        << "cmdRecord";
        // The dot after three characters moves on and is not kept, leaving "1.2".
        QTest::newRow("dot after three in bottom 2") << "txtBottom_2"
                                                     << "1.2."
                                                     << "1.2"
                                                     << "txtBottom_3";
        QTest::newRow("dot after two in bottom 9") << "txtBottom_9"
                                                   << "12."
                                                   << "12"
                                                   << "txtTop_0";
        // A dot in the last top box wraps to the first bottom box, unlike Enter, which goes to
        // Save.
        QTest::newRow("dot after three in top 9") << "txtTop_9"
                                                  << ".14."
                                                  << ".14"
                                                  << "txtBottom_0";
        // A dot typed first, or after ".14"'s first digit, is kept; the "5" is appended and focus
        // stays.
        QTest::newRow("leading dot stays") << "txtTop_5"
                                           << ".145"
                                           << ".145"
                                           << "txtTop_5";
        // A fifth character is not accepted, so the text stops at four.
        QTest::newRow("no fifth character") << "txtTop_5"
                                            << ".1456"
                                            << ".145"
                                            << "txtTop_5";
    }
    void sizeBoxesMoveOn() {
        QFETCH(QString, from);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        QVERIFY(openOn(QStringLiteral("Dexter")));
        QLineEdit* field = box(from);
        this->focus(field);
        // Enter rows press Enter without selecting, so the stored size, such as ".225" in bottom
        // 4, stays shown.
        if (keys == QLatin1String("\r")) {
            QTest::keyClick(field, Qt::Key_Return);
        } else {
            field->selectAll();
            QTest::keyClicks(field, keys);
        }
        QCOMPARE(field->text(), text);
        // Checked before objectName is read, since a null focus widget would crash the comparison.
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    }
};

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestManufacturerWindow)
#include "tst_frmmanufacturer.moc"
