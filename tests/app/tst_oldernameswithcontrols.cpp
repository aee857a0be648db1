/*
 * Writes bidirectional control characters straight into a key label, a department, two key users
 * and a door label. It then opens the main page and checks its user, active door and key ID lists.
 * Each list is filled by clicking the key cell at index 1 and then the list's button. The expected
 * lines show the names with the controls removed.
 */
#include "common/FixedWidthText.h"
#include "fixtures/TypedKeyStates.h"
#include "platform/NameForm.h"

#include <QPushButton>
#include <QtTest>
#include <algorithm>

// Names an older version stored with direction controls, planted by plain SQL as it left them: the main page's lists
// show each name without them, so that no line reads as another's (a holder whose last name begins with an override
// never reads "x Smith John - SALES" turned around; a door "D-777" never takes its description into its label), and
// the key's rows still find one another by the names as stored.
namespace {

// True when IsDirectionControl reports any character of the line.
bool holdsDirectionControl(const QString& line) {
    return std::any_of(line.begin(), line.end(), [](QChar c) { return IsDirectionControl(c.unicode()); });
}

} // namespace

class TestOlderNamesWithControls : public QObject {
    Q_OBJECT

private slots:
    void mainPageListsShowNamesWithoutDirectionControls() {
        OpenedKeySystem system;
        QVERIFY(system.created());
        const int s = system.systemID;
        // A right-to-left override sits between AB and 12; the key list is later searched for
        // lines starting "AB12".
        const QString keyID = QStringLiteral("AB\u202E12");
        // Cuts of page 1, position 1; their first numberOfPins characters select the rows to
        // relabel below.
        const QString cuts = system.db()
                                 .scalar(QStringLiteral("SELECT Cuts FROM Patterns WHERE SystemNumber = ? AND "
                                                        "PageNumber = 1 AND Position = 1"),
                                         {s})
                                 .toString();
        QVERIFY(!cuts.isEmpty());
        // Updates every pattern whose cuts share that prefix, not only one cell; the department
        // carries a right-to-left mark.
        QVERIFY(system.db().exec(QStringLiteral("UPDATE Patterns SET Label = ?, Department = ?, Description = ?, "
                                                "AlphaCode = '01/02/2020' WHERE SystemNumber = ? AND substr(Cuts, 1, "
                                                "?) = ?"),
                                 {KeyIDText(keyID), QStringLiteral("SA\u200FLES"), QStringLiteral("Front"), s,
                                  system.definition.numberOfPins.toInt(),
                                  cuts.left(system.definition.numberOfPins.toInt())}));
        // User 80's last name is an override followed by x, and the first name ends with a
        // left-to-right mark; both users are on the planted key, units 1 and 2.
        for (const auto& [user, last, first, unit] :
             {std::tuple{"77", "Smith", "John", "1"}, std::tuple{"80", "\u202Ex", "Plain\u200E", "2"}}) {
            QVERIFY(system.db().exec(QStringLiteral("INSERT INTO KeyUsers (SystemNumber, UserIDNumber, Lastname, "
                                                    "Firstname, Department) VALUES (?, ?, ?, ?, 'SALES')"),
                                     {s, QString::fromUtf8(user), QString::fromUtf8(last), QString::fromUtf8(first)}));
            QVERIFY(system.db().exec(
                QStringLiteral("INSERT INTO UsertoUnit (SystemNumber, KeyID, UnitID, UserID) VALUES (?, ?, ?, ?)"),
                {s, KeyIDText(keyID), QString::fromUtf8(unit), QString::fromUtf8(user)}));
        }
        // The door label holds an override before 777, on the same key, and has no DoorID given.
        QVERIFY(system.db().exec(QStringLiteral("INSERT INTO Doors (SystemNumber, DoorLabel, DoorDescription, "
                                                "CutsLabel) VALUES (?, ?, 'Plain room', ?)"),
                                 {s, QStringLiteral("D-\u202E777"), KeyIDText(keyID)}));
        frmMain* page = TypedKeyStates::showMainPage();
        QVERIFY(page);

        // The key cell is clicked again before each list button, so every list is filled for the
        // planted key.
        WindowDriving::clickOn(page->ChgKey[1]);
        WindowDriving::clickOn(page->cmdListUsers);
        QCOMPARE(page->lstKeyUsers->count(), 2);
        // User 80 must read "x Plain": both controls are dropped and the names keep their stored
        // order.
        QCOMPARE(QStringList({page->lstKeyUsers->line(0), page->lstKeyUsers->line(1)}),
                 QStringList({QStringLiteral("1 - 77   Smith John"), QStringLiteral("2 - 80   x Plain")}));

        WindowDriving::clickOn(page->ChgKey[1]);
        WindowDriving::clickOn(page->cmdListDoors);
        QCOMPARE(page->lstActiveDoors->count(), 1);
        // The label shows as D-777, followed by its description.
        QCOMPARE(page->lstActiveDoors->line(0), QStringLiteral("D-777     Plain room"));

        WindowDriving::clickOn(page->ChgKey[1]);
        WindowDriving::clickOn(page->cmdKeyList);
        QStringList keyLines;
        for (int i = 0; i < page->lstAllIDs->count(); ++i) {
            // Matching on "AB12", the label without its override, must find exactly one line.
            if (page->lstAllIDs->line(i).startsWith(QLatin1String("AB12")))
                keyLines << page->lstAllIDs->line(i);
        }
        QCOMPARE(keyLines.size(), 1);
        QVERIFY2(!holdsDirectionControl(keyLines.first()), qPrintable(keyLines.first()));
        // The line must end with the department, SALES without its mark, and then the description
        // Front.
        QVERIFY2(keyLines.first().endsWith(QLatin1String(" SALES   Front")), qPrintable(keyLines.first()));
    }
};

QTEST_MAIN(TestOlderNamesWithControls)
#include "tst_oldernameswithcontrols.moc"
