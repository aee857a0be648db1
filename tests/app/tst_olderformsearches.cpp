/*
 * Types names planted in older stored forms into each search box of the search, doors, key users
 * and picker windows. After each search it checks three things: the matching row is listed, a
 * chosen other row is not, and no message appears. Before each test function and data row, init
 * opens a fresh key system, relabels two cells on page 2 and adds three doors and two key users.
 * It then compares what it planted before any window opens, and cleanup unloads the windows before
 * dropping the system. The data-driven cases share one five-column table and verifySearch, which
 * ends by reading every planted row back unchanged.
 */
#include "app/ProgramWindows.h"
#include "common/FixedWidthText.h"
#include "common/SharedState.h"
#include "fixtures/OpenedKeySystem.h"
#include "fixtures/WindowDriving.h"
#include "platform/Database.h"
#include "platform/FieldNavigation.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

// Names an older version stored in another form than a reader sees (an accent as a combining character, a zero-width
// space, blanks at the ends), looked for in every search box as the operator types them: each is found, and the rows
// stay as they were stored.
namespace {

// A combining acute accent, placed after its base letter, so the stored text differs character for
// character from a precomposed É typed at the keyboard.
const QString Acute = QStringLiteral("\u0301");
const QString ZeroWidthSpace = QStringLiteral("\u200B");

// The key IDs, door labels and key user ID as the older version stored them.
const QString CafeStored = QStringLiteral("CAFE") + Acute + QStringLiteral("-OLD");
// The zero-width space is the last character, so typing "ZW-1" gives the stored text minus one
// invisible character.
const QString ZeroWidthStored = QStringLiteral("ZW-1") + ZeroWidthSpace;
const QString DoorStored = QStringLiteral("DOOR-E") + Acute;
// Blanks on both ends: listsLineStarting needs a list line that begins with this exact text,
// leading blank included.
const QString BlankDoorStored = QStringLiteral(" BLANKDOOR ");
const QString UserStored = QStringLiteral("E") + Acute + QStringLiteral("602");

// The pages and cells of the two older keys.
constexpr int OlderPage = 2;
// Positions on OlderPage; findKeyByLabel expects Shared().CurrentPosition to equal the cell whose
// label was typed.
constexpr int CafeCell = 1;
constexpr int ZeroWidthCell = 2;

// Copies every line's text in list order; verifySearch also joins this with '|' as its failure
// message.
QStringList linesOf(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Whether some line of the list begins with the stored text.
bool listsLineStarting(const QListWidget* list, const QString& start) {
    const QStringList lines = linesOf(list);
    // Prefix match, so a line may carry further columns after the stored name; an empty list gives
    // false.
    return std::any_of(lines.cbegin(), lines.cend(), [&](const QString& line) { return line.startsWith(start); });
}

} // namespace

// QtTest calls init before every test function and every data row, and cleanup after, so no row
// sees another row's database or windows.
class TestOlderFormSearches : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenedKeySystem> m_system;

    Database& db() { return m_system->db(); }
    int system() const { return m_system->systemID; }

    // A failed statement fails the current test and reports the SQL text.
    void exec(const QString& sql, const QVariantList& values) { QVERIFY2(db().exec(sql, values), qPrintable(sql)); }

    // Overwrites label and description of an existing cell on OlderPage, passing the label through
    // KeyIDText, as addDoor does for the door's key.
    void setLabel(int position, const QString& label, const QString& description) {
        exec(QStringLiteral("UPDATE Patterns SET Label = ?, Description = ? WHERE SystemNumber = ? AND PageNumber = ? "
                            "AND Position = ?"),
             {KeyIDText(label), description, system(), OlderPage, position});
    }

    // DoorID is system times 10000 plus sequence, computed as a double; for system 3 and sequence
    // 2 that is 30002, so storedNames, ordering by DoorID, reads doors in sequence order.
    void addDoor(int sequence, const QString& label, const QString& keyID) {
        exec(QStringLiteral("INSERT INTO Doors (SystemNumber, DoorID, DoorLabel, DoorDescription, DoorLocation, "
                            "CutsLabel, Text1, LinkMapID) VALUES (?, ?, ?, 'Older door', 'West', ?, '', 0)"),
             {system(), double(system()) * 10000 + sequence, label, KeyIDText(keyID)});
    }

    // Every stored form of the fixture, read back: the windows only read them.
    QStringList storedNames() {
        // Page 2 and positions 1 and 2 are written into the SQL and must stay equal to OlderPage,
        // CafeCell and ZeroWidthCell.
        QStringList names;
        // Key labels by position, then doors by DoorID, then users by UserID: the same order
        // storedAtStart lists.
        for (const char* select : {"SELECT Label FROM Patterns WHERE SystemNumber = ? AND PageNumber = 2 AND "
                                   "Position IN (1, 2) ORDER BY Position",
                                   "SELECT DoorLabel FROM Doors WHERE SystemNumber = ? ORDER BY DoorID",
                                   "SELECT UserIDNumber FROM KeyUsers WHERE SystemNumber = ? ORDER BY UserID"}) {
            QSqlQuery rows = db().select(QLatin1String(select), {system()});
            while (rows.next())
                names << rows.value(0).toString();
        }
        return names;
    }

    // The two labels pass through KeyIDText as setLabel stored them, while door labels and user
    // IDs are stored as given.
    QStringList storedAtStart() {
        return {KeyIDText(CafeStored), KeyIDText(ZeroWidthStored), DoorStored,
                BlankDoorStored,       QStringLiteral("PLAIN"),    UserStored,
                QStringLiteral("A100")};
    }

    // A search box typed into as the operator does: a click on it, then the keys (a letter beyond ASCII as the
    // keyboard sends it, with its text).
    static void typeInto(QLineEdit* box, const QString& typed) {
        WindowDriving::activate(box->window());
        WindowDriving::clickOn(box);
        // Each QChar is one UTF-16 unit: those below 0x80 go through keyClick as their ASCII key,
        // others as an unknown key carrying the character as its text.
        for (const QChar c : typed) {
            if (c.unicode() < 0x80)
                QTest::keyClick(box, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        // Delivers events still queued after the last key before the caller reads the box and the
        // list.
        QCoreApplication::processEvents();
    }

    // The main page is shown first and the named window from there; the result may be checked by
    // the caller with QVERIFY.
    static QWidget* showFromMainPage(const QString& window) {
        WindowDriving::showActive(QStringLiteral("frmMain"));
        return WindowDriving::showActive(window);
    }

    // Table of a search box: which box of the window, what is typed, which list must show a line beginning with the
    // stored form, and a line of the list it must not show.
    static void searchColumns() {
        // Every search data function calls this first, and verifySearch fetches these same five
        // names and types, so both must change together.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("notListed");
    }

    // Order of checks: the box keeps the typed text, the list shows the stored form but not
    // notListed, no message was raised, and the stored rows are unchanged.
    void verifySearch(QWidget* window) {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, list);
        QFETCH(QString, listed);
        QFETCH(QString, notListed);
        QVERIFY(window);
        auto* searchBox = window->findChild<QLineEdit*>(box);
        auto* shown = window->findChild<QListWidget*>(list);
        QVERIFY(searchBox && shown);
        typeInto(searchBox, typed);
        // The box must keep every typed character, including the trailing blank of "ZW-1 ".
        QCOMPARE(searchBox->text(), typed);
        QVERIFY2(listsLineStarting(shown, listed), qPrintable(linesOf(shown).join(QLatin1Char('|'))));
        QVERIFY2(!listsLineStarting(shown, notListed), qPrintable(linesOf(shown).join(QLatin1Char('|'))));
        QVERIFY(m_system->messages.texts().isEmpty());
        QCOMPARE(storedNames(), storedAtStart());
    }

private slots:
    // Runs once, before the first test function.
    void initTestCase() {
        FieldNavigation::install();
        RegisterProgramWindows();
    }

    void init() {
        // A fresh system per test function and data row, released in cleanup.
        m_system = std::make_unique<OpenedKeySystem>(QStringLiteral("5"), QStringLiteral("24682"));
        QVERIFY2(m_system->created(), qPrintable(m_system->error()));
        // NumPins lives in shared state that outlives m_system, so each init sets it again.
        Shared().NumPins = 5;
        setLabel(CafeCell, CafeStored, QStringLiteral("Old cafe"));
        setLabel(ZeroWidthCell, ZeroWidthStored, QStringLiteral("Old store"));
        addDoor(1, DoorStored, CafeStored);
        addDoor(2, BlankDoorStored, ZeroWidthStored);
        // A third door with no key and a plain ASCII label, used as the row that must not be
        // listed.
        addDoor(3, QStringLiteral("PLAIN"), QString());
        // One user whose ID holds the combining accent and one plain user, A100, used as the
        // excluded line.
        exec(QStringLiteral("INSERT INTO KeyUsers (SystemNumber, UserIDNumber, Lastname, Firstname, Department) VALUES "
                            "(?, ?, 'Older', 'Form', ''), (?, 'A100', 'Plain', 'Anne', '')"),
             {system(), UserStored, system()});
        // Confirms the planted forms were stored as given before any window touches them; each
        // test repeats this comparison at its end.
        QCOMPARE(storedNames(), storedAtStart());
    }

    void cleanup() {
        // Windows are unloaded before the system they read from is dropped.
        WindowRegistry::instance().unloadAll();
        m_system.reset();
    }

    // The key search of the search window: Go shows the older key on the main page.
    void findKeyByLabel_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("position");
        // Precomposed É typed against the stored E plus combining accent; the next row also
        // changes the case.
        QTest::newRow("accent typed as one character") << QStringLiteral("CAFÉ-OLD") << CafeCell;
        QTest::newRow("in small letters") << QStringLiteral("café-old") << CafeCell;
        QTest::newRow("without the zero-width space") << QStringLiteral("ZW-1") << ZeroWidthCell;
    }
    void findKeyByLabel() {
        QFETCH(QString, typed);
        QFETCH(int, position);
        QWidget* window = showFromMainPage(QStringLiteral("frmFindKey"));
        QVERIFY(window);
        auto* label = window->findChild<QLineEdit*>(QStringLiteral("txtLabel"));
        auto* go = window->findChild<QPushButton*>(QStringLiteral("cmdFindLable"));
        QVERIFY(label && go);
        typeInto(label, typed);
        // After Go, the shared page and position must point at the older key and the main page
        // must be shown, with no message.
        QTest::mouseClick(go, Qt::LeftButton);
        QCOMPARE(m_system->messages.texts(), QStringList());
        QCOMPARE(Shared().CurrentPage, OlderPage);
        QCOMPARE(Shared().CurrentPosition, position);
        QVERIFY(WindowDriving::shown("frmMain"));
        QCOMPARE(storedNames(), storedAtStart());
    }

    // The search window's user and door lists.
    void searchWindowLists_data() {
        searchColumns();
        // "É6" is a prefix of the stored user ID typed with a precomposed É; A100 must not be
        // listed.
        QTest::newRow("user ID with its accent") << "txtUserSearch"
                                                 << "É6"
                                                 << "lstUserList" << UserStored << "A100";
        QTest::newRow("door with its accent") << "txtDoorSearch"
                                              << "door-é"
                                              << "lstDoors" << DoorStored << "PLAIN";
        // "BLANKD" finds the door stored with surrounding blanks, while DoorStored must drop out
        // of the list.
        QTest::newRow("door stored with blanks") << "txtDoorSearch"
                                                 << "BLANKD"
                                                 << "lstDoors" << BlankDoorStored << DoorStored;
    }
    void searchWindowLists() { verifySearch(showFromMainPage(QStringLiteral("frmFindKey"))); }

    // The doors window's door search and key search.
    void doorsWindowSearches_data() {
        searchColumns();
        QTest::newRow("door with its accent") << "txtSearchDoor"
                                              << "DOOR-É"
                                              << "lstAllDoors" << DoorStored << "PLAIN";
        QTest::newRow("door stored with blanks") << "txtSearchDoor"
                                                 << "BLANKDOOR"
                                                 << "lstAllDoors" << BlankDoorStored << DoorStored;
        QTest::newRow("key with its accent") << "txtSearchKey"
                                             << "CAFÉ"
                                             << "lstKeyIDs" << CafeStored << "ZW-1";
        // The trailing blank is typed as a real key, yet the key stored with a zero-width space
        // must still be listed.
        QTest::newRow("key without the zero-width space") << "txtSearchKey"
                                                          << "ZW-1 "
                                                          << "lstKeyIDs" << ZeroWidthStored << CafeStored;
    }
    void doorsWindowSearches() { verifySearch(showFromMainPage(QStringLiteral("frmDoors"))); }

    // The key users window's user search and key search.
    void keyUsersWindowSearches_data() {
        searchColumns();
        QTest::newRow("user ID with its accent") << "txtUserSearch"
                                                 << "É602"
                                                 << "lstKeyHolders" << UserStored << "A100";
        QTest::newRow("key with its accent") << "txtKeySearch"
                                             << "café-old"
                                             << "lstKeyIDs" << CafeStored << "ZW-1";
        QTest::newRow("key without the zero-width space") << "txtKeySearch"
                                                          << "ZW-1 "
                                                          << "lstKeyIDs" << ZeroWidthStored << CafeStored;
    }
    void keyUsersWindowSearches() { verifySearch(showFromMainPage(QStringLiteral("frmKeyUsers"))); }

    // The key searches of the doors-by-key and key issue chart pickers.
    void pickerSearches_data() {
        searchColumns();
        // Each picker gets two rows tagged "picker, description"; pickerSearches reads the window
        // name back out of that tag.
        for (const char* picker : {"frmDoorsList", "frmPrintKeyPages"}) {
            QTest::addRow("%s, key with its accent", picker) << "txtSearch"
                                                             << "CAFÉ-O"
                                                             << "lstAllKeys" << CafeStored << "ZW-1";
            QTest::addRow("%s, key without the zero-width space", picker)
                << "txtSearch"
                << "zw-1 "
                << "lstAllKeys" << ZeroWidthStored << CafeStored;
        }
    }
    void pickerSearches() {
        // The tag "frmDoorsList, key with its accent" gives "frmDoorsList", the window to open.
        const QString picker = QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(','), 0, 0);
        verifySearch(showFromMainPage(picker));
    }
};

QTEST_MAIN(TestOlderFormSearches)
#include "tst_olderformsearches.moc"
