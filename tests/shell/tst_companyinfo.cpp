#include "common/RowAsShown.h"
#include "fixtures/HeldDataFile.h"
#include "fixtures/OpenedInstallation.h"
#include "platform/BoxLimit.h"
#include "platform/HelpAccess.h"
#include "platform/Recordset.h"
#include "shell/CloseDown.h"
#include "shell/CompanyInfo.h"
#include "shell/StartupWindows.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {

const QString CompanyWindow = QStringLiteral("frmCompanyInfo");

struct CompanyRow {
    QStringList companyFields; // name, address, slogan, memo
    QStringList policy;        // the four pieces
    QString logo;
    int rows = 0;
};

CompanyRow storedRow() {
    CompanyRow row;
    QSqlQuery q = Shared().KeySystemDB->select(
        QStringLiteral("SELECT CompanyName, CompanyAddress, CompanySlogan, CompanyMemo, KeyPolicy1, KeyPolicy2, "
                       "KeyPolicy3, KeyPolicy4, CompanyLogo, (SELECT count(*) FROM CompanyInfo) FROM CompanyInfo"));
    if (!q.next())
        return row;
    for (int i = 0; i < 4; ++i)
        row.companyFields << q.value(i).toString();
    for (int i = 4; i < 8; ++i)
        row.policy << q.value(i).toString();
    row.logo = q.value(8).toString();
    row.rows = q.value(9).toInt();
    return row;
}

// A key policy of `length` characters with a line break at `breakAt` (0: none).
QString policyText(int length, int breakAt) {
    QString text;
    for (int i = 0; i < length; ++i)
        text += QChar(u'a' + i % 26);
    if (breakAt > 0)
        text[breakAt - 1] = QLatin1Char('\n');
    return text;
}

} // namespace

// The company information window: the first-run save that adds the row, the later edit, the key policy in its four
// pieces, the logo file, and closing the window.
class TestCompanyInfo : public QObject {
    Q_OBJECT

    WindowRegistry& registry() { return WindowRegistry::instance(); }

    template <class T> T* field(const char* name) {
        QWidget* window = registry().window(CompanyWindow);
        return window ? window->findChild<T*>(QLatin1String(name)) : nullptr;
    }

    void click(const char* button) { QTest::mouseClick(field<QPushButton>(button), Qt::LeftButton); }

    // The window as the first-run welcome opens it.
    QWidget* openFirstRun() {
        Shared().FirstRun = true;
        Shared().ReturnToMain = false;
        return registry().show(CompanyWindow);
    }

    // The window as the main page's menu opens it, over a stored row.
    QWidget* openFromMainPage(const CompanyDetails& stored) {
        Shared().FirstRun = true;
        if (!SaveCompanyDetails(stored, RowAsShown()))
            return nullptr;
        Shared().FirstRun = false;
        Shared().ReturnToMain = true;
        registry().show(QStringLiteral("frmMain"));
        return registry().show(CompanyWindow);
    }

    QString picture(const QTemporaryDir& dir, const char* name) {
        QImage image(64, 32, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        const QString path = dir.filePath(QLatin1String(name));
        return image.save(path, "BMP") ? path : QString();
    }

private slots:
    void initTestCase() {
        HeldDataFile::useShortBusyWait();
        RegisterStartupWindows();
        // The windows the company information hands back to stand in as plain windows.
        registry().registerWindow(QStringLiteral("frmLogon"), [] { return new QWidget; });
        registry().registerWindow(QStringLiteral("frmMain"), [] { return new QWidget; });
        Messages::setTitleProvider([] { return Shared().AppTitle; });
    }

    void firstRunSaveOfUntouchedFieldsAddsTheRowAndLogonFollows() {
        OpenedInstallation installation;
        QVERIFY2(installation.ok(), qPrintable(installation.error()));
        QVERIFY(openFirstRun());
        QCOMPARE(BoxLimit(field<QLineEdit>("txtCompanyName")), 50);
        click("cmdSave");

        const CompanyRow row = storedRow();
        QCOMPARE(row.rows, 1);
        QCOMPARE(row.companyFields, QStringList(4, QStringLiteral(" ")));
        QCOMPARE(row.policy, QStringList(4, QString()));
        QCOMPARE(row.logo, QString());
        QCOMPARE(Shared().AppTitle, QStringLiteral("Keyloom II for  "));
        QTRY_VERIFY(!registry().isLoaded(CompanyWindow));
        QVERIFY(registry().window(QStringLiteral("frmLogon"))->isVisible());
        QVERIFY(installation.messages.shown().isEmpty());
    }

    void keyPolicyIsStoredInFourPieces_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("pieces");
        const QString full = policyText(1000, 0);
        QTest::newRow("1000 characters") << full
                                         << QStringList{full.mid(0, 250), full.mid(250, 250), full.mid(500, 250),
                                                        full.mid(750, 250)};
        const QString over = policyText(251, 0);
        QTest::newRow("251 characters") << over << QStringList{over.left(250), over.mid(250), QString(), QString()};
        const QString straddling = policyText(600, 250);
        QTest::newRow("line break at 250")
            << straddling
            << QStringList{straddling.left(250), straddling.mid(250, 250), straddling.mid(500), QString()};
        QTest::newRow("pasted beyond 1000")
            << policyText(1300, 0)
            << QStringList{full.mid(0, 250), full.mid(250, 250), full.mid(500, 250), full.mid(750, 250)};
    }

    void keyPolicyIsStoredInFourPieces() {
        QFETCH(QString, typed);
        QFETCH(QStringList, pieces);
        OpenedInstallation installation;
        QVERIFY2(installation.ok(), qPrintable(installation.error()));
        QVERIFY(openFirstRun());
        field<QPlainTextEdit>("txtKeyPolicy")->setPlainText(typed);
        click("cmdSave");

        QCOMPARE(storedRow().policy, pieces);
        // A piece past the policy's end holds an empty text, never no value.
        QCOMPARE(Shared()
                     .KeySystemDB
                     ->scalar(QStringLiteral("SELECT count(*) FROM CompanyInfo WHERE KeyPolicy1 IS NULL OR KeyPolicy2 "
                                             "IS NULL OR KeyPolicy3 IS NULL OR KeyPolicy4 IS NULL"))
                     .toInt(),
                 0);
        const QString kept = pieces.join(QString());
        QCOMPARE(Shared().KeyPolicyText, kept);
        // Opened again from the main page, the window shows the same text.
        QTRY_VERIFY(!registry().isLoaded(CompanyWindow));
        Shared().FirstRun = false;
        Shared().ReturnToMain = true;
        QVERIFY(registry().show(CompanyWindow));
        QCOMPARE(field<QPlainTextEdit>("txtKeyPolicy")->toPlainText(), kept);
    }

    void editFromTheMainPageShowsTheStoredRowAndReturns() {
        OpenedInstallation installation;
        QVERIFY2(installation.ok(), qPrintable(installation.error()));
        QTemporaryDir dir;
        const QString logo = picture(dir, "logo.bmp");
        QVERIFY(!logo.isEmpty());
        CompanyDetails stored{
            QStringLiteral("Harbour Locks"), QStringLiteral("1 Quay Road"),         QStringLiteral("555-0100"),
            QStringLiteral("Since 1921"),    QStringLiteral("Sign for every key."), logo};
        QVERIFY(openFromMainPage(stored));
        QCOMPARE(field<QLineEdit>("txtCompanyName")->text(), stored.name);
        QCOMPARE(field<QLineEdit>("txtCompanyAddress")->text(), stored.address);
        QCOMPARE(field<QLineEdit>("txtCompanySlogan")->text(), stored.slogan);
        QCOMPARE(field<QLineEdit>("txtCompanyMemo")->text(), stored.memo);
        QCOMPARE(field<QPlainTextEdit>("txtKeyPolicy")->toPlainText(), stored.keyPolicy);
        QCOMPARE(field<QLineEdit>("txtPicPath")->text(), logo);
        QVERIFY(!field<QLabel>("imgLogo")->pixmap().isNull());

        registry().hide(QStringLiteral("frmMain"));
        field<QLineEdit>("txtCompanyName")->setText(QStringLiteral("Harbour Locks & Safes"));
        click("cmdSave");
        const CompanyRow row = storedRow();
        QCOMPARE(row.rows, 1);
        QCOMPARE(row.companyFields.first(), QStringLiteral("Harbour Locks & Safes"));
        QCOMPARE(row.logo, logo);
        QCOMPARE(Shared().AppTitle, QStringLiteral("Keyloom II for Harbour Locks & Safes"));
        QCOMPARE(Shared().LogoPath, logo);
        QTRY_VERIFY(!registry().isLoaded(CompanyWindow));
        QVERIFY(registry().window(QStringLiteral("frmMain"))->isVisible());
        QVERIFY(!registry().isLoaded(QStringLiteral("frmLogon")));
        // Later messages carry the new name.
        Messages::show(QStringLiteral("Done"));
        QCOMPARE(installation.messages.last().title, QStringLiteral("Keyloom II for Harbour Locks & Safes"));
    }

    void browseForTheLogo_data() {
        QTest::addColumn<bool>("startWithLogo");
        QTest::addColumn<QString>("chosen"); // "", "picture" or "not a picture"
        QTest::addColumn<bool>("changes");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("cancelled, no logo yet") << false << "" << false << QStringList();
        QTest::newRow("cancelled, logo kept") << true << "" << false << QStringList();
        QTest::newRow("picture chosen") << true << "picture" << true << QStringList();
        QTest::newRow("not a picture") << true << "not a picture" << false << QStringList{"File Not Found"};
    }

    void browseForTheLogo() {
        QFETCH(bool, startWithLogo);
        QFETCH(QString, chosen);
        QFETCH(bool, changes);
        QFETCH(QStringList, messages);
        OpenedInstallation installation;
        QVERIFY2(installation.ok(), qPrintable(installation.error()));
        QTemporaryDir dir;
        const QString oldLogo = startWithLogo ? picture(dir, "old.bmp") : QString();
        QVERIFY(openFromMainPage({QStringLiteral("Harbour Locks"), {}, {}, {}, {}, oldLogo}));
        const QString newLogo = picture(dir, "new.bmp");
        QString path;
        if (chosen == QLatin1String("picture")) {
            path = newLogo;
        } else if (chosen == QLatin1String("not a picture")) {
            path = dir.filePath(QStringLiteral("notes.bmp"));
            QFile text(path);
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("not a picture");
        }
        if (path.isEmpty())
            installation.messages.cancel();
        else
            installation.messages.text(path);

        click("cmdBrowse2");
        QCOMPARE(installation.messages.shown().first().kind, ShownDialog::Kind::OpenFile);
        QCOMPARE(installation.messages.shown().first().filter,
                 QStringLiteral("Images (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif"));
        QCOMPARE(installation.messages.texts(), messages);
        if (!messages.isEmpty())
            QCOMPARE(installation.messages.last().title, QStringLiteral("File Error"));
        const QString expected = changes ? newLogo : oldLogo;
        QCOMPARE(field<QLineEdit>("txtPicPath")->text(), expected);
        QCOMPARE(field<QLabel>("imgLogo")->pixmap().isNull(), expected.isEmpty());

        click("cmdSave");
        QCOMPARE(storedRow().logo, expected);
    }

    void helpTopics() {
        OpenedInstallation installation;
        QVERIFY2(installation.ok(), qPrintable(installation.error()));
        QWidget* window = openFirstRun();
        QVERIFY(window);
        QCOMPARE(HelpAccess::context(window), 500);
        for (const char* name :
             {"txtCompanyName", "txtCompanyAddress", "txtCompanySlogan", "txtCompanyMemo", "txtKeyPolicy"})
            QCOMPARE(HelpAccess::context(window->findChild<QWidget*>(QLatin1String(name))), 570);
        // Help shows the help file itself; its button then answers F1 with the fields' topic.
        QCOMPARE(HelpAccess::contextFor(field<QPushButton>("cmdHelp")), 500);
        click("cmdHelp");
        QCOMPARE(HelpAccess::lastTopic(), int(HelpAccess::Contents));
        QCOMPARE(HelpAccess::context(field<QPushButton>("cmdHelp")), 570);
        QVERIFY(window->isVisible());
    }

    void closingDuringTheFirstRunEndsTheProgramWithNothingSaved() {
        OpenedInstallation installation;
        QVERIFY2(installation.ok(), qPrintable(installation.error()));
        const QString keySystem = Shared().KeySystemPath;
        QWidget* window = openFirstRun();
        QVERIFY(window);
        field<QLineEdit>("txtCompanyName")->setText(QStringLiteral("Harbour Locks"));
        const int closeDowns = CloseDown::count();
        window->close();
        QCOMPARE(CloseDown::count(), closeDowns + 1);
        QVERIFY(registry().loadedInOrder().isEmpty());
        QVERIFY(!Shared().KeySystemDB);
        auto db = Database::open(keySystem);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM CompanyInfo")).toInt(), 0);
    }

    void closingFromTheMainPageGoesBackUnchanged() {
        OpenedInstallation installation;
        QVERIFY2(installation.ok(), qPrintable(installation.error()));
        QWidget* window = openFromMainPage({QStringLiteral("Harbour Locks"), {}, {}, {}, {}, {}});
        QVERIFY(window);
        registry().hide(QStringLiteral("frmMain"));
        field<QLineEdit>("txtCompanyName")->setText(QStringLiteral("Someone Else"));
        const int closeDowns = CloseDown::count();
        window->close();
        QCOMPARE(CloseDown::count(), closeDowns);
        QVERIFY(registry().window(QStringLiteral("frmMain"))->isVisible());
        QCOMPARE(storedRow().companyFields.first(), QStringLiteral("Harbour Locks"));
    }

    // The window is open; another workstation saves another company name and address, or deletes the row and stores
    // another. A slogan typed and saved here writes nothing, says so, and the window shows the file; saved again, the
    // slogan joins what the other workstation stored.
    void aSaveOverAnotherWorkstationsChangeWritesNothing_data() {
        QTest::addColumn<bool>("replaced");
        QTest::newRow("changed") << false;
        QTest::newRow("deleted and stored again") << true;
    }
    void aSaveOverAnotherWorkstationsChangeWritesNothing() {
        QFETCH(bool, replaced);
        OpenedInstallation installation;
        QVERIFY2(installation.ok(), qPrintable(installation.error()));
        const CompanyDetails stored{
            QStringLiteral("Harbour Locks"), QStringLiteral("1 Quay Road"), QString(), QString(), QString(), QString()};
        QVERIFY(openFromMainPage(stored));

        std::unique_ptr<Database> other = Database::open(installation.files.keySystemPath());
        QVERIFY(other);
        Recordset theirs;
        QVERIFY(theirs.open(*other, QStringLiteral("CompanyInfo")));
        CompanyDetails changed = stored;
        changed.name = QStringLiteral("Quayside Security");
        changed.address = QStringLiteral("9 Dock Street");
        if (replaced)
            QVERIFY(other->exec(QStringLiteral("DELETE FROM CompanyInfo")));
        QString error;
        QVERIFY2(WriteCompanyRow(*other, changed, replaced ? RowAsShown() : RowAsShown::fromRecordset(theirs), &error),
                 qPrintable(error));

        QTest::mouseClick(field<QLineEdit>("txtCompanySlogan"), Qt::LeftButton);
        QTest::keyClicks(field<QLineEdit>("txtCompanySlogan"), QStringLiteral("Open all hours"));
        click("cmdSave");
        QCOMPARE(
            installation.messages.texts(),
            QStringList{QStringLiteral("The company information was changed at another workstation; the window now "
                                       "shows the file. Nothing was written.")});
        CompanyRow row = storedRow();
        QCOMPARE(row.rows, 1);
        QCOMPARE(row.companyFields, QStringList({changed.name, changed.address, QString(), QString()}));
        QVERIFY(registry().window(CompanyWindow)->isVisible());
        QCOMPARE(field<QLineEdit>("txtCompanyName")->text(), changed.name);
        QCOMPARE(field<QLineEdit>("txtCompanyAddress")->text(), changed.address);
        QCOMPARE(field<QLineEdit>("txtCompanySlogan")->text(), QString());
        QCOMPARE(Shared().AppTitle, QStringLiteral("Keyloom II for Quayside Security"));

        QTest::keyClicks(field<QLineEdit>("txtCompanySlogan"), QStringLiteral("Open all hours"));
        click("cmdSave");
        QCOMPARE(installation.messages.texts().size(), 1);
        row = storedRow();
        QCOMPARE(row.companyFields,
                 QStringList({changed.name, changed.address, QStringLiteral("Open all hours"), QString()}));
        QTRY_VERIFY(!registry().isLoaded(CompanyWindow));
    }

    void failedSaveKeepsTheWindowAndTheTitle() {
        OpenedInstallation installation;
        QVERIFY2(installation.ok(), qPrintable(installation.error()));
        QVERIFY(openFirstRun());
        field<QLineEdit>("txtCompanyName")->setText(QStringLiteral("Harbour Locks"));
        {
            // Another workstation holds the file.
            HeldDataFile other(installation.files.keySystemPath());
            QVERIFY(other.held());
            click("cmdSave");
        }
        QCOMPARE(installation.messages.shown().size(), 1);
        QCOMPARE(installation.messages.last().text,
                 QStringLiteral("The data file %1 is in use at another workstation. Please try again in a moment.")
                     .arg(QDir::toNativeSeparators(installation.files.keySystemPath())));
        QVERIFY(registry().window(CompanyWindow)->isVisible());
        QVERIFY(!registry().isLoaded(QStringLiteral("frmLogon")));
        QCOMPARE(Shared().AppTitle, QString());
        QCOMPARE(storedRow().rows, 0);
    }
};

QTEST_MAIN(TestCompanyInfo)
#include "tst_companyinfo.moc"
