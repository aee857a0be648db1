/*
 * Checks SaveKeyRecordRows, KeyIDHasIssuedUnits and KeyIDHasDoors against a key-system database
 * opened from the path SuppliedFiles gives, seeded afresh for every test by init(). Each test
 * builds a KeyRecordEdit with edit(), which also snapshots the stored record through
 * ReadKeyRecordShown, then saves it and reads the Patterns, AllKeys and Department tables back
 * through registerRows() and labelsOf(). Several tests open a second Database on the same file
 * between the snapshot and the save, standing for another workstation. For that to work, edit()
 * must be called before the other connection writes. The register is the AllKeys table, and the
 * key's pattern rows are the Patterns rows sharing one encoded cut string.
 */
#include "common/FixedWidthText.h"
#include "common/TextEncoder.h"
#include "common/WriteChecks.h"
#include "fixtures/SuppliedFiles.h"
#include "mainpage/KeyRecordSave.h"
#include "platform/Database.h"
#include "platform/StoredValue.h"

#include <QSqlQuery>
#include <QtTest>
#include <atomic>
#include <thread>

// The rows a save of the key panel writes, on a small system of four keys written by hand: the register keeps one
// cut string per key ID, and a refused key ID changes nothing.
class TestKeyRecordSave : public QObject {
    Q_OBJECT

    static constexpr int System = 7;
    // Number of pins per key. It is stored in KeySystem and passed both to ReadKeyRecordShown and
    // to each edit.
    static constexpr int Pins = 5;

    // Recreated by init() and released by cleanup(), so every test starts from the same freshly
    // seeded file.
    std::unique_ptr<SuppliedFiles> m_files;
    // The test's own connection. Concurrency tests open further connections on the same path
    // beside it.
    std::unique_ptr<Database> m_db;

    // Encodes the cut string in place the way the Patterns and AllKeys tables store it. If
    // EncodeText reports failure, the result is an empty string, so the test's query then matches
    // no stored cuts.
    static QString encoded(QString text) { return EncodeText(text) ? text : QString(); }

    // Inserts one pattern row with blank Label, KeyWay, Department and Description padded to 19,
    // 8, 7 and 16 characters. AlphaCode is left out of the insert, which is why an unsaved key
    // shows an empty fourth field in labelsOf().
    void addPattern(int page, int position, const QString& cuts, int serial) {
        QVERIFY(
            m_db->exec(QStringLiteral("INSERT INTO Patterns (SystemNumber, PageNumber, Position, Serial, Cuts, "
                                      "Label, KeyWay, Department, Description) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {System, page, position, serial, encoded(cuts), Blanks(19), Blanks(8), Blanks(7), Blanks(16)}));
    }

    // The key panel's edit of the key, typed over the key's record as the panel reads it from the file now.
    KeyRecordEdit edit(const QString& cuts, const QString& keyID, int position = 0, int page = 1) {
        KeyRecordEdit e;
        e.key.systemNumber = System;
        e.key.page = page;
        e.key.position = position;
        e.key.keyID = keyID;
        e.key.keyWay = QStringLiteral("SC1");
        e.key.cutString = cuts;
        e.key.today = QStringLiteral("03/04/2026");
        e.numPins = Pins;
        e.department = QStringLiteral("SALES OFFICE");
        e.description = QStringLiteral("Front door\r\nand side door");
        // Snapshot of the record as the file holds it at this moment. A save compares it with the
        // file to detect writes by other connections, so the snapshot's timing decides what a test
        // treats as changed meanwhile.
        e.shown = ReadKeyRecordShown(*m_db, System, cuts, Pins);
        return e;
    }

    // The register as "KeyID|decoded cuts|position|date" lines in table order.
    QStringList registerRows() {
        // Each line carries the register's position and its CustomCuts column, which the
        // assertions expect to hold the save date.
        QStringList rows;
        QSqlQuery q = m_db->select(QStringLiteral("SELECT KeyID, Cuts, Position, CustomCuts FROM AllKeys WHERE "
                                                  "SystemNumber = ? ORDER BY rowid"),
                                   {System});
        while (q.next()) {
            QString cuts = q.value(1).toString();
            // Decodes in place for display. The result is ignored, so the line shows whatever text
            // DecodeText leaves in cuts.
            [[maybe_unused]] const bool decoded = DecodeText(cuts);
            rows << QStringLiteral("%1|%2|%3|%4")
                        .arg(q.value(0).toString(), cuts, q.value(2).toString(), q.value(3).toString());
        }
        return rows;
    }

    // Lists Label, KeyWay, Department and AlphaCode for every pattern row with the given cuts, in
    // insertion order. A key on two pages therefore gives two lines.
    QStringList labelsOf(const QString& cuts) {
        QStringList labels;
        QSqlQuery q = m_db->select(QStringLiteral("SELECT Label, KeyWay, Department, AlphaCode FROM Patterns WHERE "
                                                  "SystemNumber = ? AND Cuts = ? ORDER BY rowid"),
                                   {System, encoded(cuts)});
        while (q.next())
            labels << QStringLiteral("%1|%2|%3|%4")
                          .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               q.value(3).toString());
        return labels;
    }

private slots:
    void init() {
        // Each test gets new supplied files, so writes made by one test never reach the next.
        m_files = std::make_unique<SuppliedFiles>();
        QVERIFY2(m_files->ok(), qPrintable(m_files->error()));
        m_db = Database::open(m_files->keySystemPath());
        QVERIFY(m_db);
        // The system row has to exist before patterns are added, because the seeded key system is
        // keyed by SystemID.
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO KeySystem (SystemID, SystemName, NumberOfPins) VALUES (?, "
                                          "'North Campus', ?)"),
                           {System, Pins}));
        // Four pattern rows with serials 1 to 4. Cuts "13579 " sit at page 1 position 0 and page 2
        // position 3, so saving that key writes two rows, while the other two keys have one row
        // each.
        addPattern(1, 0, QStringLiteral("13579 "), 1);
        addPattern(1, 1, QStringLiteral("13577 "), 2);
        addPattern(2, 3, QStringLiteral("13579 "), 3); // the same key on another page
        addPattern(1, 2, QStringLiteral("13575*"), 4);
    }
    void cleanup() {
        // The connection is closed before the object that supplied its file path is destroyed.
        m_db.reset();
        m_files.reset();
    }

    void savedKeyIDIsWrittenIntoEveryRowOfTheKey() {
        // Saves key ID AB12 for cuts "13579 " from page 1, position 0.
        const KeySaveOutcome saved = SaveKeyRecordRows(*m_db, edit(QStringLiteral("13579 "), QStringLiteral("AB12")));
        QCOMPARE(saved.result, KeySaveResult::Saved);
        // Key ID padded to 12 characters, keyway padded to 8, department kept at its typed length
        // of 12 even though the seeded column held 7 blanks, and AlphaCode set to the edit's date.
        const QString row = QStringLiteral("AB12        |SC1     |SALES OFFICE|03/04/2026");
        // Two identical lines, because the key is on page 1 and on page 2.
        QCOMPARE(labelsOf(QStringLiteral("13579 ")), QStringList({row, row}));
        // One register row, holding the position of the cell the save came from: 0, not the 3 of
        // the page-2 row.
        QCOMPARE(registerRows(), QStringList{QStringLiteral("AB12        |13579 |0|03/04/2026")});
        // The department was not in the Department table before this save, so the outcome reports
        // it as added.
        QVERIFY(saved.departmentAdded);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT Department FROM Department WHERE SystemNumber = ?"), {System})
                     .toString(),
                 QStringLiteral("SALES OFFICE"));
        // The other keys are untouched.
        QCOMPARE(labelsOf(QStringLiteral("13577 ")), QStringList{Blanks(19) + "|" + Blanks(8) + "|" + Blanks(7) + "|"});
    }

    // Each row first saves A1 for "13579 " at position 0, then tries the second save described by
    // its columns. registerAfter is the whole register afterwards.
    void registerKeepsOneKeyPerKeyID_data() {
        QTest::addColumn<QString>("secondCuts");
        QTest::addColumn<QString>("secondKeyID");
        QTest::addColumn<int>("secondPosition");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("registerAfter");
        const QString first = QStringLiteral("A1          |13579 |0|03/04/2026");
        QTest::newRow("another key is refused") << "13577 "
                                                << "A1" << 1 << int(KeySaveResult::KeyIDTaken) << QStringList{first};
        // Key IDs compare on their first twelve characters. "A1", ten blanks and "X" cut to twelve
        // equals the stored "A1" padded, so the second key is refused.
        QTest::newRow("twelve characters decide")
            << "13577 "
            << "A1          X" << 1 << int(KeySaveResult::KeyIDTaken) << QStringList{first};
        // The trailing line break is dropped before comparing, so the key ID is still A1 and is
        // refused.
        QTest::newRow("pasted with a line break at the end")
            << "13577 "
            << "A1\r\n"
            << 1 << int(KeySaveResult::KeyIDTaken) << QStringList{first};
        // Same cut string from position 3: the save succeeds, but the register keeps the first row
        // with position 0 and the first date.
        QTest::newRow("same key from another cell: row kept")
            << "13579 "
            << "A1" << 3 << int(KeySaveResult::Saved) << QStringList{first};
        // A key ID starting with a blank saves as Saved, yet adds no register row.
        QTest::newRow("leading blank: no row") << "13577 "
                                               << " A1" << 1 << int(KeySaveResult::Saved) << QStringList{first};
        // A free key ID on another key adds a second register row, carrying the second save's
        // position 1 and date.
        QTest::newRow("another key ID for another key")
            << "13577 "
            << "B2" << 1 << int(KeySaveResult::Saved)
            << QStringList{first, QStringLiteral("B2          |13577 |1|05/06/2026")};
    }
    void registerKeepsOneKeyPerKeyID() {
        QFETCH(QString, secondCuts);
        QFETCH(QString, secondKeyID);
        QFETCH(int, secondPosition);
        QFETCH(int, result);
        QFETCH(QStringList, registerAfter);
        QCOMPARE(SaveKeyRecordRows(*m_db, edit(QStringLiteral("13579 "), QStringLiteral("A1"))).result,
                 KeySaveResult::Saved);
        // Taken before the second save, so a refused save can be shown to leave the second key's
        // pattern rows untouched.
        const QStringList patternsBefore = labelsOf(secondCuts);
        KeyRecordEdit second = edit(secondCuts, secondKeyID, secondPosition, 1);
        // A different date from the first save, so the registerAfter lines show which save wrote
        // each row.
        second.key.today = QStringLiteral("05/06/2026");
        const KeySaveOutcome outcome = SaveKeyRecordRows(*m_db, second);
        QCOMPARE(int(outcome.result), result);
        QCOMPARE(registerRows(), registerAfter);
        if (outcome.result == KeySaveResult::KeyIDTaken)
            QCOMPARE(labelsOf(secondCuts), patternsBefore);
    }

    // A second save from the same cell with the same key ID keeps the register row's first date
    // and updates its keyway.
    void savingAgainFromTheSameCellKeepsTheDate() {
        QCOMPARE(SaveKeyRecordRows(*m_db, edit(QStringLiteral("13579 "), QStringLiteral("A1"))).result,
                 KeySaveResult::Saved);
        KeyRecordEdit again = edit(QStringLiteral("13579 "), QStringLiteral("A1"), 0, 1);
        again.key.today = QStringLiteral("12/31/2026");
        again.key.keyWay = QStringLiteral("XK");
        QCOMPARE(SaveKeyRecordRows(*m_db, again).result, KeySaveResult::Saved);
        QCOMPARE(registerRows(), QStringList{QStringLiteral("A1          |13579 |0|03/04/2026")});
        // The register also carries the keyway, padded to 8 characters: "XK" becomes "XK" plus six
        // blanks.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT KeyWay FROM AllKeys")).toString(), QStringLiteral("XK      "));
    }

    void renameMovesTheRegisterRowAndARefusedRenameChangesNothing() {
        QCOMPARE(SaveKeyRecordRows(*m_db, edit(QStringLiteral("13579 "), QStringLiteral("A1"))).result,
                 KeySaveResult::Saved);
        QCOMPARE(SaveKeyRecordRows(*m_db, edit(QStringLiteral("13577 "), QStringLiteral("B2"), 1)).result,
                 KeySaveResult::Saved);
        // Register before the refused rename: A1 at position 0 and B2 at position 1.
        const QStringList before = registerRows();
        // Renaming A1 to the key ID of the other key: refused, the register and the rows stay as they were.
        const KeySaveOutcome refused =
            SaveKeyRecordRows(*m_db, edit(QStringLiteral("13579 "), QStringLiteral("B2"), 0, 1));
        // B2 already belongs to the "13577 " key, so renaming A1 to B2 is refused.
        QCOMPARE(refused.result, KeySaveResult::KeyIDTaken);
        QCOMPARE(registerRows(), before);
        // The pattern rows still carry A1, so the refused save also left Patterns alone.
        QVERIFY(labelsOf(QStringLiteral("13579 ")).first().startsWith(QLatin1String("A1   ")));
        // Renaming to a free key ID renames the register row and dates it anew.
        KeyRecordEdit rename = edit(QStringLiteral("13579 "), QStringLiteral("C3"), 0, 1);
        rename.key.today = QStringLiteral("07/08/2026");
        QCOMPARE(SaveKeyRecordRows(*m_db, rename).result, KeySaveResult::Saved);
        // The renamed row stays first in rowid order, so it was renamed in place rather than
        // appended, and it takes the rename's date. B2 keeps its original date.
        QCOMPARE(registerRows(), QStringList({QStringLiteral("C3          |13579 |0|07/08/2026"),
                                              QStringLiteral("B2          |13577 |1|03/04/2026")}));
    }

    void clearingAKeyIDBlanksItsRowsAndReleasesEveryRegisterRowOfTheKey() {
        QCOMPARE(SaveKeyRecordRows(*m_db, edit(QStringLiteral("13579 "), QStringLiteral("A1"))).result,
                 KeySaveResult::Saved);
        // A second register row of the same key under another key ID (written elsewhere).
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO AllKeys (SystemNumber, KeyID, Cuts, Position, PageNumber) "
                                          "VALUES (?, 'OLD', ?, 3, 2)"),
                           {System, encoded(QStringLiteral("13579 "))}));
        // An empty key ID is the clearing case.
        const KeySaveOutcome cleared = SaveKeyRecordRows(*m_db, edit(QStringLiteral("13579 "), QString(), 0, 1));
        QCOMPARE(cleared.result, KeySaveResult::Saved);
        QVERIFY(cleared.cleared);
        // Both the A1 row and the OLD row are gone.
        QVERIFY(registerRows().isEmpty());
        const QString blank = Blanks(19) + "|" + Blanks(8) + "|" + Blanks(7) + "|";
        // Both pattern rows of the key are back to blank label, keyway and department, as seeded.
        QCOMPARE(labelsOf(QStringLiteral("13579 ")), QStringList({blank, blank}));
        // The cleared rows hold an empty alpha code as new rows do, not no value.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM Patterns WHERE SystemNumber = ? AND Cuts = ? AND "
                                             "AlphaCode = ''"),
                              {System, encoded(QStringLiteral("13579 "))})
                     .toInt(),
                 2);
    }

    // The rows column is the number of Department entries expected besides the seeded "Accounts
    // " one.
    void departmentIsAddedOnceAndOnlyWithTwoCharacters_data() {
        QTest::addColumn<QString>("department");
        QTest::addColumn<int>("rows");
        // A new name of two or more characters is added.
        QTest::newRow("new") << "SALES OFFICE" << 1;
        // A one-letter department is not added to the list.
        QTest::newRow("one letter") << "S" << 0;
        // "ACCOUNTS" matches the seeded "Accounts   " despite case and trailing blanks, so no
        // second entry is made.
        QTest::newRow("already listed, other case and padding") << "ACCOUNTS" << 1;
    }
    void departmentIsAddedOnceAndOnlyWithTwoCharacters() {
        QFETCH(QString, department);
        QFETCH(int, rows);
        // Seeds the list with a mixed-case, blank-padded name, so the matching rule of the third
        // row can be checked.
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (?, ?)"),
                           {System, QStringLiteral("Accounts   ")}));
        KeyRecordEdit e = edit(QStringLiteral("13579 "), QStringLiteral("A1"));
        e.department = department;
        QCOMPARE(SaveKeyRecordRows(*m_db, e).result, KeySaveResult::Saved);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM Department WHERE SystemNumber = ? AND "
                                             "Department <> 'Accounts   '"),
                              {System})
                     .toInt(),
                 department == QLatin1String("ACCOUNTS") ? 0 : rows);
        // The key's rows carry the department as typed, even when it was not added to the list.
        QCOMPARE(labelsOf(QStringLiteral("13579 ")).first().section('|', 2, 2), department);
    }

    // A field the user left as it was shown keeps what another connection on the file wrote meanwhile; a field the
    // user changed is written; a department the user did not type is never added back to the list.
    void onlyTheFieldsTheUserChangedAreWritten_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<QString>("typedField");
        QTest::addColumn<QString>("expected"); // Label|KeyWay|Department of the key afterwards, trailing blanks cut
        // In each row the other connection writes elsewhere into column for all four seeded
        // pattern rows. The user then types into typedField, and expected gives
        // Label|KeyWay|Department afterwards.
        QTest::newRow("department renamed, description typed") << "Department"
                                                               << "MARKETING"
                                                               << "description"
                                                               << "A1|SC1|MARKETING";
        QTest::newRow("department deleted, keyway typed") << "Department"
                                                          << ""
                                                          << "keyway"
                                                          << "A1|K9|";
        // The keyway changed elsewhere but the user did not touch it, so "ZZ" survives and the
        // typed department is written.
        QTest::newRow("keyway changed, department typed") << "KeyWay"
                                                          << "ZZ"
                                                          << "department"
                                                          << "A1|ZZ|ACCOUNTS";
        // The key no longer carries the key ID it was shown with: whatever the user typed, nothing is written.
        QTest::newRow("key ID renamed, description typed") << "Label"
                                                           << "A7"
                                                           << "description"
                                                           << "refused: A7|SC1|SALES OFFICE";
        // Clearing the key ID elsewhere also deletes its register rows, which refuses the save
        // just as a rename does.
        QTest::newRow("key ID cleared, keyway typed") << "Label"
                                                      << ""
                                                      << "keyway"
                                                      << "refused: |SC1|SALES OFFICE";
        // The field the user typed into was changed at the other workstation: nothing is written over it.
        QTest::newRow("department renamed, department typed") << "Department"
                                                              << "MARKETING"
                                                              << "department"
                                                              << "refused: A1|SC1|MARKETING";
    }
    void onlyTheFieldsTheUserChangedAreWritten() {
        QFETCH(QString, column);
        QFETCH(QString, elsewhere);
        QFETCH(QString, typedField);
        QFETCH(QString, expected);
        KeyRecordEdit first = edit(QStringLiteral("13579 "), QStringLiteral("A1"));
        // The first save writes A1, keyway SC1 and SALES OFFICE, and puts SALES OFFICE in the
        // department list.
        QCOMPARE(SaveKeyRecordRows(*m_db, first).result, KeySaveResult::Saved);
        // The panel shows the key as saved.
        KeyRecordEdit again = edit(QStringLiteral("13579 "), QStringLiteral("A1"), 0, 1);

        // Another workstation changes the key and the department list.
        std::unique_ptr<Database> other = Database::open(m_files->keySystemPath());
        QVERIFY(other);
        // Changes the column for every pattern row of the system, including both rows of the saved
        // key.
        QVERIFY(other->exec(QStringLiteral("UPDATE Patterns SET %1 = ? WHERE SystemNumber = ?").arg(column),
                            {elsewhere, System}));
        // A department change elsewhere also empties the department list, so the test can check
        // that an untouched department is not added back.
        if (column == QLatin1String("Department"))
            QVERIFY(other->exec(QStringLiteral("DELETE FROM Department WHERE SystemNumber = ?"), {System}));
        // A label change elsewhere is mirrored in the register: renamed to A7 when elsewhere is
        // non-empty, deleted when it is empty.
        if (column == QLatin1String("Label"))
            QVERIFY(
                other->exec(elsewhere.isEmpty()
                                ? QStringLiteral("DELETE FROM AllKeys WHERE SystemNumber = ?")
                                : QStringLiteral("UPDATE AllKeys SET KeyID = 'A7          ' WHERE SystemNumber = ?"),
                            {System}));
        // Closes the other connection before the save.
        other.reset();

        if (typedField == QLatin1String("description"))
            again.description = QStringLiteral("Back door");
        else if (typedField == QLatin1String("keyway"))
            again.key.keyWay = QStringLiteral("K9");
        else
            again.department = QStringLiteral("ACCOUNTS");
        const KeySaveOutcome saved = SaveKeyRecordRows(*m_db, again);
        // "refused: " is 9 characters long, so mid(9) leaves the expected Label|KeyWay|Department.
        if (expected.startsWith(QLatin1String("refused: "))) {
            QCOMPARE(saved.result, KeySaveResult::ChangedMeanwhile);
            // The message names the key by the key ID it was shown with, even when the file now
            // holds another.
            QCOMPARE(saved.error, ChangedMeanwhileMessage(QStringLiteral("The key A1")));
            // A refused save leaves every row as the other connection left it.
            for (const QString& row : labelsOf(QStringLiteral("13579 "))) {
                const QStringList fields = row.split('|');
                QCOMPARE(QStringList({fields[0].trimmed(), fields[1].trimmed(), fields[2].trimmed()}).join('|'),
                         expected.mid(9));
            }
            return;
        }
        QCOMPARE(saved.result, KeySaveResult::Saved);

        for (const QString& row : labelsOf(QStringLiteral("13579 "))) {
            const QStringList fields = row.split('|');
            QCOMPARE(QStringList({fields[0].trimmed(), fields[1].trimmed(), fields[2].trimmed()}).join('|'), expected);
        }
        // The outcome reports the department and key ID with trailing blanks cut, matching the
        // fields of expected.
        QCOMPARE(saved.department, expected.section('|', 2, 2));
        QCOMPARE(saved.keyID, expected.section('|', 0, 0));
        const int typedDepartments = typedField == QLatin1String("department") ? 1 : 0;
        // SALES OFFICE stays listed from the first save unless the other connection emptied the
        // list. It is not added back, because the user did not type it.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM Department WHERE SystemNumber = ? AND Department = "
                                             "'SALES OFFICE'"),
                              {System})
                     .toInt(),
                 column == QLatin1String("Department") ? 0 : 1);
        // ACCOUNTS is listed only when the user typed it.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM Department WHERE SystemNumber = ? AND Department = "
                                             "'ACCOUNTS'"),
                              {System})
                     .toInt(),
                 typedDepartments);
        const QString description =
            m_db->scalar(QStringLiteral("SELECT Description FROM Patterns WHERE SystemNumber = ? AND Position = 0"),
                         {System})
                .toString();
        // The description is replaced only when typed; otherwise it keeps its line break.
        QCOMPARE(description, typedField == QLatin1String("description")
                                  ? QStringLiteral("Back door")
                                  : QStringLiteral("Front door\r\nand side door"));
    }

    // Another connection renames the key (dating its register row as a rename does) after this one read it: a
    // description edit made on the key as it was shown is refused and changes nothing. Typed again on the key as the
    // file now holds it, it saves under that key ID and is no rename: the date stays.
    void aDescriptionEditOfAKeyRenamedMeanwhileKeepsTheDateCreated() {
        // The first save registers A1 with the edit's date.
        QCOMPARE(SaveKeyRecordRows(*m_db, edit(QStringLiteral("13579 "), QStringLiteral("A1"))).result,
                 KeySaveResult::Saved);
        // Snapshot taken while the key is still A1.
        KeyRecordEdit again = edit(QStringLiteral("13579 "), QStringLiteral("A1"), 0, 1);
        {
            std::unique_ptr<Database> other = Database::open(m_files->keySystemPath());
            QVERIFY(other);
            QVERIFY(other->exec(QStringLiteral("UPDATE Patterns SET Label = 'A7          ' WHERE SystemNumber = ? AND "
                                               "Label = 'A1          '"),
                                {System}));
            // Renames the register row and gives it a new date, as a rename through
            // SaveKeyRecordRows would.
            QVERIFY(other->exec(QStringLiteral("UPDATE AllKeys SET KeyID = 'A7          ', CustomCuts = '05/06/2026' "
                                               "WHERE SystemNumber = ?"),
                                {System}));
        }
        again.description = QStringLiteral("Back door");
        again.key.today = QStringLiteral("12/31/2026");
        // Rows as the other connection left them, to show the refused save wrote nothing.
        const QStringList rowsBefore = labelsOf(QStringLiteral("13579 "));
        const KeySaveOutcome refused = SaveKeyRecordRows(*m_db, again);
        QCOMPARE(refused.result, KeySaveResult::ChangedMeanwhile);
        QCOMPARE(refused.error, ChangedMeanwhileMessage(QStringLiteral("The key A1")));
        QCOMPARE(labelsOf(QStringLiteral("13579 ")), rowsBefore);
        // The register keeps the other connection's rename and its date, not the refused edit's
        // date.
        QCOMPARE(registerRows(), QStringList{QStringLiteral("A7          |13579 |0|05/06/2026")});

        // Built after the rename, so the snapshot and the key ID both say A7 and the save is no
        // rename.
        KeyRecordEdit retyped = edit(QStringLiteral("13579 "), QStringLiteral("A7"), 0, 1);
        retyped.description = QStringLiteral("Back door");
        retyped.key.today = QStringLiteral("12/31/2026");
        const KeySaveOutcome saved = SaveKeyRecordRows(*m_db, retyped);
        QCOMPARE(saved.result, KeySaveResult::Saved);
        QCOMPARE(saved.keyID, QStringLiteral("A7"));
        // The date stays the one the rename set, though this edit carries a later one.
        QCOMPARE(registerRows(), QStringList{QStringLiteral("A7          |13579 |0|05/06/2026")});
        // Both pattern rows of the key take the new description under A7.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM Patterns WHERE SystemNumber = ? AND Label = "
                                             "'A7          ' AND Description = 'Back door'"),
                              {System})
                     .toInt(),
                 2);
    }

    // The record as shown is compared byte for byte: a field stored as bytes that are not valid UTF-8, rewritten
    // elsewhere with other broken bytes, reads with the same replacement character but is no longer what was shown.
    // Left untouched, such a field keeps its bytes.
    void theShownRecordIsComparedByteForByte_data() {
        QTest::addColumn<QString>("column");
        // The elsewhere column may be empty, and then the key ID and description keep the invalid
        // bytes written during setup.
        QTest::addColumn<QByteArray>("elsewhere"); // empty: the other workstation writes nothing
        QTest::addColumn<bool>("descriptionTyped");
        QTest::addColumn<bool>("saved");
        // saved tells whether SaveKeyRecordRows is expected to return Saved rather than
        // ChangedMeanwhile.
        QTest::newRow("key ID rewritten, description typed")
            << "Label" << QByteArray("A\xC4          ") << true << false;
        QTest::newRow("description rewritten, description typed")
            << "Description" << QByteArray("Caf\xC4") << true << false;
        QTest::newRow("description rewritten, keyway typed") << "Description" << QByteArray("Caf\xC4") << false << true;
        QTest::newRow("nothing rewritten, description typed") << "Description" << QByteArray() << true << true;
        QTest::newRow("nothing rewritten, keyway typed") << "Description" << QByteArray() << false << true;
    }
    void theShownRecordIsComparedByteForByte() {
        QFETCH(QString, column);
        QFETCH(QByteArray, elsewhere);
        QFETCH(bool, descriptionTyped);
        QFETCH(bool, saved);
        // An older version left half a character in the key ID and the description.
        QVERIFY(m_db->exec(
            QStringLiteral("UPDATE Patterns SET Label = CAST(? AS BLOB), Description = CAST(? AS BLOB) "
                           "WHERE SystemNumber = ? AND Cuts = ?"),
            {QByteArray("A\xC3          "), QByteArray("Caf\xC3"), System, encoded(QStringLiteral("13579 "))}));
        // Turns the blobs into text values with the same bytes, so they are stored as a text
        // column would hold them.
        QVERIFY(m_db->exec(QStringLiteral("UPDATE Patterns SET Label = CAST(Label AS TEXT), Description = "
                                          "CAST(Description AS TEXT) WHERE SystemNumber = ?"),
                           {System}));
        // The key ID is set below from the snapshot, so at first it is left empty.
        KeyRecordEdit typed = edit(QStringLiteral("13579 "), QString());
        // The snapshot holds the invalid key ID as raw bytes rather than text, which is what lets
        // it be compared byte for byte.
        QCOMPARE(typed.shown.keyID.typeId(), QMetaType::QByteArray);
        // The key ID and description are set to what the panel would show, so the user leaves them
        // as shown unless descriptionTyped.
        typed.key.keyID = TrimTrailingBlanks(StoredValue::shownText(typed.shown.keyID));
        typed.department = QString();
        typed.description = StoredValue::shownText(typed.shown.description);
        if (descriptionTyped)
            typed.description = QStringLiteral("Back door");
        else
            typed.key.keyWay = QStringLiteral("K9");
        if (!elsewhere.isEmpty()) {
            std::unique_ptr<Database> other = Database::open(m_files->keySystemPath());
            QVERIFY(other);
            // Stores the other invalid bytes as text. Read as text, they may look like the shown
            // value, but the bytes differ.
            QVERIFY(other->exec(QStringLiteral("UPDATE Patterns SET %1 = CAST(CAST(? AS BLOB) AS TEXT) WHERE "
                                               "SystemNumber = ?")
                                    .arg(column),
                                {elsewhere, System}));
        }
        // Reads a column's raw bytes, so a replacement character from decoding cannot hide a
        // difference.
        const auto bytes = [&](const QString& field) {
            return m_db
                ->scalar(QStringLiteral("SELECT CAST(%1 AS BLOB) FROM Patterns WHERE SystemNumber = ? AND Position = 0")
                             .arg(field),
                         {System})
                .toByteArray();
        };
        // Taken after the other connection's write, so "before" means the file as it stands just
        // before the save.
        const QByteArray labelBefore = bytes(QStringLiteral("Label"));
        const QByteArray descriptionBefore = bytes(QStringLiteral("Description"));

        const KeySaveOutcome outcome = SaveKeyRecordRows(*m_db, typed);

        QCOMPARE(outcome.result, saved ? KeySaveResult::Saved : KeySaveResult::ChangedMeanwhile);
        // The key ID's bytes never change: a refused save writes nothing, and a saved one leaves
        // the untyped key ID as it was.
        QCOMPARE(bytes(QStringLiteral("Label")), labelBefore);
        QCOMPARE(bytes(QStringLiteral("Description")),
                 saved && descriptionTyped ? QByteArray("Back door") : descriptionBefore);
        // On a successful save the keyway is written padded to 8 characters: the unchanged SC1, or
        // the typed K9.
        if (saved)
            QCOMPARE(bytes(QStringLiteral("KeyWay")),
                     descriptionTyped ? QByteArray("SC1     ") : QByteArray("K9      "));
    }

    void unitsAndDoorsAreFoundByTheTrimmedKeyID() {
        // The register of issued units stores the key ID padded to 12 characters.
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO UsertoUnit (SystemNumber, KeyID, UnitID, UserID) VALUES (?, "
                                          "'AA1         ', 'AA1-01', 'EMP1')"),
                           {System}));
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO Doors (SystemNumber, DoorLabel, CutsLabel) VALUES (?, 'D1', "
                                          "'AB123456789X')"),
                           {System}));
        // The trimmed "AA1" matches the padded "AA1         ". "AA12" and another system number do
        // not.
        QVERIFY(KeyIDHasIssuedUnits(*m_db, System, QStringLiteral("AA1")));
        QVERIFY(!KeyIDHasIssuedUnits(*m_db, System, QStringLiteral("AA12")));
        QVERIFY(!KeyIDHasIssuedUnits(*m_db, System + 1, QStringLiteral("AA1")));
        // Doors match the whole twelve-character key ID, so a ten-character prefix is not found.
        QVERIFY(KeyIDHasDoors(*m_db, System, QStringLiteral("AB123456789X")));
        QVERIFY(!KeyIDHasDoors(*m_db, System, QStringLiteral("AB12345678")));
    }

    // Two workstations give one key ID to two keys at the same moment: exactly one of them gets it.
    void twoWorkstationsReservingOneKeyIDAtOnce() {
        const QString path = m_files->keySystemPath();
        // Each workstation shows its key before the two save.
        const KeyRecordEdit edits[2] = {edit(QStringLiteral("13579 "), QStringLiteral("SHARED1"), 0),
                                        edit(QStringLiteral("13577 "), QStringLiteral("SHARED1"), 1)};
        // Closes the test's connection so that only the two workstation connections are open
        // during the race.
        m_db.reset();
        // Counts the opened connections. Each thread spins until both have opened, so the two
        // saves start as close together as possible.
        std::atomic<int> ready{0};
        // A thread that cannot open the file leaves Failed, which makes the counts below fail.
        KeySaveResult results[2] = {KeySaveResult::Failed, KeySaveResult::Failed};
        auto workstation = [&](int which) {
            auto db = Database::open(path);
            if (!db)
                return;
            ++ready;
            while (ready.load() < 2)
                std::this_thread::yield();
            results[which] = SaveKeyRecordRows(*db, edits[which]).result;
        };
        std::thread first(workstation, 0);
        std::thread second(workstation, 1);
        first.join();
        second.join();
        // Exactly one save must win and the other must be refused as KeyIDTaken, not fail for
        // another reason.
        const int saved = (results[0] == KeySaveResult::Saved) + (results[1] == KeySaveResult::Saved);
        const int refused = (results[0] == KeySaveResult::KeyIDTaken) + (results[1] == KeySaveResult::KeyIDTaken);
        QCOMPARE(saved, 1);
        QCOMPARE(refused, 1);
        m_db = Database::open(path);
        QCOMPARE(registerRows().size(), 1);
        // If the "13579 " key won, both of its pages are labelled, giving 2 rows. If the "13577 "
        // key won, 1 row is labelled.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM Patterns WHERE Label = 'SHARED1     '")).toInt(),
                 results[0] == KeySaveResult::Saved ? 2 : 1);
    }

    // The store itself keeps a key ID, keyway and department to one line, whoever calls it: a text pasted with a line
    // break or a tab is stored, registered and listed as the one line it reads. The description keeps its lines.
    void oneLineFieldsAreStoredAsOneLine_data() {
        QTest::addColumn<QString>("keyID");
        QTest::addColumn<QString>("keyWay");
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("stored"); // key ID, keyway and department as stored, trailing blanks removed
        // Each row pastes control characters into the key ID, keyway and department. stored gives
        // the three as expected after rtrim.
        QTest::newRow("line break at the end") << "AB-100\r\n"
                                               << "SC1\n"
                                               << "SALES\r\n"
                                               << "AB-100|SC1|SALES";
        // A CR LF pair becomes one blank, as does a lone CR: "AB\r\n100" is stored as "AB 100",
        // and "SC\r1" as "SC 1".
        QTest::newRow("line break inside") << "AB\r\n100"
                                           << "SC\r1"
                                           << "SALES\r\nEAST"
                                           << "AB 100|SC 1|SALES EAST";
        // A tab becomes a blank, and a trailing tab is removed along with the trailing blanks.
        QTest::newRow("tabs") << "AB\t100"
                              << "SC1\t"
                              << "SALES\tEAST"
                              << "AB 100|SC1|SALES EAST";
    }
    void oneLineFieldsAreStoredAsOneLine() {
        QFETCH(QString, keyID);
        QFETCH(QString, keyWay);
        QFETCH(QString, department);
        QFETCH(QString, stored);
        KeyRecordEdit pasted = edit(QStringLiteral("13579 "), keyID);
        pasted.key.keyWay = keyWay;
        pasted.department = department;
        QCOMPARE(SaveKeyRecordRows(*m_db, pasted).result, KeySaveResult::Saved);
        const QStringList expected = stored.split(QLatin1Char('|'));
        // rtrim removes the fixed-width padding, so only the conversion of control characters is
        // compared.
        QSqlQuery row =
            m_db->select(QStringLiteral("SELECT rtrim(Label), rtrim(KeyWay), rtrim(Department), Description "
                                        "FROM Patterns WHERE SystemNumber = ? AND Cuts = ? ORDER BY rowid"),
                         {System, encoded(QStringLiteral("13579 "))});
        int rows = 0;
        while (row.next()) {
            ++rows;
            QCOMPARE((QStringList{row.value(0).toString(), row.value(1).toString(), row.value(2).toString()}),
                     expected);
            // The description keeps its CR LF line break.
            QCOMPARE(row.value(3).toString(), QStringLiteral("Front door\r\nand side door"));
        }
        // Both pattern rows of "13579 " carry the one-line values.
        QCOMPARE(rows, 2);
        // The register holds the same one-line key ID as the pattern rows.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT rtrim(KeyID) FROM AllKeys WHERE SystemNumber = ?"), {System})
                     .toString(),
                 expected[0]);
        // The department list holds the one-line department too.
        QCOMPARE(
            m_db->scalar(QStringLiteral("SELECT rtrim(Department) FROM Department WHERE SystemNumber = ?"), {System})
                .toString(),
            expected[2]);
    }
};

// Runs the tests with a core application and no GUI.
QTEST_GUILESS_MAIN(TestKeyRecordSave)
#include "tst_keyrecordsave.moc"
