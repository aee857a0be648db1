#include "app/ProgramWindows.h"
#include "fixtures/OpenedKeySystem.h"
#include "fixtures/WindowDriving.h"
#include "mainpage/PageCellImage.h"
#include "mainpage/frmMain.h"
#include "platform/FieldNavigation.h"
#include "shell/CloseDown.h"
#include "shell/Inactivity.h"
#include "shell/TickSource.h"
#include "shell/frmOpenFile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// The editing keys a text box has on X11 desktops, which the offscreen platform's bindings lack: Ctrl+U empties the
// line and Ctrl+K cuts it from the cursor. Installed on a box, it claims those keys as the box does there and acts on
// them when they reach the box, so a test sees whether the keys reach the menu or the box.
class X11EditingKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() != Qt::ControlModifier || (key->key() != Qt::Key_U && key->key() != Qt::Key_K))
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return false;
        }
        if (auto* line = qobject_cast<QLineEdit*>(watched))
            line->clear();
        else if (auto* combo = qobject_cast<QComboBox*>(watched))
            combo->setEditText(QString());
        else if (auto* text = qobject_cast<QPlainTextEdit*>(watched))
            text->clear();
        return true;
    }
};

} // namespace

// The key being edited on the main page, and what the operator's keys and mistakes do to it: a menu shortcut pressed
// in a text box, the Exit button and Cancel, the inactivity log-off; and a system without keys chosen in the chooser.
class TestPendingKeyEdits : public QObject {
    Q_OBJECT

    static frmMain* showMainPage() {
        RegisterProgramWindows();
        return qobject_cast<frmMain*>(WindowDriving::showActive(QStringLiteral("frmMain")));
    }
    static bool visible(const char* window) { return WindowDriving::shown(window) != nullptr; }
    // The key ID stored for the key of a cell of page 1.
    static QString storedKeyID(Database& db, int system, int cell) {
        return db
            .scalar(QStringLiteral("SELECT trim(Label) FROM Patterns WHERE SystemNumber = ? AND PageNumber = 1 AND "
                                   "Position = ?"),
                    {system, cell})
            .toString();
    }
    // Gives the key of `cell` a key ID the way the operator does, and leaves the cell selected with nothing pending.
    static void giveKeyID(frmMain* page, int cell, const QString& keyID) {
        WindowDriving::clickOn(page->ChgKey[static_cast<size_t>(cell)]);
        WindowDriving::typeInto(page->txtKeyID, keyID);
        WindowDriving::clickOn(page->ChgKey[static_cast<size_t>(cell == 0 ? 1 : 0)]);
        WindowDriving::clickOn(page->ChgKey[static_cast<size_t>(cell)]);
    }

private slots:
    void initTestCase() {
        FieldNavigation::install();
        TickSource::setFactory([](QObject* parent) { return new ManualTickSource(parent); });
    }
    void cleanupTestCase() { TickSource::setFactory({}); }
    // The menu's shortcuts reach the menu from every text box of the key panel; copy, cut and paste stay with the box.
    void menuShortcutsReachTheMenuFromTheKeyPanel_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("window"); // empty: the box keeps the key
        QTest::newRow("Ctrl+U in the key ID") << "txtKeyID" << int(Qt::Key_U) << "frmKeysbyUsers";
        QTest::newRow("Ctrl+K in the key ID") << "txtKeyID" << int(Qt::Key_K) << "frmDoorsList";
        QTest::newRow("Ctrl+U in the keyway") << "txtKeyway" << int(Qt::Key_U) << "frmKeysbyUsers";
        QTest::newRow("Ctrl+U in the department") << "cmbDepartment" << int(Qt::Key_U) << "frmKeysbyUsers";
        QTest::newRow("Ctrl+K in the description") << "txtDescription" << int(Qt::Key_K) << "frmDoorsList";
        QTest::newRow("Ctrl+V pastes in the key ID") << "txtKeyID" << int(Qt::Key_V) << "";
    }
    void menuShortcutsReachTheMenuFromTheKeyPanel() {
        QFETCH(QString, field);
        QFETCH(int, key);
        QFETCH(QString, window);
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        giveKeyID(page, 1, QStringLiteral("KU-1"));
        QCOMPARE(storedKeyID(system.db(), system.systemID, 1), QStringLiteral("KU-1"));
        // After a cell click the focus is in the key ID.
        QCOMPARE(QApplication::focusWidget(), page->txtKeyID);
        QWidget* box = page->findChild<QWidget*>(field);
        QVERIFY(box);
        if (box != page->txtKeyID) {
            WindowDriving::clickOn(box);
            QCOMPARE(QApplication::focusWidget(), box);
        }
        X11EditingKeys editingKeys;
        box->installEventFilter(&editingKeys);
        QTest::keyClick(box, Qt::Key(key), Qt::ControlModifier);
        QCoreApplication::processEvents();
        box->removeEventFilter(&editingKeys);

        QCOMPARE(page->txtKeyID->text(), QStringLiteral("KU-1"));
        if (!window.isEmpty())
            QVERIFY2(visible(qPrintable(window)), qPrintable(window));
        else
            QVERIFY(!visible("frmUKDoorsList"));
        // Nothing is pending: another cell is chosen without a question and the key keeps its ID in the file.
        if (page->isVisible()) {
            WindowDriving::clickOn(page->ChgKey[2]);
            QVERIFY2(system.messages.texts().isEmpty(), qPrintable(system.messages.texts().join('|')));
        }
        QCOMPARE(storedKeyID(system.db(), system.systemID, 1), QStringLiteral("KU-1"));
    }

    // Ctrl+U with a key ID typed and not yet saved: the key is saved before the report window opens, as the menu does.
    void aMenuShortcutSavesThePendingKeyFirst() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        WindowDriving::clickOn(page->ChgKey[3]);
        WindowDriving::typeInto(page->txtKeyID, QStringLiteral("KU-3"));
        X11EditingKeys editingKeys;
        page->txtKeyID->installEventFilter(&editingKeys);
        QTest::keyClick(page->txtKeyID, Qt::Key_U, Qt::ControlModifier);
        QVERIFY(visible("frmKeysbyUsers"));
        QCOMPARE(storedKeyID(system.db(), system.systemID, 3), QStringLiteral("KU-3"));
    }

    void exitThenCancelKeepsTheKey() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        WindowDriving::clickOn(page->ChgKey[0]);
        WindowDriving::typeInto(page->txtKeyID, QStringLiteral("EX-1"));
        QTest::mouseClick(page->cmdExit, Qt::LeftButton);
        QVERIFY(visible("frmExit"));
        QCOMPARE(storedKeyID(system.db(), system.systemID, 0), QStringLiteral("EX-1"));
        QTest::mouseClick(WindowDriving::control<QPushButton>("frmExit", "cmdCancel"), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(page->isVisible());
        QVERIFY(!visible("frmExit"));
        QCOMPARE(page->txtKeyID->text(), QStringLiteral("EX-1"));
        QCOMPARE(storedKeyID(system.db(), system.systemID, 0), QStringLiteral("EX-1"));
        QVERIFY(system.messages.texts().isEmpty());
    }

    // The inactivity log-off saves the key being edited with the usual checks and no question; a key ID the checks
    // refuse is left unsaved and the program still ends.
    void theLogoffSavesThePendingKey_data() {
        QTest::addColumn<QString>("earlier"); // a key ID given to cell 0 beforehand
        QTest::addColumn<int>("cell");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("new key ID") << "" << 0 << "LO-1"
                                    << "LO-1";
        QTest::newRow("renamed key ID, saved without the question") << "OLD" << 0 << "NEW"
                                                                    << "NEW";
        QTest::newRow("key ID used by another key") << "TAKEN" << 2 << "TAKEN"
                                                    << "";
    }
    void theLogoffSavesThePendingKey() {
        QFETCH(QString, earlier);
        QFETCH(int, cell);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        OpenedKeySystem system;
        QVERIFY(system.created());
        const QString keySystemFile = system.files.keySystemPath();
        const int systemID = system.systemID;
        Shared().AutoLogoff = true;
        frmMain* page = showMainPage();
        QVERIFY(page);
        if (!earlier.isEmpty())
            giveKeyID(page, 0, earlier);
        WindowDriving::clickOn(page->ChgKey[static_cast<size_t>(cell)]);
        WindowDriving::clickOn(page->txtKeyID);
        QTest::keyClick(page->txtKeyID, Qt::Key_End);
        for (int i = 0; i < 12; ++i)
            QTest::keyClick(page->txtKeyID, Qt::Key_Backspace);
        QTest::keyClicks(page->txtKeyID, typed);
        WindowDriving::typeInto(page->txtDescription, QStringLiteral("Boiler room"));
        QVERIFY(page->recordChanged());
        system.messages.clearShown();

        auto* ticks = static_cast<ManualTickSource*>(page->findChild<InactivityTimer*>()->source());
        ticks->fire(InactivityTimer::TicksToCountdown);
        QVERIFY(visible("frmLogoff"));
        auto* countdown = WindowDriving::control<ManualTickSource>("frmLogoff", "Timer1");
        QVERIFY(countdown);
        const int closeDowns = CloseDown::count();
        countdown->fire(121);
        QCOMPARE(CloseDown::count(), closeDowns + 1);
        // Nothing asked, nothing shown: nobody was there.
        QVERIFY2(system.messages.texts().isEmpty(), qPrintable(system.messages.texts().join('|')));

        auto db = Database::open(keySystemFile);
        QVERIFY(db);
        QCOMPARE(storedKeyID(*db, systemID, cell), stored);
        if (!stored.isEmpty())
            QCOMPARE(db->scalar(QStringLiteral("SELECT trim(Description) FROM Patterns WHERE SystemNumber = ? AND "
                                               "PageNumber = 1 AND Position = ?"),
                                {systemID, cell})
                         .toString(),
                     QStringLiteral("Boiler room"));
        else
            QCOMPARE(storedKeyID(*db, systemID, 0), earlier);
    }

    // A system without keys chosen in the chooser: its message only, and the chooser stays for another choice.
    void anEmptySystemLeavesOnlyTheChooser() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        RegisterProgramWindows();
        QVERIFY(system.db().exec(QStringLiteral("DELETE FROM Patterns")));
        auto* chooser = qobject_cast<frmOpenFile*>(WindowDriving::showActive(QStringLiteral("frmOpenFile")));
        QVERIFY(chooser);
        QCOMPARE(chooser->lstSystemFiles->count(), 1);
        const int closeDowns = CloseDown::count();
        const QRect entry = chooser->lstSystemFiles->visualItemRect(chooser->lstSystemFiles->item(0));
        QTest::mouseClick(chooser->lstSystemFiles->viewport(), Qt::LeftButton, {}, entry.center());
        QTest::mouseClick(chooser->cmdOpen, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(system.messages.texts(),
                 QStringList{QStringLiteral("The key system \"North Campus\" holds no keys and cannot be shown.")});
        QVERIFY(chooser->isVisible());
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("frmExit")));
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("frmMain")));
        QCOMPARE(CloseDown::count(), closeDowns);
    }
};

QTEST_MAIN(TestPendingKeyEdits)
#include "tst_pendingkeyedits.moc"
