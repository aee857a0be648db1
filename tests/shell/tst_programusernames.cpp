#include "common/SharedState.h"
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

const QString UniqueName = QStringLiteral("You Must enter a Unique User Name");

// Program users an older version stored in other forms than their names' form: a decomposed accent, a blank at the
// end, a zero-width space at the end.
const QString StoredJose = QStringLiteral("Jose\u0301");
const QString StoredNightGuard = QStringLiteral("Night Guard ");
const QString StoredDispatch = QStringLiteral("Dispatch\u200B");

// One password hash for every stored user: hashing takes its time by design.
const QString& storedHash() {
    static const QString hash = PasswordHash::hash(QStringLiteral("tumbler"));
    return hash;
}

bool storeUser(int id, const QString& name) {
    return Shared().KeySystemDB->exec(
        QStringLiteral("INSERT INTO ProgramUsers (ProgramUserID, UserName, Password, CreateSystem, ReadPrintPinning, "
                       "IssueKeys, AddEditProgramUsers, AddEditKeyUsers, AlterKeyInformation, RunReports) "
                       "VALUES (?, ?, ?, 0, -1, 0, 0, 0, 0, 0)"),
        {id, name, storedHash()});
}

int userCount() {
    return Shared().KeySystemDB->scalar(QStringLiteral("SELECT COUNT(*) FROM ProgramUsers")).toInt();
}

QStringList storedNames() {
    QStringList names;
    QSqlQuery q = Shared().KeySystemDB->select(QStringLiteral("SELECT UserName FROM ProgramUsers ORDER BY rowid"));
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// A name copied from elsewhere, pasted (Ctrl+V) into a box over its selected text.
void paste(QLineEdit* box, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

} // namespace

class TestProgramUserNames : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenedInstallation> m_inst;
    QWidget* m_window = nullptr;

    template <class T> T* child(const char* name) {
        T* found = m_window->findChild<T*>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    QComboBox* users() { return child<QComboBox>("cmbUser"); }
    void click(const char* button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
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
    void initTestCase() {
        FieldNavigation::install();
        RegisterLogonWindows();
        WindowRegistry::instance().registerWindow(QStringLiteral("frmMain"), [] { return new QWidget; });
    }

    void init() {
        m_inst = std::make_unique<OpenedInstallation>();
        QVERIFY2(m_inst->ok(), qPrintable(m_inst->error()));
        OpenedInstallation::grantAllRights();
        WindowRegistry::instance().load(QStringLiteral("frmMain"));
        QVERIFY(storeUser(2, StoredJose));
        QVERIFY(storeUser(3, StoredNightGuard));
        QVERIFY(storeUser(4, StoredDispatch));
        QVERIFY(storeUser(5, QStringLiteral("Carol")));
    }

    void cleanup() { m_inst.reset(); }

    // A new user whose name reads as a stored user's is refused, whatever form either is in.
    void aNameThatReadsAsAStoredOneIsRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("a left-to-right mark") << QStringLiteral("Administrator\u200E");
        QTest::newRow("a right-to-left mark") << QStringLiteral("Administrator\u200F");
        QTest::newRow("a Mongolian vowel separator") << QStringLiteral("Administrator\u180E");
        QTest::newRow("a variation selector") << QStringLiteral("Administrator\uFE0F");
        QTest::newRow("a Hangul filler") << QStringLiteral("Administrator\u3164");
        QTest::newRow("an invisible separator inside") << QStringLiteral("Admini\u2063strator");
        QTest::newRow("a combining grapheme joiner inside") << QStringLiteral("Admini\u034Fstrator");
        QTest::newRow("a Cyrillic A") << QStringLiteral("\u0410dministrator");
        QTest::newRow("a Cyrillic a in lower case") << QStringLiteral("\u0430dministrator");
        QTest::newRow("a capital I for the l") << QStringLiteral("CaroI");
        QTest::newRow("an accent typed as one character, stored decomposed") << QStringLiteral("Jos\u00E9");
        QTest::newRow("without the blank stored at the end") << QStringLiteral("Night Guard");
        QTest::newRow("without the zero-width space stored at the end") << QStringLiteral("Dispatch");
        QTest::newRow("a no-break space at the start") << QStringLiteral("\u00A0Dispatch");
        QTest::newRow("an ideographic space at the end, in capitals") << QStringLiteral("NIGHT GUARD\u3000");
    }
    void aNameThatReadsAsAStoredOneIsRefused() {
        QFETCH(QString, name);
        open();
        const QStringList before = storedNames();
        addUser(name);
        QCOMPARE(m_inst->messages.texts(), QStringList{UniqueName});
        QCOMPARE(storedNames(), before);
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
        const int before = userCount();
        addUser(name);
        QCOMPARE(m_inst->messages.texts(), QStringList{});
        QCOMPARE(userCount(), before + 1);
        QCOMPARE(storedNames().last(), stored);
    }

    // A user renamed so that its name reads as another's keeps its name; one saved under the name it has keeps the
    // form the file holds it in.
    void aRenameThatReadsAsAnotherIsRefused() {
        open();
        pick(QStringLiteral("Carol"));
        QTest::keyClick(users()->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        paste(users()->lineEdit(), QStringLiteral("\u0410DMINISTRATOR"));
        click("cmdSave");
        QCOMPARE(m_inst->messages.texts(), QStringList{UniqueName});
        QVERIFY(storedNames().contains(QStringLiteral("Carol")));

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
};

QTEST_MAIN(TestProgramUserNames)
#include "tst_programusernames.moc"
