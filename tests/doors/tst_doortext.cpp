#include "DoorsFixture.h"
#include "doors/DoorWindows.h"
#include "doors/frmDoors.h"
#include "fixtures/MainPageStandIn.h"
#include "fixtures/OpenedInstallation.h"
#include "fixtures/WindowDriving.h"
#include "platform/FieldNavigation.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace DoorsFixture;

// The doors window takes text into its boxes in whole characters by every route, and shows stored text as the text
// it is.
class TestDoorText : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenedInstallation> m_install;
    int m_system = 0;

    Database& db() { return *Shared().KeySystemDB; }

    frmDoors* open() { return qobject_cast<frmDoors*>(WindowDriving::showActive(QStringLiteral("frmDoors"))); }

    static void typeInto(QWidget* field, const QString& text) {
        WindowDriving::clickOn(field);
        QTest::keyClicks(QApplication::focusWidget(), text);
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
        WindowRegistry::instance().show(QStringLiteral("frmMain"));
    }
    void cleanup() { m_install.reset(); }

    // A hardware type pasted with Paste of the Hardware box's context menu, two flags past its 48 letters: the box
    // takes 50 places, so the flags stay out whole and the door is saved with the letters alone.
    void hardwarePastedFromTheContextMenuIsWhole() {
        QVERIFY(addDoor(db(), m_system, 1, QStringLiteral("D-101"), QStringLiteral("Front"), Blanks(8),
                        QStringLiteral("Lever")));
        frmDoors* doors = open();
        QVERIFY(doors);
        typeInto(doors->cmbDoorLabel->lineEdit(), QStringLiteral("D-101"));
        QCOMPARE(doors->cmbHardware->currentText(), QStringLiteral("Lever"));
        const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUV");
        QCOMPARE(letters.size(), 48);
        const QString flag = QString::fromUtf8("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA");
        QGuiApplication::clipboard()->setText(letters + flag + flag);
        WindowDriving::clickOn(doors->cmbHardware->lineEdit());
        WindowDriving::pasteFromContextMenu(doors->cmbHardware->lineEdit());
        QCOMPARE(doors->cmbHardware->currentText(), letters);
        WindowDriving::clickOn(doors->cmdSave);
        QCOMPARE(doorField(db(), m_system, QStringLiteral("D-101"), QStringLiteral("Text1")).toString(), letters);
    }

    // A door labelled with what looks like markup is named as it is typed in the question before it is deleted.
    void deleteNamesTheDoorAsItIs() {
        const QString label = QStringLiteral("Wing <B> 2");
        QVERIFY(addDoor(db(), m_system, 1, label, QStringLiteral("East")));
        frmDoors* doors = open();
        QVERIFY(doors);
        typeInto(doors->cmbDoorLabel->lineEdit(), label);
        m_install->messages.answer(Messages::Answer::No);
        WindowDriving::clickOn(doors->cmdDelete);
        QCOMPARE(m_install->messages.last().text, QStringLiteral("Are you sure you want to delete Wing <B> 2?"));
        QCOMPARE(m_install->messages.last().textFormat, Qt::PlainText);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM Doors")), 1);
    }
};

QTEST_MAIN(TestDoorText)
#include "tst_doortext.moc"
