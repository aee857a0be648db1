#include "DoorsFixture.h"
#include "doors/DoorWindows.h"
#include "doors/frmDoors.h"
#include "fixtures/MainPageStandIn.h"
#include "fixtures/OpenedInstallation.h"
#include "fixtures/WindowDriving.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace DoorsFixture;

namespace {

// Doors an older version stored with labels and a hardware type in other forms than their names' form.
const QString StoredWithNoBreakSpace = QStringLiteral("D-205\u00A0");
const QString StoredDecomposed = QStringLiteral("Entre\u0301e");
const QString StoredLever = QStringLiteral("Lever ");

// Text entered into a box as the operator does: its text selected first, then replaced by the text typed where a
// keyboard types it, pasted (Ctrl+V) otherwise.
void enter(QLineEdit* box, const QString& text) {
    WindowDriving::clickOn(box);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    const bool typeable =
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
    if (typeable) {
        QTest::keyClicks(box, text);
        return;
    }
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

} // namespace

class TestDoorNames : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenedInstallation> m_install;
    int m_system = 0;

    Database& db() { return *Shared().KeySystemDB; }

    int doors() { return count(db(), QStringLiteral("SELECT COUNT(*) FROM Doors")); }

private slots:
    void initTestCase() {
        RegisterDoorWindows();
        MainPageStandIn::registerAsMainPage();
    }

    void init() {
        m_system = openWorkedSystem(m_install);
        QVERIFY2(m_system > 0, m_install->ok() ? "" : qPrintable(m_install->error()));
        QVERIFY(addDoor(db(), m_system, 1, QStringLiteral("D-102"), QStringLiteral("Office"), Blanks(8), StoredLever));
        QVERIFY(addDoor(db(), m_system, 2, StoredWithNoBreakSpace, QStringLiteral("Store")));
        QVERIFY(addDoor(db(), m_system, 3, StoredDecomposed, QStringLiteral("Lobby")));
        WindowRegistry::instance().show(QStringLiteral("frmMain"));
    }

    void cleanup() { m_install.reset(); }

    // A label that reads as a stored door's names that door: the door loads, and Save writes it, under the label the
    // file holds it by, and makes no second door.
    void aLabelThatReadsAsAStoredOneNamesThatDoor_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("description");
        QTest::newRow("a left-to-right mark at the end") << "D-102\u200E"
                                                         << "D-102"
                                                         << "Office";
        QTest::newRow("a right-to-left mark at the start") << "\u200FD-102"
                                                           << "D-102"
                                                           << "Office";
        QTest::newRow("an invisible separator inside") << "D-1\u206302"
                                                       << "D-102"
                                                       << "Office";
        QTest::newRow("a no-break space at the end") << "D-102\u00A0"
                                                     << "D-102"
                                                     << "Office";
        QTest::newRow("a stray non-joiner inside") << "D-1\u200C02"
                                                   << "D-102"
                                                   << "Office";
        QTest::newRow("a stray joiner inside") << "D-\u200D102"
                                               << "D-102"
                                               << "Office";
        QTest::newRow("an ideographic space at the start") << "\u3000D-102"
                                                           << "D-102"
                                                           << "Office";
        QTest::newRow("without the no-break space stored at the end") << "D-205" << StoredWithNoBreakSpace << "Store";
        QTest::newRow("an accent as one character, stored decomposed") << "Entr\u00E9e" << StoredDecomposed << "Lobby";
    }
    void aLabelThatReadsAsAStoredOneNamesThatDoor() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, description);
        auto* window = qobject_cast<frmDoors*>(WindowDriving::showActive(QStringLiteral("frmDoors")));
        QVERIFY(window);
        enter(window->cmbDoorLabel->lineEdit(), typed);
        QCOMPARE(window->txtDoorDescription->text(), description);
        enter(window->txtDoorDescription, QStringLiteral("Changed"));
        QTest::mouseClick(window->cmdSave, Qt::LeftButton);
        QCOMPARE(doors(), 3);
        QCOMPARE(doorField(db(), m_system, stored, QStringLiteral("DoorDescription")).toString(),
                 QStringLiteral("Changed"));
        QCOMPARE(window->cmbDoorLabel->count(), 3);
    }

    // A zero-width joiner or non-joiner that changes how the letters join makes another word: the door stored with it
    // keeps it, the word typed without it is another door, and neither Save writes over the other door.
    void aJoinerThatShapesLettersMakesAnotherDoor_data() {
        QTest::addColumn<QString>("joined");
        QTest::addColumn<QString>("plain");
        // Persian "I want", its first two letters kept apart by a non-joiner.
        QTest::newRow("Persian non-joiner") << QStringLiteral("\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645")
                                            << QStringLiteral("\u0645\u06CC\u062E\u0648\u0627\u0647\u0645");
        // Devanagari KA in its half form before SSA, and their conjunct.
        QTest::newRow("Devanagari half form")
            << QStringLiteral("\u0915\u094D\u200D\u0937") << QStringLiteral("\u0915\u094D\u0937");
    }
    void aJoinerThatShapesLettersMakesAnotherDoor() {
        QFETCH(QString, joined);
        QFETCH(QString, plain);
        auto* window = qobject_cast<frmDoors*>(WindowDriving::showActive(QStringLiteral("frmDoors")));
        QVERIFY(window);
        enter(window->cmbDoorLabel->lineEdit(), joined);
        enter(window->txtDoorDescription, QStringLiteral("Joined"));
        QTest::mouseClick(window->cmdSave, Qt::LeftButton);
        QCOMPARE(doors(), 4);
        QCOMPARE(doorField(db(), m_system, joined, QStringLiteral("DoorDescription")).toString(),
                 QStringLiteral("Joined"));

        enter(window->cmbDoorLabel->lineEdit(), plain);
        QCOMPARE(window->txtDoorDescription->text(), QString());
        enter(window->txtDoorDescription, QStringLiteral("Plain"));
        QTest::mouseClick(window->cmdSave, Qt::LeftButton);
        QCOMPARE(doors(), 5);
        QCOMPARE(doorField(db(), m_system, joined, QStringLiteral("DoorDescription")).toString(),
                 QStringLiteral("Joined"));
        QCOMPARE(doorField(db(), m_system, plain, QStringLiteral("DoorDescription")).toString(),
                 QStringLiteral("Plain"));

        enter(window->cmbDoorLabel->lineEdit(), joined);
        QCOMPARE(window->txtDoorDescription->text(), QStringLiteral("Joined"));
    }

    // A hardware type typed as a reader sees a stored one is that type: a new door carries it as stored, the hardware
    // list holds it once and counts its doors.
    void aHardwareTypeThatReadsAsAStoredOneIsThatType_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("without the stored blank at the end") << "Lever";
        QTest::newRow("with a zero-width space") << "Lever\u200B";
        QTest::newRow("with a no-break space") << "Lever\u00A0";
    }
    void aHardwareTypeThatReadsAsAStoredOneIsThatType() {
        QFETCH(QString, typed);
        auto* window = qobject_cast<frmDoors*>(WindowDriving::showActive(QStringLiteral("frmDoors")));
        QVERIFY(window);
        enter(window->cmbDoorLabel->lineEdit(), QStringLiteral("D-300"));
        enter(window->cmbHardware->lineEdit(), typed);
        QCOMPARE(window->txtNumberofHardware->text(), QStringLiteral("1"));
        QTest::mouseClick(window->cmdSave, Qt::LeftButton);
        QCOMPARE(doors(), 4);
        QCOMPARE(doorField(db(), m_system, QStringLiteral("D-300"), QStringLiteral("Text1")).toString(), StoredLever);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(DISTINCT Text1) FROM Doors WHERE Text1 <> ''")), 1);
        QStringList listed;
        for (int i = 0; i < window->cmbHardware->count(); ++i)
            listed << window->cmbHardware->itemText(i);
        QCOMPARE(listed, QStringList{StoredLever});
        enter(window->cmbHardware->lineEdit(), QStringLiteral("Lever"));
        QCOMPARE(window->txtNumberofHardware->text(), QStringLiteral("2"));
    }
};

QTEST_MAIN(TestDoorNames)
#include "tst_doornames.moc"
