#include "common/FixedWidthText.h"
#include "fixtures/OpenedKeySystem.h"
#include "fixtures/WindowDriving.h"
#include "mainpage/PageCellImage.h"
#include "mainpage/frmMain.h"
#include "platform/FieldNavigation.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

// The main page takes text into its key panel in whole characters by every route, and shows stored text as the text
// it is.
class TestMainPageText : public QObject {
    Q_OBJECT

    static frmMain* showMainPage() {
        return qobject_cast<frmMain*>(WindowDriving::showActive(QStringLiteral("frmMain")));
    }
    static QStringList column(OpenedKeySystem& system, const QString& select) {
        QStringList values;
        QSqlQuery rows = system.db().select(select, {system.systemID});
        while (rows.next())
            values << rows.value(0).toString();
        return values;
    }

private slots:
    void initTestCase() {
        FieldNavigation::install();
        // The unkeyed doors list is there, as in the program: its menu item, File > Print > UnKeyed Doors, is open
        // and holds Ctrl+V.
        WindowRegistry::instance().registerWindow(QStringLiteral("frmUKDoorsList"), [] { return new QWidget; });
    }

    // A key ID pasted with Paste of the key-ID box's own context menu (where Ctrl+V is a shortcut of the page's menu
    // too, so the menu item shows no keys), longer than the box takes: the box and both key tables hold whole
    // characters, in upper case.
    void aKeyIDPastedFromTheContextMenuIsWhole_data() {
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("keyID");
        const QString flag = QString::fromUtf8("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA");
        QTest::newRow("three flags after ten letters") << "ABCDEFGHIJ" + flag + flag + flag << "ABCDEFGHIJ";
        QTest::newRow("in lower case") << "abcdefghij" + flag + flag << "abcdefghij";
        QTest::newRow("an e and its combining accent at the 12th place, composed to fit")
            << QStringLiteral("ABCDEFGHIJKe\u0301") << QStringLiteral("ABCDEFGHIJK\u00E9");
        QTest::newRow("a q and a combining dot below at the 12th place")
            << QStringLiteral("ABCDEFGHIJKq\u0323") << "ABCDEFGHIJK";
        QTest::newRow("a flag that fits") << "ABCDEFGH" + flag + "X"
                                          << "ABCDEFGH" + flag;
    }
    void aKeyIDPastedFromTheContextMenuIsWhole() {
        QFETCH(QString, copied);
        QFETCH(QString, keyID);
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        auto* unkeyedDoors = page->findChild<QAction*>(QStringLiteral("mnuUnKeyed"));
        QVERIFY(unkeyedDoors && unkeyedDoors->isEnabled());
        QCOMPARE(unkeyedDoors->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
        WindowDriving::clickOn(page->ChgKey[0]);
        WindowDriving::clickOn(page->txtKeyID);
        QGuiApplication::clipboard()->setText(copied);
        WindowDriving::pasteFromContextMenu(page->txtKeyID);
        QCOMPARE(page->txtKeyID->text(), keyID);
        WindowDriving::clickOn(page->ChgKey[1]);

        QCOMPARE(column(system, QStringLiteral("SELECT KeyID FROM AllKeys WHERE SystemNumber = ?")),
                 QStringList{KeyIDText(keyID.toUpper())});
        QCOMPARE(
            column(system, QStringLiteral("SELECT Label FROM Patterns WHERE SystemNumber = ? AND Label LIKE 'ABC%'")),
            QStringList{KeyIDText(keyID.toUpper())});
    }

    // A system whose name looks like markup shows the name as it is typed.
    void aSystemNameShowsAsText() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        const QString name = QStringLiteral("<h1>Campus</h1> <s>North</s>");
        QVERIFY(system.db().exec(QStringLiteral("UPDATE KeySystem SET SystemName = ? WHERE SystemID = ?"),
                                 {name, system.systemID}));
        frmMain* page = showMainPage();
        QVERIFY(page);
        QCOMPARE(page->lblSystem->text(), name);
        QCOMPARE(page->lblSystem->textFormat(), Qt::PlainText);
        // Every label of the page shows plain text.
        for (const QLabel* label : page->findChildren<QLabel*>())
            QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
        const QString picture = QDir::temp().filePath(QStringLiteral("keyloom-system-name.png"));
        QVERIFY(page->grab().save(picture));
        qInfo("The page with the system's name: %s", qPrintable(picture));
    }
};

QTEST_MAIN(TestMainPageText)
#include "tst_mainpagetext.moc"
