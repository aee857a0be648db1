#include "HolderFixture.h"
#include "common/WriteChecks.h"
#include "fixtures/ListPicks.h"
#include "fixtures/MainPageStandIn.h"
#include "fixtures/WindowDriving.h"
#include "holders/HolderWindows.h"
#include "platform/FieldNavigation.h"
#include "platform/NameForm.h"
#include "platform/ShownName.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {

const QString Window = QStringLiteral("frmKeyUsers");
const QString AA1Line = QStringLiteral("AA1         -  OFFICE");

} // namespace

// The key users window on an older file whose names read alike: key users, departments and the key users' departments
// that differ only by a direction control an older version stored. What the window shows reads alike; what it picks
// and writes is the row picked, as the file holds it.
class TestKeyUserTwins : public QObject {
    Q_OBJECT

    std::unique_ptr<HolderFixture> f;

    QWidget* window() { return WindowRegistry::instance().window(Window); }
    QListWidget* list(const char* name) { return window()->findChild<QListWidget*>(QLatin1String(name)); }
    QLineEdit* box(const char* name) { return window()->findChild<QLineEdit*>(QLatin1String(name)); }
    QPushButton* button(const char* name) { return window()->findChild<QPushButton*>(QLatin1String(name)); }
    QComboBox* department() { return window()->findChild<QComboBox*>(QStringLiteral("cmbDepartment")); }
    ScriptedMessages& messages() { return f->install->messages; }
    static Database& db() { return HolderFixture::db(); }

    static QStringList lines(const QListWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    QWidget* open() { return WindowDriving::showActive(Window); }
    void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // A click on the first line that starts with `text`.
    bool clickLine(QListWidget* l, const QString& text) {
        const QList<QListWidgetItem*> found = l->findItems(text, Qt::MatchStartsWith);
        if (found.isEmpty())
            return false;
        l->scrollToItem(found.first());
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(found.first()).center());
        return true;
    }
    // A click on the one line that shows `text` anywhere in it.
    bool clickLineWith(QListWidget* l, const QString& text) {
        const QList<QListWidgetItem*> found = l->findItems(text, Qt::MatchContains);
        if (found.size() != 1)
            return false;
        l->scrollToItem(found.first());
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(found.first()).center());
        return true;
    }

private slots:
    void initTestCase() {
        RegisterHolderWindows();
        MainPageStandIn::registerAsMainPage();
        FieldNavigation::install();
    }
    void init() {
        f = std::make_unique<HolderFixture>();
        QVERIFY2(f->ok(), qPrintable(f->error()));
        f->addKey(QStringLiteral("AA1"), QStringLiteral("OFFICE"), 0);
        WindowRegistry::instance().load(QStringLiteral("frmMain"));
    }
    void cleanup() { f.reset(); }

    // Departments of an older file whose names an older version stored with a direction control, two of them twins
    // that read alike ("DEPT X", and "DEPT X" after a right-to-left embedding), stored in either order. The box lists
    // them by what it shows, never by a control; the item picked, or the shown user's department left as shown, is
    // stored as the file holds it (the picked twin, never the other); a department typed is stored as typed.
    void departmentBoxStoresTheNamePicked_data() {
        QTest::addColumn<bool>("plainFirst");    // the plain twin is stored before the other
        QTest::addColumn<QString>("userDept");   // user 78's department as stored
        QTest::addColumn<QString>("pick");       // the stored name of the item picked; empty: none
        QTest::addColumn<QString>("typed");      // typed into the box instead; empty: none
        QTest::addColumn<QString>("stored");     // user 78's department read back
        QTest::addColumn<bool>("throughTheBox"); // the focus passes through the box on the way to the phone
        const QString plain = QStringLiteral("DEPT X");
        const QString turned = QStringLiteral("\u202BDEPT X");
        QTest::newRow("plain twin picked, stored first") << true << "BETA" << plain << "" << plain << false;
        QTest::newRow("turned twin picked, stored second") << true << "BETA" << turned << "" << turned << false;
        QTest::newRow("plain twin picked, stored second") << false << "BETA" << plain << "" << plain << false;
        QTest::newRow("turned twin picked, stored first") << false << "BETA" << turned << "" << turned << false;
        QTest::newRow("turned twin left as shown") << true << turned << ""
                                                   << "" << turned << false;
        QTest::newRow("plain twin left as shown") << false << plain << ""
                                                  << "" << plain << false;
        QTest::newRow("a new department typed") << true << turned << ""
                                                << "plant"
                                                << "PLANT" << false;
        QTest::newRow("turned twin picked, passed through")
            << true << "BETA" << QStringLiteral("\u202BDEPT X") << "" << QStringLiteral("\u202BDEPT X") << true;
        // A form no item of the box holds exactly: passing through the box matches it to an item as it reads, which the
        // user did not pick.
        QTest::newRow("a third form left as shown, passed through") << true << QStringLiteral("\u202ADEPT X") << ""
                                                                    << "" << QStringLiteral("\u202ADEPT X") << true;
    }
    void departmentBoxStoresTheNamePicked() {
        QFETCH(bool, plainFirst);
        QFETCH(QString, userDept);
        QFETCH(QString, pick);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, throughTheBox);
        QStringList departments{QStringLiteral("BETA"), QStringLiteral("\u202EALPHA")};
        departments.insert(1, plainFirst ? QStringLiteral("DEPT X") : QStringLiteral("\u202BDEPT X"));
        departments.insert(2, plainFirst ? QStringLiteral("\u202BDEPT X") : QStringLiteral("DEPT X"));
        for (const QString& name : std::as_const(departments))
            QVERIFY(
                db().exec(QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (3, ?)"), {name}));
        f->addUser(QStringLiteral("78"), QStringLiteral("Doe"), QStringLiteral("Jane"), userDept);
        QVERIFY(open());
        QStringList shown;
        for (int i = 0; i < department()->count(); ++i)
            shown << department()->itemText(i);
        QCOMPARE(shown, QStringList({"ALPHA", "BETA", "DEPT X", "DEPT X"}));

        QVERIFY(clickLine(list("lstKeyHolders"), QStringLiteral("78 ")));
        QCOMPARE(department()->currentText(), WithoutDirectionControls(userDept));
        if (!pick.isEmpty()) {
            int item = -1;
            for (int i = 0; i < department()->count(); ++i) {
                if (StoredIdentityOf(department(), i) == QVariant(pick))
                    item = i;
            }
            QVERIFY(ListPicks::pickItemFromList(department(), item));
        }
        if (!typed.isEmpty()) {
            WindowDriving::clickOn(department()->lineEdit());
            department()->lineEdit()->selectAll();
            QTest::keyClicks(department()->lineEdit(), typed);
        }
        if (throughTheBox)
            WindowDriving::clickOn(department()->lineEdit());
        WindowDriving::typeInto(box("txtWorkPhone"), QStringLiteral("555-0178"));
        click(button("cmdAddUser"));
        QCOMPARE(messages().texts(), QStringList());
        const auto hex = [](const QString& text) { return QString::fromLatin1(text.toUtf8().toHex().toUpper()); };
        QCOMPARE(HolderFixture::column(QStringLiteral("SELECT hex(Department) || '|' || WorkPhone FROM KeyUsers")),
                 QStringList({hex(stored) + QStringLiteral("|555-0178")}));
        if (typed.isEmpty())
            QCOMPARE(HolderFixture::column(QStringLiteral("SELECT Department FROM Department ORDER BY rowid")),
                     departments);
        else
            QCOMPARE(HolderFixture::column(QStringLiteral("SELECT Department FROM Department ORDER BY rowid")),
                     departments + QStringList{stored});
    }

    // Key users of an older file whose user IDs differ only by a direction control (U1 and U, left-to-right mark, 1),
    // in departments that do the same (DEPT X, and DEPT X after a right-to-left embedding): both lines read alike. Each
    // command acts on the twin picked, read back from the file; the other twin, and every name left as shown, keeps
    // its stored bytes.
    void directionControlTwinsActOnThePickedRow_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("picked"); // 0: U1 Ames Ann, 1: the other, Best Bea
        for (const char* command : {"save", "assign", "return", "lost", "delete", "show keys"}) {
            for (int picked : {0, 1})
                QTest::addRow("%s, twin %d", command, picked) << QString::fromLatin1(command) << picked;
        }
    }
    void directionControlTwinsActOnThePickedRow() {
        QFETCH(QString, command);
        QFETCH(int, picked);
        const QStringList ids{QStringLiteral("U1"), QStringLiteral("U\u200E1")};
        const QStringList departments{QStringLiteral("DEPT X"), QStringLiteral("\u202BDEPT X")};
        const QStringList lastnames{QStringLiteral("Ames"), QStringLiteral("Best")};
        const QStringList firstnames{QStringLiteral("Ann"), QStringLiteral("Bea")};
        const QStringList held{QStringLiteral("3"), QStringLiteral("5")};
        for (const QString& name : departments)
            QVERIFY(
                db().exec(QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (3, ?)"), {name}));
        for (int twin : {0, 1})
            f->addUser(ids[twin], lastnames[twin], firstnames[twin], departments[twin]);
        for (const char* unit : {"3", "5", "7"})
            f->addUnit(QStringLiteral("AA1"), QLatin1String(unit));
        if (command != QLatin1String("delete")) {
            for (int twin : {0, 1})
                f->assignUnit(QStringLiteral("AA1"), held[twin], ids[twin]);
        }
        const QString users = QStringLiteral("SELECT hex(UserIDNumber) || '|' || Lastname || '|' || hex(Department) || "
                                             "'|' || ifnull(WorkPhone, '') FROM KeyUsers ORDER BY rowid");
        const QString holdings = QStringLiteral("SELECT UnitID || '|' || hex(UserID) FROM UsertoUnit ORDER BY UnitID");
        const auto hex = [](const QString& text) { return QString::fromLatin1(text.toUtf8().toHex().toUpper()); };
        const auto userRow = [&](int twin, const QString& phone) {
            return hex(ids[twin]) + '|' + lastnames[twin] + '|' + hex(departments[twin]) + '|' + phone;
        };
        const auto holding = [&](const QString& unit, int twin) { return unit + '|' + hex(ids[twin]); };
        QVERIFY(open());
        QVERIFY(clickLine(list("lstKeyIDs"), AA1Line));
        QCOMPARE(lines(list("lstKeyHolders")), QStringList({"U1 Ames Ann - DEPT X", "U1 Best Bea - DEPT X"}));
        QVERIFY(clickLineWith(list("lstKeyHolders"), lastnames[picked]));
        QCOMPARE(box("txtUserNumber")->text(), QStringLiteral("U1"));
        QCOMPARE(department()->currentText(), QStringLiteral("DEPT X"));

        if (command == QLatin1String("save")) {
            WindowDriving::typeInto(box("txtWorkPhone"), QStringLiteral("555-0101"));
            click(button("cmdAddUser"));
            QCOMPARE(messages().texts(), QStringList());
            QCOMPARE(HolderFixture::column(users), QStringList({userRow(0, picked == 0 ? "555-0101" : ""),
                                                                userRow(1, picked == 1 ? "555-0101" : "")}));
        } else if (command == QLatin1String("assign")) {
            QVERIFY(clickLine(list("lstUnitID"), QStringLiteral("7")));
            click(button("cmdAssign"));
            QCOMPARE(messages().texts(), QStringList());
            QCOMPARE(HolderFixture::column(holdings),
                     QStringList({holding("3", 0), holding("5", 1), holding("7", picked)}));
        } else if (command == QLatin1String("return") || command == QLatin1String("lost")) {
            const bool lost = command == QLatin1String("lost");
            QVERIFY(clickLineWith(list("lstKeyUsers"), lastnames[picked]));
            messages().text(QStringLiteral("R-1"));
            click(button(lost ? "cmdLost" : "cmdRemove"));
            QCOMPARE(HolderFixture::column(holdings), QStringList({holding(held[1 - picked], 1 - picked)}));
            QCOMPARE(
                HolderFixture::column(QStringLiteral("SELECT UnitID || '|' || UserName || '|' || hex(UserDepartment) "
                                                     "FROM %1")
                                          .arg(lost ? "LostKeys" : "ReturnKey")),
                QStringList({held[picked] + '|' + lastnames[picked] + ", " + firstnames[picked] + '|' +
                             hex(departments[picked])}));
        } else if (command == QLatin1String("delete")) {
            messages().answer(Messages::Answer::Yes);
            click(button("cmdDeleteUser"));
            QCOMPARE(HolderFixture::column(users), QStringList({userRow(1 - picked, "")}));
        } else {
            click(button("cmdShowKeys"));
            QCOMPARE(lines(list("lstUserList")).size(), 1);
            QVERIFY2(lines(list("lstUserList"))
                         .first()
                         .startsWith(KeyIDText(QStringLiteral("AA1")) + "  " + held[picked] + "  "),
                     qPrintable(lines(list("lstUserList")).join('|')));
        }
        if (command != QLatin1String("save") && command != QLatin1String("delete"))
            QCOMPARE(HolderFixture::column(users), QStringList({userRow(0, ""), userRow(1, "")}));
    }

    // The twin the window shows is deleted at another workstation, its fields kept to be added again: the other twin
    // now holds its user ID (the two read alike, and a user ID is one user's), so Save User under it is refused. The
    // message says a free user ID is needed, not that Save User adds it; typed one, Save User adds it with the fields
    // kept, and the other twin stays as stored.
    void aDeletedTwinIsAddedAgainUnderAFreeID_data() {
        QTest::addColumn<int>("picked");
        QTest::newRow("U1 deleted") << 0;
        QTest::newRow("U, mark, 1 deleted") << 1;
    }
    void aDeletedTwinIsAddedAgainUnderAFreeID() {
        QFETCH(int, picked);
        const QStringList ids{QStringLiteral("U1"), QStringLiteral("U\u200E1")};
        const QStringList lastnames{QStringLiteral("Ames"), QStringLiteral("Best")};
        const QStringList firstnames{QStringLiteral("Ann"), QStringLiteral("Bea")};
        for (int twin : {0, 1})
            f->addUser(ids[twin], lastnames[twin], firstnames[twin], QStringLiteral("SALES"));
        QVERIFY(open());
        QVERIFY(clickLineWith(list("lstKeyHolders"), lastnames[picked]));
        WindowDriving::typeInto(box("txtWorkPhone"), QStringLiteral("555-0199"));
        {
            std::unique_ptr<Database> other = Database::open(Shared().KeySystemPath);
            QVERIFY(other);
            QVERIFY(other->exec(QStringLiteral("DELETE FROM KeyUsers WHERE CAST(UserIDNumber AS BLOB) = ?"),
                                {ids[picked].toUtf8()}));
        }
        const QString users = QStringLiteral("SELECT hex(UserIDNumber) || '|' || Lastname || '|' || "
                                             "ifnull(WorkPhone, '') FROM KeyUsers ORDER BY rowid");
        const auto hex = [](const QString& text) { return QString::fromLatin1(text.toUtf8().toHex().toUpper()); };
        const QString otherTwin = hex(ids[1 - picked]) + '|' + lastnames[1 - picked] + '|';
        const QString otherName = firstnames[1 - picked] + ' ' + lastnames[1 - picked];

        click(button("cmdAddUser"));
        QCOMPARE(messages().texts(),
                 QStringList({DeletedMeanwhileMessage(QStringLiteral("The key user U1")) +
                              QStringLiteral(" User ID U1 now belongs to %1: to add it again as a new key user, type a "
                                             "user ID no key user holds and click Save User.")
                                  .arg(otherName)}));
        QCOMPARE(box("txtUserNumber")->text(), QStringLiteral("U1"));
        QCOMPARE(box("txtWorkPhone")->text(), QStringLiteral("555-0199"));
        // What the message says holds: Save User under U1 is refused.
        click(button("cmdAddUser"));
        QCOMPARE(messages().texts().size(), 2);
        QVERIFY2(
            messages().texts().last().startsWith(QStringLiteral("User ID U1 already belongs to %1.").arg(otherName)),
            qPrintable(messages().texts().last()));
        QCOMPARE(HolderFixture::column(users), QStringList({otherTwin}));

        // A free user ID typed, Save User adds the user with the fields kept.
        WindowDriving::clickOn(box("txtUserNumber"));
        box("txtUserNumber")->selectAll();
        QTest::keyClicks(box("txtUserNumber"), QStringLiteral("U2"));
        click(button("cmdAddUser"));
        QCOMPARE(messages().texts().size(), 2);
        QCOMPARE(HolderFixture::column(users),
                 QStringList(
                     {otherTwin, hex(QStringLiteral("U2")) + '|' + lastnames[picked] + QStringLiteral("|555-0199")}));
    }

    // Two units of a key an older version stored with bytes that are not valid UTF-8, which both show as 6 and a
    // replacement character: the line picked is assigned, or deleted, as its own unit row, the other left as stored.
    void unitsThatShowAlikeActAsTheLinePicked_data() {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<int>("line");
        for (bool deleting : {false, true}) {
            for (int line : {0, 1})
                QTest::addRow("%s, line %d", deleting ? "deleted" : "assigned", line) << deleting << line;
        }
    }
    void unitsThatShowAlikeActAsTheLinePicked() {
        QFETCH(bool, deleting);
        QFETCH(int, line);
        const QList<QByteArray> units{QByteArray("6\x80"), QByteArray("6\xFF")};
        for (qsizetype i = 0; i < units.size(); ++i)
            QVERIFY(db().exec(QStringLiteral("INSERT INTO KeyUnit (SystemNumber, UnitIDNumber, UnitID, KeyID) VALUES "
                                             "(3, ?, CAST(? AS TEXT), ?)"),
                              {300006 + i, units[i], KeyIDText(QStringLiteral("AA1"))}));
        f->addUser(QStringLiteral("77"), QStringLiteral("Smith"), QStringLiteral("John"), QStringLiteral("SALES"));
        QVERIFY(open());
        QVERIFY(clickLine(list("lstKeyIDs"), AA1Line));
        const QString shown = QStringLiteral("6\uFFFD");
        QCOMPARE(lines(list("lstUnitID")), QStringList({shown, shown}));
        QListWidget* unitList = list("lstUnitID");
        if (!deleting)
            QVERIFY(clickLine(list("lstKeyHolders"), QStringLiteral("77 ")));
        QTest::mouseClick(unitList->viewport(), Qt::LeftButton, {},
                          unitList->visualItemRect(unitList->item(line)).center());
        if (deleting) {
            messages().answer(Messages::Answer::Yes);
            click(button("cmdDeleteUnit"));
        } else {
            click(button("cmdAssign"));
        }
        QCOMPARE(messages().texts().size(), deleting ? 1 : 0);
        const QString unitsOf = QStringLiteral("SELECT hex(UnitID) FROM %1 ORDER BY rowid");
        const QString picked = QString::fromLatin1(units[line].toHex().toUpper());
        const QString other = QString::fromLatin1(units[1 - line].toHex().toUpper());
        if (deleting) {
            QCOMPARE(HolderFixture::column(unitsOf.arg("KeyUnit")), QStringList({other}));
        } else {
            QCOMPARE(HolderFixture::column(unitsOf.arg("UsertoUnit")), QStringList({picked}));
            QCOMPARE(HolderFixture::column(unitsOf.arg("KeyUnit")),
                     QStringList({QString::fromLatin1(units[0].toHex().toUpper()),
                                  QString::fromLatin1(units[1].toHex().toUpper())}));
        }
        QCOMPARE(lines(list("lstUnitID")), QStringList({shown}));
    }
};

QTEST_MAIN(TestKeyUserTwins)
#include "tst_keyusertwins.moc"
