#include "DoorsFixture.h"
#include "common/DataChanges.h"
#include "doors/DoorLines.h"
#include "doors/DoorStore.h"
#include "doors/DoorWindows.h"
#include "doors/frmDoors.h"
#include "fixtures/MainPageStandIn.h"
#include "fixtures/OpenedInstallation.h"
#include "fixtures/WindowDriving.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// The doors window's Save refused because another workstation changed the door meanwhile: every box and tick keeps
// what the user typed or clicked, and the next Save stores it.
using namespace DoorsFixture;

namespace {

void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
}

// Types into a box as the operator does: its text selected first, then replaced.
void typeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

} // namespace

class TestDoorRefill : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenedInstallation> m_install;
    int m_system = 0;

    Database& db() { return *Shared().KeySystemDB; }

    frmDoors* open() { return qobject_cast<frmDoors*>(WindowDriving::showActive(QStringLiteral("frmDoors"))); }

private slots:
    void initTestCase() {
        RegisterDoorWindows();
        MainPageStandIn::registerAsMainPage();
    }

    void init() {
        m_system = openWorkedSystem(m_install);
        QVERIFY2(m_system > 0, m_install->ok() ? "" : qPrintable(m_install->error()));
        WindowRegistry::instance().show(QStringLiteral("frmMain"));
    }

    void cleanup() { m_install.reset(); }

    // Every box and tick of the door: typed here while another workstation changes another field of the door; the
    // Save refused keeps what was typed (and shows theirs), and the second Save stores both, read back from the file.
    void everyBoxAndTickKeepsItsTypingOverARefusal_data() {
        QTest::addColumn<QString>("box");       // the box typed into or the tick clicked here
        QTest::addColumn<bool>("tickedBefore"); // both ticks of the stored door
        QTest::addColumn<QString>("field");     // the field the box writes
        QTest::addColumn<QString>("typed");     // what the field holds as stored afterwards
        QTest::newRow("description") << "txtDoorDescription" << false << "DoorDescription"
                                     << "Mine";
        QTest::newRow("location") << "txtDoorLocation" << false << "DoorLocation"
                                  << "Mine";
        QTest::newRow("hardware") << "cmbHardware" << false << "Text1"
                                  << "Mine";
        QTest::newRow("hardware details") << "txtHardwareSpecs" << false << "Text2"
                                          << "Mine";
        QTest::newRow("Keyed ticked") << "ckKeyed" << false << "Sing2"
                                      << "1";
        QTest::newRow("Keyed unticked") << "ckKeyed" << true << "Sing2"
                                        << "0";
        QTest::newRow("Cross Keyed ticked") << "ckCrossKeyed" << false << "Crosskeyed"
                                            << "-1";
        QTest::newRow("Cross Keyed unticked") << "ckCrossKeyed" << true << "Crosskeyed"
                                              << "0";
    }
    void everyBoxAndTickKeepsItsTypingOverARefusal() {
        QFETCH(QString, box);
        QFETCH(bool, tickedBefore);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QVERIFY(addDoor(db(), m_system, 1, QStringLiteral("D1"), QStringLiteral("One"), Blanks(8), QString(),
                        tickedBefore ? 20200102 : 0, tickedBefore));
        if (tickedBefore)
            QVERIFY(db().exec(QStringLiteral("INSERT INTO CrossKeyed (SystemNumber, DoorID, KeyID1, KeyID2, KeyID3, "
                                             "KeyID4, KeyID5, KeyID6) VALUES (?, ?, '', '', '', '', '', '')"),
                              {m_system, DoorIDText(double(qint64(m_system) * 10000 + 1))}));
        frmDoors* doors = open();
        typeInto(doors->cmbDoorLabel->lineEdit(), QStringLiteral("D1"));
        QCOMPARE(doors->ckKeyed->isChecked(), tickedBefore);
        QCOMPARE(doors->ckCrossKeyed->isChecked(), tickedBefore);
        // Another workstation changes a field this window leaves alone.
        const QString theirs = field == QLatin1String("DoorDescription") ? QStringLiteral("DoorLocation")
                                                                         : QStringLiteral("DoorDescription");
        {
            const QSignalBlocker unheard(&DataChanges::instance());
            const std::unique_ptr<Database> other = Database::open(db().path());
            QVERIFY(other);
            QVERIFY(
                other->exec(QStringLiteral("UPDATE Doors SET \"%1\" = 'Theirs' WHERE DoorLabel = 'D1'").arg(theirs)));
        }
        QWidget* control = doors->findChild<QWidget*>(box);
        QVERIFY(control);
        if (auto* tick = qobject_cast<QCheckBox*>(control)) {
            click(tick);
        } else {
            auto* combo = qobject_cast<QComboBox*>(control);
            typeInto(combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(control), QStringLiteral("Mine"));
        }
        const auto shown = [&] {
            if (auto* tick = qobject_cast<QCheckBox*>(control))
                return QString::number(tick->isChecked());
            auto* combo = qobject_cast<QComboBox*>(control);
            return combo ? combo->currentText() : qobject_cast<QLineEdit*>(control)->text();
        };
        const QString typedShown = shown();
        m_install->messages.clearShown();
        click(doors->cmdSave);
        QCOMPARE(m_install->messages.texts(), QStringList{ChangedDoorMessage(QStringLiteral("D1"))});
        QCOMPARE(shown(), typedShown);
        QCOMPARE((theirs == QLatin1String("DoorLocation") ? doors->txtDoorLocation : doors->txtDoorDescription)->text(),
                 QStringLiteral("Theirs"));
        click(doors->cmdSave);
        QCOMPARE(m_install->messages.texts().size(), 1);
        QCOMPARE(doorField(db(), m_system, QStringLiteral("D1"), field).toString(), typed);
        QCOMPARE(doorField(db(), m_system, QStringLiteral("D1"), theirs).toString(), QStringLiteral("Theirs"));
        // The ticks left alone keep what the file held; the cross-keying follows its mark.
        for (const QString& mark : {QStringLiteral("Sing2"), QStringLiteral("Crosskeyed")}) {
            if (mark != field)
                QCOMPARE(doorField(db(), m_system, QStringLiteral("D1"), mark).toInt() != 0, tickedBefore);
        }
        const bool crossKeyed =
            doorField(db(), m_system, QStringLiteral("D1"), QStringLiteral("Crosskeyed")).toInt() != 0;
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM CrossKeyed WHERE SystemNumber = ?"), {m_system}),
                 crossKeyed ? 1 : 0);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM Doors")), 1);
    }
};

QTEST_MAIN(TestDoorRefill)
#include "tst_doorrefill.moc"
