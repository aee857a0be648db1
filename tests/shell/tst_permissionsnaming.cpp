#include "common/SharedState.h"
#include "fixtures/ListPicks.h"
#include "fixtures/OlderProgramUsers.h"
#include "fixtures/OpenedInstallation.h"
#include "platform/FieldNavigation.h"
#include "shell/LogonWindows.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

const QString UniqueName = QStringLiteral("You Must enter a Unique User Name");

int userCount() {
    return Shared().KeySystemDB->scalar(QStringLiteral("SELECT COUNT(*) FROM ProgramUsers")).toInt();
}

} // namespace

// The permissions window's messages about a new user name the user, or ask for a name when there is none: a password
// refused for a user without a name is never said of "" .
class TestPermissionsNaming : public QObject {
    Q_OBJECT

    QWidget* m_window = nullptr;

    template <class T> T* child(const char* name) { return m_window->findChild<T*>(QLatin1String(name)); }
    void click(const char* button) {
        auto* control = child<QPushButton>(button);
        QVERIFY(control);
        QTest::mouseClick(control, Qt::LeftButton);
    }
    // Clicks into the box and types, replacing what it held (a box selects its text when it gets the focus).
    void typeInto(QWidget* box, const QString& text) {
        QVERIFY(box);
        QTest::mouseClick(box, Qt::LeftButton);
        if (auto* combo = qobject_cast<QComboBox*>(box))
            combo->lineEdit()->selectAll();
        else if (auto* line = qobject_cast<QLineEdit*>(box))
            line->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }

private slots:
    void initTestCase() {
        FieldNavigation::install();
        RegisterLogonWindows();
        WindowRegistry::instance().registerWindow(QStringLiteral("frmMain"), [] { return new QWidget; });
    }

    // After a user was saved the window is empty; Save again, or a new user's name typed away, asks for a name and
    // leaves the focus in the name box. A short password of a named new user names that user.
    void aNewUserIsNamedBeforeItsPasswordIsJudged_data() {
        QTest::addColumn<QString>("name"); // typed into the name box; "(after a save)": nothing typed after a save
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("Save again after a save") << "(after a save)"
                                                 << "" << UniqueName;
        QTest::newRow("name cleared, short password") << ""
                                                      << "abc" << UniqueName;
        QTest::newRow("name of blanks, no password") << "   "
                                                     << "" << UniqueName;
        QTest::newRow("named, short password")
            << "Carol"
            << "abc"
            << "You Must enter a longer Password for Carol\nA password has at least 4 characters.";
    }
    void aNewUserIsNamedBeforeItsPasswordIsJudged() {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, message);
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        OpenedInstallation::grantAllRights();
        WindowRegistry::instance().load(QStringLiteral("frmMain"));
        m_window = WindowRegistry::instance().show(QStringLiteral("frmPermissions"));
        QVERIFY(m_window);
        m_window->activateWindow();
        QApplication::setActiveWindow(m_window);
        auto* users = child<QComboBox>("cmbUser");
        if (name == QLatin1String("(after a save)")) {
            typeInto(users, QStringLiteral("Dana"));
            typeInto(child<QLineEdit>("txtPassword"), QStringLiteral("tumbler"));
            typeInto(child<QLineEdit>("txtConfirmPassword"), QStringLiteral("tumbler"));
            click("cmdSave");
            QVERIFY2(installation.messages.texts().isEmpty(), qPrintable(installation.messages.texts().join('|')));
            QCOMPARE(users->currentText(), QString());
        } else {
            typeInto(users, name);
            typeInto(child<QLineEdit>("txtPassword"), password);
            typeInto(child<QLineEdit>("txtConfirmPassword"), password);
        }
        const int before = userCount();
        click("cmdSave");
        QCOMPARE(installation.messages.texts(), QStringList{message});
        QCOMPARE(userCount(), before);
        QWidget* focused = QApplication::focusWidget();
        const bool inNameBox = focused && (focused == users || users->isAncestorOf(focused));
        QCOMPARE(inNameBox, message == UniqueName);
    }

    // A name an older version stored with direction controls is listed and shown in the name box without them, and a
    // message names the user so; the user picked and saved with the name left as shown keeps the name as stored.
    void anOlderNameShowsWithoutDirectionControls() {
        OpenedInstallation installation;
        QVERIFY(installation.ok());
        OpenedInstallation::grantAllRights();
        const QString stored = QStringLiteral("Op\u202Eer\u200E");
        QVERIFY(OlderProgramUsers::store(60, stored));
        QVERIFY(OlderProgramUsers::store(61, QStringLiteral("Anna")));
        WindowRegistry::instance().load(QStringLiteral("frmMain"));
        m_window = WindowRegistry::instance().show(QStringLiteral("frmPermissions"));
        QVERIFY(m_window);
        m_window->activateWindow();
        QApplication::setActiveWindow(m_window);
        auto* users = child<QComboBox>("cmbUser");
        QStringList listed;
        for (int i = 0; i < users->count(); ++i)
            listed << users->itemText(i);
        QCOMPARE(listed,
                 (QStringList{QStringLiteral("Administrator"), QStringLiteral("Anna"), QStringLiteral("Oper")}));
        QVERIFY(ListPicks::pickFromList(users, QStringLiteral("Oper")));
        QCOMPARE(users->currentText(), QStringLiteral("Oper"));
        typeInto(child<QLineEdit>("txtPassword"), QStringLiteral("ab"));
        typeInto(child<QLineEdit>("txtConfirmPassword"), QStringLiteral("ab"));
        click("cmdSave");
        QCOMPARE(installation.messages.texts(),
                 QStringList{"You Must enter a longer Password for Oper\nA password has at least 4 characters."});
        installation.messages.clearShown();
        typeInto(child<QLineEdit>("txtPassword"), QStringLiteral("tumblers"));
        typeInto(child<QLineEdit>("txtConfirmPassword"), QStringLiteral("tumblers"));
        click("cmdSave");
        QCOMPARE(installation.messages.texts(), QStringList());
        QCOMPARE(Shared()
                     .KeySystemDB->scalar(QStringLiteral("SELECT UserName FROM ProgramUsers WHERE ProgramUserID = 60"))
                     .toString(),
                 stored);
    }
};

QTEST_MAIN(TestPermissionsNaming)
#include "tst_permissionsnaming.moc"
