#include "design/WindowImagePrint.h"
#include "fixtures/TestShard.h"
#include "fixtures/TypedKeyStates.h"
#include "mainpage/LineList.h"
#include "platform/FieldNavigation.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

// A key ID another key holds, typed with a keyway, a department and a description on a key without a key ID, and a
// way out of the main page taken: the save is refused with its message, the page stays on the key, and every box of
// the panel holds what was typed. The key ID put right, the next way out stores it with the rest of the typed record.
class TestRefusedWayOut : public QObject {
    Q_OBJECT

    static constexpr int TakenCell = 0;
    static inline const QString Taken = QStringLiteral("AB-100");
    static inline const QString TakenMessage = QStringLiteral("That Key Label is unavailable, Choose another one");

    static QString storedRecord(Database& db, int system, int cell) {
        return TypedKeyStates::storedRecord(db, system, cell);
    }
    static QStringList registered(Database& db, int system) { return TypedKeyStates::registered(db, system); }
    static QString panel(const frmMain* page) { return TypedKeyStates::panel(page); }

private slots:
    void initTestCase() { FieldNavigation::install(); }
    void init() { SKIP_CASES_OF_OTHER_SHARDS(); }

    void aRefusedWayOutKeepsEveryTypedBox_data() {
        QTest::addColumn<QString>("way");      // a menu entry, a button, or the close box
        QTest::addColumn<QStringList>("then"); // answers to what the way out asks after the refusal
        const QStringList none;
        QTest::newRow("the close box") << "close box" << none;
        QTest::newRow("the Exit button") << "cmdExit" << none;
        QTest::newRow("File - Exit") << "mnuFileExit" << none;
        QTest::newRow("File - New") << "mnuFileNew" << none;
        QTest::newRow("File - Open") << "mnuFileOpen" << none;
        QTest::newRow("File - Print - Complete System") << "mnuPrintAll" << QStringList{"No"};
        QTest::newRow("File - Print - Key List Chart") << "mnuPrintKeys" << none;
        QTest::newRow("File - Printer Setup") << "mnuFilePrinter" << QStringList{"Cancel"};
        QTest::newRow("Help - Contents") << "mnuHelpContents" << none;
        QTest::newRow("Print Page") << "cmdPrintPage" << QStringList{"No"};
    }
    void aRefusedWayOutKeepsEveryTypedBox() {
        QFETCH(QString, way);
        QFETCH(QStringList, then);
        QTemporaryDir printed;
        QVERIFY(printed.isValid());
        WindowPrintTarget::setPdfFile(printed.filePath(QStringLiteral("printed.pdf")));
        OpenedKeySystem system;
        QVERIFY(system.created());
        const int s = system.systemID;
        frmMain* page = TypedKeyStates::showMainPage();
        QVERIFY(page);
        TypedKeyStates::giveKeyID(page, TakenCell, Taken);
        QCOMPARE(registered(system.db(), s), QStringList{Taken});

        // The key of cell 4 has no key ID: the taken one is typed with the rest of a record.
        WindowDriving::clickOn(page->ChgKey[TypedKeyStates::Cell]);
        QVERIFY(page->txtKeyID->text().isEmpty());
        WindowDriving::typeInto(page->txtKeyID, Taken);
        WindowDriving::typeInto(page->txtKeyway, QStringLiteral("TK50"));
        WindowDriving::typeInto(page->cmbDepartment->lineEdit(), QStringLiteral("PLANT"));
        WindowDriving::typeInto(page->txtDescription, QStringLiteral("Boiler room"));
        const QString typed = QStringLiteral("AB-100|TK50|PLANT|Boiler room");
        QCOMPARE(panel(page), typed);
        system.messages.clearShown();
        system.messages.answer(Messages::Answer::Ok);
        for (const QString& answer : then) {
            if (answer == QLatin1String("No"))
                system.messages.answer(Messages::Answer::No);
            else
                system.messages.cancel();
        }

        TypedKeyStates::leaveBy(page, way);
        QVERIFY(!system.messages.texts().isEmpty());
        QCOMPARE(system.messages.texts().first(), TakenMessage);
        QCOMPARE(system.messages.texts().count(TakenMessage), 1);
        QVERIFY(page->isVisible());
        QVERIFY(!WindowDriving::shown("frmExit"));
        // Every box as it was typed, and nothing of it in the file.
        QCOMPARE(panel(page), typed);
        QCOMPARE(storedRecord(system.db(), s, TypedKeyStates::Cell), QStringLiteral("|||"));
        QCOMPARE(registered(system.db(), s), QStringList{Taken});

        // The key ID put right; the next way out stores the whole typed record.
        WindowDriving::activate(page);
        system.messages.clearShown();
        TypedKeyStates::emptyKeyID(page);
        QTest::keyClicks(page->txtKeyID, QStringLiteral("AB-999"));
        QCOMPARE(panel(page), QStringLiteral("AB-999|TK50|PLANT|Boiler room"));
        QVERIFY(!page->close());
        QCoreApplication::processEvents();
        QVERIFY2(system.messages.texts().isEmpty(), qPrintable(system.messages.texts().join('|')));
        QVERIFY(WindowDriving::shown("frmExit"));
        QCOMPARE(storedRecord(system.db(), s, TypedKeyStates::Cell), QStringLiteral("AB-999|TK50|PLANT|Boiler room"));
        QCOMPARE(registered(system.db(), s), QStringList({Taken, QStringLiteral("AB-999")}));
        QCOMPARE(storedRecord(system.db(), s, TakenCell), QStringLiteral("AB-100|||"));
        WindowPrintTarget::setPdfFile(QString());
    }

    // The same typed key, and a selection of another key made: a cell, the page bar, the page view's switch, a line of
    // the key-ID list, Find by key ID or by cuts. The save is refused with its message, the selection stays on the key
    // (its cell, its page) and every box holds what was typed; the key ID put right, the next click on a cell stores
    // the whole typed record on the key, and nothing on the cell or page the refused selection named.
    void aRefusedSelectionKeepsTheKeyAndEveryTypedBox_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("taken"); // how many times the message is shown: Find saves first as its menu entry opens
        QTest::newRow("a click on another cell") << "cell" << 1;
        QTest::newRow("the page bar's arrow") << "page bar" << 1;
        QTest::newRow("the page view's switch") << "page view" << 1;
        QTest::newRow("a line of the key-ID list") << "key-ID list" << 1;
        QTest::newRow("Find by key ID") << "find key ID" << 2;
        QTest::newRow("Find by cuts") << "find cuts" << 2;
    }
    void aRefusedSelectionKeepsTheKeyAndEveryTypedBox() {
        QFETCH(QString, way);
        QFETCH(int, taken);
        OpenedKeySystem system;
        QVERIFY(system.created());
        const int s = system.systemID;
        frmMain* page = TypedKeyStates::showMainPage();
        QVERIFY(page);
        TypedKeyStates::giveKeyID(page, TakenCell, Taken);
        const int pins = system.definition.numberOfPins.toInt();
        const QString takenCuts = page->ChgKey[TakenCell]->property("tag").toString().left(pins);

        WindowDriving::clickOn(page->ChgKey[TypedKeyStates::Cell]);
        WindowDriving::typeInto(page->txtKeyID, Taken);
        WindowDriving::typeInto(page->txtKeyway, QStringLiteral("TK00"));
        WindowDriving::typeInto(page->txtDescription, QStringLiteral("Boiler room"));
        const QString typed = QStringLiteral("AB-100|TK00||Boiler room");
        QCOMPARE(panel(page), typed);
        system.messages.clearShown();

        if (!way.startsWith(QLatin1String("find"))) {
            TypedKeyStates::leaveBy(page, way, Taken);
        } else {
            QTest::keyClick(page, Qt::Key_F1, Qt::ShiftModifier); // Search - Current Keys & Doors
            QCoreApplication::processEvents();
            QWidget* search = WindowDriving::shown("frmFindKey");
            QVERIFY(search);
            WindowDriving::activate(search);
            const bool byCuts = way == QLatin1String("find cuts");
            auto* box = search->findChild<QLineEdit*>(byCuts ? "txtCuts" : "txtLabel");
            QVERIFY(box);
            WindowDriving::typeInto(box, byCuts ? takenCuts : Taken);
            QTest::mouseClick(search->findChild<QPushButton*>(byCuts ? "cmdFindCuts" : "cmdFindLable"), Qt::LeftButton);
        }
        QCoreApplication::processEvents();
        QCOMPARE(system.messages.texts(), QStringList(taken, TakenMessage));
        QVERIFY(page->isVisible());
        // The key stays chosen, on its page, with every box as typed; nothing of it is in the file.
        QCOMPARE(Shared().CurrentPosition, TypedKeyStates::Cell);
        QCOMPARE(Shared().CurrentPage, 1);
        QCOMPARE(page->lblCurrentPage->text(), QStringLiteral("1"));
        QCOMPARE(page->scrlPage->value(), 1);
        QCOMPARE(panel(page), typed);
        QCOMPARE(storedRecord(system.db(), s, TypedKeyStates::Cell), QStringLiteral("|||"));

        // The key ID put right: the next cell click stores the typed record on the key it was typed for.
        WindowDriving::activate(page);
        system.messages.clearShown();
        TypedKeyStates::emptyKeyID(page);
        QTest::keyClicks(page->txtKeyID, QStringLiteral("AB-998"));
        WindowDriving::clickOn(page->ChgKey[TypedKeyStates::OtherCell]);
        QVERIFY2(system.messages.texts().isEmpty(), qPrintable(system.messages.texts().join('|')));
        QCOMPARE(storedRecord(system.db(), s, TypedKeyStates::Cell), QStringLiteral("AB-998|TK00||Boiler room"));
        QCOMPARE(storedRecord(system.db(), s, TypedKeyStates::OtherCell), QStringLiteral("|||"));
        QCOMPARE(storedRecord(system.db(), s, TakenCell), QStringLiteral("AB-100|||"));
        QCOMPARE(registered(system.db(), s), QStringList({Taken, QStringLiteral("AB-998")}));
    }
};

QTEST_MAIN(TestRefusedWayOut)
#include "tst_refusedwayout.moc"
