#include "fixtures/TypedKeyStates.h"
#include "platform/FieldNavigation.h"

#include <QLabel>
#include <QScrollBar>
#include <QtTest>

// A window opened from the main page, or another page shown, leaves the key typed there as a click on another cell
// does: saved, asked about, or refused with its message, a one-character key ID and an emptied key-ID box included.
class TestWindowsKeepTypedKey : public QObject {
    Q_OBJECT

    static bool visible(const char* window) { return WindowDriving::shown(window) != nullptr; }

private slots:
    void initTestCase() { FieldNavigation::install(); }

    // A window opened from the page: the key is stored as a click on another cell stores it, before the window shows.
    void windowsOpenedFromThePageStoreWhatACellClickStores_data() {
        TypedKeyStates::columns();
        TypedKeyStates::addRows(QStringLiteral("Ctrl+F7"));  // Assignments - Key Users: the page hides
        TypedKeyStates::addRows(QStringLiteral("Ctrl+U"));   // Print - Keys by Users: the page stays
        TypedKeyStates::addRows(QStringLiteral("Shift+F1")); // Search - Current Keys & Doors
        TypedKeyStates::addRows(QStringLiteral("Ctrl+O"));   // File - Open: the page unloads
    }
    void windowsOpenedFromThePageStoreWhatACellClickStores() {
        QFETCH(QString, route);
        QFETCH(QString, keyID);
        QFETCH(QString, stored);
        QFETCH(QStringList, messages);
        const QHash<QString, const char*> windows{{QStringLiteral("Ctrl+F7"), "frmKeyUsers"},
                                                  {QStringLiteral("Ctrl+U"), "frmKeysbyUsers"},
                                                  {QStringLiteral("Shift+F1"), "frmFindKey"},
                                                  {QStringLiteral("Ctrl+O"), "frmOpenFile"}};
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = TypedKeyStates::showMainPage();
        QVERIFY(page);
        TypedKeyStates::type(system, page, keyID);
        QTest::keySequence(QApplication::focusWidget(), QKeySequence(route));
        QCoreApplication::processEvents();
        QVERIFY2(visible(windows.value(route)), windows.value(route));
        QCOMPARE(system.messages.texts(), messages);
        QCOMPARE(TypedKeyStates::storedKey(system.db(), system.systemID, TypedKeyStates::Cell), stored);
    }

    // The page bar's arrow clicked: the key is stored as a click on another cell stores it, and the next page shows.
    void anotherPageStoresWhatACellClickStores_data() {
        TypedKeyStates::columns();
        TypedKeyStates::addRows(QStringLiteral("the page bar's arrow"));
    }
    void anotherPageStoresWhatACellClickStores() {
        QFETCH(QString, keyID);
        QFETCH(QString, stored);
        QFETCH(QStringList, messages);
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = TypedKeyStates::showMainPage();
        QVERIFY(page);
        QVERIFY(page->scrlPage->maximum() > 1);
        TypedKeyStates::type(system, page, keyID);
        const QSize bar = page->scrlPage->size();
        QTest::mouseClick(page->scrlPage, Qt::LeftButton, {}, QPoint(bar.width() - 4, bar.height() / 2));
        QCoreApplication::processEvents();
        QCOMPARE(page->lblCurrentPage->text(), QStringLiteral("2"));
        QCOMPARE(system.messages.texts(), messages);
        QCOMPARE(TypedKeyStates::storedKey(system.db(), system.systemID, TypedKeyStates::Cell), stored);
    }
};

QTEST_MAIN(TestWindowsKeepTypedKey)
#include "tst_windowskeeptypedkey.moc"
