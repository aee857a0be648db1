/*
 * Drives the doors window the way a user pastes spreadsheet cells. Each test puts text on the
 * clipboard, clicks into a field, presses Ctrl+V, clicks Save and then reads the Doors table back.
 * init opens a worked key system into m_install through openWorkedSystem and shows the main page
 * before a test opens the doors window. cleanup drops the installation, so each test starts on a
 * fresh one. The checks cover three things: line breaks, tabs and blanks at the ends of pasted
 * text never reach the stored columns; a pasted label picks the stored door of that label; and an
 * over-long hardware type is cut at a whole character.
 */
#include "DoorsFixture.h"
#include "doors/DoorWindows.h"
#include "doors/frmDoors.h"
#include "fixtures/MainPageStandIn.h"
#include "fixtures/OpenedInstallation.h"
#include "fixtures/StoredText.h"
#include "fixtures/WindowDriving.h"
#include "platform/FieldNavigation.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace DoorsFixture;

// Door fields copied from spreadsheet cells (each ending in CR LF) and pasted into the doors window, then saved with
// its Save button.
class TestPastedDoorFields : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenedInstallation> m_install;
    // Number of the key system that init opened; it stays zero until then, and init fails the test
    // unless it is above zero.
    int m_system = 0;

    // Reads the shared key system database, so it is only usable after init has opened the
    // installation.
    Database& db() { return *Shared().KeySystemDB; }

    // A click into the field (which selects its text) and Ctrl+V.
    static void pasteInto(QWidget* field, const QString& copied) {
        // The clipboard is set before the click, so the Ctrl+V below pastes this text and not what
        // an earlier call left there.
        QGuiApplication::clipboard()->setText(copied);
        WindowDriving::clickOn(field);
        // The key goes to whatever widget holds focus after the click, so the paste lands where
        // the click really put focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    }

private slots:
    void initTestCase() {
        RegisterDoorWindows();
        MainPageStandIn::registerAsMainPage();
        Messages::setTitleProvider([] { return Shared().AppTitle; });
        FieldNavigation::install();
    }

    void init() {
        m_system = openWorkedSystem(m_install);
        QVERIFY2(m_system > 0, m_install->ok() ? "" : qPrintable(m_install->error()));
        // The main page is shown on every run, before any test opens the doors window.
        WindowRegistry::instance().show(QStringLiteral("frmMain"));
    }
    // Releasing the installation after each test keeps one test's doors out of the next.
    void cleanup() { m_install.reset(); }

    void aPastedLabelNamesTheDoorItReads() {
        QVERIFY(addDoor(db(), m_system, 1, QStringLiteral("D-101"), QStringLiteral("Front")));
        auto* doors = qobject_cast<frmDoors*>(WindowDriving::showActive(QStringLiteral("frmDoors")));
        QVERIFY(doors);

        // The label arrives with a trailing CR LF; the two comparisons below expect it read as
        // D-101 and that door's stored description Front loaded into the window.
        pasteInto(doors->cmbDoorLabel->lineEdit(), QStringLiteral("D-101\r\n"));
        QCOMPARE(doors->cmbDoorLabel->currentText(), QStringLiteral("D-101"));
        QCOMPARE(doors->txtDoorDescription->text(), QStringLiteral("Front"));
        // A tab inside a cell and a CR LF inside a cell: the stored values checked below expect
        // each to become one blank and the trailing break to disappear, so Front door and Ground
        // floor.
        pasteInto(doors->txtDoorDescription, QStringLiteral("Front\tdoor\r\n"));
        pasteInto(doors->txtDoorLocation, QStringLiteral("Ground\r\nfloor\r\n"));
        // The hardware type and its specs are stored in Text1 and Text2 of the Doors row, as the
        // column comparison further down shows.
        pasteInto(doors->cmbHardware->lineEdit(), QStringLiteral("Lever\r\n"));
        pasteInto(doors->txtHardwareSpecs, QStringLiteral("Grade 1\r\n"));
        WindowDriving::clickOn(doors->cmdSave);

        // No message may have been shown; if one was, the joined texts become the failure text.
        QVERIFY2(m_install->messages.texts().isEmpty(), qPrintable(m_install->messages.texts().join('|')));
        // Still one row: saving under a pasted label of an existing door updates that door and
        // adds none.
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM Doors")), 1);
        QSqlQuery door = db().select(QStringLiteral("SELECT DoorLabel, DoorDescription, DoorLocation, Text1, Text2 "
                                                    "FROM Doors WHERE SystemNumber = ?"),
                                     {m_system});
        QVERIFY(door.next());
        QCOMPARE((QStringList{door.value(0).toString(), door.value(1).toString(), door.value(2).toString(),
                              door.value(3).toString(), door.value(4).toString()}),
                 (QStringList{QStringLiteral("D-101"), QStringLiteral("Front door"), QStringLiteral("Ground floor"),
                              QStringLiteral("Lever"), QStringLiteral("Grade 1")}));

        // A new door pasted with a line break is stored under the label it reads.
        pasteInto(doors->cmbDoorLabel->lineEdit(), QStringLiteral("D-102\r\n"));
        // A second Save with the new label D-102 must add a second door and leave D-101 in place.
        WindowDriving::clickOn(doors->cmdSave);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM Doors WHERE DoorLabel = 'D-102'")), 1);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM Doors")), 2);
        // The combo box must not list the label with its line break, so the pasted form never
        // became an item.
        QCOMPARE(doors->cmbDoorLabel->findText(QStringLiteral("D-101\r\n")), -1);
    }

    // A label pasted with a tab or blanks at its ends names the stored door; a hardware type is stored without them,
    // and cut to its 50 places at a whole character.
    void aPastedNameIsTheDoorsName() {
        QVERIFY(addDoor(db(), m_system, 1, QStringLiteral("D-102"), QStringLiteral("Front")));
        auto* doors = qobject_cast<frmDoors*>(WindowDriving::showActive(QStringLiteral("frmDoors")));
        QVERIFY(doors);
        // Used below to push the hardware type past its 50 places with a character that cannot be
        // split.
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");

        pasteInto(doors->cmbDoorLabel->lineEdit(), QStringLiteral("\tD-102"));
        // The leading tab is dropped, and the existing door's description Front is loaded.
        QCOMPARE(doors->cmbDoorLabel->currentText(), QStringLiteral("D-102"));
        QCOMPARE(doors->txtDoorDescription->text(), QStringLiteral("Front"));
        pasteInto(doors->cmbHardware->lineEdit(), QStringLiteral("Lever\t"));
        WindowDriving::clickOn(doors->cmdSave);
        // Blanks at both ends must still name the same door, keeping its description.
        pasteInto(doors->cmbDoorLabel->lineEdit(), QStringLiteral(" D-102 "));
        QCOMPARE(doors->txtDoorDescription->text(), QStringLiteral("Front"));
        pasteInto(doors->txtDoorLocation, QStringLiteral("Hall\r\n"));
        // Forty-nine letters plus the emoji do not fit in the 50 places, so the box keeps the 49
        // letters and drops the emoji whole rather than half of it.
        pasteInto(doors->cmbHardware->lineEdit(), QString(49, QLatin1Char('L')) + emoji);
        QCOMPARE(doors->cmbHardware->currentText(), QString(49, QLatin1Char('L')));
        WindowDriving::clickOn(doors->cmdSave);

        QVERIFY2(m_install->messages.texts().isEmpty(), qPrintable(m_install->messages.texts().join('|')));
        // One row: both saves updated D-102, the door each pasted label named.
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM Doors")), 1);
        QSqlQuery door = db().select(QStringLiteral("SELECT DoorLabel, DoorLocation, Text1 FROM Doors"));
        QVERIFY(door.next());
        QCOMPARE((QStringList{door.value(0).toString(), door.value(1).toString(), door.value(2).toString()}),
                 (QStringList{QStringLiteral("D-102"), QStringLiteral("Hall"), QString(49, QLatin1Char('L'))}));
        // Asks StoredText for cells it finds broken in the three written columns; any it lists are
        // joined into the failure text.
        const QStringList broken = StoredText::BrokenCells(
            db(), QStringLiteral("Doors"),
            {QStringLiteral("DoorLabel"), QStringLiteral("DoorLocation"), QStringLiteral("Text1")});
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QStringLiteral(", "))));
    }
};

QTEST_MAIN(TestPastedDoorFields)
#include "tst_pasteddoorfields.moc"
