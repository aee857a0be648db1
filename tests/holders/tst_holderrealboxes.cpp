#include "HolderFixture.h"
#include "fixtures/MainPageStandIn.h"
#include "fixtures/WindowDriving.h"
#include "holders/HolderWindows.h"
#include "platform/FieldNavigation.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

// The holders windows with the real input and message boxes, answered as the operator answers them: the box is found
// while it is open and its Cancel, OK, Enter or Escape used. No scripted responder answers here. The boxes open only on
// a screen that is not headless: this program runs on the minimal platform, a screen no one sees.
namespace {

const QString KeyUsers = QStringLiteral("frmKeyUsers");
const QString AA1Line = QStringLiteral("AA1         -  OFFICE");

// How the operator answers the box that opens next.
enum class Reply { Cancel, Escape, Enter, Ok };

} // namespace

class TestHolderRealBoxes : public QObject {
    Q_OBJECT

    std::unique_ptr<HolderFixture> f;
    // What the last box showed: its text and title, and whether one opened at all.
    QString m_boxText;
    QString m_boxTitle;
    bool m_boxOpened = false;

    QWidget* window() { return WindowRegistry::instance().window(KeyUsers); }
    QListWidget* list(const char* name) { return window()->findChild<QListWidget*>(QLatin1String(name)); }
    QPushButton* button(const char* name) { return window()->findChild<QPushButton*>(QLatin1String(name)); }

    static QStringList lines(const QListWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }

    // The box that opens next is answered with `reply` once it is the active modal window; an input box has its
    // text deleted first when `emptied`.
    void answerNextBox(Reply reply, bool emptied = false) {
        m_boxOpened = false;
        auto* poll = new QTimer(this);
        poll->setInterval(10);
        connect(poll, &QTimer::timeout, this, [this, poll, reply, emptied] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box)
                return;
            poll->stop();
            poll->deleteLater();
            m_boxOpened = true;
            m_boxTitle = box->windowTitle();
            if (auto* input = qobject_cast<QInputDialog*>(box)) {
                m_boxText = input->labelText();
                if (emptied) {
                    QLineEdit* text = input->findChild<QLineEdit*>();
                    text->selectAll();
                    QTest::keyClick(text, Qt::Key_Backspace);
                }
            } else if (auto* message = qobject_cast<QMessageBox*>(box))
                m_boxText = message->text();
            auto* buttons = box->findChild<QDialogButtonBox*>();
            switch (reply) {
            case Reply::Cancel:
                QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
                break;
            case Reply::Ok:
                QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
                break;
            case Reply::Escape:
                QTest::keyClick(box, Qt::Key_Escape);
                break;
            case Reply::Enter:
                QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
                break;
            }
        });
        poll->start();
    }

    // Key AA1 chosen with units 3 and 7 unassigned and unit 5 held by 77 Smith John; key user 80 holds nothing.
    void openOnAA1() {
        f->addHoldersOfAA1();
        QVERIFY(WindowDriving::showActive(KeyUsers));
        WindowDriving::clickLine(list("lstKeyIDs"), AA1Line);
        QCOMPARE(lines(list("lstUnitID")), QStringList({"3", "7"}));
        QCOMPARE(lines(list("lstKeyUsers")), QStringList({"5 - 77 Smith John"}));
    }

private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("minimal"));
        // The minimal platform says at every box that it cannot raise a window or pass size hints on: not news here.
        static QtMessageHandler testLog = nullptr;
        testLog = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (!text.startsWith(QLatin1String("This plugin does not support")))
                testLog(type, context, text);
        });
        RegisterHolderWindows();
        MainPageStandIn::registerAsMainPage();
        FieldNavigation::install();
        Messages::setTitleProvider([] { return Shared().AppTitle; });
    }
    void init() {
        f = std::make_unique<HolderFixture>();
        QVERIFY2(f->ok(), qPrintable(f->error()));
        f->addKey(QStringLiteral("AA1"), QStringLiteral("OFFICE"), 0);
        WindowRegistry::instance().load(QStringLiteral("frmMain"));
        // The real boxes, not the fixture's scripted answers (which come back when the fixture ends).
        Messages::setResponder(nullptr);
    }
    void cleanup() {
        WindowRegistry::instance().unload(KeyUsers);
        f.reset();
    }

    // "Enter Note or Report Number": Cancel, Escape or OK with the box emptied record nothing, for a return and for
    // a loss; OK with the proposed blank records it.
    void cancelInTheNoteBoxRecordsNothing_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("reply");
        QTest::addColumn<bool>("emptied");
        QTest::addColumn<bool>("recorded");
        for (const char* command : {"cmdRemove", "cmdLost"}) {
            QTest::addRow("%s, Cancel", command) << command << int(Reply::Cancel) << false << false;
            QTest::addRow("%s, Escape", command) << command << int(Reply::Escape) << false << false;
            QTest::addRow("%s, OK with the box emptied", command) << command << int(Reply::Ok) << true << false;
            QTest::addRow("%s, OK", command) << command << int(Reply::Ok) << false << true;
        }
    }
    void cancelInTheNoteBoxRecordsNothing() {
        QFETCH(QString, command);
        QFETCH(int, reply);
        QFETCH(bool, emptied);
        QFETCH(bool, recorded);
        openOnAA1();
        const QString before = HolderFixture::snapshot();
        WindowDriving::clickLine(list("lstKeyUsers"), QStringLiteral("5 - 77"));
        answerNextBox(Reply(reply), emptied);
        QTest::mouseClick(button(command.toLatin1().constData()), Qt::LeftButton);

        QVERIFY(m_boxOpened);
        QCOMPARE(m_boxText, QStringLiteral("Enter Note or Report Number"));
        QCOMPARE(m_boxTitle, QStringLiteral("Lost or Returned Key"));
        if (!recorded) {
            QCOMPARE(HolderFixture::snapshot(), before);
            QCOMPARE(lines(list("lstKeyUsers")), QStringList({"5 - 77 Smith John"}));
            return;
        }
        const bool returned = command == QLatin1String("cmdRemove");
        QCOMPARE(HolderFixture::column(QStringLiteral("SELECT UnitID || '|' || \"Report\" FROM %1")
                                           .arg(returned ? QStringLiteral("ReturnKey") : QStringLiteral("LostKeys"))),
                 QStringList({"5| "}));
        QCOMPARE(HolderFixture::count(QStringLiteral("SELECT count(*) FROM UsertoUnit")), 0);
        QCOMPARE(lines(list("lstKeyUsers")), QStringList());
    }

    // The questions before a unit or a key user is deleted: Enter and Escape keep what is stored.
    void deleteQuestionsKeepTheFileOnEnterAndEscape_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("reply");
        QTest::newRow("unit, Enter") << "3" << int(Reply::Enter);
        QTest::newRow("unit, Escape") << "3" << int(Reply::Escape);
        QTest::newRow("key user, Enter") << "80 " << int(Reply::Enter);
        QTest::newRow("key user, Escape") << "80 " << int(Reply::Escape);
    }
    void deleteQuestionsKeepTheFileOnEnterAndEscape() {
        QFETCH(QString, line);
        QFETCH(int, reply);
        openOnAA1();
        const bool unit = !line.endsWith(QLatin1Char(' '));
        WindowDriving::clickLine(list(unit ? "lstUnitID" : "lstKeyHolders"), line);
        const QString before = HolderFixture::snapshot();
        answerNextBox(Reply(reply));
        QTest::mouseClick(button(unit ? "cmdDeleteUnit" : "cmdDeleteUser"), Qt::LeftButton);
        QVERIFY(m_boxOpened);
        QVERIFY2(m_boxText.startsWith(QStringLiteral("Are you sure you want to delete ")), qPrintable(m_boxText));
        QCOMPARE(HolderFixture::snapshot(), before);
    }

    // The departments window's delete question: Enter and Escape keep the department, its keys and its key users.
    void departmentDeleteQuestionKeepsTheFile_data() {
        QTest::addColumn<int>("reply");
        QTest::newRow("Enter") << int(Reply::Enter);
        QTest::newRow("Escape") << int(Reply::Escape);
    }
    void departmentDeleteQuestionKeepsTheFile() {
        QFETCH(int, reply);
        QVERIFY(HolderFixture::db().exec(
            QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (3, 'SALES')")));
        f->addUser(QStringLiteral("77"), QStringLiteral("Smith"), QStringLiteral("John"), QStringLiteral("SALES"));
        QWidget* departments = WindowDriving::showActive(QStringLiteral("frmDepartments"));
        QVERIFY(departments);
        WindowDriving::clickLine(departments->findChild<QListWidget*>(QStringLiteral("lstDepartment")),
                                 QStringLiteral("SALES"));
        const QString before = HolderFixture::snapshot();
        answerNextBox(Reply(reply));
        QTest::mouseClick(departments->findChild<QPushButton*>(QStringLiteral("cmdDelete")), Qt::LeftButton);
        QVERIFY(m_boxOpened);
        QCOMPARE(m_boxText, QStringLiteral("Are you sure you want to delete SALES?"));
        QCOMPARE(HolderFixture::snapshot(), before);
        WindowRegistry::instance().unload(QStringLiteral("frmDepartments"));
    }
};

int main(int argc, char** argv) {
    // A screen that is not headless, so that the real boxes open; no one sees it.
    qputenv("QT_QPA_PLATFORM", "minimal");
    QApplication app(argc, argv);
    TestHolderRealBoxes test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_holderrealboxes.moc"
