#include "common/FixedWidthText.h"
#include "fixtures/OpenedKeySystem.h"
#include "fixtures/WindowDriving.h"
#include "mainpage/PageCellImage.h"
#include "mainpage/frmMain.h"
#include "platform/FieldNavigation.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTextDocument>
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

    // The department box takes the 34 places a key's department is stored in, by typing and by a paste, in whole
    // characters, and never pushes out what it holds: what the box shows is what the save stores.
    void theDepartmentBoxTakesWhatIsStored_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted"); // from the box's context menu, at the start when `atStart`
        QTest::addColumn<bool>("atStart");
        QTest::addColumn<QString>("shown");
        const QString letters = QStringLiteral("ABCDEFGHIJ").repeated(4);
        const QString thumbsUp = QString::fromUtf8("\xF0\x9F\x91\x8D");
        QTest::newRow("41 letters typed") << letters + "K" << QString() << false << letters.left(34);
        QTest::newRow("an emoji pasted at the 34th place")
            << letters.left(33) << thumbsUp + "X" << false << letters.left(33);
        QTest::newRow("pasted at the start of a full box")
            << letters.left(34) << QStringLiteral("URGENT-") << true << letters.left(34);
        QTest::newRow("pasted at the start with room for four")
            << letters.left(30) << QStringLiteral("URGENT-") << true << QStringLiteral("URGE") + letters.left(30);
    }
    void theDepartmentBoxTakesWhatIsStored() {
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(bool, atStart);
        QFETCH(QString, shown);
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        WindowDriving::clickOn(page->ChgKey[4]);
        QTest::keyClicks(page->txtKeyID, QStringLiteral("DP-4"));
        QLineEdit* box = page->cmbDepartment->lineEdit();
        WindowDriving::clickOn(box);
        QTest::keyClicks(box, typed);
        if (!pasted.isEmpty()) {
            QTest::keyClick(box, atStart ? Qt::Key_Home : Qt::Key_End);
            QGuiApplication::clipboard()->setText(pasted);
            WindowDriving::pasteFromContextMenu(box);
        }
        QCOMPARE(page->cmbDepartment->currentText(), shown);
        WindowDriving::clickOn(page->ChgKey[5]);
        QCOMPARE(column(system, QStringLiteral("SELECT rtrim(Department) FROM Patterns WHERE SystemNumber = ? AND "
                                               "PageNumber = 1 AND Position = 4")),
                 QStringList{shown});
        QCOMPARE(column(system, QStringLiteral("SELECT Department FROM Department WHERE SystemNumber = ?")),
                 QStringList{shown});
    }

    // Notes of the system that look like markup: the notes' tooltip shows them as they are stored.
    void theSystemNotesToolTipShowsTheNotes_data() {
        QTest::addColumn<QString>("notes");
        QTest::newRow("a tag") << QStringLiteral("<b>Back</b> door keyed alike");
        QTest::newRow("a tag on the second line") << QStringLiteral("Rekeyed 2020\r\n<i>ask</i> the owner");
        QTest::newRow("an escaped character") << QStringLiteral("Wing A &lt; B");
    }
    void theSystemNotesToolTipShowsTheNotes() {
        QFETCH(QString, notes);
        OpenedKeySystem system;
        QVERIFY(system.created());
        QVERIFY(system.db().exec(QStringLiteral("UPDATE KeySystem SET Notes = ? WHERE SystemID = ?"),
                                 {notes, system.systemID}));
        frmMain* page = showMainPage();
        QVERIFY(page);
        const QString tip = page->lblNotes->toolTip();
        QTextDocument shown;
        if (Qt::mightBeRichText(tip))
            shown.setHtml(tip);
        else
            shown.setPlainText(tip);
        // (The word joiners that keep its lines from breaking inside a word show nothing.)
        QCOMPARE(shown.toPlainText().remove(QChar(0x2060)),
                 QString(notes).replace(QLatin1String("\r\n"), QLatin1String("\n")));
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
