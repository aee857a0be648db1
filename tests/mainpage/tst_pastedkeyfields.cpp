#include "common/FixedWidthText.h"
#include "common/TextEncoder.h"
#include "fixtures/OpenedKeySystem.h"
#include "fixtures/StoredText.h"
#include "fixtures/WindowDriving.h"
#include "mainpage/PageCellImage.h"
#include "mainpage/frmMain.h"
#include "platform/FieldNavigation.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// Key IDs, keyways and departments copied from spreadsheet cells (each ending in CR LF) and pasted into the key panel
// of the main page: the key is saved when another key is clicked, and the file holds one line per field.
class TestPastedKeyFields : public QObject {
    Q_OBJECT

    static frmMain* showMainPage() {
        return qobject_cast<frmMain*>(WindowDriving::showActive(QStringLiteral("frmMain")));
    }
    static void click(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        QCoreApplication::processEvents();
    }
    // A click into the field (which selects its text) and Ctrl+V.
    static void pasteInto(QWidget* field, const QString& copied) {
        QGuiApplication::clipboard()->setText(copied);
        click(field);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    }
    static QString tagOf(frmMain* page, int cell) {
        return page->ChgKey[static_cast<size_t>(cell)]->property("tag").toString();
    }
    // The stored fields of the key of a cell.
    static QStringList keyRow(OpenedKeySystem& system, const QString& tag) {
        QString key = tag.left(7);
        [[maybe_unused]] const bool encoded = EncodeText(key);
        QSqlQuery row = system.db().select(QStringLiteral("SELECT Label, KeyWay, Department, Description FROM Patterns "
                                                          "WHERE SystemNumber = ? AND substr(Cuts, 1, 7) = ?"),
                                           {system.systemID, key});
        return row.next() ? QStringList{row.value(0).toString(), row.value(1).toString(), row.value(2).toString(),
                                        row.value(3).toString()}
                          : QStringList();
    }
    static QStringList column(OpenedKeySystem& system, const QString& select) {
        QStringList values;
        QSqlQuery rows = system.db().select(select, {system.systemID});
        while (rows.next())
            values << rows.value(0).toString();
        return values;
    }

private slots:
    void initTestCase() { FieldNavigation::install(); }

    void aPastedKeyIDIsTheKeyIDItReads() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        click(page->ChgKey[0]);
        const QString first = tagOf(page, 0);
        pasteInto(page->txtKeyID, QStringLiteral("AB-100\r\n"));
        QCOMPARE(page->txtKeyID->text(), QStringLiteral("AB-100"));
        pasteInto(page->txtKeyway, QStringLiteral("sc1\t\r\n"));
        pasteInto(page->cmbDepartment->lineEdit(), QStringLiteral("sales\r\n"));
        click(page->txtDescription);
        QTest::keyClicks(page->txtDescription, QStringLiteral("Front"));
        QTest::keyClick(page->txtDescription, Qt::Key_Return);
        QTest::keyClicks(page->txtDescription, QStringLiteral("door"));
        click(page->ChgKey[1]);
        QVERIFY2(system.messages.texts().isEmpty(), qPrintable(system.messages.texts().join('|')));
        // The multi-line description keeps its line break.
        QCOMPARE(keyRow(system, first), (QStringList{QStringLiteral("AB-100      "), QStringLiteral("SC1     "),
                                                     QStringLiteral("SALES"), QStringLiteral("Front\r\ndoor")}));
        QCOMPARE(column(system, QStringLiteral("SELECT KeyID FROM AllKeys WHERE SystemNumber = ?")),
                 QStringList{QStringLiteral("AB-100      ")});
        QCOMPARE(column(system, QStringLiteral("SELECT Department FROM Department WHERE SystemNumber = ?")),
                 QStringList{QStringLiteral("SALES")});

        // The same key ID pasted into a second key is the key ID of the first: refused, no second register row.
        const QString second = tagOf(page, 1);
        pasteInto(page->txtKeyID, QStringLiteral("AB-100\r\n"));
        click(page->ChgKey[2]);
        QCOMPARE(system.messages.texts(),
                 QStringList{QStringLiteral("That Key Label is unavailable, Choose another one")});
        QCOMPARE(keyRow(system, second).value(0), Blanks(19));
        QCOMPARE(column(system, QStringLiteral("SELECT KeyID FROM AllKeys WHERE SystemNumber = ?")),
                 QStringList{QStringLiteral("AB-100      ")});
        QCOMPARE(system.db().scalar(QStringLiteral("SELECT count(*) FROM Patterns WHERE Label LIKE 'AB-100%'")).toInt(),
                 1);
        // The key stays chosen with the pasted key ID; emptied again, it is left with nothing saved.
        QCOMPARE(Shared().CurrentPosition, 1);
        QCOMPARE(page->txtKeyID->text(), QStringLiteral("AB-100"));
        click(page->txtKeyID);
        QTest::keyClick(page->txtKeyID, Qt::Key_End);
        while (!page->txtKeyID->text().isEmpty())
            QTest::keyClick(page->txtKeyID, Qt::Key_Backspace);

        // A department pasted into another key is the department listed already: the list gains no entry.
        system.messages.clearShown();
        click(page->ChgKey[3]);
        const QString third = tagOf(page, 3);
        pasteInto(page->txtKeyID, QStringLiteral("AB-101\r\n"));
        pasteInto(page->cmbDepartment->lineEdit(), QStringLiteral("Sales\r\n"));
        click(page->ChgKey[4]);
        // (The third key's pattern is one the program advises against; it is saved all the same.)
        QVERIFY2(!system.messages.texts().contains(QStringLiteral("That Key Label is unavailable, Choose another one")),
                 qPrintable(system.messages.texts().join('|')));
        QCOMPARE(keyRow(system, third).mid(0, 3),
                 (QStringList{QStringLiteral("AB-101      "), Blanks(8), QStringLiteral("SALES")}));
        QCOMPARE(column(system, QStringLiteral("SELECT Department FROM Department WHERE SystemNumber = ?")),
                 QStringList{QStringLiteral("SALES")});
        QCOMPARE(page->cmbDepartment->findText(QStringLiteral("SALES\r\n")), -1);
    }

    // A key ID and a department longer than they are stored, with an emoji where they are cut, pasted or typed: the
    // file holds whole characters, and the key and the department are found again by the next saves.
    void aCutKeepsWholeCharacters() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        const QString department33 = QStringLiteral("RESEARCH AND DEVELOPMENT LAB WEST");

        click(page->ChgKey[0]);
        pasteInto(page->txtKeyID, "ABCDEFGHIJK" + emoji);
        QCOMPARE(page->txtKeyID->text(), QStringLiteral("ABCDEFGHIJK"));
        pasteInto(page->cmbDepartment->lineEdit(), department33 + emoji + "\r\n");
        click(page->ChgKey[1]);
        // The same key again, its key ID pasted once more and saved (the confirmation answered Yes).
        click(page->ChgKey[0]);
        QCOMPARE(page->txtKeyID->text(), QStringLiteral("ABCDEFGHIJK"));
        click(page->txtKeyID);
        QTest::keyClick(page->txtKeyID, Qt::Key_A, Qt::ControlModifier);
        QGuiApplication::clipboard()->setText("ABCDEFGHIJK" + emoji);
        QTest::keyClick(page->txtKeyID, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(page->txtKeyID->text(), QStringLiteral("ABCDEFGHIJK"));
        click(page->ChgKey[1]);
        // Two more keys of the department: typed with the emoji as its 34th character, and pasted.
        QTest::keyClicks(page->txtKeyID, QStringLiteral("K1"));
        click(page->cmbDepartment->lineEdit());
        QTest::keyClicks(QApplication::focusWidget(), department33);
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, emoji, Qt::NoModifier);
        click(page->ChgKey[2]);
        pasteInto(page->txtKeyID, QStringLiteral("\tK2\r\n"));
        pasteInto(page->cmbDepartment->lineEdit(), "\t" + department33.toLower() + emoji);
        click(page->ChgKey[4]);
        QVERIFY2(!system.messages.texts().contains(QStringLiteral("That Key Label is unavailable, Choose another one")),
                 qPrintable(system.messages.texts().join('|')));

        QCOMPARE(column(system, QStringLiteral("SELECT KeyID FROM AllKeys WHERE SystemNumber = ? ORDER BY rowid")),
                 (QStringList{QStringLiteral("ABCDEFGHIJK "), QStringLiteral("K1          "),
                              QStringLiteral("K2          ")}));
        QCOMPARE(column(system, QStringLiteral("SELECT Department FROM Department WHERE SystemNumber = ?")),
                 QStringList{department33});
        QCOMPARE(column(system, QStringLiteral("SELECT DISTINCT Department FROM Patterns WHERE SystemNumber = ? AND "
                                               "Label <> '                   '")),
                 QStringList{department33});
        const QStringList broken =
            StoredText::BrokenCells(system.db(), QStringLiteral("Patterns"),
                                    {QStringLiteral("Label"), QStringLiteral("Department")}) +
            StoredText::BrokenCells(system.db(), QStringLiteral("AllKeys"), QStringLiteral("KeyID")) +
            StoredText::BrokenCells(system.db(), QStringLiteral("Department"), QStringLiteral("Department"));
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QStringLiteral(", "))));

        // A key ID typed with a leading blank is no key ID; the key keeps none.
        click(page->ChgKey[3]);
        const QString fourth = tagOf(page, 3);
        QTest::keyClicks(page->txtKeyID, QStringLiteral(" K3"));
        click(page->ChgKey[4]);
        QCOMPARE(keyRow(system, fourth).value(0), Blanks(19));
        QCOMPARE(system.db().scalar(QStringLiteral("SELECT count(*) FROM AllKeys")).toInt(), 3);
    }
};

QTEST_MAIN(TestPastedKeyFields)
#include "tst_pastedkeyfields.moc"
