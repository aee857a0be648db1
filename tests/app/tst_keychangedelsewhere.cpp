#include "common/WriteChecks.h"
#include "design/WindowImagePrint.h"
#include "fixtures/OtherWorkstation.h"
#include "fixtures/TypedKeyStates.h"
#include "mainpage/LineList.h"
#include "platform/FieldNavigation.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

// A key of the main page edited here while a second program on the same folder changes it: the save a way out makes
// is refused, the panel shows the key as the file now holds it with every typed box as typed, the key stays chosen on
// its cell and page, and the next try writes the typing over what the file holds.
class TestKeyChangedElsewhere : public QObject {
    Q_OBJECT

    static constexpr int Cell = TypedKeyStates::Cell;
    static constexpr int OtherCell = TypedKeyStates::OtherCell;
    static constexpr int FoundCell = 0;
    static inline const QString Confirm = QStringLiteral("Are you sure you want to save changes to this record?");

    static QString changedMessage() { return ChangedMeanwhileMessage(QStringLiteral("The key CB-4")); }

    static QString storedRecord(int system, int cell) {
        return TypedKeyStates::storedRecord(*Shared().KeySystemDB, system, cell);
    }
    static QStringList registered(int system) { return TypedKeyStates::registered(*Shared().KeySystemDB, system); }
    static QString panel(const frmMain* page) { return TypedKeyStates::panel(page); }
    // The page's selection: the cell and the page as the shared state, the page label and the bar hold them.
    static QString selection(const frmMain* page) {
        return QStringLiteral("%1 %2 %3 %4")
            .arg(Shared().CurrentPosition)
            .arg(Shared().CurrentPage)
            .arg(page->lblCurrentPage->text())
            .arg(page->scrlPage->value());
    }

    // The key CB-4 on cell 4 and AB-100 on cell 0, the key of cell 4 chosen with a keyway and a description typed
    // (and a key ID, when given).
    static frmMain* typedOnKey(const QString& keyID) {
        frmMain* page = TypedKeyStates::showMainPage();
        if (!page)
            return nullptr;
        TypedKeyStates::giveKeyID(page, FoundCell, QStringLiteral("AB-100"));
        TypedKeyStates::giveKeyID(page, Cell, QStringLiteral("CB-4"));
        WindowDriving::clickOn(page->ChgKey[Cell]);
        if (!keyID.isEmpty()) {
            TypedKeyStates::emptyKeyID(page);
            QTest::keyClicks(page->txtKeyID, keyID);
        }
        WindowDriving::typeInto(page->txtKeyway, QStringLiteral("TK50"));
        WindowDriving::typeInto(page->txtDescription, QStringLiteral("Boiler room"));
        return page;
    }

private slots:
    void initTestCase() {
        FieldNavigation::install();
        QVERIFY(QFileInfo(QStringLiteral(KEYLOOM_WORKSTATION)).isExecutable());
    }
    void cleanup() { WindowRegistry::instance().unloadAll(); }

    // The other workstation gives the key another description and a department, or another key ID, between the read
    // and the way out; here a keyway and a description were typed (and a key ID). The refused way out keeps the key
    // chosen; the fields not typed show the file, the typed ones stay; the next click saves them over the file's.
    void aKeyChangedElsewhereIsShownFromTheFileWithTheTyping_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("typedKeyID"); // empty: left as shown
        QTest::addColumn<QStringList>("elsewhere");
        QTest::addColumn<QString>("refilled"); // the panel after the refusal
        QTest::addColumn<QString>("saved");    // the key's record after the next click
        QTest::addColumn<QStringList>("then"); // answers to what a way out that goes on asks after the refusal
        const QStringList described{"describe-key", "CB-4", "Plant room", "NORTH"};
        const QStringList renamed{"rename-key", "CB-4", "CB-44"};
        const QString typedOverNorth = QStringLiteral("CB-4|TK50|NORTH|Boiler room");
        const QStringList none;
        const std::pair<const char*, QStringList> ways[] = {{"cell", none},
                                                            {"page bar", none},
                                                            {"page view", none},
                                                            {"key-ID list", none},
                                                            {"close box", none},
                                                            {"cmdExit", none},
                                                            {"mnuFileExit", none},
                                                            {"mnuFileNew", none},
                                                            {"mnuFileOpen", none},
                                                            {"mnuPrintAll", {"No"}},
                                                            {"mnuFilePrinter", {"Cancel"}},
                                                            {"mnuHelpContents", none},
                                                            {"cmdPrintPage", {"No"}}};
        for (const auto& [way, then] : ways)
            QTest::newRow(qPrintable(QStringLiteral("%1, described elsewhere").arg(QLatin1String(way))))
                << way << "" << described << typedOverNorth << typedOverNorth << then;
        QTest::newRow("cell, renamed elsewhere") << "cell"
                                                 << "" << renamed << "CB-44|TK50||Boiler room"
                                                 << "CB-44|TK50||Boiler room" << none;
        QTest::newRow("cell, key ID typed, described elsewhere") << "cell"
                                                                 << "CB-5" << described << "CB-5|TK50|NORTH|Boiler room"
                                                                 << "CB-5|TK50|NORTH|Boiler room" << none;
    }
    void aKeyChangedElsewhereIsShownFromTheFileWithTheTyping() {
        QFETCH(QString, way);
        QFETCH(QString, typedKeyID);
        QFETCH(QStringList, elsewhere);
        QFETCH(QString, refilled);
        QFETCH(QString, saved);
        QFETCH(QStringList, then);
        QTemporaryDir printed;
        QVERIFY(printed.isValid());
        WindowPrintTarget::setPdfFile(printed.filePath(QStringLiteral("printed.pdf")));
        OpenedKeySystem system;
        QVERIFY(system.created());
        const int s = system.systemID;
        frmMain* page = typedOnKey(typedKeyID);
        QVERIFY(page);
        elsewhere.insert(1, QString::number(s));
        QCOMPARE(OtherWorkstationWrites(elsewhere), 0);
        const QString fileRecord = storedRecord(s, Cell);
        const QStringList fileKeyIDs = registered(s);
        system.messages.clearShown();
        system.messages.answer(Messages::Answer::Yes);
        system.messages.answer(Messages::Answer::Ok);
        for (const QString& answer : then) {
            if (answer == QLatin1String("No"))
                system.messages.answer(Messages::Answer::No);
            else
                system.messages.cancel();
        }

        TypedKeyStates::leaveBy(page, way);
        QCOMPARE(system.messages.texts().mid(0, 2), QStringList({Confirm, changedMessage()}));
        QCOMPARE(system.messages.texts().count(changedMessage()), 1);
        QCOMPARE(system.messages.pending(), 0);
        QVERIFY(page->isVisible());
        QVERIFY(!WindowDriving::shown("frmExit"));
        QCOMPARE(selection(page), QStringLiteral("%1 1 1 1").arg(Cell));
        QCOMPARE(panel(page), refilled);
        QVERIFY(page->recordChanged());
        QCOMPARE(storedRecord(s, Cell), fileRecord);
        QCOMPARE(registered(s), fileKeyIDs);

        // The next click saves the typing over the file's record, and leaves (the key-ID list, still open over the
        // page, gives way when the panel is clicked).
        WindowDriving::activate(page);
        WindowDriving::clickOn(page->txtKeyway);
        system.messages.clearShown();
        system.messages.answer(Messages::Answer::Yes);
        WindowDriving::clickOn(page->ChgKey[OtherCell]);
        QCOMPARE(system.messages.texts(), QStringList{Confirm});
        QCOMPARE(storedRecord(s, Cell), saved);
        QCOMPARE(storedRecord(s, OtherCell), QStringLiteral("|||"));
        QCOMPARE(Shared().CurrentPosition, OtherCell);
        QCOMPARE(registered(s), QStringList({QStringLiteral("AB-100"), saved.section(QLatin1Char('|'), 0, 0)}));
        WindowPrintTarget::setPdfFile(QString());
    }

    // Search - Current Keys & Doors saves the key first as its menu entry opens the search: that save is refused and
    // the panel shows the file with the typing; the key then found leaves it with the typing saved over the file's.
    // Changed elsewhere once more meanwhile, the key found is refused too: the key stays chosen, showing the file as it
    // is now with the typing, and the next click saves it.
    void aSearchOverAKeyChangedElsewhereSavesTheTypingAtTheNextTry_data() {
        QTest::addColumn<bool>("byCuts");
        QTest::addColumn<bool>("changedAgain");
        QTest::newRow("Find by key ID") << false << false;
        QTest::newRow("Find by cuts") << true << false;
        QTest::newRow("Find by key ID, changed again") << false << true;
        QTest::newRow("Find by cuts, changed again") << true << true;
    }
    void aSearchOverAKeyChangedElsewhereSavesTheTypingAtTheNextTry() {
        QFETCH(bool, byCuts);
        QFETCH(bool, changedAgain);
        OpenedKeySystem system;
        QVERIFY(system.created());
        const int s = system.systemID;
        frmMain* page = typedOnKey(QString());
        QVERIFY(page);
        const int pins = system.definition.numberOfPins.toInt();
        const QString foundCuts = page->ChgKey[FoundCell]->property("tag").toString().left(pins);
        const auto describedElsewhere = [s](const QString& description, const QString& department) {
            return OtherWorkstationWrites(
                {QStringLiteral("describe-key"), QString::number(s), QStringLiteral("CB-4"), description, department});
        };
        QCOMPARE(describedElsewhere(QStringLiteral("Plant room"), QStringLiteral("NORTH")), 0);
        system.messages.clearShown();
        system.messages.answer(Messages::Answer::Yes);

        QTest::keyClick(page, Qt::Key_F1, Qt::ShiftModifier); // Search - Current Keys & Doors
        QCoreApplication::processEvents();
        QCOMPARE(system.messages.texts(), QStringList({Confirm, changedMessage()}));
        QCOMPARE(panel(page), QStringLiteral("CB-4|TK50|NORTH|Boiler room"));
        QCOMPARE(storedRecord(s, Cell), QStringLiteral("CB-4||NORTH|Plant room"));
        if (changedAgain)
            QCOMPARE(describedElsewhere(QStringLiteral("Store room"), QStringLiteral("SOUTH")), 0);

        QWidget* search = WindowDriving::shown("frmFindKey");
        QVERIFY(search);
        WindowDriving::activate(search);
        system.messages.answer(Messages::Answer::Yes);
        auto* box = search->findChild<QLineEdit*>(byCuts ? "txtCuts" : "txtLabel");
        QVERIFY(box);
        WindowDriving::typeInto(box, byCuts ? foundCuts : QStringLiteral("AB-100"));
        QTest::mouseClick(search->findChild<QPushButton*>(byCuts ? "cmdFindCuts" : "cmdFindLable"), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(page->isVisible());
        if (!changedAgain) {
            QCOMPARE(system.messages.texts(), QStringList({Confirm, changedMessage(), Confirm}));
            QCOMPARE(storedRecord(s, Cell), QStringLiteral("CB-4|TK50|NORTH|Boiler room"));
            QCOMPARE(Shared().CurrentPosition, FoundCell);
            QCOMPARE(page->txtKeyID->text(), QStringLiteral("AB-100"));
            return;
        }
        QCOMPARE(system.messages.texts(), QStringList({Confirm, changedMessage(), Confirm, changedMessage()}));
        QCOMPARE(selection(page), QStringLiteral("%1 1 1 1").arg(Cell));
        QCOMPARE(panel(page), QStringLiteral("CB-4|TK50|SOUTH|Boiler room"));
        QCOMPARE(storedRecord(s, Cell), QStringLiteral("CB-4||SOUTH|Store room"));

        WindowDriving::activate(page);
        system.messages.clearShown();
        system.messages.answer(Messages::Answer::Yes);
        WindowDriving::clickOn(page->ChgKey[OtherCell]);
        QCOMPARE(system.messages.texts(), QStringList{Confirm});
        QCOMPARE(storedRecord(s, Cell), QStringLiteral("CB-4|TK50|SOUTH|Boiler room"));
    }

    // The other workstation's change took the key's rows away: the refusal keeps the typed boxes over the empty cell
    // and the key chosen; with nothing left to save onto, the next click leaves it and writes nothing.
    void aKeyWhoseRowsWentElsewhereKeepsTheTypingInItsBoxes() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        const int s = system.systemID;
        frmMain* page = typedOnKey(QString());
        QVERIFY(page);
        {
            std::unique_ptr<Database> other = Database::open(Shared().KeySystemDB->path());
            QVERIFY(other);
            QVERIFY(other->exec(QStringLiteral("DELETE FROM Patterns WHERE SystemNumber = ? AND rtrim(Label) = 'CB-4'"),
                                {s}));
        }
        system.messages.clearShown();
        system.messages.answer(Messages::Answer::Yes);

        WindowDriving::clickOn(page->ChgKey[OtherCell]);
        QCOMPARE(system.messages.texts(), QStringList({Confirm, changedMessage()}));
        QCOMPARE(selection(page), QStringLiteral("%1 1 1 1").arg(Cell));
        QCOMPARE(panel(page), QStringLiteral("CB-4|TK50||Boiler room"));
        QCOMPARE(storedRecord(s, Cell), QString());

        system.messages.clearShown();
        WindowDriving::clickOn(page->ChgKey[OtherCell]);
        QCOMPARE(system.messages.texts(), QStringList());
        QCOMPARE(Shared().CurrentPosition, OtherCell);
        QCOMPARE(storedRecord(s, Cell), QString());
        QCOMPARE(storedRecord(s, OtherCell), QStringLiteral("|||"));
    }
};

QTEST_MAIN(TestKeyChangedElsewhere)
#include "tst_keychangedelsewhere.moc"
