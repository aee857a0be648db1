#include "DoorsFixture.h"
#include "common/DataChanges.h"
#include "doors/CrossKeyedWindow.h"
#include "doors/DoorLines.h"
#include "doors/DoorStore.h"
#include "doors/DoorWindows.h"
#include "doors/frmDoors.h"
#include "fixtures/MainPageStandIn.h"
#include "fixtures/OpenedInstallation.h"
#include "fixtures/RealDialogAnswers.h"
#include "fixtures/WindowDriving.h"
#include "platform/FieldNavigation.h"
#include "platform/HelpAccess.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace DoorsFixture;

namespace {

// The map window as far as the doors window hands over to it.
class MapStandIn : public RegisteredWindow {};

QStringList lines(const QListWidget* list) {
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    return shown;
}

void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
}

void clickLine(QListWidget* list, const QString& startingWith, bool twice = false) {
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        if (!item->text().startsWith(startingWith))
            continue;
        list->scrollToItem(item);
        const QPoint at = list->visualItemRect(item).center();
        if (twice)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        return;
    }
    QFAIL(qPrintable(QStringLiteral("no line %1").arg(startingWith)));
}

// Types into a box as the operator does: its text selected first, then replaced.
void typeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
}

} // namespace

class TestFrmDoors : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenedInstallation> m_install;
    int m_system = 0;

    Database& db() { return *Shared().KeySystemDB; }

    frmDoors* open() {
        auto* doors = qobject_cast<frmDoors*>(WindowDriving::showActive(QStringLiteral("frmDoors")));
        return doors;
    }

    // Doors of an older file: `doorIDs` (none, 0, or one shared by twins), each under its label with its description
    // ("D-1" Boiler, then Attic), a third door "D-9" numbered 5 beside them. The rows' ids in the order given.
    QList<qint64> addOlderDoors(const QVariantList& doorIDs, const QStringList& labels,
                                const QStringList& descriptions) {
        QList<qint64> rows;
        for (int i = 0; i < doorIDs.size(); ++i) {
            if (!db().exec(
                    QStringLiteral("INSERT INTO Doors (SystemNumber, DoorID, DoorLabel, DoorDescription, "
                                   "DoorLocation, CutsLabel, Text1, Text2, Sing1, Sing2, Long1, Crosskeyed, "
                                   "LinkMapID) VALUES (?, ?, ?, ?, '', '        ', '', '', 16776960, 0, 0, 0, 0)"),
                    {m_system, doorIDs[i], labels[i], descriptions[i]}))
                return {};
            rows << db().scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
        }
        if (!addDoor(db(), m_system, 5, QStringLiteral("D-9"), QStringLiteral("Hall")))
            return {};
        return rows;
    }
    // Each door's row as stored: description and DoorID (typeof, then value), in row order.
    QStringList storedDoors() {
        QStringList stored;
        QSqlQuery rows = db().select(QStringLiteral("SELECT DoorLabel, DoorDescription, typeof(DoorID), DoorID FROM "
                                                    "Doors WHERE SystemNumber = ? ORDER BY rowid"),
                                     {m_system});
        while (rows.next())
            stored << QStringLiteral("%1|%2|%3|%4")
                          .arg(rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toString(),
                               rows.value(3).toString());
        return stored;
    }
    // Opens the door of label-box line `line` as the user picks it from the box's list.
    static void pickLabelLine(frmDoors* doors, int line) {
        doors->cmbDoorLabel->showPopup();
        QAbstractItemView* view = doors->cmbDoorLabel->view();
        const QModelIndex index = view->model()->index(line, 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }

private slots:
    void initTestCase() {
        RegisterDoorWindows();
        MainPageStandIn::registerAsMainPage();
        Messages::setTitleProvider([] { return Shared().AppTitle; });
    }

    void init() {
        m_system = openWorkedSystem(m_install);
        QVERIFY2(m_system > 0, m_install->ok() ? "" : qPrintable(m_install->error()));
        WindowRegistry::instance().show(QStringLiteral("frmMain"));
    }

    void cleanup() { m_install.reset(); }

    // A door line whose description is written right to left is shown with the description isolated, and the copy
    // key copies the line as it reads, without the marks.
    void rightToLeftDoorLineCopiesAsItReads() {
        FieldNavigation::install();
        const auto uninstall = qScopeGuard([] { FieldNavigation::uninstall(); });
        const QString hebrew = QStringLiteral("\u05DE\u05E9\u05E8\u05D3 12");
        QVERIFY(addDoor(db(), m_system, 1, QStringLiteral("D-5"), hebrew));
        QVERIFY(addDoor(db(), m_system, 2, QStringLiteral("D-4"), QStringLiteral("Boiler")));
        frmDoors* doors = open();
        QVERIFY(doors);
        const QString reads = QStringLiteral("D-5") + QString(15, QLatin1Char(' ')) + hebrew;
        QCOMPARE(lines(doors->lstAllDoors), QStringList({QStringLiteral("D-4               Boiler"),
                                                         QStringLiteral("D-5") + QString(15, QLatin1Char(' ')) +
                                                             QChar(0x2068) + hebrew + QChar(0x2069)}));
        clickLine(doors->lstAllDoors, QStringLiteral("D-5"));
        QGuiApplication::clipboard()->clear();
        QTest::keySequence(doors->lstAllDoors, QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), reads);
    }

    // A door label and a hardware type an older version stored with a direction control show without it (the All Doors
    // line "D-777", never "D-Plain room 777"; the label box; the hardware box), and a door saved with both left as
    // shown keeps them as stored, refused for neither.
    void namesShowWithoutDirectionControls() {
        const QString label = QStringLiteral("D-\u202E777");
        const QString hardware = QStringLiteral("\u202ELever 2\u200F");
        QVERIFY(addDoor(db(), m_system, 1, label, QStringLiteral("Plain room"), Blanks(8), hardware));
        QVERIFY(addDoor(db(), m_system, 2, QStringLiteral("D-1"), QStringLiteral("Hall"), Blanks(8),
                        QStringLiteral("Knob 1")));
        frmDoors* doors = open();
        QVERIFY(doors);
        QCOMPARE(lines(doors->lstAllDoors), (QStringList{QStringLiteral("D-1               Hall"),
                                                         QStringLiteral("D-777             Plain room")}));
        QStringList labels;
        for (int i = 0; i < doors->cmbDoorLabel->count(); ++i)
            labels << doors->cmbDoorLabel->itemText(i);
        QCOMPARE(labels, (QStringList{QStringLiteral("D-1"), QStringLiteral("D-777")}));
        QStringList types;
        for (int i = 0; i < doors->cmbHardware->count(); ++i)
            types << doors->cmbHardware->itemText(i);
        QCOMPARE(types, (QStringList{QStringLiteral("Knob 1"), QStringLiteral("Lever 2")}));

        pickLabelLine(doors, 1);
        QCOMPARE(doors->cmbDoorLabel->currentText(), QStringLiteral("D-777"));
        QCOMPARE(doors->txtDoorDescription->text(), QStringLiteral("Plain room"));
        QCOMPARE(doors->cmbHardware->currentText(), QStringLiteral("Lever 2"));
        typeInto(doors->txtDoorLocation, QStringLiteral("Annex"));
        click(doors->cmdSave);
        QCOMPARE(m_install->messages.texts(), QStringList());
        QSqlQuery stored = db().select(
            QStringLiteral("SELECT DoorLabel, Text1, DoorLocation FROM Doors WHERE SystemNumber = ? AND DoorID = ?"),
            {m_system, double(m_system * 10000 + 1)});
        QVERIFY(stored.next());
        QCOMPARE(stored.value(0).toString(), label);
        QCOMPARE(stored.value(1).toString(), hardware);
        QCOMPARE(stored.value(2).toString(), QStringLiteral("Annex"));
    }

    void savesAndLoadsDoorsThroughTheWindow() {
        QVERIFY(addDoor(db(), m_system, 1, QStringLiteral("ABC"), QStringLiteral("Front"), Blanks(8),
                        QStringLiteral("Lever"), 20240315));
        frmDoors* doors = open();
        QVERIFY(doors);
        QCOMPARE(lines(doors->lstAllDoors), QStringList{QStringLiteral("ABC               Front")});
        QCOMPARE(lines(doors->lstKeyIDs),
                 (QStringList{QStringLiteral("AA1         Office"), QStringLiteral("AA2         Store")}));
        QCOMPARE(doors->windowTitle(), QStringLiteral("Keyloom II - Doors"));

        typeInto(doors->cmbDoorLabel->lineEdit(), QStringLiteral("ABC"));
        QCOMPARE(doors->txtDoorDescription->text(), QStringLiteral("Front"));
        QCOMPARE(doors->ckKeyed->text(), QStringLiteral("Keyed - 03/15/2024"));
        QVERIFY(doors->ckKeyed->isChecked());
        QCOMPARE(doors->cmbHardware->currentText(), QStringLiteral("Lever"));
        QCOMPARE(doors->txtNumberofHardware->text(), QStringLiteral("1"));
        QCOMPARE(doors->txtDoorID->text(), QString::number(m_system * 10000 + 1));
        QCOMPARE(Shared().CurrentDoorLabel, QStringLiteral("ABC"));

        // "abc" names no door: the fields stay, and Save makes a second door of them.
        typeInto(doors->cmbDoorLabel->lineEdit(), QStringLiteral("abc"));
        QCOMPARE(doors->txtDoorDescription->text(), QStringLiteral("Front"));
        typeInto(doors->txtDoorLocation, QStringLiteral("Ground floor"));
        click(doors->cmdSave);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM Doors WHERE DoorLabel = 'abc' AND "
                                            "DoorDescription = 'Front' AND DoorLocation = 'Ground floor'")),
                 1);
        // Saved keyed (the box stayed ticked from ABC), the new door is keyed from today.
        const QDate today = QDate::currentDate();
        QCOMPARE(count(db(),
                       QStringLiteral("SELECT COUNT(*) FROM Doors WHERE DoorLabel = 'abc' AND Sing2 = 1 AND "
                                      "Long1 = ?"),
                       {today.year() * 10000 + today.month() * 100 + today.day()}),
                 1);
        QCOMPARE(doors->txtDoorDescription->text(), QString());
        QCOMPARE(doors->ckKeyed->text(), QStringLiteral("Keyed"));
        QCOMPARE(doors->cmbDoorLabel->count(), 2);
        QCOMPARE(doors->txtNumberofHardware->text(), QString());
        QCOMPARE(Shared().DoorSequence, 2.0);

        // "ABC" with trailing blanks updates ABC; a hardware type no door carries counts empty.
        typeInto(doors->cmbDoorLabel->lineEdit(), QStringLiteral("ABC  "));
        typeInto(doors->txtDoorDescription, QStringLiteral("Front door"));
        typeInto(doors->cmbHardware->lineEdit(), QStringLiteral("Panic bar"));
        QCOMPARE(doors->txtNumberofHardware->text(), QString());
        click(doors->cmdSave);
        QCOMPARE(doorField(db(), m_system, QStringLiteral("ABC"), QStringLiteral("DoorDescription")).toString(),
                 QStringLiteral("Front door"));
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM Doors")), 2);
        QVERIFY(m_install->messages.shown().isEmpty());

        // Another window writes a label into the box (the main page's door list, the search window): the door loads.
        doors->cmbDoorLabel->setCurrentText(QStringLiteral("abc"));
        QCOMPARE(doors->txtDoorLocation->text(), QStringLiteral("Ground floor"));
        QCOMPARE(doors->ckKeyed->text(), QStringLiteral("Keyed - ") + today.toString(QStringLiteral("MM/dd/yyyy")));
        QCOMPARE(HelpAccess::context(doors), 40);
        click(doors->cmdHelp);
        QCOMPARE(HelpAccess::lastTopic(), 150);

        // The hardware box takes at most 50 characters.
        typeInto(doors->cmbHardware->lineEdit(), QString(60, QLatin1Char('h')));
        QCOMPARE(doors->cmbHardware->currentText().size(), 50);
    }

    // The window lists D-101 and D-104, the last door stored. Another workstation deletes D-104; a new door D-200
    // saved here takes the row number it left. The window shows the doors as the file holds them: D-200, not D-104.
    void aNewDoorInTheRowOfADoorDeletedElsewhereIsListed() {
        QVERIFY(addDoor(db(), m_system, 1, QStringLiteral("D-101"), QStringLiteral("Office")));
        QVERIFY(addDoor(db(), m_system, 5, QStringLiteral("D-104"), QStringLiteral("Store")));
        const qint64 freed =
            db().scalar(QStringLiteral("SELECT rowid FROM Doors WHERE DoorLabel = 'D-104'")).toLongLong();
        frmDoors* doors = open();
        QVERIFY(doors);
        QCOMPARE(doors->lstAllDoors->count(), 2);
        {
            auto other = Database::open(db().path());
            QVERIFY(other);
            QVERIFY(other->exec(QStringLiteral("DELETE FROM Doors WHERE DoorLabel = 'D-104'")));
        }
        typeInto(doors->cmbDoorLabel->lineEdit(), QStringLiteral("D-200"));
        typeInto(doors->txtDoorDescription, QStringLiteral("Lab"));
        click(doors->cmdSave);
        QVERIFY(m_install->messages.shown().isEmpty());
        QCOMPARE(db().scalar(QStringLiteral("SELECT rowid FROM Doors WHERE DoorLabel = 'D-200'")).toLongLong(), freed);
        QCOMPARE(lines(doors->lstAllDoors),
                 (QStringList{QStringLiteral("D-101             Office"), QStringLiteral("D-200             Lab")}));
        QStringList labels;
        for (int i = 0; i < doors->cmbDoorLabel->count(); ++i)
            labels << doors->cmbDoorLabel->itemText(i);
        QCOMPARE(labels, (QStringList{QStringLiteral("D-101"), QStringLiteral("D-200")}));
    }

    // Two doors an older file holds under one label: each picked from the label box's list opens as itself, and a
    // description saved there lands on it.
    void aDoorPickedFromTheLabelBoxOpensAsItself_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("description");
        QTest::newRow("the first") << 0 << QStringLiteral("Boiler");
        QTest::newRow("the second") << 1 << QStringLiteral("Attic");
    }
    void aDoorPickedFromTheLabelBoxOpensAsItself() {
        QFETCH(int, line);
        QFETCH(QString, description);
        QVERIFY(addDoor(db(), m_system, 1, QStringLiteral("D-1"), QStringLiteral("Boiler")));
        QVERIFY(addDoor(db(), m_system, 2, QStringLiteral("D-1"), QStringLiteral("Attic")));
        frmDoors* doors = open();
        QVERIFY(doors);
        QCOMPARE(doors->cmbDoorLabel->count(), 2);
        doors->cmbDoorLabel->showPopup();
        QAbstractItemView* view = doors->cmbDoorLabel->view();
        const QModelIndex index = view->model()->index(line, 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        QCOMPARE(doors->cmbDoorLabel->currentText(), QStringLiteral("D-1"));
        QCOMPARE(doors->txtDoorDescription->text(), description);

        typeInto(doors->txtDoorDescription, QStringLiteral("Loft"));
        click(doors->cmdSave);
        QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(DoorDescription, '|') FROM (SELECT DoorDescription "
                                            "FROM Doors WHERE DoorLabel = 'D-1' ORDER BY rowid)"))
                     .toString(),
                 line == 0 ? QStringLiteral("Loft|Attic") : QStringLiteral("Boiler|Loft"));
    }

    void searchBoxesFilterTheLists() {
        QVERIFY(addDoor(db(), m_system, 1, QStringLiteral("Boiler"), QStringLiteral("Basement")));
        QVERIFY(addDoor(db(), m_system, 2, QStringLiteral("Office"), QStringLiteral("First")));
        QVERIFY(addDoor(db(), m_system, 3, QStringLiteral("  hidden"), QStringLiteral("Never listed")));
        frmDoors* doors = open();
        QCOMPARE(doors->lstAllDoors->count(), 2);
        QCOMPARE(Shared().DoorSequence, 2.0);
        QTest::keyClicks(doors->txtSearchDoor, QStringLiteral("bo"));
        QCOMPARE(lines(doors->lstAllDoors), QStringList{QStringLiteral("Boiler            Basement")});
        QTest::keyClicks(doors->txtSearchKey, QStringLiteral("aa2"));
        QCOMPARE(lines(doors->lstKeyIDs), QStringList{QStringLiteral("AA2         Store")});
    }

    void keysDoorsToKeys() {
        const QString longLabel = QStringLiteral("North wing stair door");
        QVERIFY(addDoor(db(), m_system, 1, longLabel + QStringLiteral(" 1"), QStringLiteral("One")));
        QVERIFY(addDoor(db(), m_system, 2, longLabel + QStringLiteral(" 2"), QStringLiteral("Two")));
        frmDoors* doors = open();
        // No key selected: the assigned list shows nothing until a key is chosen.
        clickLine(doors->lstKeyIDs, QStringLiteral("AA1"));
        QCOMPARE(doors->lstKeyedDoors->count(), 0);
        QVERIFY(doors->cmdDelete->isEnabled());
        clickLine(doors->lstAllDoors, QStringLiteral("North wing stair d") + QStringLiteral("Two"));
        click(doors->cmdAssignTo);
        QCOMPARE(lines(doors->lstKeyedDoors), QStringList{QStringLiteral("North wing stair dTwo")});
        QCOMPARE(doorField(db(), m_system, longLabel + QStringLiteral(" 2"), QStringLiteral("CutsLabel")).toString(),
                 KeyIDText(QStringLiteral("AA1")));
        QCOMPARE(doorField(db(), m_system, longLabel + QStringLiteral(" 1"), QStringLiteral("CutsLabel")).toString(),
                 Blanks(8));
        // Keyed to AA1, then to AA2 by a double-click: listed under AA2 only.
        clickLine(doors->lstKeyIDs, QStringLiteral("AA2"));
        clickLine(doors->lstAllDoors, QStringLiteral("North wing stair dTwo"), true);
        QCOMPARE(lines(doors->lstKeyedDoors), QStringList{QStringLiteral("North wing stair dTwo")});
        clickLine(doors->lstKeyIDs, QStringLiteral("AA1"));
        QCOMPARE(doors->lstKeyedDoors->count(), 0);
        // With no door selected Add To changes nothing.
        doors->lstAllDoors->clearSelection();
        click(doors->cmdAssignTo);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM Doors WHERE CutsLabel = ?"),
                       {KeyIDText(QStringLiteral("AA1"))}),
                 0);
        // Remove writes 7 blanks.
        clickLine(doors->lstKeyIDs, QStringLiteral("AA2"));
        clickLine(doors->lstKeyedDoors, QStringLiteral("North wing stair dTwo"));
        click(doors->cmdRemoveFrom);
        QCOMPARE(doorField(db(), m_system, longLabel + QStringLiteral(" 2"), QStringLiteral("CutsLabel")).toString(),
                 Blanks(7));
        QCOMPARE(doors->lstKeyedDoors->count(), 0);
        // The shared doors recordset holds the change for every window.
        Recordset& rs = Shared().DoorsRS;
        int unkeyed = 0;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            unkeyed += rs.text(QStringLiteral("CutsLabel")) == Blanks(7) ? 1 : 0;
        QCOMPARE(unkeyed, 1);
    }

    void withoutTheRightToIssueKeysNothingChanges() {
        QVERIFY(
            addDoor(db(), m_system, 1, QStringLiteral("D1"), QStringLiteral("One"), KeyIDText(QStringLiteral("AA1"))));
        Shared().PermIssueKeys = false;
        frmDoors* doors = open();
        QVERIFY(!doors->cmdSave->isEnabled());
        QVERIFY(!doors->cmdAssignTo->isEnabled());
        clickLine(doors->lstKeyIDs, QStringLiteral("AA1"));
        QCOMPARE(doors->lstKeyedDoors->count(), 1);
        clickLine(doors->lstKeyedDoors, QStringLiteral("D1"), true);
        clickLine(doors->lstKeyIDs, QStringLiteral("AA2"));
        clickLine(doors->lstAllDoors, QStringLiteral("D1"), true);
        // The handlers refuse on their own, whatever reaches them.
        doors->AssignDoorToKey();
        doors->RemoveDoorFromKey();
        doors->cmdSave_Click();
        doors->cmdDelete_Click();
        doors->cmdViewXK_Click();
        QCOMPARE(doorField(db(), m_system, QStringLiteral("D1"), QStringLiteral("CutsLabel")).toString(),
                 KeyIDText(QStringLiteral("AA1")));
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM Doors")), 1);
        QVERIFY(m_install->messages.shown().isEmpty());
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("frmCrossKeyed")));
    }

    void deleteAsksAndTakesTheCrossKeyRow() {
        QVERIFY(
            addDoor(db(), m_system, 1, QStringLiteral("D1"), QStringLiteral("One"), KeyIDText(QStringLiteral("AA1"))));
        QVERIFY(db().exec(QStringLiteral("INSERT INTO CrossKeyed (SystemNumber, DoorID, KeyID1) VALUES (?, ?, 'AA1')"),
                          {m_system, QString::number(m_system * 10000 + 1)}));
        frmDoors* doors = open();
        clickLine(doors->lstKeyIDs, QStringLiteral("AA1"));
        QCOMPARE(doors->lstKeyedDoors->count(), 1);
        typeInto(doors->cmbDoorLabel->lineEdit(), QStringLiteral("D1"));
        m_install->messages.answer(Messages::Answer::No);
        click(doors->cmdDelete);
        QCOMPARE(m_install->messages.last().text, QStringLiteral("Are you sure you want to delete D1?"));
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM Doors")), 1);
        m_install->messages.answer(Messages::Answer::Yes);
        click(doors->cmdDelete);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM Doors")), 0);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM CrossKeyed")), 0);
        QCOMPARE(doors->lstKeyedDoors->count(), 0);
        QCOMPARE(doors->lstAllDoors->count(), 0);
        QVERIFY(!doors->cmdDelete->isEnabled());
    }

    // The window shows D1; another workstation (no notice reaches this one) changes it, or deletes it and stores D9,
    // which takes its number. Delete, keying and Save write nothing and say so once, naming D1.
    void aDoorChangedMeanwhileIsNotWrittenThroughTheWindow_data() {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("change");
        const QString changed = QStringLiteral("UPDATE Doors SET DoorDescription = 'Store'");
        const QString replaced = QStringLiteral("DELETE FROM Doors; D9");
        for (const char* write : {"delete", "key", "save"}) {
            QTest::addRow("%s, changed", write) << QString::fromLatin1(write) << changed;
            QTest::addRow("%s, number taken", write) << QString::fromLatin1(write) << replaced;
        }
    }
    void aDoorChangedMeanwhileIsNotWrittenThroughTheWindow() {
        QFETCH(QString, write);
        QFETCH(QString, change);
        QVERIFY(addDoor(db(), m_system, 1, QStringLiteral("D1"), QStringLiteral("One")));
        frmDoors* doors = open();
        typeInto(doors->cmbDoorLabel->lineEdit(), QStringLiteral("D1"));
        QCOMPARE(doors->txtDoorDescription->text(), QStringLiteral("One"));
        {
            const QSignalBlocker unheard(&DataChanges::instance());
            const std::unique_ptr<Database> other = Database::open(db().path());
            QVERIFY(other);
            for (const QString& statement : change.split(QStringLiteral("; "))) {
                if (statement == QLatin1String("D9"))
                    QVERIFY(addDoor(*other, m_system, 1, QStringLiteral("D9"), QStringLiteral("Boiler room")));
                else
                    QVERIFY(other->exec(statement));
            }
        }
        const auto state = [this] {
            return db()
                .scalar(QStringLiteral("SELECT group_concat(DoorLabel || '|' || DoorDescription || '|' || "
                                       "CutsLabel || '|' || Text1, ';') FROM Doors"))
                .toString();
        };
        const QString before = state();
        m_install->messages.clearShown();
        if (write == QLatin1String("delete")) {
            m_install->messages.answer(Messages::Answer::Yes);
            click(doors->cmdDelete);
        } else if (write == QLatin1String("key")) {
            clickLine(doors->lstKeyIDs, QStringLiteral("AA1"));
            clickLine(doors->lstAllDoors, QStringLiteral("D1"));
            click(doors->cmdAssignTo);
        } else {
            typeInto(doors->cmbHardware->lineEdit(), QStringLiteral("Mortise"));
            click(doors->cmdSave);
        }
        QCOMPARE(state(), before);
        QStringList refusals = m_install->messages.texts();
        refusals.removeAll(QStringLiteral("Are you sure you want to delete D1?"));
        QCOMPARE(refusals.size(), 1);
        QVERIFY2(refusals.first().startsWith(QStringLiteral("The door D1 ")) &&
                     refusals.first().contains(QStringLiteral("Nothing was written.")),
                 qPrintable(refusals.first()));
    }

    // The window shows D1; another workstation stores D9, deletes D1 and stores D1 again under its number (a row of
    // its own).
    // Save says D1 was changed and shows the stored door with the typing kept; a second Save writes the typing on it.
    void aDoorStoredAgainUnderItsNumberIsShownAndSavedOnTheSecondSave() {
        QVERIFY(addDoor(db(), m_system, 1, QStringLiteral("D1"), QStringLiteral("One")));
        frmDoors* doors = open();
        typeInto(doors->cmbDoorLabel->lineEdit(), QStringLiteral("D1"));
        {
            const QSignalBlocker unheard(&DataChanges::instance());
            const std::unique_ptr<Database> other = Database::open(db().path());
            QVERIFY(other);
            QVERIFY(addDoor(*other, m_system, 9, QStringLiteral("D9"), QStringLiteral("Hall")));
            QVERIFY(other->exec(QStringLiteral("DELETE FROM Doors WHERE DoorLabel = 'D1'")));
            QVERIFY(addDoor(*other, m_system, 1, QStringLiteral("D1"), QStringLiteral("Two")));
        }
        m_install->messages.clearShown();
        typeInto(doors->txtDoorLocation, QStringLiteral("Basement"));
        click(doors->cmdSave);
        QCOMPARE(m_install->messages.texts(), QStringList{ChangedDoorMessage(QStringLiteral("D1"))});
        // The file's door is shown, with the location typed kept for the next Save.
        QCOMPARE(doors->txtDoorDescription->text(), QStringLiteral("Two"));
        QCOMPARE(doors->txtDoorLocation->text(), QStringLiteral("Basement"));
        click(doors->cmdSave);
        QCOMPARE(m_install->messages.texts().size(), 1);
        QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(DoorDescription || '|' || DoorLocation) FROM Doors "
                                            "WHERE DoorLabel = 'D1'"))
                     .toString(),
                 QStringLiteral("Two|Basement"));
    }

    // Another workstation changes the shown door; the Save refused for it shows the file's values in the boxes the
    // user left and keeps the typing in the others, and the next Save writes the typing over what the file holds.
    void aRefusedSaveKeepsTheTypingOverTheFile_data() {
        QTest::addColumn<QString>("theirField"); // the field the other workstation changes to "Theirs"
        QTest::addColumn<QString>("ourField");   // the field typed here ("Mine" typed into it)
        QTest::newRow("they change the description, we type a location")
            << QStringLiteral("DoorDescription") << QStringLiteral("DoorLocation");
        QTest::newRow("they change the location, we type a description")
            << QStringLiteral("DoorLocation") << QStringLiteral("DoorDescription");
        QTest::newRow("both change the description")
            << QStringLiteral("DoorDescription") << QStringLiteral("DoorDescription");
    }
    void aRefusedSaveKeepsTheTypingOverTheFile() {
        QFETCH(QString, theirField);
        QFETCH(QString, ourField);
        QVERIFY(addDoor(db(), m_system, 1, QStringLiteral("D1"), QStringLiteral("One")));
        frmDoors* doors = open();
        typeInto(doors->cmbDoorLabel->lineEdit(), QStringLiteral("D1"));
        QLineEdit* const boxes[] = {doors->txtDoorDescription, doors->txtDoorLocation};
        QLineEdit* ours = ourField == QLatin1String("DoorDescription") ? boxes[0] : boxes[1];
        QLineEdit* theirs = theirField == QLatin1String("DoorDescription") ? boxes[0] : boxes[1];
        {
            const QSignalBlocker unheard(&DataChanges::instance());
            const std::unique_ptr<Database> other = Database::open(db().path());
            QVERIFY(other);
            QVERIFY(other->exec(
                QStringLiteral("UPDATE Doors SET \"%1\" = 'Theirs' WHERE DoorLabel = 'D1'").arg(theirField)));
        }
        m_install->messages.clearShown();
        typeInto(ours, QStringLiteral("Mine"));
        const QString typed = ours->text();
        click(doors->cmdSave);
        QCOMPARE(m_install->messages.texts(), QStringList{ChangedDoorMessage(QStringLiteral("D1"))});
        QCOMPARE(doorField(db(), m_system, QStringLiteral("D1"), theirField).toString(), QStringLiteral("Theirs"));
        QCOMPARE(ours->text(), typed);
        if (theirs != ours)
            QCOMPARE(theirs->text(), QStringLiteral("Theirs"));
        m_install->messages.clearShown();
        click(doors->cmdSave);
        QCOMPARE(m_install->messages.texts(), QStringList());
        QCOMPARE(doorField(db(), m_system, QStringLiteral("D1"), ourField).toString(), typed);
        if (theirs != ours)
            QCOMPARE(doorField(db(), m_system, QStringLiteral("D1"), theirField).toString(), QStringLiteral("Theirs"));
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM Doors")), 1);
    }

    void aFailedSaveKeepsTheFieldsAndOpensNothing() {
        QVERIFY(addDoor(db(), m_system, 1, QStringLiteral("D1"), QStringLiteral("One"), Blanks(8), QString(), 0, true));
        frmDoors* doors = open();
        typeInto(doors->cmbDoorLabel->lineEdit(), QStringLiteral("D1"));
        QVERIFY(doors->cmdViewXK->isEnabled());
        // Another workstation's file that this one may only read.
        Shared().closeRecordsets();
        Shared().KeySystemDB = Database::open(m_install->files.keySystemPath(), nullptr, Database::Access::ReadOnly);
        QVERIFY(Shared().KeySystemDB);
        typeInto(doors->txtDoorDescription, QStringLiteral("Changed"));
        click(doors->cmdSave);
        QCOMPARE(m_install->messages.shown().size(), 1);
        QVERIFY(!m_install->messages.last().text.isEmpty());
        QCOMPARE(doors->txtDoorDescription->text(), QStringLiteral("Changed"));
        QCOMPARE(doors->cmbDoorLabel->currentText(), QStringLiteral("D1"));
        click(doors->cmdViewXK);
        QCOMPARE(m_install->messages.shown().size(), 2);
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("frmCrossKeyed")));
        QVERIFY(doors->isVisible());
    }

    void viewCrossKeyHandsTheDoorToItsTwin_data() {
        QTest::addColumn<bool>("ic");
        QTest::addColumn<QString>("twin");
        QTest::newRow("standard") << false << "frmCrossKeyed";
        QTest::newRow("interchangeable core") << true << "frmCrossKeyedIC";
    }
    void viewCrossKeyHandsTheDoorToItsTwin() {
        QFETCH(bool, ic);
        QFETCH(QString, twin);
        Shared().ICCoreSystem = ic;
        frmDoors* doors = open();
        typeInto(doors->cmbDoorLabel->lineEdit(), QStringLiteral("New door"));
        typeInto(doors->txtDoorDescription, QStringLiteral("Lab"));
        QVERIFY(doors->ckCrossKeyed->isVisible());
        click(doors->ckCrossKeyed);
        QVERIFY(doors->cmdViewXK->isEnabled());
        click(doors->cmdViewXK);
        auto* window = WindowRegistry::instance().window<CrossKeyedWindow>(twin);
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QVERIFY(!doors->isVisible());
        QCOMPARE(window->txtDoorLabel->text(), QStringLiteral("New door"));
        QCOMPARE(window->txtDoorDescription->text(), QStringLiteral("Lab"));
        QCOMPARE(window->txtDoorID->text(), QString::number(m_system * 10000 + 1));
        QCOMPARE(doorField(db(), m_system, QStringLiteral("New door"), QStringLiteral("Crosskeyed")).toInt(), -1);
        click(window->cmdDone);
        QVERIFY(doors->isVisible());
        QCOMPARE(doors->cmbDoorLabel->currentText(), QStringLiteral("New door"));
    }

    void mapButton() {
        QVERIFY(
            addDoor(db(), m_system, 1, QStringLiteral("D1"), QStringLiteral("One"), KeyIDText(QStringLiteral("AA1"))));
        frmDoors* doors = open();
        QVERIFY(doors->cmdAttachMap->isVisible());
        QVERIFY(!doors->cmdAttachMap->isEnabled()); // no map window yet
        WindowRegistry::instance().unload(QStringLiteral("frmDoors"));

        WindowRegistry::instance().registerWindow(QStringLiteral("frmMap"), [] { return new MapStandIn; });
        Shared().PermIssueKeys = false;
        doors = open();
        QVERIFY(doors->cmdAttachMap->isEnabled());
        // Without the right: a label naming no stored door saves nothing and opens nothing.
        typeInto(doors->cmbDoorLabel->lineEdit(), QStringLiteral("D2"));
        click(doors->cmdAttachMap);
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("frmMap")));
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM Doors")), 1);
        // A stored door goes to the map.
        Shared().DoorCoordX = 15;
        typeInto(doors->cmbDoorLabel->lineEdit(), QStringLiteral("D1"));
        click(doors->cmdAttachMap);
        QVERIFY(WindowRegistry::instance().window(QStringLiteral("frmMap"))->isVisible());
        QVERIFY(!doors->isVisible());
        QCOMPARE(Shared().TargetColor, 0xFFFF00);
        QCOMPARE(Shared().CurrentDoorID, double(m_system * 10000 + 1));
        QCOMPARE(Shared().MapDoorLabel, QStringLiteral("D1"));
        QCOMPARE(Shared().MapDoorKeyID, KeyIDText(QStringLiteral("AA1")));
        QCOMPARE(Shared().DoorCoordX, 0.0);
        QCOMPARE(doors->cmdAttachMap->text(), QStringLiteral("Attach &Map"));
        WindowRegistry::instance().unload(QStringLiteral("frmMap"));
        // A door placed on a map: its map becomes the current one.
        QVERIFY(db().exec(QStringLiteral("UPDATE Doors SET LinkMapID = 5, Coordx = 120, CoordY = 80")));
        WindowRegistry::instance().unload(QStringLiteral("frmDoors"));
        doors = open();
        typeInto(doors->cmbDoorLabel->lineEdit(), QStringLiteral("D1"));
        QCOMPARE(doors->cmdAttachMap->text(), QStringLiteral("View &Map"));
        QCOMPARE(Shared().CurrentMapID, 5.0);
        QCOMPARE(Shared().DoorCoordX, 120.0);
        WindowRegistry::instance().unload(QStringLiteral("frmDoors"));

        Shared().MapsUnavailable = true;
        doors = open();
        QVERIFY(!doors->cmdAttachMap->isVisible());
    }

    void lookAtTheWindow() {
        for (int i = 1; i <= 12; ++i)
            QVERIFY(addDoor(db(), m_system, i, QStringLiteral("Door %1").arg(i), QStringLiteral("Room %1").arg(i)));
        QVERIFY(addDoor(db(), m_system, 13, QStringLiteral("Door 13"), QStringLiteral("North stairwell, 2nd floor")));
        frmDoors* doors = open();
        typeInto(doors->cmbDoorLabel->lineEdit(), QStringLiteral("Door 3"));
        // Even at the window's smallest the door lists show the label column and the start of a description (16
        // characters), and the key list the key ID and 40 characters of its description; on a screen 1366 pixels
        // wide the door lists show 30, and on one 1920 pixels wide a whole description (60 characters).
        const QString line = DoorListLine(QStringLiteral("Door 13"), QString(60, QLatin1Char('M'))).shown;
        const auto shows = [&](int characters) {
            for (QListWidget* list : {doors->lstAllDoors, doors->lstKeyedDoors}) {
                if (list->fontMetrics().horizontalAdvance(line.left(DoorLineLabelWidth + characters)) >
                    list->viewport()->width())
                    return false;
            }
            return true;
        };
        const auto showsKeys = [&](int characters) {
            const QString key = KeyListLine(QStringLiteral("KEYROOM0001"), QString(characters, QLatin1Char('M'))).shown;
            return doors->lstKeyIDs->fontMetrics().horizontalAdvance(key) <= doors->lstKeyIDs->viewport()->width();
        };
        const QString path = qEnvironmentVariable("DOORS_SHOTS");
        const struct {
            QSize size;
            int doorCharacters;
            const char* shot;
        } sizes[] = {{doors->minimumSizeHint(), 16, "frmDoors-small"},
                     {QSize(1366 - 16, 700), 30, "frmDoors-1366"},
                     {QSize(1920 - 16, 1000), 60, "frmDoors-1920"}};
        QVERIFY(doors->minimumSizeHint().width() <= 1366 - 16);
        QVERIFY(doors->minimumSizeHint().height() <= 768 - 64);
        for (const auto& size : sizes) {
            doors->resize(size.size);
            QCoreApplication::processEvents();
            QVERIFY2(shows(size.doorCharacters), size.shot);
            QVERIFY2(showsKeys(40), size.shot);
            // The key list lies below the door record's buttons, as tall as the all-doors list reaches.
            QVERIFY(doors->lstKeyIDs->geometry().top() > doors->cmdDone->geometry().bottom());
            QVERIFY(doors->lstKeyIDs->height() >= 140);
            QCOMPARE(doors->lstKeyedDoors->geometry().top(), doors->lstAllDoors->geometry().top());
            if (!path.isEmpty())
                doors->grab().save(path + QStringLiteral("/%1.png").arg(QLatin1String(size.shot)));
        }
    }

    // Cross-keyed door D1 (keys AA1 and AA2) is shown and a new label typed over it; a door deleted long ago left its
    // cross-keying under the number the new door takes. Whichever route saves the new door, it is marked cross-keyed
    // only when its box was ticked for it, and then has a row of its own with no keys; D1 keeps its mark and its keys.
    void aNewLabelOverACrossKeyedDoorTakesNoCrossKeying_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("tickedForIt");
        QTest::addColumn<bool>("created");
        QTest::newRow("Save") << "cmdSave" << false << true;
        QTest::newRow("Attach Map") << "cmdAttachMap" << false << true;
        QTest::newRow("View Cross-Key, disabled, reached anyway") << "cmdViewXK" << false << false;
        QTest::newRow("Save, ticked for the new door") << "cmdSave" << true << true;
        QTest::newRow("Attach Map, ticked for the new door") << "cmdAttachMap" << true << true;
        QTest::newRow("View Cross-Key, ticked for the new door") << "cmdViewXK" << true << true;
    }
    void aNewLabelOverACrossKeyedDoorTakesNoCrossKeying() {
        QFETCH(QString, route);
        QFETCH(bool, tickedForIt);
        QFETCH(bool, created);
        WindowRegistry::instance().registerWindow(QStringLiteral("frmMap"), [] { return new MapStandIn; });
        QVERIFY(addDoor(db(), m_system, 1, QStringLiteral("D1"), QStringLiteral("One"),
                        KeyIDText(QStringLiteral("AA1")), QString(), 0, true));
        const QString insert = QStringLiteral("INSERT INTO CrossKeyed (SystemNumber, DoorID, KeyID1, KeyID2, KeyID3, "
                                              "KeyID4, KeyID5, KeyID6) VALUES (?, ?, ?, ?, '', '', '', '')");
        const QString d1 = DoorIDText(m_system * 10000 + 1);
        const QString d2 = DoorIDText(m_system * 10000 + 2);
        QVERIFY(db().exec(insert, {m_system, d1, KeyIDText(QStringLiteral("AA1")), KeyIDText(QStringLiteral("AA2"))}));
        QVERIFY(db().exec(insert, {m_system, d2, KeyIDText(QStringLiteral("AA2")), QString("")}));
        frmDoors* doors = open();
        typeInto(doors->cmbDoorLabel->lineEdit(), QStringLiteral("D1"));
        QVERIFY(doors->ckCrossKeyed->isChecked());
        QVERIFY(doors->cmdViewXK->isEnabled());

        typeInto(doors->cmbDoorLabel->lineEdit(), QStringLiteral("D2"));
        QCOMPARE(doors->txtDoorDescription->text(), QStringLiteral("One")); // the fields shown stay
        QVERIFY(!doors->ckCrossKeyed->isChecked());
        QVERIFY(!doors->cmdViewXK->isEnabled());
        if (tickedForIt) {
            click(doors->ckCrossKeyed);
            QVERIFY(doors->ckCrossKeyed->isChecked());
        }
        QPushButton* button = doors->findChild<QPushButton*>(route);
        QVERIFY(button);
        click(button);
        if (!button->isEnabled())
            QVERIFY(QMetaObject::invokeMethod(doors, qPrintable(route + QStringLiteral("_Click")))); // as by a shortcut
        QVERIFY2(m_install->messages.texts().isEmpty(), qPrintable(m_install->messages.texts().join('|')));

        const QString marks = QStringLiteral("SELECT group_concat(DoorLabel || ':' || Crosskeyed, ' ') FROM "
                                             "(SELECT * FROM Doors WHERE SystemNumber = ? ORDER BY DoorID)");
        const QString rows = QStringLiteral("SELECT group_concat(rtrim(KeyID1) || ',' || rtrim(KeyID2), ' ') FROM "
                                            "(SELECT * FROM CrossKeyed WHERE SystemNumber = ? AND DoorID = ? ORDER BY "
                                            "rowid)");
        const QString expected = !created      ? QStringLiteral("D1:-1")
                                 : tickedForIt ? QStringLiteral("D1:-1 D2:-1")
                                               : QStringLiteral("D1:-1 D2:0");
        QCOMPARE(db().scalar(marks, {m_system}).toString(), expected);
        QCOMPARE(db().scalar(rows, {m_system, d1}).toString(), QStringLiteral("AA1,AA2"));
        if (created) {
            QCOMPARE(doorField(db(), m_system, QStringLiteral("D2"), QStringLiteral("DoorID")).toDouble(),
                     double(m_system * 10000 + 2));
            QCOMPARE(db().scalar(rows, {m_system, d2}).toString(), tickedForIt ? QStringLiteral(",") : QString());
        }
    }

    // A label typed in the window that its doors do not hold is saved as a new door: when another workstation stored
    // a door of that label meanwhile, that door is not written over, and the window keeps the new door's fields as
    // typed (those carried over from a door opened first too, even where that door changed meanwhile), with no door
    // opened in their place: saved under a label of its own, the new door takes them all.
    void aTypedLabelStoredMeanwhileIsNotWrittenOver_data() {
        QTest::addColumn<bool>("overADoor"); // the new label typed over the fields of the door D1, opened first
        QTest::newRow("typed into the empty window") << false;
        QTest::newRow("typed over an opened door") << true;
    }
    void aTypedLabelStoredMeanwhileIsNotWrittenOver() {
        QFETCH(bool, overADoor);
        QVERIFY(addDoor(db(), m_system, 1, QStringLiteral("D1"), QStringLiteral("One")));
        QVERIFY(db().exec(QStringLiteral("UPDATE Doors SET DoorLocation = 'Cellar' WHERE DoorLabel = 'D1'")));
        frmDoors* doors = open();
        QVERIFY(doors);
        if (overADoor) {
            typeInto(doors->cmbDoorLabel->lineEdit(), QStringLiteral("D1"));
            QCOMPARE(doors->txtDoorLocation->text(), QStringLiteral("Cellar"));
        } else {
            typeInto(doors->txtDoorLocation, QStringLiteral("Cellar"));
        }
        typeInto(doors->cmbDoorLabel->lineEdit(), QStringLiteral("D-201"));
        typeInto(doors->txtDoorDescription, QStringLiteral("Store room"));
        typeInto(doors->cmbHardware->lineEdit(), QStringLiteral("Deadbolt"));
        typeInto(doors->txtHardwareSpecs, QStringLiteral("Brass"));
        click(doors->ckKeyed);
        QVERIFY(doors->ckKeyed->isChecked());
        const QString doorID = doors->txtDoorID->text();
        {
            // Another workstation's write: this one hears nothing of it.
            const QSignalBlocker unheard(&DataChanges::instance());
            const std::unique_ptr<Database> other = Database::open(db().path());
            QVERIFY(other);
            double sequence = 0;
            DoorFields theirs;
            theirs.label = QStringLiteral("D-201");
            theirs.description = QStringLiteral("Boiler room");
            theirs.typedAsNew = true;
            QVERIFY(SaveDoorRecord(*other, m_system, sequence, theirs, QDate(2026, 3, 5)).created);
            // The door whose fields the new one took is changed there too: the new door's fields stay its own.
            QVERIFY(other->exec(QStringLiteral("UPDATE Doors SET DoorLocation = 'Attic' WHERE DoorLabel = 'D1'")));
        }
        const QString before = storedDoors().join('\n');
        m_install->messages.clearShown();
        click(doors->cmdSave);
        QCOMPARE(m_install->messages.texts(),
                 QStringList{QStringLiteral("The door D-201 was stored at another workstation meanwhile. Nothing was "
                                            "written: a new door needs a label of its own.")});
        QCOMPARE(storedDoors().join('\n'), before);
        QCOMPARE(doorField(db(), m_system, QStringLiteral("D-201"), QStringLiteral("DoorLocation")).toString(),
                 QString());
        // The typing stays as it was, and the door stored meanwhile is not shown in its place.
        QCOMPARE(doors->cmbDoorLabel->currentText(), QStringLiteral("D-201"));
        QCOMPARE(doors->txtDoorDescription->text(), QStringLiteral("Store room"));
        QCOMPARE(doors->txtDoorLocation->text(), QStringLiteral("Cellar"));
        QCOMPARE(doors->cmbHardware->currentText(), QStringLiteral("Deadbolt"));
        QCOMPARE(doors->txtHardwareSpecs->text(), QStringLiteral("Brass"));
        QVERIFY(doors->ckKeyed->isChecked());
        QCOMPARE(doors->txtDoorID->text(), doorID);

        // A label of its own: the new door is stored with the fields kept.
        QCoreApplication::processEvents();
        m_install->messages.clearShown();
        typeInto(doors->cmbDoorLabel->lineEdit(), QStringLiteral("D-202"));
        click(doors->cmdSave);
        QCOMPARE(m_install->messages.texts(), QStringList());
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM Doors WHERE DoorLabel = 'D-202' AND DoorDescription = "
                                            "'Store room' AND DoorLocation = 'Cellar' AND Text1 = 'Deadbolt' AND "
                                            "Text2 = 'Brass' AND Sing2 = 1")),
                 1);
        QCOMPARE(storedDoors().mid(0, 2), before.split('\n'));
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM Doors")), 3);
    }

    // A door an older file stored without a DoorID (none or 0), or sharing one with a twin, opened by typing its label
    // or picked from the label box: a description typed and saved lands on its own row, no other row changes, no door
    // is added and no DoorID is given.
    void aDoorOfAnOlderFileSavesAsItself_data() {
        QTest::addColumn<QVariantList>("doorIDs");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("door");    // the door opened and saved
        QTest::addColumn<bool>("picked"); // from the label box's list, else its label typed
        QTest::addColumn<bool>("alike");  // the doors alike in every field but their rows ("Boiler" both)
        const QVariant none = QVariant(QMetaType::fromType<double>());
        const QVariant shared = QStringLiteral("shared"); // the system's DoorID of sequence 1
        const QStringList d1{QStringLiteral("D-1")};
        const QStringList twins{QStringLiteral("D-1"), QStringLiteral("D-1")};
        QTest::newRow("no DoorID, typed") << QVariantList{none} << d1 << 0 << false << false;
        QTest::newRow("no DoorID, picked") << QVariantList{none} << d1 << 0 << true << false;
        QTest::newRow("DoorID 0, typed") << QVariantList{0} << d1 << 0 << false << false;
        QTest::newRow("DoorID 0, picked") << QVariantList{0} << d1 << 0 << true << false;
        QTest::newRow("twins without DoorIDs, the first typed")
            << QVariantList{none, none} << twins << 0 << false << false;
        QTest::newRow("twins without DoorIDs, the second picked")
            << QVariantList{none, none} << twins << 1 << true << false;
        QTest::newRow("twins without DoorIDs alike, the second picked")
            << QVariantList{none, none} << twins << 1 << true << true;
        QTest::newRow("twins with DoorID 0, the second picked") << QVariantList{0, 0} << twins << 1 << true << false;
        QTest::newRow("twins sharing a DoorID, the second picked")
            << QVariantList{shared, shared} << twins << 1 << true << false;
        QTest::newRow("twins sharing a DoorID alike, the first picked")
            << QVariantList{shared, shared} << twins << 0 << true << true;
        QTest::newRow("twins sharing a DoorID alike, the second picked")
            << QVariantList{shared, shared} << twins << 1 << true << true;
        QTest::newRow("doors without DoorIDs, labels apart")
            << QVariantList{none, none} << QStringList{QStringLiteral("D-1"), QStringLiteral("D-2")} << 1 << false
            << false;
    }
    void aDoorOfAnOlderFileSavesAsItself() {
        QFETCH(QVariantList, doorIDs);
        QFETCH(QStringList, labels);
        QFETCH(int, door);
        QFETCH(bool, picked);
        QFETCH(bool, alike);
        for (QVariant& doorID : doorIDs) {
            if (doorID == QStringLiteral("shared"))
                doorID = double(qint64(m_system) * 10000 + 1);
        }
        const QStringList descriptions =
            QStringList{QStringLiteral("Boiler"), alike ? QStringLiteral("Boiler") : QStringLiteral("Attic")}.mid(
                0, int(doorIDs.size()));
        QCOMPARE(addOlderDoors(doorIDs, labels, descriptions).size(), doorIDs.size());
        QStringList expected = storedDoors();
        expected[door].replace(descriptions[door], QStringLiteral("Loft"));

        frmDoors* doors = open();
        QVERIFY(doors);
        if (picked)
            pickLabelLine(doors, door);
        else
            typeInto(doors->cmbDoorLabel->lineEdit(), labels[door]);
        QCOMPARE(doors->txtDoorDescription->text(), descriptions[door]);
        typeInto(doors->txtDoorDescription, QStringLiteral("Loft"));
        click(doors->cmdSave);
        QVERIFY2(m_install->messages.texts().isEmpty(), qPrintable(m_install->messages.texts().join('|')));
        QCOMPARE(storedDoors(), expected);
        QCOMPARE(doors->txtDoorDescription->text(), QString()); // saved: the fields emptied
    }

    // Twins of an older file without DoorIDs (Boiler, then Attic): the second keyed to AA1 through the lists, taken off
    // it again, and deleted through the real question; the first is never touched.
    void aDoorWithoutADoorIDIsKeyedAndDeletedAsItself() {
        const QVariant none = QVariant(QMetaType::fromType<double>());
        const QList<qint64> rows = addOlderDoors({none, none}, {QStringLiteral("D-1"), QStringLiteral("D-1")},
                                                 {QStringLiteral("Boiler"), QStringLiteral("Attic")});
        QCOMPARE(rows.size(), 2);
        const auto cutsOf = [this](qint64 row) {
            return db().scalar(QStringLiteral("SELECT CutsLabel FROM Doors WHERE rowid = ?"), {row}).toString();
        };
        frmDoors* doors = open();
        QVERIFY(doors);
        clickLine(doors->lstKeyIDs, QStringLiteral("AA1"));
        clickLine(doors->lstAllDoors, DoorListLine(QStringLiteral("D-1"), QStringLiteral("Attic")).shown);
        click(doors->cmdAssignTo);
        QCOMPARE(cutsOf(rows[1]), KeyIDText(QStringLiteral("AA1")));
        QCOMPARE(cutsOf(rows[0]), Blanks(8));
        QCOMPARE(lines(doors->lstKeyedDoors),
                 QStringList{DoorListLine(QStringLiteral("D-1"), QStringLiteral("Attic")).shown});
        clickLine(doors->lstKeyedDoors, DoorListLine(QStringLiteral("D-1"), QStringLiteral("Attic")).shown);
        click(doors->cmdRemoveFrom);
        QCOMPARE(cutsOf(rows[1]), RemovedCutsLabel());
        QCOMPARE(cutsOf(rows[0]), Blanks(8));

        pickLabelLine(doors, 1);
        QCOMPARE(doors->txtDoorDescription->text(), QStringLiteral("Attic"));
        RealDialogAnswers answers(m_install->messages);
        answers.click(QMessageBox::Yes);
        click(doors->cmdDelete);
        QCOMPARE(answers.seen.size(), 1);
        QCOMPARE(answers.seen[0].text, QStringLiteral("Are you sure you want to delete D-1?"));
        QCOMPARE(answers.seen[0].defaultButton, QStringLiteral("No"));
        QCOMPARE(
            db().scalar(QStringLiteral("SELECT group_concat(rowid) FROM Doors WHERE DoorLabel = 'D-1'")).toString(),
            QString::number(rows[0]));
        QVERIFY2(m_install->messages.texts().size() == 1, qPrintable(m_install->messages.texts().join('|')));
    }

    // (After mapButton, which opens the window before a map window is registered.)
    // The second of two twins an older file stored without DoorIDs, saved cross-keyed or handed to the map, which name
    // a door by its DoorID: it gets the next DoorID of the system (above D-9's 5), its twin keeps none.
    void aDoorWithoutADoorIDGetsOneForItsCrossKeyingOrMap_data() {
        QTest::addColumn<bool>("toMap");
        QTest::newRow("marked cross-keyed") << false;
        QTest::newRow("attached to a map") << true;
    }
    void aDoorWithoutADoorIDGetsOneForItsCrossKeyingOrMap() {
        QFETCH(bool, toMap);
        const QVariant none = QVariant(QMetaType::fromType<double>());
        const QList<qint64> rows = addOlderDoors({none, none}, {QStringLiteral("D-1"), QStringLiteral("D-1")},
                                                 {QStringLiteral("Boiler"), QStringLiteral("Attic")});
        QCOMPARE(rows.size(), 2);
        if (!WindowRegistry::instance().isRegistered(QStringLiteral("frmMap")))
            WindowRegistry::instance().registerWindow(QStringLiteral("frmMap"), [] { return new MapStandIn; });
        frmDoors* doors = open();
        QVERIFY(doors);
        pickLabelLine(doors, 1);
        typeInto(doors->txtDoorDescription, QStringLiteral("Loft"));
        click(toMap ? static_cast<QWidget*>(doors->cmdAttachMap) : doors->ckCrossKeyed);
        if (!toMap)
            click(doors->cmdSave);
        QVERIFY2(m_install->messages.texts().isEmpty(), qPrintable(m_install->messages.texts().join('|')));
        const double given = double(qint64(m_system) * 10000 + 6);
        QCOMPARE(storedDoors().mid(0, 2), (QStringList{QStringLiteral("D-1|Boiler|null|"),
                                                       QStringLiteral("D-1|Loft|real|%1").arg(DoorIDText(given))}));
        QCOMPARE(db().scalar(QStringLiteral("SELECT Crosskeyed FROM Doors WHERE rowid = ?"), {rows[1]}).toInt(),
                 toMap ? 0 : -1);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM CrossKeyed WHERE DoorID = ?"), {DoorIDText(given)}),
                 toMap ? 0 : 1);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM CrossKeyed")), toMap ? 0 : 1);
        if (toMap) {
            QCOMPARE(Shared().CurrentDoorID, given);
            QVERIFY(WindowRegistry::instance().window(QStringLiteral("frmMap"))->isVisible());
            WindowRegistry::instance().unload(QStringLiteral("frmMap"));
        }
    }

    // Twins of an older file: two doors "D-102" (Boiler, then Attic) sharing one DoorID, both marked cross-keyed with
    // one set of cross-keying rows (AA1 and AA2), both keyed to AA1, each with a map target of its own. What the user
    // does to one twin through the window (each step: what, then which twin, in row order), read back from the file,
    // changes that twin alone: the other keeps its mark, its key and its map target, and the cross-keying stays while
    // a twin still marked carries the DoorID.
    void aTwinNeverActsOnWhatItsTwinCarries_data() {
        QTest::addColumn<QStringList>("steps");
        for (const char* twin : {"0", "1"}) {
            for (const char* step : {"save", "untick", "key", "unkey", "delete"})
                QTest::addRow("%s on twin %s", step, twin) << QStringList{QStringLiteral("%1 %2").arg(step, twin)};
        }
        QTest::newRow("each unticked in turn") << QStringList{QStringLiteral("untick 1"), QStringLiteral("untick 0")};
        QTest::newRow("one deleted, the other unticked")
            << QStringList{QStringLiteral("delete 0"), QStringLiteral("untick 1")};
        QTest::newRow("one unticked, the other deleted")
            << QStringList{QStringLiteral("untick 0"), QStringLiteral("delete 1")};
        QTest::newRow("one keyed elsewhere and saved, the other taken off its key")
            << QStringList{QStringLiteral("key 1"), QStringLiteral("save 1"), QStringLiteral("unkey 0")};
    }
    void aTwinNeverActsOnWhatItsTwinCarries() {
        QFETCH(QStringList, steps);
        const double doorID = double(qint64(m_system) * 10000 + 2);
        struct Twin {
            QString description;
            QString cuts;
            int crossKeyed;
            int mapID;
            int x;
            int y;
            bool gone = false;
        };
        QList<Twin> twins{{QStringLiteral("Boiler"), KeyIDText(QStringLiteral("AA1")), -1, 3, 10, 20},
                          {QStringLiteral("Attic"), KeyIDText(QStringLiteral("AA1")), -1, 4, 30, 40}};
        for (const Twin& twin : std::as_const(twins))
            QVERIFY(db().exec(
                QStringLiteral("INSERT INTO Doors (SystemNumber, DoorID, DoorLabel, DoorDescription, DoorLocation, "
                               "CutsLabel, Text1, Text2, Sing1, Sing2, Long1, Crosskeyed, LinkMapID, Coordx, CoordY) "
                               "VALUES (?, ?, 'D-102', ?, '', ?, '', '', 16776960, 0, 0, ?, ?, ?, ?)"),
                {m_system, doorID, twin.description, twin.cuts, twin.crossKeyed, twin.mapID, twin.x, twin.y}));
        QVERIFY(db().exec(QStringLiteral("INSERT INTO CrossKeyed (SystemNumber, DoorID, KeyID1, KeyID2, KeyID3, "
                                         "KeyID4, KeyID5, KeyID6) VALUES (?, ?, 'AA1', 'AA2', '', '', '', '')"),
                          {m_system, DoorIDText(doorID)}));
        const auto stored = [this] {
            QStringList rows;
            QSqlQuery read = db().select(QStringLiteral("SELECT DoorID, DoorDescription, CutsLabel, Crosskeyed, "
                                                        "LinkMapID, Coordx, CoordY FROM Doors WHERE SystemNumber = ? "
                                                        "ORDER BY rowid"),
                                         {m_system});
            while (read.next())
                rows << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                            .arg(DoorIDText(read.value(0).toDouble()), read.value(1).toString(),
                                 read.value(2).toString(), read.value(3).toString(), read.value(4).toString(),
                                 read.value(5).toString(), read.value(6).toString());
            QSqlQuery keys = db().select(
                QStringLiteral("SELECT DoorID || ':' || KeyID1 || ',' || KeyID2 || ',' || KeyID3 || ',' || KeyID4 || "
                               "',' || KeyID5 || ',' || KeyID6 FROM CrossKeyed WHERE SystemNumber = ? ORDER BY rowid"),
                {m_system});
            while (keys.next())
                rows << keys.value(0).toString();
            return rows;
        };
        const auto expected = [&] {
            QStringList rows;
            bool marked = false;
            for (const Twin& twin : std::as_const(twins)) {
                if (twin.gone)
                    continue;
                marked = marked || twin.crossKeyed != 0;
                rows << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                            .arg(DoorIDText(doorID), twin.description, twin.cuts)
                            .arg(twin.crossKeyed)
                            .arg(twin.mapID)
                            .arg(twin.x)
                            .arg(twin.y);
            }
            if (marked)
                rows << DoorIDText(doorID) + QStringLiteral(":AA1,AA2,,,,");
            return rows;
        };
        QCOMPARE(stored(), expected());

        frmDoors* doors = open();
        QVERIFY(doors);
        for (const QString& step : std::as_const(steps)) {
            const QString what = step.section(QLatin1Char(' '), 0, 0);
            const int which = step.section(QLatin1Char(' '), 1).toInt();
            Twin& twin = twins[which];
            const QString line = DoorListLine(QStringLiteral("D-102"), twin.description).shown;
            m_install->messages.clearShown();
            if (what == QLatin1String("key") || what == QLatin1String("unkey")) {
                // Through the lists: Add To >> with AA2 picked, or << Remove from the doors of its key.
                if (what == QLatin1String("key")) {
                    clickLine(doors->lstKeyIDs, QStringLiteral("AA2"));
                    clickLine(doors->lstAllDoors, line);
                    click(doors->cmdAssignTo);
                    twin.cuts = KeyIDText(QStringLiteral("AA2"));
                } else {
                    clickLine(doors->lstKeyIDs, TrimBlanks(twin.cuts));
                    clickLine(doors->lstKeyedDoors, line);
                    click(doors->cmdRemoveFrom);
                    twin.cuts = RemovedCutsLabel();
                }
            } else {
                // The twin picked from the label box's list (the twins before D-9, in row order).
                int lineOfTwin = 0;
                for (int i = 0; i < which; ++i)
                    lineOfTwin += twins[i].gone ? 0 : 1;
                pickLabelLine(doors, lineOfTwin);
                QCOMPARE(doors->txtDoorDescription->text(), twin.description);
                QCOMPARE(doors->ckCrossKeyed->isChecked(), twin.crossKeyed != 0);
                if (what == QLatin1String("delete")) {
                    RealDialogAnswers answers(m_install->messages);
                    answers.click(QMessageBox::Yes);
                    click(doors->cmdDelete);
                    QCOMPARE(answers.seen.size(), 1);
                    twin.gone = true;
                } else {
                    if (what == QLatin1String("untick")) {
                        click(doors->ckCrossKeyed);
                        QVERIFY(!doors->ckCrossKeyed->isChecked());
                        twin.crossKeyed = 0;
                    } else {
                        typeInto(doors->txtDoorDescription, QStringLiteral("Loft"));
                        twin.description = QStringLiteral("Loft");
                    }
                    click(doors->cmdSave);
                }
            }
            // Nothing said but the question before a delete.
            QCOMPARE(m_install->messages.texts(),
                     what == QLatin1String("delete")
                         ? QStringList{QStringLiteral("Are you sure you want to delete D-102?")}
                         : QStringList());
            QCOMPARE(stored(), expected());
        }
        // The twin left shows its own mark and key when it is picked again.
        for (int i = 0; i < twins.size(); ++i) {
            if (twins[i].gone)
                continue;
            int lineOfTwin = 0;
            for (int j = 0; j < i; ++j)
                lineOfTwin += twins[j].gone ? 0 : 1;
            pickLabelLine(doors, lineOfTwin);
            QCOMPARE(doors->txtDoorDescription->text(), twins[i].description);
            QCOMPARE(doors->ckCrossKeyed->isChecked(), twins[i].crossKeyed != 0);
            QCOMPARE(doors->txtKeyedTo->text(), twins[i].cuts);
        }
    }

    // Twins of an older file sharing a DoorID (D-102 Boiler, then Attic): the twin picked is deleted at another
    // workstation while the window shows it with a location typed. Save, or Delete, says the door was deleted (it was
    // not stored again under its number: the twin carrying it was there when the window read the doors), and never
    // shows the other twin in its place: a second Save writes nothing over the twin, says its label is held and keeps
    // the typing, which a label of its own then saves as a new door.
    void aTwinDeletedMeanwhileIsNeverTakenForItsTwin_data() {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<int>("twin"); // the twin picked and deleted meanwhile, in row order
        QTest::newRow("saved, the second") << false << 1;
        QTest::newRow("saved, the first") << false << 0;
        QTest::newRow("deleted, the second") << true << 1;
    }
    void aTwinDeletedMeanwhileIsNeverTakenForItsTwin() {
        QFETCH(bool, deleting);
        QFETCH(int, twin);
        const double doorID = double(qint64(m_system) * 10000 + 2);
        const QList<qint64> rows = addOlderDoors({doorID, doorID}, {QStringLiteral("D-102"), QStringLiteral("D-102")},
                                                 {QStringLiteral("Boiler"), QStringLiteral("Attic")});
        QCOMPARE(rows.size(), 2);
        const QString other = storedDoors().at(1 - twin);
        frmDoors* doors = open();
        QVERIFY(doors);
        pickLabelLine(doors, twin);
        QCOMPARE(doors->txtDoorDescription->text(), twin == 0 ? QStringLiteral("Boiler") : QStringLiteral("Attic"));
        typeInto(doors->txtDoorLocation, QStringLiteral("Basement"));
        {
            const QSignalBlocker unheard(&DataChanges::instance());
            const std::unique_ptr<Database> elsewhere = Database::open(db().path());
            QVERIFY(elsewhere);
            QVERIFY(elsewhere->exec(QStringLiteral("DELETE FROM Doors WHERE rowid = ?"), {rows[twin]}));
        }
        m_install->messages.clearShown();
        if (deleting) {
            RealDialogAnswers answers(m_install->messages);
            answers.click(QMessageBox::Yes);
            click(doors->cmdDelete);
            QCOMPARE(answers.seen.size(), 1);
            QCOMPARE(m_install->messages.texts().mid(1), QStringList{GoneDoorMessage(QStringLiteral("D-102"))});
        } else {
            click(doors->cmdSave);
            QCOMPARE(m_install->messages.texts(), QStringList{GoneDoorMessage(QStringLiteral("D-102"))});
            // The typing stays; the window shows no door in its place.
            QCOMPARE(doors->txtDoorLocation->text(), QStringLiteral("Basement"));
            QCOMPARE(doors->txtDoorID->text(), QString());
            // A second Save adds no door: the label is its twin's, which the window read before. (The events of the
            // label list's closing long handled, as between two clicks.)
            QCoreApplication::processEvents();
            m_install->messages.clearShown();
            click(doors->cmdSave);
            QCOMPARE(m_install->messages.texts(),
                     QStringList{QStringLiteral("The label D-102 is held by another door of this system. Nothing was "
                                                "written: a new door needs a label of its own.")});
            QCOMPARE(doors->cmbDoorLabel->currentText(), QStringLiteral("D-102"));
            QCOMPARE(doors->txtDoorDescription->text(),
                     twin == 0 ? QStringLiteral("Boiler") : QStringLiteral("Attic"));
            QCOMPARE(doors->txtDoorLocation->text(), QStringLiteral("Basement"));
            QCOMPARE(doors->txtDoorID->text(), QString());
        }
        QCOMPARE(storedDoors().mid(0, 1), QStringList{other});
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM Doors WHERE DoorLocation <> ''")), 0);
        if (deleting)
            return;
        // Under a label of its own the typing is a new door; the twin stays as it was.
        QCoreApplication::processEvents();
        m_install->messages.clearShown();
        typeInto(doors->cmbDoorLabel->lineEdit(), QStringLiteral("D-103"));
        click(doors->cmdSave);
        QCOMPARE(m_install->messages.texts(), QStringList());
        QCOMPARE(storedDoors().mid(0, 1), QStringList{other});
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM Doors WHERE DoorLocation <> ''")), 1);
        QCOMPARE(doorField(db(), m_system, QStringLiteral("D-103"), QStringLiteral("DoorLocation")).toString(),
                 QStringLiteral("Basement"));
        QCOMPARE(doorField(db(), m_system, QStringLiteral("D-103"), QStringLiteral("DoorDescription")).toString(),
                 twin == 0 ? QStringLiteral("Boiler") : QStringLiteral("Attic"));
        QVERIFY(doorField(db(), m_system, QStringLiteral("D-103"), QStringLiteral("DoorID")).toDouble() != doorID);
    }

    // (After mapButton, which opens the window before a map window is registered.)
    // Twins of an older file sharing a DoorID (D-102 Boiler, then Attic), both marked cross-keyed with one set of
    // cross-keying rows, each with a map target: the one handed to the cross-keying window or to the map, which name a
    // door by its DoorID, gets a DoorID of its own and a copy of the cross-keying, and that window shows it, not its
    // twin; the twin keeps the shared DoorID, its mark, its cross-keying and its map target.
    void aTwinHandedToAWindowOfDoorIDsGetsADoorIDOfItsOwn_data() {
        QTest::addColumn<bool>("toMap");
        QTest::addColumn<int>("twin");
        QTest::newRow("the second to the cross-keying") << false << 1;
        QTest::newRow("the first to the cross-keying") << false << 0;
        QTest::newRow("the second to the map") << true << 1;
    }
    void aTwinHandedToAWindowOfDoorIDsGetsADoorIDOfItsOwn() {
        QFETCH(bool, toMap);
        QFETCH(int, twin);
        const double shared = double(qint64(m_system) * 10000 + 2);
        const QStringList descriptions{QStringLiteral("Boiler"), QStringLiteral("Attic")};
        for (int i = 0; i < 2; ++i)
            QVERIFY(db().exec(
                QStringLiteral("INSERT INTO Doors (SystemNumber, DoorID, DoorLabel, DoorDescription, DoorLocation, "
                               "CutsLabel, Text1, Text2, Sing1, Sing2, Long1, Crosskeyed, LinkMapID, Coordx, CoordY) "
                               "VALUES (?, ?, 'D-102', ?, '', '        ', '', '', 16776960, 0, 0, -1, ?, ?, ?)"),
                {m_system, shared, descriptions[i], 3 + i, 10 + i, 20 + i}));
        QVERIFY(db().exec(QStringLiteral("INSERT INTO CrossKeyed (SystemNumber, DoorID, KeyID1, KeyID2, KeyID3, "
                                         "KeyID4, KeyID5, KeyID6) VALUES (?, ?, 'AA1', '', '', '', '', '')"),
                          {m_system, DoorIDText(shared)}));
        if (!WindowRegistry::instance().isRegistered(QStringLiteral("frmMap")))
            WindowRegistry::instance().registerWindow(QStringLiteral("frmMap"), [] { return new MapStandIn; });
        frmDoors* doors = open();
        QVERIFY(doors);
        pickLabelLine(doors, twin);
        QCOMPARE(doors->txtDoorDescription->text(), descriptions[twin]);
        click(toMap ? doors->cmdAttachMap : doors->cmdViewXK);
        QVERIFY2(m_install->messages.texts().isEmpty(), qPrintable(m_install->messages.texts().join('|')));

        const double own = double(qint64(m_system) * 10000 + 3);
        QStringList expected;
        for (int i = 0; i < 2; ++i)
            expected << QStringLiteral("%1|%2|-1|%3|%4|%5")
                            .arg(DoorIDText(i == twin ? own : shared), descriptions[i])
                            .arg(3 + i)
                            .arg(10 + i)
                            .arg(20 + i);
        expected << DoorIDText(shared) + QStringLiteral(":AA1,,,,,") << DoorIDText(own) + QStringLiteral(":AA1,,,,,");
        QStringList stored;
        QSqlQuery doorsRead = db().select(QStringLiteral("SELECT DoorID, DoorDescription, Crosskeyed, LinkMapID, "
                                                         "Coordx, CoordY FROM Doors WHERE SystemNumber = ? ORDER BY "
                                                         "rowid"),
                                          {m_system});
        while (doorsRead.next())
            stored << QStringLiteral("%1|%2|%3|%4|%5|%6")
                          .arg(DoorIDText(doorsRead.value(0).toDouble()), doorsRead.value(1).toString(),
                               doorsRead.value(2).toString(), doorsRead.value(3).toString(),
                               doorsRead.value(4).toString(), doorsRead.value(5).toString());
        QSqlQuery keys = db().select(
            QStringLiteral("SELECT DoorID || ':' || KeyID1 || ',' || KeyID2 || ',' || KeyID3 || ',' || KeyID4 || ',' "
                           "|| KeyID5 || ',' || KeyID6 FROM CrossKeyed WHERE SystemNumber = ? ORDER BY rowid"),
            {m_system});
        while (keys.next())
            stored << keys.value(0).toString();
        QCOMPARE(stored, expected);

        if (toMap) {
            QCOMPARE(Shared().CurrentDoorID, own);
            WindowRegistry::instance().unload(QStringLiteral("frmMap"));
        } else {
            auto* crossKey = WindowRegistry::instance().window<CrossKeyedWindow>(QStringLiteral("frmCrossKeyed"));
            QVERIFY(crossKey);
            QCOMPARE(crossKey->txtDoorID->text(), DoorIDText(own));
            QCOMPARE(crossKey->txtDoorDescription->text(), descriptions[twin]);
            QCOMPARE(TrimBlanks(crossKey->txtKeyID[0]->text()), QStringLiteral("AA1"));
            // A key added there keys that door to box 1's key, and saved, changes its cross-keying alone.
            clickLine(crossKey->lstKeyIDs, KeyIDText(QStringLiteral("AA2")));
            click(crossKey->cmdAssignTo);
            click(crossKey->cmdSave);
            QVERIFY2(m_install->messages.texts().isEmpty(), qPrintable(m_install->messages.texts().join('|')));
            const auto keysOf = [this](double doorID) {
                return db()
                    .scalar(QStringLiteral("SELECT group_concat(rtrim(KeyID1) || ',' || rtrim(KeyID2), '|') "
                                           "FROM CrossKeyed WHERE SystemNumber = ? AND DoorID = ?"),
                            {m_system, DoorIDText(doorID)})
                    .toString();
            };
            QCOMPARE(keysOf(own), QStringLiteral("AA1,AA2"));
            QCOMPARE(keysOf(shared), QStringLiteral("AA1,"));
            QCOMPARE(
                db().scalar(QStringLiteral("SELECT group_concat(DoorDescription || ':' || trim(CutsLabel) || ':' || "
                                           "Crosskeyed) FROM Doors WHERE SystemNumber = ? AND DoorID = ?"),
                            {m_system, shared})
                    .toString(),
                QStringLiteral("%1::-1").arg(descriptions[1 - twin]));
            QCOMPARE(db().scalar(QStringLiteral("SELECT CutsLabel FROM Doors WHERE SystemNumber = ? AND DoorID = ?"),
                                 {m_system, own})
                         .toString(),
                     KeyIDText(QStringLiteral("AA1")));
            click(crossKey->cmdDone);
        }
    }
};

QTEST_MAIN(TestFrmDoors)
#include "tst_frmdoors.moc"
