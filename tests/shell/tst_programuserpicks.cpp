#include "PermissionsWindowTest.h"
#include "common/SharedState.h"
#include "fixtures/ListPicks.h"
#include "fixtures/OlderProgramUsers.h"
#include "fixtures/OpenedInstallation.h"
#include "fixtures/WindowDriving.h"
#include "platform/FieldNavigation.h"
#include "platform/PasswordHash.h"
#include "shell/LogonWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// A Persian name an older version stored without the zero-width non-joiner it was typed with.
const QString StoredPersian = QStringLiteral("\u0645\u06CC\u062E\u0648\u0627\u0647\u0645");
const QString TypedPersian = QStringLiteral("\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645");
constexpr int Kim = 2;
constexpr int Persian = 3;
constexpr int NextNumber = 4;

} // namespace

// The permissions window shows a stored user only when the user is picked from its list. A name typed into the name
// box that equals a listed one, however the typing ends, is the name of a new user (or of the user being renamed):
// refused as taken, never a switch to the stored user, whose row stays as it is.
class TestProgramUserPicks : public PermissionsWindowTest {
    Q_OBJECT

    QString shownNumber() { return child<QLineEdit>("txtUserID")->text(); }

    // Add, as the operator starts a new user: the proposed name is selected in the name box, which has the focus.
    void add() {
        click("cmdAdd");
        m_inst->messages.clearShown(); // the prompt of Add
        QCOMPARE(users()->lineEdit()->selectedText(), QStringLiteral("Add New User Name"));
        QCOMPARE(shownNumber(), QString::number(NextNumber));
    }
    void typePasswordTwice() {
        WindowDriving::typeInto(child<QLineEdit>("txtPassword"), QStringLiteral("lanterns"));
        WindowDriving::typeInto(child<QLineEdit>("txtConfirmPassword"), QStringLiteral("lanterns"));
    }

private slots:
    void initTestCase() { registerWindows(); }

    void init() {
        openInstallation();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(OlderProgramUsers::store(Kim, QStringLiteral("Kim")));
        QVERIFY(OlderProgramUsers::store(Persian, StoredPersian));
        m_window = WindowDriving::showActive(QStringLiteral("frmPermissions"));
        QVERIFY(m_window);
    }

    void cleanup() { m_inst.reset(); }

    void aNameTypedInAddNeverShowsTheStoredUser_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("end"); // the key that ends the name
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("storedName");
        QTest::newRow("Kim, Tab") << "Kim" << int(Qt::Key_Tab) << Kim << "Kim";
        QTest::newRow("Kim, Enter") << "Kim" << int(Qt::Key_Return) << Kim << "Kim";
        QTest::newRow("KIM in capitals, Tab") << "KIM" << int(Qt::Key_Tab) << Kim << "Kim";
        QTest::newRow("Ki completed to Kim, Enter") << "Ki" << int(Qt::Key_Return) << Kim << "Kim";
        QTest::newRow("Ki completed to Kim, Tab") << "Ki" << int(Qt::Key_Tab) << Kim << "Kim";
        QTest::newRow("Persian name with its non-joiner, Tab")
            << TypedPersian << int(Qt::Key_Tab) << Persian << StoredPersian;
    }
    void aNameTypedInAddNeverShowsTheStoredUser() {
        QFETCH(QString, typed);
        QFETCH(int, end);
        QFETCH(int, stored);
        QFETCH(QString, storedName);
        const QString before = OlderProgramUsers::row(stored);
        const int users = OlderProgramUsers::count();
        add();
        for (const QChar c : typed) // as the keyboard types each character, beyond ASCII too
            QTest::sendKeyEvent(QTest::Click, this->users(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::keyClick(this->users(), Qt::Key(end));
        QCOMPARE(shownNumber(), QString::number(NextNumber)); // still the new user
        typePasswordTwice();
        click("cmdSave");

        QCOMPARE(OlderProgramUsers::row(stored), before);
        QVERIFY(PasswordHash::verify(QStringLiteral("tumbler"), OlderProgramUsers::hashOf(stored)));
        const QStringList said = m_inst->messages.texts();
        if (stored == Persian) {
            // A name whose non-joiner changes how its letters join is another name than the one stored without it: a
            // new user, with a row of its own, and nothing to say.
            QVERIFY2(said.isEmpty(), qPrintable(said.join('|')));
            QCOMPARE(OlderProgramUsers::count(), users + 1);
            return;
        }
        QCOMPARE(said, QStringList{takenBy() + storedName});
        QCOMPARE(OlderProgramUsers::count(), users);
        QCOMPARE(shownNumber(), QString::number(NextNumber));
    }

    // Picked from the open list, or moved to with the arrow keys on the closed list, a user is shown.
    void aUserPickedFromTheListIsShown() {
        add();
        QVERIFY(ListPicks::pickFromList(users(), QStringLiteral("Kim")));
        QCOMPARE(shownNumber(), QString::number(Kim));
        QVERIFY(child<QCheckBox>("ckRP")->isChecked());

        click("cmdAdd");
        m_inst->messages.clearShown();
        QCOMPARE(shownNumber(), QString::number(NextNumber));
        QTest::keyClick(users(), Qt::Key_Down); // the first listed: the administrator
        QCOMPARE(shownNumber(), QStringLiteral("1"));
        QCOMPARE(child<QCheckBox>("ckRP")->checkState(), Qt::PartiallyChecked);
        QTest::keyClick(users(), Qt::Key_Down);
        QCOMPARE(users()->currentText(), QStringLiteral("Kim"));
        QCOMPARE(shownNumber(), QString::number(Kim));
        QVERIFY(m_inst->messages.texts().isEmpty());
    }

    // A user picked and then renamed, by typing, to a listed name stays the user picked: the rename is refused and
    // neither user changes.
    void aPickedUserRenamedToAListedNameIsNotSwitched() {
        QVERIFY(ListPicks::pickFromList(users(), QStringLiteral("Administrator")));
        const QString admin = OlderProgramUsers::row(1);
        const QString kim = OlderProgramUsers::row(Kim);
        users()->lineEdit()->selectAll();
        QTest::keyClicks(users(), QStringLiteral("Kim"));
        QTest::keyClick(users(), Qt::Key_Tab);
        QCOMPARE(shownNumber(), QStringLiteral("1"));
        typePasswordTwice();
        click("cmdSave");
        QCOMPARE(m_inst->messages.texts(), QStringList{renameTakenBy() + QStringLiteral("Kim")});
        QCOMPARE(OlderProgramUsers::row(1), admin);
        QCOMPARE(OlderProgramUsers::row(Kim), kim);
    }
};

QTEST_MAIN(TestProgramUserPicks)
#include "tst_programuserpicks.moc"
