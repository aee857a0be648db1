#include "PermissionsWindowTest.h"
#include "common/SharedState.h"
#include "fixtures/OlderProgramUsers.h"
#include "fixtures/OpenedInstallation.h"
#include "fixtures/WindowDriving.h"
#include "platform/FieldNavigation.h"
#include "platform/PasswordHash.h"
#include "shell/LogonWindows.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Program users an older version stored in other forms than their names' form: a decomposed accent, a blank at the
// end, a zero-width space at the end.
const QString StoredJose = QStringLiteral("Jose\u0301");
const QString StoredNightGuard = QStringLiteral("Night Guard ");
const QString StoredDispatch = QStringLiteral("Dispatch\u200B");

// A name copied from elsewhere, pasted (Ctrl+V) into a box over its selected text.
void paste(QLineEdit* box, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

} // namespace

class TestProgramUserNames : public PermissionsWindowTest {
    Q_OBJECT

    void tick(const char* box) {
        auto* right = child<QCheckBox>(box);
        QTest::mouseClick(right, Qt::LeftButton, {}, QPoint(6, right->height() / 2));
    }

    void open() {
        m_window = WindowDriving::showActive(QStringLiteral("frmPermissions"));
        QVERIFY(m_window);
    }

    // Add, the name entered over the proposed one, a password, the rights to create systems and to edit program users
    // ticked, Save.
    void addUser(const QString& name) {
        click("cmdAdd");
        m_inst->messages.clearShown(); // the prompt of Add
        QCOMPARE(users()->lineEdit()->selectedText(), QStringLiteral("Add New User Name"));
        paste(users()->lineEdit(), name);
        WindowDriving::typeInto(child<QLineEdit>("txtPassword"), QStringLiteral("lanterns"));
        WindowDriving::typeInto(child<QLineEdit>("txtConfirmPassword"), QStringLiteral("lanterns"));
        tick("ckCS");
        tick("ckAEPU");
        click("cmdSave");
    }

    // The user chosen from the drop-down list.
    void pick(const QString& name) {
        const int i = users()->findText(name);
        QVERIFY2(i >= 0, qPrintable(name));
        users()->showPopup();
        QAbstractItemView* list = users()->view();
        const QModelIndex index = list->model()->index(i, users()->modelColumn());
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        QCOMPARE(users()->currentText(), name);
    }

private slots:
    void initTestCase() { registerWindows(); }

    void init() {
        openInstallation();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(OlderProgramUsers::store(2, StoredJose));
        QVERIFY(OlderProgramUsers::store(3, StoredNightGuard));
        QVERIFY(OlderProgramUsers::store(4, StoredDispatch));
        QVERIFY(OlderProgramUsers::store(5, QStringLiteral("Carol")));
    }

    void cleanup() { m_inst.reset(); }

    // A new user whose name reads as a stored user's is refused, whatever form either is in.
    void aNameThatReadsAsAStoredOneIsRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("readsAs"); // the stored user the refusal names
        QTest::newRow("a left-to-right mark")
            << QStringLiteral("Administrator\u200E") << QStringLiteral("Administrator");
        QTest::newRow("a right-to-left mark")
            << QStringLiteral("Administrator\u200F") << QStringLiteral("Administrator");
        QTest::newRow("a Mongolian vowel separator")
            << QStringLiteral("Administrator\u180E") << QStringLiteral("Administrator");
        QTest::newRow("a variation selector")
            << QStringLiteral("Administrator\uFE0F") << QStringLiteral("Administrator");
        QTest::newRow("a Hangul filler") << QStringLiteral("Administrator\u3164") << QStringLiteral("Administrator");
        QTest::newRow("an invisible separator inside")
            << QStringLiteral("Admini\u2063strator") << QStringLiteral("Administrator");
        QTest::newRow("a combining grapheme joiner inside")
            << QStringLiteral("Admini\u034Fstrator") << QStringLiteral("Administrator");
        QTest::newRow("a Cyrillic A") << QStringLiteral("\u0410dministrator") << QStringLiteral("Administrator");
        QTest::newRow("a Cyrillic a in lower case")
            << QStringLiteral("\u0430dministrator") << QStringLiteral("Administrator");
        QTest::newRow("a capital I for the l") << QStringLiteral("CaroI") << QStringLiteral("Carol");
        QTest::newRow("an accent typed as one character, stored decomposed")
            << QStringLiteral("Jos\u00E9") << StoredJose;
        QTest::newRow("without the blank stored at the end") << QStringLiteral("Night Guard") << StoredNightGuard;
        QTest::newRow("without the zero-width space stored at the end") << QStringLiteral("Dispatch") << StoredDispatch;
        QTest::newRow("a no-break space at the start") << QStringLiteral("\u00A0Dispatch") << StoredDispatch;
        QTest::newRow("an ideographic space at the end, in capitals")
            << QStringLiteral("NIGHT GUARD\u3000") << StoredNightGuard;
    }
    void aNameThatReadsAsAStoredOneIsRefused() {
        QFETCH(QString, name);
        QFETCH(QString, readsAs);
        open();
        const QStringList before = OlderProgramUsers::names();
        addUser(name);
        QCOMPARE(m_inst->messages.texts(), QStringList{takenBy() + readsAs});
        QCOMPARE(OlderProgramUsers::names(), before);
        for (int i = 0; i < users()->count(); ++i)
            QVERIFY2(users()->itemText(i) != name, "listed twice");
    }

    // A name that reads differently is a new user, stored in its name form.
    void aNameThatReadsDifferentlyIsAdded_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        QTest::newRow("another name") << QStringLiteral("Night Shift") << QStringLiteral("Night Shift");
        QTest::newRow("a longer name") << QStringLiteral("Administrator 2") << QStringLiteral("Administrator 2");
        QTest::newRow("pasted with a zero-width space and a no-break space")
            << QStringLiteral("\u200BCaf\u0065\u0301 Desk\u00A0") << QStringLiteral("Caf\u00E9 Desk");
    }
    void aNameThatReadsDifferentlyIsAdded() {
        QFETCH(QString, name);
        QFETCH(QString, stored);
        open();
        const int before = OlderProgramUsers::count();
        addUser(name);
        QCOMPARE(m_inst->messages.texts(), QStringList{});
        QCOMPARE(OlderProgramUsers::count(), before + 1);
        QCOMPARE(OlderProgramUsers::names().last(), stored);
    }

    // A user renamed so that its name reads as another's keeps its name; one saved under the name it has keeps the
    // form the file holds it in.
    void aRenameThatReadsAsAnotherIsRefused() {
        open();
        pick(QStringLiteral("Carol"));
        QTest::keyClick(users()->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        paste(users()->lineEdit(), QStringLiteral("\u0410DMINISTRATOR"));
        click("cmdSave");
        QCOMPARE(m_inst->messages.texts(), QStringList{renameTakenBy() + QStringLiteral("Administrator")});
        QVERIFY(OlderProgramUsers::names().contains(QStringLiteral("Carol")));

        m_inst->messages.clearShown();
        pick(StoredNightGuard);
        tick("ckIK");
        click("cmdSave");
        QCOMPARE(m_inst->messages.texts(), QStringList{});
        QCOMPARE(Shared()
                     .KeySystemDB
                     ->scalar(QStringLiteral("SELECT UserName FROM ProgramUsers WHERE ProgramUserID = 3 "
                                             "AND IssueKeys <> 0"))
                     .toString(),
                 StoredNightGuard);
    }

    // Twins an older version stored ("Bob" and "bob", now one name): each is saved under the name it has, a right
    // taken away or its password reset, without a word; a rename of one to the other's name is refused.
    void aNameLeftAsShownIsNeverRefused_data() {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("newPassword"); // else the right to read the cuts is taken away
        QTest::newRow("Bob, a right taken away") << "Bob" << 6 << false;
        QTest::newRow("bob, a right taken away") << "bob" << 7 << false;
        QTest::newRow("Bob, a new password") << "Bob" << 6 << true;
        QTest::newRow("bob, a new password") << "bob" << 7 << true;
    }
    void aNameLeftAsShownIsNeverRefused() {
        QFETCH(QString, picked);
        QFETCH(int, id);
        QFETCH(bool, newPassword);
        QVERIFY(OlderProgramUsers::store(6, QStringLiteral("Bob")));
        QVERIFY(OlderProgramUsers::store(7, QStringLiteral("bob")));
        const QString twin = OlderProgramUsers::row(id == 6 ? 7 : 6);
        open();
        pick(picked);
        if (newPassword) {
            WindowDriving::typeInto(child<QLineEdit>("txtPassword"), QStringLiteral("driver pin"));
            WindowDriving::typeInto(child<QLineEdit>("txtConfirmPassword"), QStringLiteral("driver pin"));
        } else {
            tick("ckRP");
        }
        click("cmdSave");
        QCOMPARE(m_inst->messages.texts(), QStringList{});
        QCOMPARE(OlderProgramUsers::row(id).section(QLatin1Char('|'), 0, 0), picked);
        if (newPassword) {
            QVERIFY(PasswordHash::verify(QStringLiteral("driver pin"), OlderProgramUsers::hashOf(id)));
        } else {
            QCOMPARE(
                Shared()
                    .KeySystemDB
                    ->scalar(QStringLiteral("SELECT ReadPrintPinning FROM ProgramUsers WHERE ProgramUserID = ?"), {id})
                    .toInt(),
                0);
        }
        QCOMPARE(OlderProgramUsers::row(id == 6 ? 7 : 6), twin);

        // Renamed to its twin's name in the twin's letters, it is refused, naming the twin.
        pick(picked);
        const QString before = OlderProgramUsers::row(id);
        QTest::keyClick(users()->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        paste(users()->lineEdit(), id == 6 ? QStringLiteral("bob") : QStringLiteral("Bob"));
        click("cmdSave");
        QCOMPARE(m_inst->messages.texts(),
                 QStringList{renameTakenBy() + (id == 6 ? QStringLiteral("bob") : QStringLiteral("Bob"))});
        QCOMPARE(OlderProgramUsers::row(id), before);
    }

    // White space inside a name reads as one blank, whichever white space and however many: a new name that differs
    // from a stored one only there is refused, naming the stored user.
    void whiteSpaceInsideANameIsOneBlank_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("readsAs");
        QTest::newRow("two blanks") << QStringLiteral("Jo  Ann") << QStringLiteral("Jo Ann");
        QTest::newRow("an ideographic space") << QStringLiteral("Jo\u3000Ann") << QStringLiteral("Jo Ann");
        QTest::newRow("a no-break space") << QStringLiteral("Jo\u00A0Ann") << QStringLiteral("Jo Ann");
        QTest::newRow("an em space") << QStringLiteral("Jo\u2003Ann") << QStringLiteral("Jo Ann");
        QTest::newRow("a tab") << QStringLiteral("Jo\tAnn") << QStringLiteral("Jo Ann");
        QTest::newRow("a blank and a no-break space") << QStringLiteral("Jo \u00A0Ann") << QStringLiteral("Jo Ann");
        QTest::newRow("one blank, stored with two") << QStringLiteral("Mary Lou") << QStringLiteral("Mary  Lou");
        QTest::newRow("an ideographic space, stored with two blanks")
            << QStringLiteral("MARY\u3000LOU") << QStringLiteral("Mary  Lou");
    }
    void whiteSpaceInsideANameIsOneBlank() {
        QFETCH(QString, name);
        QFETCH(QString, readsAs);
        QVERIFY(OlderProgramUsers::store(6, QStringLiteral("Jo Ann")));
        QVERIFY(OlderProgramUsers::store(7, QStringLiteral("Mary  Lou")));
        open();
        const QStringList before = OlderProgramUsers::names();
        addUser(name);
        QCOMPARE(m_inst->messages.texts(), QStringList{takenBy() + readsAs});
        QCOMPARE(OlderProgramUsers::names(), before);
    }
};

QTEST_MAIN(TestProgramUserNames)
#include "tst_programusernames.moc"
