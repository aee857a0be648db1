#include "design/WindowImagePrint.h"
#include "fixtures/TypedKeyStates.h"
#include "platform/FieldNavigation.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

// The copy key (Ctrl+C) on the main page does what its menu shows, File - Print - Complete System, wherever the focus
// is: in the key-ID list, the door list and the key-user list, with a line current or none, and on a button of the
// page (a text box keeps the key as its own editing key, for the text typed). A list never copies a line in its
// place; without the right to print, the key does nothing anywhere.
namespace {

const QString Question = QStringLiteral("Would you like to print the Masters Pages? Y/N");
const QString Untouched = QStringLiteral("what the clipboard held");

} // namespace

class TestMainPageCopyKey : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FieldNavigation::install(); }

    void copyKeyDoesWhatTheMenuShows_data() {
        QTest::addColumn<QString>("focus"); // the list or control that has the focus
        QTest::addColumn<bool>("current");  // a line of the list is current
        QTest::addColumn<bool>("mayPrint"); // the user has the rights the menu entry asks for
        for (const bool mayPrint : {true, false}) {
            const char* rights = mayPrint ? "" : ", without the right to print";
            for (const char* list : {"lstAllIDs", "lstActiveDoors", "lstKeyUsers"}) {
                QTest::addRow("%s, no line current%s", list, rights) << list << false << mayPrint;
                QTest::addRow("%s, a line current%s", list, rights) << list << true << mayPrint;
            }
            QTest::addRow("a button of the page%s", rights) << "button" << false << mayPrint;
        }
    }
    void copyKeyDoesWhatTheMenuShows() {
        QFETCH(QString, focus);
        QFETCH(bool, current);
        QFETCH(bool, mayPrint);
        QTemporaryDir printed;
        QVERIFY(printed.isValid());
        WindowPrintTarget::setPdfFile(printed.filePath(QStringLiteral("printed.pdf")));
        OpenedKeySystem system;
        QVERIFY(system.created());
        const int s = system.systemID;
        QVERIFY(system.db().exec(QStringLiteral("INSERT INTO Doors (SystemNumber, DoorLabel, DoorDescription, "
                                                "CutsLabel) VALUES (?, 'D-101', 'Boiler', 'AB-1        ')"),
                                 {s}));
        QVERIFY(system.db().exec(QStringLiteral("INSERT INTO KeyUsers (SystemNumber, UserIDNumber, Lastname, "
                                                "Firstname) VALUES (?, 'EMP042', 'SMITH', 'JOHN')"),
                                 {s}));
        QVERIFY(system.db().exec(QStringLiteral("INSERT INTO UsertoUnit (SystemNumber, KeyID, UnitID, UserID) VALUES "
                                                "(?, 'AB-1        ', 'AB-1-01', 'EMP042')"),
                                 {s}));
        Shared().PermRunReports = mayPrint;
        Shared().PermReadPrintPinning = mayPrint;
        frmMain* page = TypedKeyStates::showMainPage();
        QVERIFY(page);
        TypedKeyStates::giveKeyID(page, 0, QStringLiteral("AB-1"));

        QWidget* focused = nullptr;
        if (focus == QLatin1String("button")) {
            // A button of the page, the page's key chosen: the focus on the button as Tab puts it there.
            WindowDriving::clickOn(page->ChgKey[0]);
            focused = page->cmdExit;
            focused->setFocus(Qt::TabFocusReason);
        } else {
            auto* list = page->findChild<LineList*>(focus);
            QVERIFY(list);
            QPushButton* button = list == page->lstAllIDs        ? page->cmdKeyList
                                  : list == page->lstActiveDoors ? page->cmdListDoors
                                                                 : page->cmdListUsers;
            WindowDriving::clickOn(button);
            QVERIFY(list->count() > 0);
            QVERIFY2(list->line(0) != QLatin1String("None"), qPrintable(focus));
            if (current) {
                // The line is made current without a click, which would act on it (a door opens, the page moves).
                list->setCurrentIndex(list->model()->index(0, 0));
                QVERIFY(list->currentIndex().isValid());
            } else {
                // The list takes its first line as current with the focus; with none current the key is the same.
                list->setCurrentIndex(QModelIndex());
                QVERIFY(!list->currentIndex().isValid());
            }
            focused = list;
        }
        QVERIFY(focused->hasFocus());
        QGuiApplication::clipboard()->setText(Untouched);
        system.messages.clearShown();
        system.messages.answer(Messages::Answer::No).cancel(); // no masters pages; the printer dialog cancelled

        QTest::keySequence(QApplication::focusWidget(), QKeySequence::Copy);
        QCoreApplication::processEvents();
        QCOMPARE(QGuiApplication::clipboard()->text(), Untouched);
        const QStringList asked = system.messages.texts();
        if (mayPrint)
            QCOMPARE(asked, QStringList{Question});
        else
            QVERIFY2(asked.isEmpty(), qPrintable(asked.join(QLatin1Char('|'))));
        WindowPrintTarget::setPdfFile(QString());
    }
};

QTEST_MAIN(TestMainPageCopyKey)
#include "tst_mainpagecopykey.moc"
