/*
 * Drives the company information window through Qt Test and checks what each action leaves in the
 * CompanyInfo table of the key system database, in the shared state, and in the registry of loaded
 * windows. Each test sets up a fresh OpenedInstallation and opens the window one of two ways: as
 * the first run opens it, or as the main page opens it over a stored row. It then drives the
 * window with mouse, keyboard, clipboard or dialog answers queued on the installation's messages,
 * and reads the table back through storedRow. The key policy tests check how up to 1000 places are
 * split into four pieces of at most 250. Other tests cover the logo browse, help topics, closing,
 * a held file, and saves that race a change written through a second connection or a second
 * program process.
 */
#include "common/RowAsShown.h"
#include "common/WriteChecks.h"
#include "fixtures/HeldDataFile.h"
#include "fixtures/OpenedInstallation.h"
#include "fixtures/OtherWorkstation.h"
#include "fixtures/WindowDriving.h"
#include "platform/BoxLimit.h"
#include "platform/HelpAccess.h"
#include "platform/MultiLineBox.h"
#include "platform/Recordset.h"
#include "platform/WholeCharacters.h"
#include "shell/CloseDown.h"
#include "shell/CompanyInfo.h"
#include "shell/StartupWindows.h"

#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Object name the registry knows the window by; field and click look up children inside the window
// loaded under it.
const QString CompanyWindow = QStringLiteral("frmCompanyInfo");

// One read of the CompanyInfo table. When the table has no row, every list stays empty and rows
// stays 0.
struct CompanyRow {
    QStringList companyFields; // name, address, slogan, memo
    QStringList policy;        // the four pieces
    QString logo;
    // Count of all rows in the table, not just the one read, so a test can prove a save added no
    // second row.
    int rows = 0;
};

// Reads only the first row the query returns; the count subquery gives the same total on every
// row. With an empty table it returns the default CompanyRow, which is how the failed-save test
// sees 0 rows.
CompanyRow storedRow() {
    CompanyRow row;
    QSqlQuery q = Shared().KeySystemDB->select(
        QStringLiteral("SELECT CompanyName, CompanyAddress, CompanySlogan, CompanyMemo, KeyPolicy1, KeyPolicy2, "
                       "KeyPolicy3, KeyPolicy4, CompanyLogo, (SELECT count(*) FROM CompanyInfo) FROM CompanyInfo"));
    if (!q.next())
        return row;
    // Columns 0 to 3 are the company fields, 4 to 7 the policy pieces, 8 the logo path and 9 the
    // row count, in the order of the SELECT.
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
    // Letters cycle a to z, so a piece shifted by even one place fails its comparison. For
    // example, length 28 gives the alphabet followed by "ab".
    QString text;
    for (int i = 0; i < length; ++i)
        text += QChar(u'a' + i % 26);
    // breakAt counts from 1: policyText(600, 250) puts the line break at index 249, the last place
    // of the first 250-place piece.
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

    // Returns null when the window is not loaded, or when no child of that type and name exists.
    template <class T> T* field(const char* name) {
        QWidget* window = registry().window(CompanyWindow);
        return window ? window->findChild<T*>(QLatin1String(name)) : nullptr;
    }

    void click(const char* button) { QTest::mouseClick(field<QPushButton>(button), Qt::LeftButton); }

    // The window as the first-run welcome opens it.
    QWidget* openFirstRun() {
        // First-run state: after a save the logon window follows instead of the main page.
        Shared().FirstRun = true;
        Shared().ReturnToMain = false;
        return registry().show(CompanyWindow);
    }

    // The window as the main page's menu opens it, over a stored row.
    QWidget* openFromMainPage(const CompanyDetails& stored) {
        // The row is first written the way a first-run save adds it (FirstRun true, empty
        // RowAsShown). Only then are the flags switched, so the window opens as an edit from the
        // main page, with frmMain shown under it. Returns null if that write fails.
        Shared().FirstRun = true;
        if (!SaveCompanyDetails(stored, RowAsShown()))
            return nullptr;
        Shared().FirstRun = false;
        Shared().ReturnToMain = true;
        registry().show(QStringLiteral("frmMain"));
        return registry().show(CompanyWindow);
    }

    // The text pasted into the key policy box with Ctrl+V.
    void pastePolicy(const QString& text) {
        // The box is clicked to take focus before the key press, so Ctrl+V goes through the box's
        // own paste handling and its length limit applies as it would for the operator.
        auto* box = field<QPlainTextEdit>("txtKeyPolicy");
        WindowDriving::clickOn(box);
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    }

    // Writes a 64 by 32 BMP into the temporary directory. It returns an empty string if the save
    // fails, which is why callers verify the path is not empty before using it as a logo.
    QString picture(const QTemporaryDir& dir, const char* name) {
        QImage image(64, 32, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        const QString path = dir.filePath(QLatin1String(name));
        return image.save(path, "BMP") ? path : QString();
    }

private slots:
    // Runs once before any test; the two plain windows let the company window show frmLogon or
    // frmMain without building the real ones.
    void initTestCase() {
        HeldDataFile::useShortBusyWait();
        RegisterStartupWindows();
        // The windows the company information hands back to stand in as plain windows.
        registry().registerWindow(QStringLiteral("frmLogon"), [] { return new QWidget; });
        registry().registerWindow(QStringLiteral("frmMain"), [] { return new QWidget; });
        // Message titles are read from AppTitle each time a message is shown, so the edit test can
        // see a new company name reach later messages.
        Messages::setTitleProvider([] { return Shared().AppTitle; });
    }

    // A first-run save with nothing typed: each of the four company fields is stored as a single
    // space, the policy pieces as empty texts and the logo as empty.
    void firstRunSaveOfUntouchedFieldsAddsTheRowAndLogonFollows() {
        OpenedInstallation installation;
        QVERIFY2(installation.ok(), qPrintable(installation.error()));
        QVERIFY(openFirstRun());
        // The company name box accepts at most 50 characters.
        QCOMPARE(BoxLimit(field<QLineEdit>("txtCompanyName")), 50);
        click("cmdSave");

        const CompanyRow row = storedRow();
        QCOMPARE(row.rows, 1);
        QCOMPARE(row.companyFields, QStringList(4, QStringLiteral(" ")));
        QCOMPARE(row.policy, QStringList(4, QString()));
        QCOMPARE(row.logo, QString());
        // The title is its fixed prefix followed by the stored name; that name is one space here,
        // hence two spaces at the end.
        QCOMPARE(Shared().AppTitle, QStringLiteral("Keyloom II for  "));
        // The window unloads after control returns to the event loop, so this polls instead of
        // checking once.
        QTRY_VERIFY(!registry().isLoaded(CompanyWindow));
        QVERIFY(registry().window(QStringLiteral("frmLogon"))->isVisible());
        QVERIFY(installation.messages.shown().isEmpty());
    }

    // Each row gives the pasted text and the four pieces expected in the file. For 1000 letters,
    // the pieces start at places 0, 250, 500 and 750.
    void keyPolicyIsStoredInFourPieces_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("pieces");
        const QString full = policyText(1000, 0);
        QTest::newRow("1000 characters") << full
                                         << QStringList{full.mid(0, 250), full.mid(250, 250), full.mid(500, 250),
                                                        full.mid(750, 250)};
        const QString over = policyText(251, 0);
        // 251 places fill one piece and leave one letter for the second; the last two pieces are
        // empty texts.
        QTest::newRow("251 characters") << over << QStringList{over.left(250), over.mid(250), QString(), QString()};
        // The line break sits at the last place of piece one and counts as a single place, so the
        // 600 places split 250, 250, 100 and an empty fourth piece.
        const QString straddling = policyText(600, 250);
        QTest::newRow("line break at 250")
            << straddling
            << QStringList{straddling.left(250), straddling.mid(250, 250), straddling.mid(500), QString()};
        // The box keeps only the first 1000 of 1300 pasted places. Because policyText always
        // starts from "a", these equal the pieces of the 1000-letter row.
        QTest::newRow("pasted beyond 1000")
            << policyText(1300, 0)
            << QStringList{full.mid(0, 250), full.mid(250, 250), full.mid(500, 250), full.mid(750, 250)};
    }

    void keyPolicyIsStoredInFourPieces() {
        QFETCH(QString, typed);
        QFETCH(QStringList, pieces);
        OpenedInstallation installation;
        QVERIFY2(installation.ok(), qPrintable(installation.error()));
        QWidget* window = openFirstRun();
        QVERIFY(window);
        WindowDriving::activate(window);
        pastePolicy(typed);
        click("cmdSave");

        QCOMPARE(storedRow().policy, pieces);
        // A piece past the policy's end holds an empty text, never no value.
        QCOMPARE(Shared()
                     .KeySystemDB
                     ->scalar(QStringLiteral("SELECT count(*) FROM CompanyInfo WHERE KeyPolicy1 IS NULL OR KeyPolicy2 "
                                             "IS NULL OR KeyPolicy3 IS NULL OR KeyPolicy4 IS NULL"))
                     .toInt(),
                 0);
        // KeyPolicyText in the shared state must equal the pieces joined back in order.
        const QString kept = pieces.join(QString());
        QCOMPARE(Shared().KeyPolicyText, kept);
        // Opened again from the main page, the window shows the same text.
        QTRY_VERIFY(!registry().isLoaded(CompanyWindow));
        // Main-page state, so the window is shown again as an edit and reads the row from the
        // file.
        Shared().FirstRun = false;
        Shared().ReturnToMain = true;
        QVERIFY(registry().show(CompanyWindow));
        QCOMPARE(field<QPlainTextEdit>("txtKeyPolicy")->toPlainText(), kept);
    }

    // A character of more than one place at a cut between two pieces (an emoji, a character outside the basic plane,
    // a flag) goes whole into the next piece: the policy is saved and read back whole, and every piece holds at most
    // 250 places.
    void keyPolicyPiecesEndAtWholeCharacters_data() {
        // Each row has cut - 1 letters, then the character starting at the last place of a piece,
        // then nine letters, so cutting at exactly 250, 500 or 750 would split the character.
        // There are three characters and three cuts, giving nine rows.
        QTest::addColumn<QString>("policy");
        QTest::addColumn<int>("cut");
        const QList<std::pair<const char*, QString>> characters{
            {"face emoji", QString::fromUtf8("\xF0\x9F\x98\x80")},
            {"ideograph outside the basic plane", QString::fromUtf8("\xF0\xA0\xAE\xB7")},
            {"flag", QString::fromUtf8("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA")}};
        for (const auto& [name, character] : characters)
            for (const int cut : {250, 500, 750})
                QTest::addRow("%s at %d", name, cut)
                    << policyText(cut - 1, 0) + character + QStringLiteral("abcdefghi") << cut;
    }
    void keyPolicyPiecesEndAtWholeCharacters() {
        QFETCH(QString, policy);
        QFETCH(int, cut);
        OpenedInstallation installation;
        QVERIFY2(installation.ok(), qPrintable(installation.error()));
        QWidget* window = openFirstRun();
        QVERIFY(window);
        WindowDriving::activate(window);
        pastePolicy(policy);
        // The whole policy is well under 1000 places, so the box holds all of it before the save.
        QCOMPARE(field<MultiLineBox>("txtKeyPolicy")->text(), policy);
        click("cmdSave");

        const QStringList pieces = storedRow().policy;
        QCOMPARE(pieces.join(QString()), policy);
        for (const QString& piece : pieces) {
            QVERIFY2(piece.size() <= 250, qPrintable(QString::number(piece.size())));
            // No piece may begin or end with half of a character.
            QVERIFY(!HasHalfCharacters(piece));
        }
        // The piece the cut ends holds the letters before the character; the next starts with it.
        const int piece = cut / 250 - 1;
        QCOMPARE(pieces.at(piece).size(), 249);
        QCOMPARE(pieces.at(piece + 1), policy.mid(cut - 1));
        QCOMPARE(Shared().KeyPolicyText, policy);
        QTRY_VERIFY(!registry().isLoaded(CompanyWindow));
        Shared().FirstRun = false;
        Shared().ReturnToMain = true;
        QVERIFY(registry().show(CompanyWindow));
        QCOMPARE(field<MultiLineBox>("txtKeyPolicy")->text(), policy);
    }

    // A full key policy with a character across a cut takes what its four pieces hold: the box counts the place that
    // piece leaves empty, and the file holds all the box shows.
    void aFullKeyPolicyCountsAsItsPiecesHoldIt() {
        OpenedInstallation installation;
        QVERIFY2(installation.ok(), qPrintable(installation.error()));
        QWidget* window = openFirstRun();
        QVERIFY(window);
        WindowDriving::activate(window);
        // As 249 + 2 below shows, this character takes two places.
        const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
        // 249 + 2 + 760 = 1011 places, more than the box takes.
        const QString policy = policyText(249, 0) + face + policyText(760, 0);
        pastePolicy(policy);
        // The first piece can hold only the 249 letters, because the character cannot be split at
        // place 250. The pieces then hold 249 + 250 + 250 + 250 = 999 places, so the box stops at
        // 999 and counts the empty place as used.
        const QString kept = policy.left(249 + 2 + 748);
        QCOMPARE(field<MultiLineBox>("txtKeyPolicy")->text(), kept);
        // Typing one more letter into the box, now full by that count, changes nothing.
        QTest::keyClick(field<QPlainTextEdit>("txtKeyPolicy"), Qt::Key_X);
        QCOMPARE(field<MultiLineBox>("txtKeyPolicy")->text(), kept);
        click("cmdSave");
        QCOMPARE(storedRow().policy,
                 (QStringList{kept.left(249), kept.mid(249, 250), kept.mid(499, 250), kept.mid(749)}));
        // The last piece is a full 250 places, which confirms no room was left for the refused
        // letter.
        QCOMPARE(kept.mid(749).size(), 250);
        QCOMPARE(Shared().KeyPolicyText, kept);
    }

    // Text brought into the start of a nearly full key policy, by each way the operator brings it, keeps what fits
    // of it and the policy keeps its end; a letter typed after it is refused; control characters are left out.
    void aFullKeyPolicyKeepsItsEnd_data() {
        // One row for each way text can enter the box: keyboard paste, context-menu paste, drag
        // and drop, an input method commit, and plain typing.
        QTest::addColumn<QString>("route");
        for (const char* route : {"Ctrl+V", "menu Paste", "drop", "input method", "typed"})
            QTest::newRow(route) << QString::fromLatin1(route);
    }
    void aFullKeyPolicyKeepsItsEnd() {
        QFETCH(QString, route);
        OpenedInstallation installation;
        QVERIFY2(installation.ok(), qPrintable(installation.error()));
        // The policy is 988 letters, with a break at place 300, plus seven closing places: 995 in
        // all, which leaves room for five more.
        CompanyDetails stored{QStringLiteral("Harbour Locks"),
                              QStringLiteral("1 Quay Road"),
                              QStringLiteral("555-0100"),
                              QStringLiteral("Since 1921"),
                              policyText(988, 300) + QStringLiteral("-061-ZZ"),
                              QString()};
        QWidget* window = openFromMainPage(stored);
        QVERIFY(window);
        WindowDriving::activate(window);
        auto* box = field<QPlainTextEdit>("txtKeyPolicy");
        WindowDriving::clickOn(box);
        // Ctrl+Home puts the cursor at the very start, so the text comes in before the policy.
        QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
        const QString brought = QStringLiteral("URGENT-\r\n");
        QGuiApplication::clipboard()->setText(brought);
        if (route == QLatin1String("Ctrl+V"))
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        else if (route == QLatin1String("menu Paste"))
            WindowDriving::pasteFromContextMenu(box);
        else if (route == QLatin1String("drop"))
            WindowDriving::dropAtCursor(box, brought);
        else if (route == QLatin1String("input method"))
            WindowDriving::commitFromInputMethod(box, brought);
        else
            QTest::keyClicks(box, QStringLiteral("URGENT-"));
        // The box is full once five places are added, so this letter is refused on every route.
        QTest::keyClick(box, Qt::Key_X);
        // Only the first five places of what was brought fit; the rest, line break included, is
        // dropped, and the policy's end stays in place.
        QCOMPARE(box->toPlainText(), QStringLiteral("URGEN") + stored.keyPolicy);
        click("cmdSave");

        const QString kept = QStringLiteral("URGEN") + stored.keyPolicy;
        QCOMPARE(storedRow().policy,
                 (QStringList{kept.mid(0, 250), kept.mid(250, 250), kept.mid(500, 250), kept.mid(750, 250)}));
        // The fourth piece still ends with the policy's original closing places.
        QVERIFY(storedRow().policy.at(3).endsWith(QLatin1String("-061-ZZ")));
        QCOMPARE(Shared().KeyPolicyText, kept);
    }

    void controlCharactersLeaveTheKeyPolicy() {
        OpenedInstallation installation;
        QVERIFY2(installation.ok(), qPrintable(installation.error()));
        QWidget* window = openFirstRun();
        QVERIFY(window);
        WindowDriving::activate(window);
        auto* box = field<QPlainTextEdit>("txtKeyPolicy");
        WindowDriving::clickOn(box);
        // The clipboard text holds a NUL, a bell and an escape between words, a CR LF line break,
        // and a tab.
        QGuiApplication::clipboard()->setText(QStringLiteral("Sign") + QChar(0) +
                                              QStringLiteral(" for\a every\x1B key.\r\n"
                                                             "\tNo copies."));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        click("cmdSave");
        // The NUL, bell and escape are dropped, CR LF is stored as a single line feed, and the tab
        // stays.
        QCOMPARE(storedRow().policy.at(0), QStringLiteral("Sign for every key.\n\tNo copies."));
        // 19 places for the first sentence, one line feed, one tab and 10 for "No copies." make
        // 31; the database's own length confirms the break was stored as one character.
        QCOMPARE(Shared().KeySystemDB->scalar(QStringLiteral("SELECT length(KeyPolicy1) FROM CompanyInfo")).toInt(),
                 31);
    }

    // Opened from the main page over a full stored row, every box shows its stored field and the
    // logo label gets a picture. A changed name is then saved over the same row, the main page
    // comes back, and the logon window stays unloaded.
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

        // The main page is hidden first, so that its visibility afterwards proves the save showed
        // it again.
        registry().hide(QStringLiteral("frmMain"));
        field<QLineEdit>("txtCompanyName")->setText(QStringLiteral("Harbour Locks & Safes"));
        click("cmdSave");
        const CompanyRow row = storedRow();
        QCOMPARE(row.rows, 1);
        QCOMPARE(row.companyFields.first(), QStringLiteral("Harbour Locks & Safes"));
        QCOMPARE(row.logo, logo);
        // The title and the shared logo path follow what was just saved.
        QCOMPARE(Shared().AppTitle, QStringLiteral("Keyloom II for Harbour Locks & Safes"));
        QCOMPARE(Shared().LogoPath, logo);
        QTRY_VERIFY(!registry().isLoaded(CompanyWindow));
        QVERIFY(registry().window(QStringLiteral("frmMain"))->isVisible());
        QVERIFY(!registry().isLoaded(QStringLiteral("frmLogon")));
        // Later messages carry the new name.
        Messages::show(QStringLiteral("Done"));
        QCOMPARE(installation.messages.last().title, QStringLiteral("Keyloom II for Harbour Locks & Safes"));
    }

    // Each row says whether a logo is stored first, what the open-file dialog answers, whether the
    // logo path should change, and which messages should appear.
    void browseForTheLogo_data() {
        QTest::addColumn<bool>("startWithLogo");
        QTest::addColumn<QString>("chosen"); // "", "picture" or "not a picture"
        QTest::addColumn<bool>("changes");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("cancelled, no logo yet") << false << "" << false << QStringList();
        QTest::newRow("cancelled, logo kept") << true << "" << false << QStringList();
        QTest::newRow("picture chosen") << true << "picture" << true << QStringList();
        // A file that ends in .bmp but holds text is refused with "File Not Found", and the old
        // logo stays.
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
        // Only the name and, when asked for, the old logo are stored; the other fields are empty.
        QVERIFY(openFromMainPage({QStringLiteral("Harbour Locks"), {}, {}, {}, {}, oldLogo}));
        const QString newLogo = picture(dir, "new.bmp");
        QString path;
        if (chosen == QLatin1String("picture")) {
            path = newLogo;
        } else if (chosen == QLatin1String("not a picture")) {
            // A text file written with a picture's extension.
            path = dir.filePath(QStringLiteral("notes.bmp"));
            QFile text(path);
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("not a picture");
        }
        // Queues the answer the next open-file dialog will give: a cancel, or the path.
        if (path.isEmpty())
            installation.messages.cancel();
        else
            installation.messages.text(path);

        click("cmdBrowse2");
        // The first dialog shown is the open-file dialog, with its filter written as a description
        // and patterns separated by a pipe.
        QCOMPARE(installation.messages.shown().first().kind, ShownDialog::Kind::OpenFile);
        QCOMPARE(installation.messages.shown().first().filter,
                 QStringLiteral("Images (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif"));
        QCOMPARE(installation.messages.texts(), messages);
        if (!messages.isEmpty())
            QCOMPARE(installation.messages.last().title, QStringLiteral("File Error"));
        const QString expected = changes ? newLogo : oldLogo;
        QCOMPARE(field<QLineEdit>("txtPicPath")->text(), expected);
        // The label holds a picture exactly when the path box is not empty.
        QCOMPARE(field<QLabel>("imgLogo")->pixmap().isNull(), expected.isEmpty());

        // Save stores whatever path the box shows, so a cancelled or refused browse leaves the
        // stored logo as it was.
        click("cmdSave");
        QCOMPARE(storedRow().logo, expected);
    }

    void helpTopics() {
        OpenedInstallation installation;
        QVERIFY2(installation.ok(), qPrintable(installation.error()));
        QWidget* window = openFirstRun();
        QVERIFY(window);
        // The window answers F1 with topic 500, and each of the five text boxes with topic 570.
        QCOMPARE(HelpAccess::context(window), 500);
        for (const char* name :
             {"txtCompanyName", "txtCompanyAddress", "txtCompanySlogan", "txtCompanyMemo", "txtKeyPolicy"})
            QCOMPARE(HelpAccess::context(window->findChild<QWidget*>(QLatin1String(name))), 570);
        // Help shows the help file itself; its button then answers F1 with the fields' topic.
        QCOMPARE(HelpAccess::contextFor(field<QPushButton>("cmdHelp")), 500);
        // Before the click the button's topic is 500. Clicking Help opens the help contents and
        // switches the button's own topic to 570, and the window stays open.
        click("cmdHelp");
        QCOMPARE(HelpAccess::lastTopic(), int(HelpAccess::Contents));
        QCOMPARE(HelpAccess::context(field<QPushButton>("cmdHelp")), 570);
        QVERIFY(window->isVisible());
    }

    void closingDuringTheFirstRunEndsTheProgramWithNothingSaved() {
        OpenedInstallation installation;
        QVERIFY2(installation.ok(), qPrintable(installation.error()));
        // The path is read first, because after the close the shared connection is gone and the
        // table has to be checked through a new one.
        const QString keySystem = Shared().KeySystemPath;
        QWidget* window = openFirstRun();
        QVERIFY(window);
        field<QLineEdit>("txtCompanyName")->setText(QStringLiteral("Harbour Locks"));
        // Closing during the first run calls CloseDown exactly once, unloads every window and
        // closes the shared connection. The typed name is never written, so the table stays empty.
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
        // Closing from the main page calls no CloseDown, shows the hidden main page again and
        // leaves the stored name as it was.
        const int closeDowns = CloseDown::count();
        window->close();
        QCOMPARE(CloseDown::count(), closeDowns);
        QVERIFY(registry().window(QStringLiteral("frmMain"))->isVisible());
        QCOMPARE(storedRow().companyFields.first(), QStringLiteral("Harbour Locks"));
    }

    // The window is open; another workstation saves another company name and address, or deletes the row and stores
    // another. A slogan typed and saved here writes nothing, says so, and the window shows the file with the slogan
    // as typed; saved again, the slogan joins what the other workstation stored.
    void aSaveOverAnotherWorkstationsChangeWritesNothing_data() {
        // false: the other connection writes over the row as it read it. true: it deletes every
        // row and adds a new one. Either way the file no longer holds the row the window showed.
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

        // A second connection to the same file writes as another workstation would, while the
        // window stays open.
        std::unique_ptr<Database> other = Database::open(installation.files.keySystemPath());
        QVERIFY(other);
        // The recordset is opened before the write, so fromRecordset hands WriteCompanyRow the row
        // as it was before this change.
        Recordset theirs;
        QVERIFY(theirs.open(*other, QStringLiteral("CompanyInfo")));
        CompanyDetails changed = stored;
        changed.name = QStringLiteral("Quayside Security");
        changed.address = QStringLiteral("9 Dock Street");
        if (replaced)
            QVERIFY(other->exec(QStringLiteral("DELETE FROM CompanyInfo")));
        QString error;
        // With the rows deleted there is nothing to match, so an empty RowAsShown adds the new
        // row.
        QVERIFY2(WriteCompanyRow(*other, changed, replaced ? RowAsShown() : RowAsShown::fromRecordset(theirs), &error),
                 qPrintable(error));

        QTest::mouseClick(field<QLineEdit>("txtCompanySlogan"), Qt::LeftButton);
        QTest::keyClicks(field<QLineEdit>("txtCompanySlogan"), QStringLiteral("Open all hours"));
        click("cmdSave");
        // The first Save is refused with this one message and writes nothing.
        QCOMPARE(
            installation.messages.texts(),
            QStringList{QStringLiteral("The company information was changed at another workstation; the window now "
                                       "shows the file. Nothing was written.")});
        // The file holds only the other side's row. The window now shows their name and address
        // but keeps the slogan typed here, and the title follows their name.
        CompanyRow row = storedRow();
        QCOMPARE(row.rows, 1);
        QCOMPARE(row.companyFields, QStringList({changed.name, changed.address, QString(), QString()}));
        QVERIFY(registry().window(CompanyWindow)->isVisible());
        QCOMPARE(field<QLineEdit>("txtCompanyName")->text(), changed.name);
        QCOMPARE(field<QLineEdit>("txtCompanyAddress")->text(), changed.address);
        QCOMPARE(field<QLineEdit>("txtCompanySlogan")->text(), QStringLiteral("Open all hours"));
        QCOMPARE(Shared().AppTitle, QStringLiteral("Keyloom II for Quayside Security"));

        // The window now matches the file, so the second Save writes the slogan with no new
        // message and the window unloads.
        click("cmdSave");
        QCOMPARE(installation.messages.texts().size(), 1);
        row = storedRow();
        QCOMPARE(row.companyFields,
                 QStringList({changed.name, changed.address, QStringLiteral("Open all hours"), QString()}));
        QTRY_VERIFY(!registry().isLoaded(CompanyWindow));
    }

    // The program read the company row when it started; another workstation then saved another name and address.
    // The window, opened after that, or shown again after it while nothing was typed in it, shows the file, and a
    // slogan typed and saved joins what the other workstation stored, without a word of a change.
    void theWindowShowsTheFileWhenItOpensAndIsActivated_data() {
        // false: the window is first opened after the other change. true: it was opened before,
        // went back to the main page, and is shown again after the change with nothing typed in
        // it.
        QTest::addColumn<bool>("openBefore");
        QTest::newRow("opened after the change") << false;
        QTest::newRow("activated after the change") << true;
    }
    void theWindowShowsTheFileWhenItOpensAndIsActivated() {
        QFETCH(bool, openBefore);
        OpenedInstallation installation;
        QVERIFY2(installation.ok(), qPrintable(installation.error()));
        const CompanyDetails stored{
            QStringLiteral("Harbour Locks"), QStringLiteral("1 Quay Road"), QString(), QString(), QString(), QString()};
        // The row is stored and read as at program start, before any window has shown it.
        QVERIFY(SaveCompanyDetails(stored, RowAsShown()));
        QVERIFY(ReadCompanyIdentity()); // at start
        Shared().FirstRun = false;
        Shared().ReturnToMain = true;
        registry().show(QStringLiteral("frmMain"));
        // Showing frmMain again leaves the company window loaded, so the later show re-activates
        // it instead of opening it.
        if (openBefore) {
            QVERIFY(registry().show(CompanyWindow));
            QCOMPARE(field<QLineEdit>("txtCompanyName")->text(), stored.name);
            registry().show(QStringLiteral("frmMain"));
        }

        std::unique_ptr<Database> other = Database::open(installation.files.keySystemPath());
        QVERIFY(other);
        Recordset theirs;
        QVERIFY(theirs.open(*other, QStringLiteral("CompanyInfo")));
        CompanyDetails changed = stored;
        changed.name = QStringLiteral("Quayside Security");
        changed.address = QStringLiteral("9 Dock Street");
        QString error;
        // The other connection writes a new name and address over the row it read.
        QVERIFY2(WriteCompanyRow(*other, changed, RowAsShown::fromRecordset(theirs), &error), qPrintable(error));

        QVERIFY(registry().show(CompanyWindow));
        // Shown either way, the window reads the file and shows the other side's name and address.
        QCOMPARE(field<QLineEdit>("txtCompanyName")->text(), changed.name);
        QCOMPARE(field<QLineEdit>("txtCompanyAddress")->text(), changed.address);
        QTest::mouseClick(field<QLineEdit>("txtCompanySlogan"), Qt::LeftButton);
        // Select-all first, so the typed slogan replaces whatever the box holds.
        QTest::keyClick(field<QLineEdit>("txtCompanySlogan"), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field<QLineEdit>("txtCompanySlogan"), QStringLiteral("Open all hours"));
        click("cmdSave");
        // The window showed the row the file holds, so the save writes the slogan with no message.
        QCOMPARE(installation.messages.texts(), QStringList());
        const CompanyRow row = storedRow();
        QCOMPARE(row.rows, 1);
        QCOMPARE(row.companyFields,
                 QStringList({changed.name, changed.address, QStringLiteral("Open all hours"), QString()}));
        QCOMPARE(Shared().AppTitle, QStringLiteral("Keyloom II for Quayside Security"));
        QTRY_VERIFY(!registry().isLoaded(CompanyWindow));
    }

    // Text typed in the window stays when it is shown again: a save of it over a change made at another workstation
    // while it was open writes nothing and says so.
    void typedTextStaysWhenTheWindowIsShownAgain() {
        OpenedInstallation installation;
        QVERIFY2(installation.ok(), qPrintable(installation.error()));
        const CompanyDetails stored{
            QStringLiteral("Harbour Locks"), QStringLiteral("1 Quay Road"), QString(), QString(), QString(), QString()};
        QVERIFY(openFromMainPage(stored));
        // A memo is typed while the other connection changes only the name.
        QTest::mouseClick(field<QLineEdit>("txtCompanyMemo"), Qt::LeftButton);
        QTest::keyClicks(field<QLineEdit>("txtCompanyMemo"), QStringLiteral("Since 1950"));
        std::unique_ptr<Database> other = Database::open(installation.files.keySystemPath());
        QVERIFY(other);
        Recordset theirs;
        QVERIFY(theirs.open(*other, QStringLiteral("CompanyInfo")));
        CompanyDetails changed = stored;
        changed.name = QStringLiteral("Quayside Security");
        QVERIFY(WriteCompanyRow(*other, changed, RowAsShown::fromRecordset(theirs)));
        registry().show(QStringLiteral("frmMain"));
        // Something was typed, so showing the window again keeps the memo and does not reload the
        // name from the file.
        registry().show(CompanyWindow);
        QCOMPARE(field<QLineEdit>("txtCompanyMemo")->text(), QStringLiteral("Since 1950"));
        QCOMPARE(field<QLineEdit>("txtCompanyName")->text(), stored.name);
        click("cmdSave");
        QCOMPARE(installation.messages.texts(),
                 QStringList{ChangedMeanwhileMessage(QStringLiteral("The company information"))});
        // The file keeps the other side's name; the typed memo was not written.
        QCOMPARE(storedRow().companyFields, QStringList({changed.name, stored.address, QString(), QString()}));
    }

    // In the first run both workstations show the window without a row; the other one saves first. The save here adds
    // no second row (which would never be read): it writes nothing, says so, and the window shows the row stored with
    // the name typed here; saved again, the name is written over the stored row.
    void aFirstRunSaveAfterAnotherWorkstationsAddsNoSecondRow() {
        OpenedInstallation installation;
        QVERIFY2(installation.ok(), qPrintable(installation.error()));
        // The window opens in first-run mode with no row in the table; the other connection then
        // adds a row with an empty RowAsShown.
        QVERIFY(openFirstRun());
        std::unique_ptr<Database> other = Database::open(installation.files.keySystemPath());
        QVERIFY(other);
        const CompanyDetails theirs{QStringLiteral("Quayside Security"),
                                    QStringLiteral("9 Dock Street"),
                                    QString(),
                                    QString(),
                                    QString(),
                                    QString()};
        QVERIFY(WriteCompanyRow(*other, theirs, RowAsShown()));
        // Select-all, then the name replaces whatever the box held.
        QTest::mouseClick(field<QLineEdit>("txtCompanyName"), Qt::LeftButton);
        QTest::keyClick(field<QLineEdit>("txtCompanyName"), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field<QLineEdit>("txtCompanyName"), QStringLiteral("Harbour Locks"));
        click("cmdSave");
        QCOMPARE(installation.messages.texts(),
                 QStringList{ChangedMeanwhileMessage(QStringLiteral("The company information"))});
        // The refused save adds no second row. The window keeps the typed name, takes the other
        // side's address, and does not go on to the logon window.
        const CompanyRow row = storedRow();
        QCOMPARE(row.rows, 1);
        QCOMPARE(row.companyFields.first(), theirs.name);
        QCOMPARE(field<QLineEdit>("txtCompanyName")->text(), QStringLiteral("Harbour Locks"));
        QCOMPARE(field<QLineEdit>("txtCompanyAddress")->text(), theirs.address);
        QVERIFY(!registry().isLoaded(QStringLiteral("frmLogon")));

        // The second save writes the name over that single row, with no further message.
        click("cmdSave");
        QCOMPARE(installation.messages.texts().size(), 1);
        QCOMPARE(storedRow().rows, 1);
        QCOMPARE(storedRow().companyFields,
                 QStringList({QStringLiteral("Harbour Locks"), theirs.address, QString(), QString()}));
    }

    // A second program process saves another slogan and another address while the window shows the row; here a slogan
    // and a memo were typed. The refused Save shows the file: the address as stored there, the slogan and the memo as
    // typed here (the slogan changed at both places too). The next Save writes the typing over the file's row.
    void typedFieldsStayOverAChangeAtAnotherWorkstation() {
        OpenedInstallation installation;
        QVERIFY2(installation.ok(), qPrintable(installation.error()));
        const CompanyDetails stored{
            QStringLiteral("Harbour Locks"), QStringLiteral("1 Quay Road"), QString(), QString(), QString(), QString()};
        QVERIFY(openFromMainPage(stored));
        // A slogan and a memo are typed here before the second process writes.
        WindowDriving::clickOn(field<QLineEdit>("txtCompanySlogan"));
        QTest::keyClicks(field<QLineEdit>("txtCompanySlogan"), QStringLiteral("Open all hours"));
        WindowDriving::clickOn(field<QLineEdit>("txtCompanyMemo"));
        QTest::keyClicks(field<QLineEdit>("txtCompanyMemo"), QStringLiteral("Since 1950"));
        // Each call runs a second program process that saves one field of row 0; the test requires
        // a result of 0 from each. The first writes the slogan, the second the address.
        QCOMPARE(OtherWorkstationWrites({QStringLiteral("save-company"), QStringLiteral("0"), QStringLiteral("slogan"),
                                         QStringLiteral("Keys while you wait")}),
                 0);
        QCOMPARE(OtherWorkstationWrites({QStringLiteral("save-company"), QStringLiteral("0"), QStringLiteral("address"),
                                         QStringLiteral("9 Dock Street")}),
                 0);

        click("cmdSave");
        QCOMPARE(installation.messages.texts(),
                 QStringList{ChangedMeanwhileMessage(QStringLiteral("The company information"))});
        // After the refusal the file holds the other process's address and slogan.
        QCOMPARE(storedRow().companyFields, QStringList({stored.name, QStringLiteral("9 Dock Street"),
                                                         QStringLiteral("Keys while you wait"), QString()}));
        // The window shows the file's address, but keeps the slogan and memo typed here, even
        // though the slogan was also changed in the file.
        QCOMPARE(field<QLineEdit>("txtCompanyName")->text(), stored.name);
        QCOMPARE(field<QLineEdit>("txtCompanyAddress")->text(), QStringLiteral("9 Dock Street"));
        QCOMPARE(field<QLineEdit>("txtCompanySlogan")->text(), QStringLiteral("Open all hours"));
        QCOMPARE(field<QLineEdit>("txtCompanyMemo")->text(), QStringLiteral("Since 1950"));

        // The second Save writes the typing over the file's row, keeps their address and closes
        // the window.
        click("cmdSave");
        QCOMPARE(installation.messages.texts().size(), 1);
        QCOMPARE(storedRow().companyFields,
                 QStringList({stored.name, QStringLiteral("9 Dock Street"), QStringLiteral("Open all hours"),
                              QStringLiteral("Since 1950")}));
        QTRY_VERIFY(!registry().isLoaded(CompanyWindow));
    }

    // Every field of the window changed here while a second program process saves another address (or, where the
    // address is typed here, another slogan): the refused Save keeps what was typed or chosen, and the second Save
    // stores it over the file's row, read back from the file.
    void everyTypedFieldStaysOverAChangeAtAnotherWorkstation_data() {
        // One row per box, covering all six boxes the operator can change.
        QTest::addColumn<QString>("box");
        QTest::newRow("name") << QStringLiteral("txtCompanyName");
        QTest::newRow("address") << QStringLiteral("txtCompanyAddress");
        QTest::newRow("slogan") << QStringLiteral("txtCompanySlogan");
        QTest::newRow("memo") << QStringLiteral("txtCompanyMemo");
        QTest::newRow("key policy") << QStringLiteral("txtKeyPolicy");
        QTest::newRow("logo path") << QStringLiteral("txtPicPath");
    }
    void everyTypedFieldStaysOverAChangeAtAnotherWorkstation() {
        QFETCH(QString, box);
        OpenedInstallation installation;
        QVERIFY2(installation.ok(), qPrintable(installation.error()));
        QTemporaryDir dir;
        const QString oldLogo = picture(dir, "old.bmp");
        const CompanyDetails stored{QStringLiteral("Harbour Locks"),     QStringLiteral("1 Quay Road"),
                                    QStringLiteral("Keys cut"),          QStringLiteral("Memo"),
                                    QStringLiteral("Keys on signature"), oldLogo};
        // Every field, including the policy and the logo, starts with a stored value, so any field
        // written by mistake shows up in the comparison.
        QVERIFY(openFromMainPage(stored));
        const QString typed = QStringLiteral("Typed here");
        const QString newLogo = picture(dir, "new.bmp");
        if (box == QLatin1String("txtKeyPolicy")) {
            auto* policy = field<QPlainTextEdit>("txtKeyPolicy");
            WindowDriving::clickOn(policy);
            QTest::keyClick(policy, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(policy, typed);
        } else if (box == QLatin1String("txtPicPath")) {
            // The logo path changes by browsing to the new picture. clearShown drops the record of
            // that dialog, so only the later refusal message is counted.
            installation.messages.text(newLogo);
            click("cmdBrowse2");
            installation.messages.clearShown();
        } else {
            auto* line = field<QLineEdit>(qPrintable(box));
            WindowDriving::clickOn(line);
            QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(line, typed);
        }
        // The other process changes the address, or the slogan when the address is the box typed
        // here, so the two sides never change the same field.
        const bool addressTyped = box == QLatin1String("txtCompanyAddress");
        QCOMPARE(OtherWorkstationWrites({QStringLiteral("save-company"), QStringLiteral("0"),
                                         addressTyped ? QStringLiteral("slogan") : QStringLiteral("address"),
                                         QStringLiteral("Theirs")}),
                 0);

        click("cmdSave");
        QCOMPARE(installation.messages.texts(),
                 QStringList{ChangedMeanwhileMessage(QStringLiteral("The company information"))});
        // Reads the changed box back after the refusal; the policy is a plain-text box, every
        // other box a line edit.
        const QString kept = box == QLatin1String("txtKeyPolicy") ? field<QPlainTextEdit>("txtKeyPolicy")->toPlainText()
                                                                  : field<QLineEdit>(qPrintable(box))->text();
        QCOMPARE(kept, box == QLatin1String("txtPicPath") ? newLogo : typed);
        QCOMPARE(field<QLineEdit>(addressTyped ? "txtCompanySlogan" : "txtCompanyAddress")->text(),
                 QStringLiteral("Theirs"));

        click("cmdSave");
        QCOMPARE(installation.messages.texts().size(), 1);
        const CompanyRow row = storedRow();
        QCOMPARE(row.rows, 1);
        // Gives the value each field should hold after the second Save. For the "address" row: the
        // address is the typed text, the slogan holds the other process's text, and name, memo,
        // policy and logo are as stored.
        const auto expected = [&](const char* name, const QString& before) {
            if (box == QLatin1String(name))
                return box == QLatin1String("txtPicPath") ? newLogo : typed;
            if ((addressTyped && qstrcmp(name, "txtCompanySlogan") == 0) ||
                (!addressTyped && qstrcmp(name, "txtCompanyAddress") == 0))
                return QStringLiteral("Theirs");
            return before;
        };
        QCOMPARE(row.companyFields,
                 QStringList({expected("txtCompanyName", stored.name), expected("txtCompanyAddress", stored.address),
                              expected("txtCompanySlogan", stored.slogan), expected("txtCompanyMemo", stored.memo)}));
        // The four pieces, joined, must equal the whole expected policy.
        QCOMPARE(row.policy.join(QString()), expected("txtKeyPolicy", stored.keyPolicy));
        QCOMPARE(row.logo, expected("txtPicPath", oldLogo));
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
        // One message names the held file by its native path. The window stays open, no logon
        // follows, the title stays empty and no row is added.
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

// Creates the application and runs every private slot as a test; the moc include is needed because
// this Q_OBJECT class is defined in the .cpp file.
QTEST_MAIN(TestCompanyInfo)
#include "tst_companyinfo.moc"
