#include "common/FixedWidthText.h"
#include "common/TextEncoder.h"
#include "fixtures/OpenedKeySystem.h"
#include "fixtures/WindowDriving.h"
#include "mainpage/KeyDescriptionText.h"
#include "mainpage/PageCellImage.h"
#include "mainpage/frmMain.h"
#include "platform/FieldNavigation.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

// The key panel's boxes take text by the program's rules. The description box takes it as every box does: what is
// brought into a nearly full description keeps what fits of it and the description keeps its end, control characters
// are left out. The key-ID box composes a letter pasted with a separate accent before it cuts, and a joiner that
// changes how letters join makes another key ID. The file is read after the key is left.
class TestKeyPanelText : public QObject {
    Q_OBJECT

    static frmMain* showMainPage() {
        return qobject_cast<frmMain*>(WindowDriving::showActive(QStringLiteral("frmMain")));
    }
    static void click(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        QCoreApplication::processEvents();
    }
    // A click into the description (which selects its text once the click is over) and the cursor to its start.
    static void toStartOf(QPlainTextEdit* box) {
        WindowDriving::clickOn(box);
        QCoreApplication::processEvents();
        QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
    }
    static QString tagOf(frmMain* page, int cell) {
        return page->ChgKey[static_cast<size_t>(cell)]->property("tag").toString();
    }
    // A stored field of the key of a cell.
    static QString stored(OpenedKeySystem& system, const QString& tag, const char* field) {
        QString key = tag.left(7);
        [[maybe_unused]] const bool encoded = EncodeText(key);
        return system.db()
            .scalar(QStringLiteral("SELECT %1 FROM Patterns WHERE SystemNumber = ? AND substr(Cuts, 1, 7) = ?")
                        .arg(QLatin1String(field)),
                    {system.systemID, key})
            .toString();
    }

    // The first cell's key given a key ID and a pasted description, saved by choosing the next cell; its tag.
    static QString saveKeyWithDescription(frmMain* page, const QString& keyID, const QString& description) {
        click(page->ChgKey[0]);
        const QString tag = tagOf(page, 0);
        WindowDriving::typeInto(page->txtKeyID, keyID);
        WindowDriving::clickOn(page->txtDescription);
        QGuiApplication::clipboard()->setText(description);
        QTest::keyClick(page->txtDescription, Qt::Key_V, Qt::ControlModifier);
        click(page->ChgKey[1]);
        return tag;
    }

private slots:
    void initTestCase() { FieldNavigation::install(); }

    void aFullDescriptionKeepsItsEnd_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("length"); // of the saved description
        for (const char* route : {"Ctrl+V", "menu Paste", "drop", "input method", "typed"}) {
            QTest::addRow("%s, 250 characters", route) << QString::fromLatin1(route) << 250;
            QTest::addRow("%s, 245 characters", route) << QString::fromLatin1(route) << 245;
        }
    }
    void aFullDescriptionKeepsItsEnd() {
        QFETCH(QString, route);
        QFETCH(int, length);
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        QString description;
        for (int i = 0; description.size() < length - 7; ++i)
            description += QStringLiteral("Wing %1 north stair, ").arg(i);
        description = description.left(length - 7) + QStringLiteral("-061-ZZ");
        const QString tag = saveKeyWithDescription(page, QStringLiteral("K-061"), description);
        QCOMPARE(stored(system, tag, "Description"), description);

        click(page->ChgKey[0]);
        QCOMPARE(page->txtDescription->toPlainText(), description);
        toStartOf(page->txtDescription);
        const QString brought = QStringLiteral("URGENT-");
        QGuiApplication::clipboard()->setText(brought);
        if (route == QLatin1String("Ctrl+V"))
            QTest::keyClick(page->txtDescription, Qt::Key_V, Qt::ControlModifier);
        else if (route == QLatin1String("menu Paste"))
            WindowDriving::pasteFromContextMenu(page->txtDescription);
        else if (route == QLatin1String("drop"))
            WindowDriving::dropAtCursor(page->txtDescription, brought);
        else if (route == QLatin1String("input method"))
            WindowDriving::commitFromInputMethod(page->txtDescription, brought);
        else
            QTest::keyClicks(page->txtDescription, brought);
        QTest::keyClick(page->txtDescription, Qt::Key_A, Qt::ShiftModifier);
        click(page->ChgKey[1]);

        // (A key with a key ID asks before it saves a change; the scripted answer is Yes.)
        const QStringList asked = system.messages.texts();
        QVERIFY2(asked.isEmpty() || asked == QStringList{QStringLiteral("Are you sure you want to save changes to this "
                                                                        "record?")},
                 qPrintable(asked.join('|')));
        const QString kept = brought.left(250 - length) + description;
        QCOMPARE(stored(system, tag, "Description"), kept);
        QVERIFY(stored(system, tag, "Description").endsWith(QLatin1String("-061-ZZ")));
    }

    // What a full description refuses (a drop, a typed key, an input method's composing that it then cancels) leaves
    // the key unchanged: leaving it asks nothing and stores nothing.
    void aRefusedChangeLeavesTheKeyUnchanged_data() {
        QTest::addColumn<QString>("route");
        for (const char* route : {"drop", "typed", "input method composing"})
            QTest::newRow(route) << QString::fromLatin1(route);
    }
    void aRefusedChangeLeavesTheKeyUnchanged() {
        QFETCH(QString, route);
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        const QString description = QString(243, QLatin1Char('w')) + QStringLiteral("-062-ZZ");
        const QString tag = saveKeyWithDescription(page, QStringLiteral("K-062"), description);
        QCOMPARE(stored(system, tag, "Description"), description);

        click(page->ChgKey[0]);
        system.messages.clearShown();
        toStartOf(page->txtDescription);
        if (route == QLatin1String("drop")) {
            WindowDriving::dropAtCursor(page->txtDescription, QStringLiteral("URGENT-"));
        } else if (route == QLatin1String("typed")) {
            QTest::keyClicks(page->txtDescription, QStringLiteral("X"));
        } else {
            QInputMethodEvent composing(QStringLiteral("ni"), {});
            QApplication::sendEvent(page->txtDescription, &composing);
            QInputMethodEvent cancelled;
            QApplication::sendEvent(page->txtDescription, &cancelled);
        }
        QCOMPARE(page->txtDescription->toPlainText(), description);
        click(page->ChgKey[1]);
        QVERIFY2(system.messages.texts().isEmpty(), qPrintable(system.messages.texts().join('|')));
        QCOMPARE(stored(system, tag, "Description"), description);
    }

    // A description of many lines, saved, shown again, edited at its start and read back from the file: nothing of it
    // is lost. Pasted, the box takes what the file will hold (a line break, stored as CR LF, takes two of its 250
    // places); stored longer by an older version, it is shown whole, in the box and in the key's tooltip.
    void aDescriptionOfManyLinesKeepsAllOfIt_data() {
        QTest::addColumn<bool>("olderFile");
        QTest::newRow("pasted into the box") << false;
        QTest::newRow("stored longer by an older version") << true;
    }
    void aDescriptionOfManyLinesKeepsAllOfIt() {
        QFETCH(bool, olderFile);
        OpenedKeySystem system;
        QVERIFY(system.created());
        QString lines;
        for (int i = 1; i <= 27; ++i)
            lines += QStringLiteral("L%1-abcd\r\n").arg(i, 2, 10, QLatin1Char('0'));
        lines += QStringLiteral("END-XYZ"); // 277 characters as stored
        QString saved;                      // the description as the file holds it
        QString tag;
        frmMain* page = nullptr;
        if (olderFile) {
            QVERIFY(system.db().exec(QStringLiteral("UPDATE Patterns SET Label = ?, Description = ? WHERE SystemNumber "
                                                    "= ? AND PageNumber = 1 AND Position = 0"),
                                     {KeyIDText(QStringLiteral("K-071")), lines, system.systemID}));
            page = showMainPage();
            QVERIFY(page);
            tag = tagOf(page, 0);
            saved = lines;
        } else {
            page = showMainPage();
            QVERIFY(page);
            tag = saveKeyWithDescription(page, QStringLiteral("K-071"), lines);
            saved = stored(system, tag, "Description");
            QCOMPARE(saved, lines.left(250));
            QVERIFY(saved.endsWith(QLatin1String("L25-abcd\r\n")));
        }
        QCOMPARE(stored(system, tag, "Description"), saved);

        click(page->ChgKey[1]);
        click(page->ChgKey[0]);
        QCOMPARE(StoredDescription(page->txtDescription->text()), saved);
        // The tooltip shows the line breaks as the box does.
        QVERIFY2(page->ChgKey[0]->toolTip().endsWith(ShownDescription(saved)), qPrintable(page->ChgKey[0]->toolTip()));

        toStartOf(page->txtDescription);
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(page->txtDescription, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClicks(page->txtDescription, QStringLiteral("NEW-"));
        click(page->ChgKey[1]);
        const QString edited = QStringLiteral("NEW-") + saved.mid(4);
        QCOMPARE(stored(system, tag, "Description"), edited);
        click(page->ChgKey[0]);
        QCOMPARE(StoredDescription(page->txtDescription->text()), edited);
        QVERIFY2(page->ChgKey[0]->toolTip().endsWith(ShownDescription(edited)), qPrintable(page->ChgKey[0]->toolTip()));
    }

    // A no-break space in a description, typed, pasted or dropped, is stored as typed, not as a blank.
    void aNoBreakSpaceIsStoredAsTyped_data() {
        QTest::addColumn<QString>("route");
        for (const char* route : {"typed", "Ctrl+V", "drop"})
            QTest::newRow(route) << QString::fromLatin1(route);
    }
    void aNoBreakSpaceIsStoredAsTyped() {
        QFETCH(QString, route);
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        click(page->ChgKey[0]);
        const QString tag = tagOf(page, 0);
        WindowDriving::typeInto(page->txtKeyID, QStringLiteral("K-072"));
        WindowDriving::clickOn(page->txtDescription);
        const QString description = QStringLiteral("Room\u00A012 east");
        if (route == QLatin1String("typed")) {
            QTest::keyClicks(page->txtDescription, description);
        } else if (route == QLatin1String("Ctrl+V")) {
            QGuiApplication::clipboard()->setText(description);
            QTest::keyClick(page->txtDescription, Qt::Key_V, Qt::ControlModifier);
        } else {
            WindowDriving::dropAtCursor(page->txtDescription, description);
        }
        click(page->ChgKey[1]);
        QCOMPARE(stored(system, tag, "Description"), description);
        click(page->ChgKey[0]);
        QCOMPARE(page->txtDescription->text(), description);
    }

    // A description pasted with control characters is stored without them, and SQLite reads all of it.
    void controlCharactersLeaveTheDescription() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        click(page->ChgKey[0]);
        const QString tag = tagOf(page, 0);
        WindowDriving::typeInto(page->txtKeyID, QStringLiteral("K1"));
        WindowDriving::clickOn(page->txtDescription);
        QGuiApplication::clipboard()->setText(QStringLiteral("Front") + QChar(0) +
                                              QStringLiteral("door\a\x1B\r\nside"));
        QTest::keyClick(page->txtDescription, Qt::Key_V, Qt::ControlModifier);
        click(page->ChgKey[1]);
        QCOMPARE(stored(system, tag, "Description"), QStringLiteral("Frontdoor\r\nside"));
        QString key = tag.left(7);
        QVERIFY(EncodeText(key));
        QCOMPARE(system.db()
                     .scalar(QStringLiteral("SELECT length(Description) FROM Patterns WHERE SystemNumber = ? AND "
                                            "substr(Cuts, 1, 7) = ?"),
                             {system.systemID, key})
                     .toInt(),
                 15);
    }

    // "ABCDEFGHIJK" and an "e" with its accent apart, pasted into the 12-place key-ID box: the composed letter fits.
    void aSeparateAccentIsComposedToFitTheKeyID() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        click(page->ChgKey[0]);
        const QString tag = tagOf(page, 0);
        WindowDriving::clickOn(page->txtKeyID);
        QGuiApplication::clipboard()->setText(QStringLiteral("ABCDEFGHIJKe\u0301"));
        QTest::keyClick(page->txtKeyID, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(page->txtKeyID->text(), QStringLiteral("ABCDEFGHIJK\u00E9"));
        click(page->ChgKey[1]);
        QVERIFY2(system.messages.texts().isEmpty(), qPrintable(system.messages.texts().join('|')));
        QCOMPARE(stored(system, tag, "Label"), QStringLiteral("ABCDEFGHIJK\u00C9"));
    }

    // KA in its half form before SSA (a virama and a zero-width joiner) and their conjunct are two key IDs: each key
    // is saved with its own, the joiner kept.
    void aJoinerThatShapesLettersMakesAnotherKeyID() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        frmMain* page = showMainPage();
        QVERIFY(page);
        const QString halfForm = QStringLiteral("\u0915\u094D\u200D\u0937");
        const QString conjunct = QStringLiteral("\u0915\u094D\u0937");
        click(page->ChgKey[0]);
        const QString first = tagOf(page, 0);
        WindowDriving::clickOn(page->txtKeyID);
        QGuiApplication::clipboard()->setText(halfForm);
        QTest::keyClick(page->txtKeyID, Qt::Key_V, Qt::ControlModifier);
        click(page->ChgKey[1]);
        const QString second = tagOf(page, 1);
        WindowDriving::clickOn(page->txtKeyID);
        QGuiApplication::clipboard()->setText(conjunct);
        QTest::keyClick(page->txtKeyID, Qt::Key_V, Qt::ControlModifier);
        click(page->ChgKey[2]);
        QVERIFY2(system.messages.texts().isEmpty(), qPrintable(system.messages.texts().join('|')));
        QCOMPARE(stored(system, first, "Label"), halfForm + QString(8, QLatin1Char(' ')));
        QCOMPARE(stored(system, second, "Label"), conjunct + QString(9, QLatin1Char(' ')));
        QCOMPARE(system.db().scalar(QStringLiteral("SELECT count(*) FROM AllKeys")).toInt(), 2);
    }
};

QTEST_MAIN(TestKeyPanelText)
#include "tst_keypaneltext.moc"
