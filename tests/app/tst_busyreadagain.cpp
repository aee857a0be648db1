#include "app/ProgramWindows.h"
#include "doors/CrossKeyedWindow.h"
#include "fixtures/HeldDataFile.h"
#include "fixtures/OpenedKeySystem.h"
#include "fixtures/WindowDriving.h"
#include "mainpage/PageCellImage.h"
#include "mainpage/frmMain.h"
#include "platform/FieldNavigation.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

// A window that opens while another workstation holds the file for longer than the busy wait says so in the
// program's one wording, and reads its lists again as soon as the user comes back to it: at the next click or key
// press into it, or when it is activated again after another program had the focus. Some of these windows are the
// only one on screen (they hide the main page), so a return from another window of the program cannot be waited for.
class TestBusyReadAgain : public QObject {
    Q_OBJECT

    static QString busyText(OpenedKeySystem& system) {
        return Database::failureText(DataFault::InUse, system.files.keySystemPath(), QString(), QString());
    }
    // Every line of a list or grid, its cells joined.
    static QStringList linesOf(const QAbstractItemView* view) {
        QStringList lines;
        const QAbstractItemModel* model = view->model();
        for (int row = 0; model && row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells << model->index(row, column).data().toString();
            lines << cells.join(QLatin1Char(' '));
        }
        return lines;
    }
    // A key system with key AA1 named on the main page, door D-101, key user 77 and a returned unit logged.
    static frmMain* filledSystem(OpenedKeySystem& system) {
        RegisterProgramWindows();
        auto* page = qobject_cast<frmMain*>(WindowDriving::showActive(QStringLiteral("frmMain")));
        if (!page)
            return nullptr;
        page->scrlPage->setValue(2);
        WindowDriving::clickOn(page->ChgKey[7]);
        WindowDriving::typeInto(page->txtKeyID, QStringLiteral("AA1"));
        WindowDriving::clickOn(page->ChgKey[8]);
        Database& db = system.db();
        const int id = system.systemID;
        const bool filled =
            db.exec(QStringLiteral("INSERT INTO Doors (SystemNumber, DoorID, DoorLabel, DoorDescription, CutsLabel, "
                                   "LinkMapID, Crosskeyed) VALUES (?, ?, 'D-101', 'Office', '        ', 0, -1)"),
                    {id, double(id) * 10000 + 1}) &&
            db.exec(QStringLiteral("INSERT INTO CrossKeyed (SystemNumber, DoorID, KeyID1, KeyID2, KeyID3, KeyID4, "
                                   "KeyID5, KeyID6) VALUES (?, ?, ?, '', '', '', '', '')"),
                    {id, QString::number(id * 10000 + 1), QStringLiteral("AA1").leftJustified(12)}) &&
            db.exec(QStringLiteral("INSERT INTO KeyUsers (SystemNumber, UserID, UserIDNumber, Firstname, Lastname) "
                                   "VALUES (?, 1, '77', 'John', 'Smith')"),
                    {id}) &&
            db.exec(QStringLiteral("INSERT INTO ReturnKey (SystemNumber, \"Date\", \"Time\", KeyID, UnitID, UserName) "
                                   "VALUES (?, '2026-03-04', '10:00:00', ?, '5', 'Smith, John')"),
                    {id, QStringLiteral("AA1").leftJustified(12)});
        return filled ? page : nullptr;
    }

private slots:
    void initTestCase() {
        HeldDataFile::useShortBusyWait(); // before any file is opened
        FieldNavigation::install();
    }

    void aWindowReadsAgainWhenTheUserComesBack_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("byClick"); // else by activation after another program
        const struct {
            const char* window;
            const char* list;
            const char* expected;
        } lists[] = {{"frmDoors", "lstKeyIDs", "AA1"},         {"frmDoors", "lstAllDoors", "D-101"},
                     {"frmKeyUsers", "lstKeyIDs", "AA1"},      {"frmKeyUsers", "lstKeyHolders", "77 Smith John"},
                     {"frmPrintPinning", "lstAllKeys", "AA1"}, {"frmCrossKeyed", "lstKeyIDs", "AA1"},
                     {"frmCrossKeyedIC", "lstKeyIDs", "AA1"},  {"frmDBReturnKey", "grdDataGrid", "Smith, John"}};
        for (const auto& entry : lists) {
            for (const bool byClick : {true, false}) {
                QTest::addRow("%s %s, %s", entry.window, entry.list, byClick ? "clicked" : "activated")
                    << entry.window << entry.list << entry.expected << byClick;
            }
        }
    }
    void aWindowReadsAgainWhenTheUserComesBack() {
        QFETCH(QString, window);
        QFETCH(QString, list);
        QFETCH(QString, expected);
        QFETCH(bool, byClick);
        OpenedKeySystem system;
        QVERIFY(system.created());
        QVERIFY(filledSystem(system));
        system.messages.clearShown();

        QWidget* opened = nullptr;
        QAbstractItemView* view = nullptr;
        {
            HeldDataFile other(system.files.keySystemPath());
            QVERIFY(other.held());
            opened = WindowDriving::showActive(window);
            QVERIFY(opened);
            view = opened->findChild<QAbstractItemView*>(list);
            QVERIFY(view);
            QCOMPARE(linesOf(view), QStringList());
            QCOMPARE(system.messages.texts().size(), 1);
            const QString told = system.messages.texts().first();
            QVERIFY2(told.contains(busyText(system)), qPrintable(told));
            QVERIFY2(!told.contains(QLatin1String("locked")) && !told.contains(QLatin1String("Data error")),
                     qPrintable(told));
            // A click into the window while the file is still held tries again and says so again, once.
            WindowDriving::clickOn(view);
            QCOMPARE(system.messages.texts().size(), 2);
            QCOMPARE(linesOf(view), QStringList());
        }
        if (byClick) {
            WindowDriving::clickOn(view);
        } else {
            QWidget anotherProgram;
            anotherProgram.show();
            WindowDriving::activate(&anotherProgram);
            WindowDriving::activate(opened);
        }
        QVERIFY2(linesOf(view).join('|').contains(expected), qPrintable(linesOf(view).join('|')));
        QCOMPARE(system.messages.texts().size(), 2);
        // Read, the window no longer reads on every click.
        WindowDriving::clickOn(view);
        QCOMPARE(system.messages.texts().size(), 2);
    }

    // A window opened on a busy file: the Done click that reads it again does only that, the window stays open with
    // its lists read; the next Done click closes it.
    void theClickThatReadsAgainDoesNothingElse_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("list");
        QTest::newRow("doors") << "frmDoors"
                               << "lstAllDoors";
        QTest::newRow("key users") << "frmKeyUsers"
                                   << "lstKeyHolders";
        QTest::newRow("cross-keyed doors") << "frmCrossKeyed"
                                           << "lstKeyIDs";
    }
    void theClickThatReadsAgainDoesNothingElse() {
        QFETCH(QString, window);
        QFETCH(QString, list);
        OpenedKeySystem system;
        QVERIFY(system.created());
        QVERIFY(filledSystem(system));
        QPointer<QWidget> opened;
        {
            HeldDataFile other(system.files.keySystemPath());
            QVERIFY(other.held());
            opened = WindowDriving::showActive(window);
            QVERIFY(opened);
        }
        auto* view = opened->findChild<QAbstractItemView*>(list);
        QVERIFY(view);
        QCOMPARE(linesOf(view), QStringList());
        auto* done = opened->findChild<QPushButton*>(QStringLiteral("cmdDone"));
        QVERIFY(done);
        WindowDriving::clickOn(done);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(opened && opened->isVisible());
        QVERIFY(!linesOf(view).isEmpty());
        WindowDriving::clickOn(done);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!WindowRegistry::instance().isLoaded(window));
    }

    // The cross-key window opened on a busy file shows empty key boxes. The click that reads it again (here on Save)
    // only reads: the door's stored keys come into the boxes and nothing is written over them.
    void crossKeyBoxesAreReadBeforeAnySave() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        QVERIFY(filledSystem(system));
        const QString doorID = QString::number(system.systemID * 10000 + 1);
        CrossKeyedWindow* crossKey = nullptr;
        {
            HeldDataFile other(system.files.keySystemPath());
            QVERIFY(other.held());
            WindowRegistry::instance().unload(QStringLiteral("frmCrossKeyed"));
            crossKey = WindowRegistry::instance().load<CrossKeyedWindow>(QStringLiteral("frmCrossKeyed"));
            QVERIFY(crossKey);
            crossKey->txtDoorLabel->setText(QStringLiteral("D-101"));
            crossKey->txtDoorID->setText(doorID);
            WindowDriving::showActive(QStringLiteral("frmCrossKeyed"));
            QCOMPARE(crossKey->txtKeyID[0]->text(), QString());
        }
        WindowDriving::clickOn(crossKey->cmdSave);
        QCOMPARE(crossKey->txtKeyID[0]->text().trimmed(), QStringLiteral("AA1"));
        QCOMPARE(system.db()
                     .scalar(QStringLiteral("SELECT group_concat(rtrim(KeyID1), '|') FROM CrossKeyed WHERE DoorID = ?"),
                             {doorID})
                     .toString(),
                 QStringLiteral("AA1"));
    }
};

QTEST_MAIN(TestBusyReadAgain)
#include "tst_busyreadagain.moc"
