/*
 * Tests the hardware-description editor over a system seeded in init. The seed holds doors whose
 * hardware differs only in case or a trailing space, a door without hardware, and a door in a
 * second system with the same text. Each test picks a line in the editor's list with the helpers,
 * types the new text and presses Save. It then reads each door's stored hardware back from the
 * database to see which doors changed. The tests cover the this-system and all-systems choices,
 * blank input, a type stored with a direction control, and the right an all-systems rename needs
 * before anything is written.
 */
#include "DoorsFixture.h"
#include "doors/DoorStore.h"
#include "doors/DoorWindows.h"
#include "doors/frmEditHardware.h"
#include "fixtures/MainPageStandIn.h"
#include "fixtures/OpenedInstallation.h"
#include "fixtures/WindowDriving.h"
#include "platform/NameForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace DoorsFixture;

namespace {

// Returns the list's line texts in row order, so a comparison checks both which types are listed
// and the order they come in.
QStringList lines(const QListWidget* list) {
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    return shown;
}

// Clicks the centre of the first line whose text matches exactly. Where two lines read alike, only
// the first can be reached this way, so the direction-control test picks its line by row instead.
void choose(QListWidget* list, const QString& text) {
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text() == text) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
            return;
        }
    }
    QFAIL("no such line");
}

} // namespace

class TestEditHardware : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenedInstallation> m_install;
    // Id of the system created in init; m_system + 1 holds door D, whose hardware a this-system
    // rename must leave alone.
    int m_system = 0;

    Database& db() { return *Shared().KeySystemDB; }
    // Hardware type of the door with this label in the given system, as stored in the door's Text1
    // field.
    QString hardware(int system, const QString& label) {
        return doorField(db(), system, label, QStringLiteral("Text1")).toString();
    }

private slots:
    void initTestCase() {
        RegisterDoorWindows();
        MainPageStandIn::registerAsMainPage();
    }

    // Seeds A with "Lever", B with "lever", C with "Lever " (trailing space) and E with no
    // hardware, plus D with "Lever" in the next system. This lets case, exact text and scope each
    // be told apart.
    void init() {
        m_install = std::make_unique<OpenedInstallation>();
        QVERIFY2(m_install->ok(), qPrintable(m_install->error()));
        OpenedInstallation::grantAllRights();
        m_system = createSystem(db());
        loadSystem(m_system);
        QVERIFY(addDoor(db(), m_system, 1, QStringLiteral("A"), {}, Blanks(8), QStringLiteral("Lever")));
        QVERIFY(addDoor(db(), m_system, 2, QStringLiteral("B"), {}, Blanks(8), QStringLiteral("lever")));
        QVERIFY(addDoor(db(), m_system, 3, QStringLiteral("C"), {}, Blanks(8), QStringLiteral("Lever ")));
        QVERIFY(addDoor(db(), m_system, 4, QStringLiteral("E"), {}, Blanks(8), QString()));
        QVERIFY(addDoor(db(), m_system + 1, 1, QStringLiteral("D"), {}, Blanks(8), QStringLiteral("Lever")));
        WindowRegistry::instance().show(QStringLiteral("frmMain"));
    }

    void cleanup() { m_install.reset(); }

    void renamesInThisSystemOnly() {
        auto* w = qobject_cast<frmEditHardware*>(WindowDriving::showActive(QStringLiteral("frmEditHardware")));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Edit Hardware Descriptions"));
        QVERIFY(w->opAll->isChecked());
        // The door without hardware adds no line, and texts that differ in case or a trailing
        // space each get a line of their own.
        QCOMPARE(lines(w->cmbHardware),
                 (QStringList{QStringLiteral("Lever"), QStringLiteral("lever"), QStringLiteral("Lever ")}));
        // Nothing chosen, even once the list has the focus: nothing shows, and Save writes nothing, not even to the
        // doors without hardware.
        WindowDriving::tabInto(w->cmbHardware);
        QVERIFY(w->lblHardware->text().isEmpty());
        QVERIFY(w->txtChangeTo->text().isEmpty());
        WindowDriving::tabInto(w->txtChangeTo);
        QTest::keyClicks(w->txtChangeTo, QStringLiteral("Knob"));
        // With no line chosen, the typed text has no type to rename, so each door checked below
        // keeps its text.
        click(w->cmdSave);
        QCOMPARE(hardware(m_system, QStringLiteral("A")), QStringLiteral("Lever"));
        QCOMPARE(hardware(m_system, QStringLiteral("B")), QStringLiteral("lever"));
        QCOMPARE(hardware(m_system, QStringLiteral("E")), QString());
        QCOMPARE(hardware(m_system + 1, QStringLiteral("D")), QStringLiteral("Lever"));

        choose(w->cmbHardware, QStringLiteral("Lever"));
        QCOMPARE(w->lblHardware->text(), QStringLiteral("Lever"));
        QCOMPARE(w->txtChangeTo->text(), QStringLiteral("Lever"));
        // Switches the rename to this system only; opAll is the choice the window opens with.
        QTest::mouseClick(w->opSys, Qt::LeftButton, {}, QPoint(8, w->opSys->height() / 2));
        QVERIFY(w->opSys->isChecked());
        w->txtChangeTo->selectAll();
        QTest::keyClicks(w->txtChangeTo, QStringLiteral("Knob"));
        click(w->cmdSave);
        // Only the exact text is renamed: B differs in case, C in its trailing space, and D lies
        // in the other system.
        QCOMPARE(hardware(m_system, QStringLiteral("A")), QStringLiteral("Knob"));
        QCOMPARE(hardware(m_system, QStringLiteral("B")), QStringLiteral("lever"));
        QCOMPARE(hardware(m_system, QStringLiteral("C")), QStringLiteral("Lever "));
        QCOMPARE(hardware(m_system + 1, QStringLiteral("D")), QStringLiteral("Lever"));
        // The other system still carries the old text, so the list still shows it.
        QCOMPARE(lines(w->cmbHardware), (QStringList{QStringLiteral("Knob"), QStringLiteral("Lever"),
                                                     QStringLiteral("lever"), QStringLiteral("Lever ")}));
        // The chosen line stays chosen after the save, so the label still shows the old text.
        QCOMPARE(w->lblHardware->text(), QStringLiteral("Lever"));

        // A blank new description writes nothing.
        choose(w->cmbHardware, QStringLiteral("lever"));
        w->txtChangeTo->selectAll();
        // The new text is then a single space, which counts as blank.
        QTest::keyClick(w->txtChangeTo, Qt::Key_Space);
        click(w->cmdSave);
        QCOMPARE(hardware(m_system, QStringLiteral("B")), QStringLiteral("lever"));

        // Exit closes the editor, and the main page is left showing.
        click(w->cmdExit);
        QVERIFY(WindowRegistry::instance().window(QStringLiteral("frmMain"))->isVisible());
    }

    // A type an older version stored with a direction control is listed without it, beside the type that reads like it;
    // each line carries its own type: a rename renames the type of the line picked, and only that one. The lines that
    // read alike come in the order the types are read (HardwareTypes), which tells which line stands for which type.
    void aTypeStoredWithADirectionControlIsListedWithoutIt_data() {
        QTest::addColumn<int>("twin"); // which of the two lines that read alike is picked
        QTest::newRow("the first") << 0;
        QTest::newRow("the second") << 1;
    }
    void aTypeStoredWithADirectionControlIsListedWithoutIt() {
        QFETCH(int, twin);
        // Door F's type is the right-to-left override U+202E followed by Lever, so it reads like
        // door A's type once the control is dropped.
        QVERIFY(addDoor(db(), m_system, 5, QStringLiteral("F"), {}, Blanks(8), QStringLiteral("\u202ELever")));
        QStringList alike; // the stored types that read "Lever", in the order they are read
        for (const HardwareType& type : HardwareTypes(db(), m_system)) {
            if (WithoutDirectionControls(type.text) == QLatin1String("Lever"))
                alike << type.text;
        }
        // Plain "Lever" and the overridden one; "lever" and "Lever " still differ after direction
        // controls are removed.
        QCOMPARE(alike.size(), 2);
        auto* w = qobject_cast<frmEditHardware*>(WindowDriving::showActive(QStringLiteral("frmEditHardware")));
        QVERIFY(w);
        QStringList shown = lines(w->cmbHardware);
        QCOMPARE(shown.count(QStringLiteral("Lever")), 2);
        // Two Lever lines, plus lever and "Lever ".
        QCOMPARE(shown.size(), 4);
        QTest::mouseClick(w->opSys, Qt::LeftButton, {}, QPoint(8, w->opSys->height() / 2));
        // Row of the first or the last line reading Lever; by the ordering in the test's comment,
        // that line stands for alike[twin].
        const int line =
            twin == 0 ? int(shown.indexOf(QStringLiteral("Lever"))) : int(shown.lastIndexOf(QStringLiteral("Lever")));
        QListWidgetItem* item = w->cmbHardware->item(line);
        QTest::mouseClick(w->cmbHardware->viewport(), Qt::LeftButton, {},
                          w->cmbHardware->visualItemRect(item).center());
        QCOMPARE(w->lblHardware->text(), QStringLiteral("Lever"));
        QCOMPARE(w->txtChangeTo->text(), QStringLiteral("Lever"));
        w->txtChangeTo->selectAll();
        QTest::keyClicks(w->txtChangeTo, QStringLiteral("Knob"));
        click(w->cmdSave);
        // Door A carries "Lever", door F the type stored with the control: the picked one is renamed, the other kept.
        const QString picked = alike[twin];
        // Worked case: with alike as {Lever, U+202E Lever}, twin 0 picks plain Lever, so A becomes
        // Knob and F keeps its type. With twin 1, A keeps Lever and F becomes Knob.
        const QStringList expected{picked == QLatin1String("Lever") ? QStringLiteral("Knob") : QStringLiteral("Lever"),
                                   picked == QLatin1String("Lever") ? QStringLiteral("\u202ELever")
                                                                    : QStringLiteral("Knob")};
        QCOMPARE(QStringList({hardware(m_system, QStringLiteral("A")), hardware(m_system, QStringLiteral("F"))}),
                 expected);
        QCOMPARE(hardware(m_system, QStringLiteral("B")), QStringLiteral("lever"));
        // opSys was chosen, so door D in the other system keeps its text for both rows.
        QCOMPARE(hardware(m_system + 1, QStringLiteral("D")), QStringLiteral("Lever"));
    }

    void renamesInAllSystemsButOnlyWithTheRight() {
        auto* w = qobject_cast<frmEditHardware*>(WindowDriving::showActive(QStringLiteral("frmEditHardware")));
        choose(w->cmbHardware, QStringLiteral("Lever"));
        w->txtChangeTo->selectAll();
        QTest::keyClicks(w->txtChangeTo, QStringLiteral("Knob"));
        // opAll is still the choice here. Without this right, Save writes to no system, as A's
        // unchanged text shows.
        Shared().PermAddEditProgramUsers = false;
        click(w->cmdSave);
        QCOMPARE(hardware(m_system, QStringLiteral("A")), QStringLiteral("Lever"));
        Shared().PermAddEditProgramUsers = true;
        // With the right back, the same chosen line and text are saved again, and this time they
        // reach door D in the other system too.
        click(w->cmdSave);
        QCOMPARE(hardware(m_system, QStringLiteral("A")), QStringLiteral("Knob"));
        QCOMPARE(hardware(m_system + 1, QStringLiteral("D")), QStringLiteral("Knob"));
        // No door in either system still has "Lever", so its line is gone.
        QCOMPARE(lines(w->cmbHardware),
                 (QStringList{QStringLiteral("Knob"), QStringLiteral("lever"), QStringLiteral("Lever ")}));
        // With DOORS_SHOTS naming a folder, the editor's current look is saved there.
        const QString path = qEnvironmentVariable("DOORS_SHOTS");
        if (!path.isEmpty())
            w->grab().save(path + QStringLiteral("/frmEditHardware.png"));
    }

private:
    // Left click at the widget's centre, QTest's default position.
    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
};

QTEST_MAIN(TestEditHardware)
#include "tst_edithardware.moc"
