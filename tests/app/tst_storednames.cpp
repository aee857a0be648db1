/*
 * Tests that the texts typed or pasted into the program's name fields reach the file cut to whole
 * characters, trimmed of pasted blanks and tabs, in normal form (NFC) and only once. Each test row
 * goes through a fresh SmallNameSystem, which init opens and cleanup closes, so no row sees
 * another's rows. The data functions name a store or kind as a string. saveInTurn and the
 * fixture's enterName use that string to pick the program's save path for it, then read the names
 * back from the database. brokenCellsAnywhere then scans every written text column for cells the
 * StoredText fixture reports as broken.
 */
#include "common/FixedWidthText.h"
#include "doors/DoorStore.h"
#include "fixtures/SmallNameSystem.h"
#include "fixtures/StoredText.h"
#include "holders/DepartmentNames.h"
#include "holders/KeyUserRecords.h"
#include "mainpage/KeyRecordSave.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "shell/ProgramUserStore.h"

#include <QSqlQuery>
#include <QtTest>

// Texts typed or pasted into the program's names and cut to their lengths, handed to the stores that write them: the
// file holds whole characters only (valid UTF-8, read back byte for byte), one row per name, and names without the
// tabs, line breaks and blanks a paste brings at their ends.
class TestStoredNames : public QObject {
    Q_OBJECT

    static constexpr int System = SmallNameSystem::System;
    // The cut texts the fixture system is built with; the second one also fills the Cuts of the
    // row that aBrokenStoredNameIsReadAsItIs inserts by plain SQL.
    static inline const QStringList KeyCuts{QStringLiteral("13579 "), QStringLiteral("13577 "),
                                            QStringLiteral("13575 ")};

    // One fixture per test object, reopened before each test function and each data row by init
    // and closed after it by cleanup.
    SmallNameSystem m_system{KeyCuts};

    static QString encoded(const QString& text) { return SmallNameSystem::encoded(text); }
    KeySaveOutcome saveKey(int key, const QString& keyID, const QString& department) {
        return m_system.saveKey(key, keyID, department);
    }

    // Binds System as the query's only parameter and collects the first column as text in result
    // order; with no rows it returns an empty list, so a following value(0) gives an empty
    // QString.
    QStringList column(const QString& select) {
        QStringList values;
        QSqlQuery rows = m_system.db->select(select, {System});
        while (rows.next())
            values << rows.value(0).toString();
        return values;
    }

    // Every name and text field the stores below write.
    QStringList brokenCellsAnywhere() {
        QStringList broken;
        // Table and column pairs to scan; a new store's text columns must be added here or a
        // broken cell it writes goes unreported.
        const QList<QPair<QString, QStringList>> fields{
            {QStringLiteral("Patterns"),
             {QStringLiteral("Label"), QStringLiteral("KeyWay"), QStringLiteral("Department"),
              QStringLiteral("Description")}},
            {QStringLiteral("AllKeys"), {QStringLiteral("KeyID"), QStringLiteral("KeyWay")}},
            {QStringLiteral("Department"), {QStringLiteral("Department")}},
            {QStringLiteral("Doors"),
             {QStringLiteral("DoorLabel"), QStringLiteral("DoorDescription"), QStringLiteral("Text1")}},
            {QStringLiteral("KeyUsers"),
             {QStringLiteral("UserIDNumber"), QStringLiteral("Firstname"), QStringLiteral("Department")}},
            {QStringLiteral("ProgramUsers"), {QStringLiteral("UserName")}}};
        // Each table's report is appended, so the failure message lists broken cells from all
        // tables at once.
        for (const auto& [table, columns] : fields)
            broken << StoredText::BrokenCells(*m_system.db, table, columns);
        return broken;
    }

    // Saves each text in turn into the store named, as the same thing each time (the same key, door, user); returns
    // the stored names, trailing blanks removed, in table order.
    QStringList saveInTurn(const QString& store, const QStringList& texts) {
        QStringList written;
        // Every text is saved at key 0, so a second text saves the same key again instead of
        // adding one; a refusal stops the loop and returns a single "refused: ..." entry, which
        // then fails the comparison and shows the error.
        if (store == QLatin1String("key ID")) {
            QString old;
            for (const QString& text : texts) {
                const KeySaveOutcome saved = saveKey(0, text, QString());
                if (saved.result != KeySaveResult::Saved)
                    return {QStringLiteral("refused: ") + saved.error};
                old = saved.keyID;
            }
            // The key's row carries the key ID its register row holds.
            const QString label =
                column(QStringLiteral("SELECT Label FROM Patterns WHERE SystemNumber = ? AND Position = 0")).value(0);
            const QString registered =
                column(QStringLiteral("SELECT KeyID FROM AllKeys WHERE SystemNumber = ?")).value(0);
            // A blank label skips the check, as when the texts leave no key ID stored.
            if (!TrimBlanks(label).isEmpty() && KeyIDText(label) != KeyIDText(registered))
                return {QStringLiteral("the key's label %1 is not its register's %2").arg(label, registered)};
            // Register key IDs come back padded with blanks (aBrokenStoredNameIsReadAsItIs reads
            // "ABCDEFGHIJK " for an 11-letter ID), so trailing blanks are cut before comparing
            // with the expected names.
            for (const QString& keyID : column(QStringLiteral("SELECT KeyID FROM AllKeys WHERE SystemNumber = ?")))
                written << TrimTrailingBlanks(keyID);
            return written;
        }
        if (store == QLatin1String("key department")) {
            for (int i = 0; i < texts.size(); ++i) {
                // Each text goes to its own key ID, K0, K1, K2 and so on, with the first argument
                // cycling 0, 1, 2. So three entries of one department must still leave one listed
                // department, which the shared read at the end of the function returns.
                const KeySaveOutcome saved = saveKey(i % 3, QStringLiteral("K%1").arg(i), texts[i]);
                if (saved.result != KeySaveResult::Saved)
                    return {QStringLiteral("refused: ") + saved.error};
            }
        } else if (store == QLatin1String("door label") || store == QLatin1String("hardware")) {
            // The same sequence variable is handed to every door save, including the second save
            // of a stored door.
            double sequence = 0;
            for (const QString& text : texts) {
                DoorFields fields;
                // Only the field under test takes the text; the other keeps a fixed value. For
                // "hardware" every entry has the label D-102, so each entry after the first names
                // the stored door and rewrites it.
                fields.label = store == QLatin1String("door label") ? text : QStringLiteral("D-102");
                fields.description = QStringLiteral("Front");
                fields.hardware = store == QLatin1String("hardware") ? text : QStringLiteral("Lever");
                DoorSaveOutcome saved =
                    SaveDoorRecord(*m_system.db, System, sequence, fields, QDate(2026, 3, 4), nullptr);
                // The first save does not write the door when its label names a stored one; the
                // reply carries that door's ID.
                if (saved.storedMeanwhile) {
                    // The label names a stored door: the window shows it, and the second Save writes it.
                    Recordset doors;
                    // Reopens the doors so the second save is handed the row as it is now stored
                    // and shown.
                    doors.open(*m_system.db, QStringLiteral("Doors"), QStringLiteral("SystemNumber = ?"), {System});
                    fields.doorID = saved.doorID;
                    fields.shown = DoorRowAsShown(doors, saved.doorID);
                    saved = SaveDoorRecord(*m_system.db, System, sequence, fields, QDate(2026, 3, 4), nullptr);
                }
                // Checked after the second save too, so a refusal on either save returns its
                // error.
                if (!saved.written)
                    return {QStringLiteral("refused: ") + saved.error};
            }
            // Door labels are read from DoorLabel and hardware from Text1.
            const QString field =
                store == QLatin1String("door label") ? QStringLiteral("DoorLabel") : QStringLiteral("Text1");
            // Ordered by rowid, so the names come back in the order they were first written.
            for (const QString& name :
                 column(QStringLiteral("SELECT %1 FROM Doors WHERE SystemNumber = ? ORDER BY rowid").arg(field)))
                written << TrimTrailingBlanks(name);
            return written;
        } else if (store == QLatin1String("user ID")) {
            for (const QString& text : texts) {
                KeyUserRecord user;
                user.userIDNumber = text;
                user.firstname = QStringLiteral("Ann");
                const KeyUserRecords::SaveOutcome saved = KeyUserRecords::add(*m_system.db, System, user);
                // A user ID already in use is no refusal here; the row expected from the data
                // shows whether the second entry added nothing.
                if (!saved.written && !saved.idTaken)
                    return {QStringLiteral("refused: ") + saved.error};
            }
            // Returned without trimming, so a stored user ID must match the expected one exactly,
            // with no padding.
            return column(QStringLiteral("SELECT UserIDNumber FROM KeyUsers WHERE SystemNumber = ? ORDER BY rowid"));
        } else if (store == QLatin1String("user department")) {
            for (int i = 0; i < texts.size(); ++i) {
                KeyUserRecord user;
                // Each user gets its own ID (1001, 1002, ...), so only the department can collide.
                user.userIDNumber = QString::number(1001 + i);
                user.firstname = QStringLiteral("Ann");
                user.department = texts[i];
                if (!KeyUserRecords::add(*m_system.db, System, user).written)
                    return {QStringLiteral("refused")};
            }
            // Every user's department must be exactly the first listed department's text,
            // untrimmed; the list itself is returned by the shared read at the end.
            for (const QString& department :
                 column(QStringLiteral("SELECT Department FROM KeyUsers WHERE SystemNumber = ? ORDER BY rowid")))
                if (department !=
                    column(QStringLiteral("SELECT Department FROM Department WHERE SystemNumber = ?")).value(0))
                    return {QStringLiteral("a user's department is not the listed one: ") + department};
        } else if (store == QLatin1String("department rename")) {
            // Seeds SALES by plain SQL, so the rename path is the only program code that writes
            // the name under test.
            if (!m_system.db->exec(
                    QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (?, 'SALES')"), {System}))
                return {QStringLiteral("no department")};
            QString old = QStringLiteral("SALES");
            for (const QString& text : texts) {
                QString changed;
                // Finds the listed row by its current name; on failure, changed holds the reason,
                // which is returned.
                if (!DepartmentNames::rename(*m_system.db, System,
                                             DepartmentNames::listedRow(*m_system.db, System, old), text, &changed))
                    return {QStringLiteral("refused: ") + changed};
                // The next rename looks the row up under the name as stored (for example MARKETING
                // from "\tMarketing\t"), not as typed.
                old = column(QStringLiteral("SELECT Department FROM Department WHERE SystemNumber = ?")).value(0);
            }
        } else if (store == QLatin1String("program user")) {
            // A name already taken counts as no refusal, like a user ID in use, so the stored list
            // shows whether it added a second row.
            ProgramUserStore users(*m_system.db);
            for (const QString& text : texts) {
                ProgramUserStore::Change change;
                change.userName = text;
                change.password = change.confirmation = QStringLiteral("secret");
                const ProgramUserStore::SaveResult saved = users.add(change);
                if (saved != ProgramUserStore::SaveResult::Added &&
                    saved != ProgramUserStore::SaveResult::NameNotUnique)
                    return {QStringLiteral("refused")};
            }
            // Takes no System parameter and skips ProgramUserID 1 and below; the names are
            // returned untrimmed.
            QSqlQuery names = m_system.db->select(
                QStringLiteral("SELECT UserName FROM ProgramUsers WHERE ProgramUserID > 1 ORDER BY ProgramUserID"));
            while (names.next())
                written << names.value(0).toString();
            return written;
        }
        // Reached by "key department", "user department", "department rename" and any unmatched
        // store string: returns the department list in rowid order, trailing blanks cut.
        for (const QString& department :
             column(QStringLiteral("SELECT Department FROM Department WHERE SystemNumber = ? ORDER BY rowid")))
            written << TrimTrailingBlanks(department);
        return written;
    }

    QString enterName(const QString& kind, const QString& text, int entry) {
        return m_system.enterName(kind, text, entry);
    }
    // The names of the kind as the file holds them, trailing blanks removed.
    QStringList storedNames(const QString& kind) {
        QStringList names = m_system.storedNames(kind);
        for (QString& name : names)
            name = TrimTrailingBlanks(name);
        return names;
    }

    bool storeByPlainSql(const QString& kind, const QString& name) { return m_system.storeByPlainSql(kind, name); }

private slots:
    void init() { m_system.open(); }
    void cleanup() { m_system.close(); }

    void aNameIsStoredWholeAndOnce_data() {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QStringList>("texts");  // saved in turn as the same name
        QTest::addColumn<QStringList>("stored"); // the names the file then holds
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        const QString thumbsUp = QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"); // with its skin tone
        const QString acute = QString(QChar(0x0301));
        const QString half = QString(QChar(0xD83D));
        // The length check keeps true the rows that count on an emoji landing at the 34th place if
        // this text is edited.
        const QString department33 = QStringLiteral("RESEARCH AND DEVELOPMENT LAB WEST");
        QCOMPARE(department33.size(), 33);

        // Eleven letters plus the emoji is dropped whole while ten letters plus it is kept, so the
        // emoji takes more than one of the 12 places and is never split. The second save must find
        // the key already stored under the cut ID.
        QTest::newRow("key ID: an emoji at the 12th place is left out, the second save finds the key ID")
            << "key ID" << QStringList{"ABCDEFGHIJK" + emoji, "ABCDEFGHIJK" + emoji} << QStringList{"ABCDEFGHIJK"};
        QTest::newRow("key ID: an emoji inside 12 places is kept")
            << "key ID" << QStringList{"ABCDEFGHIJ" + emoji, "ABCDEFGHIJ" + emoji} << QStringList{"ABCDEFGHIJ" + emoji};
        // Without the skin tone the emoji would fit after ten letters; the whole emoji is dropped
        // rather than split from its tone.
        QTest::newRow("key ID: an emoji with its skin tone across the cut")
            << "key ID" << QStringList{"ABCDEFGHIJ" + thumbsUp} << QStringList{"ABCDEFGHIJ"};
        // Q has no single letter with this accent, so Q and its accent are left out together.
        QTest::newRow("key ID: an accent across the cut")
            << "key ID" << QStringList{"ABCDEFGHIJKQ" + acute} << QStringList{"ABCDEFGHIJK"};
        // E and the accent compose into one letter, which fits as the 12th place.
        QTest::newRow("key ID: an accent at the cut that makes one letter with it")
            << "key ID" << QStringList{"ABCDEFGHIJKE" + acute} << QStringList{"ABCDEFGHIJK\u00C9"};
        QTest::newRow("key ID: an accent inside")
            << "key ID" << QStringList{"Q" + acute + "-100", "Q" + acute + "-100"} << QStringList{"Q" + acute + "-100"};
        // The lone half character is dropped and the rest of the ID is kept around it.
        QTest::newRow("key ID: half a character pasted")
            << "key ID" << QStringList{"AB-1" + half + "00"} << QStringList{"AB-100"};
        // The tab and line break are cut off, so the second entry saves the first key and leaves
        // one register row.
        QTest::newRow("key ID: a pasted tab at the start is dropped")
            << "key ID" << QStringList{"AB-100", "\tAB-100\r\n"} << QStringList{"AB-100"};
        // An empty expected list: no register row is left with a key ID.
        QTest::newRow("key ID: a leading blank is no key ID") << "key ID" << QStringList{" AB-100"} << QStringList{};

        QTest::newRow("department: an emoji as 34th character, on three keys")
            << "key department" << QStringList{department33 + emoji, department33 + emoji, department33 + emoji}
            << QStringList{department33};
        // Case, a tab and blanks at both ends all come to one upper-case department.
        QTest::newRow("department: a trailing tab, then without it")
            << "key department" << QStringList{"sales\t", "SALES", " Sales \r\n"} << QStringList{"SALES"};

        QTest::newRow("door label: a pasted leading tab names the door")
            << "door label" << QStringList{"D-102", "\tD-102"} << QStringList{"D-102"};
        QTest::newRow("door label: blanks at the ends")
            << "door label" << QStringList{" D-102 ", "D-102", "D-102\r\n"} << QStringList{"D-102"};
        QTest::newRow("door label: an emoji kept whole")
            << "door label" << QStringList{"D-" + emoji, "\tD-" + emoji} << QStringList{"D-" + emoji};
        // 49 letters plus the emoji would pass the 50 places, so the emoji is left out whole.
        QTest::newRow("hardware: a trailing tab and an emoji at the 50th place")
            << "hardware" << QStringList{"Lever\t", QString(49, QLatin1Char('L')) + emoji}
            << QStringList{QString(49, QLatin1Char('L'))};

        QTest::newRow("user ID: a pasted tab") << "user ID" << QStringList{"\t1001", "1001\t"} << QStringList{"1001"};
        QTest::newRow("user ID: half a character") << "user ID" << QStringList{"1001" + half} << QStringList{"1001"};
        QTest::newRow("user department: a trailing tab")
            << "user department" << QStringList{"SALES\t", "sales"} << QStringList{"SALES"};
        QTest::newRow("user department: an emoji as 34th character")
            << "user department" << QStringList{department33 + emoji, department33 + emoji}
            << QStringList{department33};

        QTest::newRow("department renamed with a pasted tab")
            << "department rename" << QStringList{"\tMarketing\t"} << QStringList{"MARKETING"};
        QTest::newRow("department renamed with an emoji at the cut")
            << "department rename" << QStringList{department33 + emoji} << QStringList{department33};

        QTest::newRow("program user: a trailing tab names the same user")
            << "program user" << QStringList{"Clerk\t", "clerk"} << QStringList{"Clerk"};
        QTest::newRow("program user: an emoji at the 50th place")
            << "program user" << QStringList{QString(49, QLatin1Char('C')) + emoji}
            << QStringList{QString(49, QLatin1Char('C'))};
    }
    void aNameIsStoredWholeAndOnce() {
        QFETCH(QString, store);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, stored);
        QCOMPARE(saveInTurn(store, texts), stored);
        const QStringList broken = brokenCellsAnywhere();
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QStringLiteral(", "))));
    }

    // Names that look the same are one name, whichever form they are typed in: the file holds the name in one normal
    // form without invisible characters, and a second entry of it in another form is that name (refused as taken
    // where the kind refuses a name in use; the same row where it does not).
    void aNameIsOneNameWhateverItsForm_data() {
        // Every kind is crossed with every form below, 8 times 8 rows.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("outcome"); // of the second entry
        QTest::addColumn<QString>("stored");  // the one name the file then holds
        const QStringList kinds{"key ID",  "department",      "door label",   "hardware",
                                "user ID", "user department", "program user", "map name"};
        // What a second entry of a name in use comes to: refused as taken, or the same row again.
        const QHash<QString, QString> second{
            {"key ID", "taken"},  {"department", "saved"},      {"door label", "taken"},   {"hardware", "saved"},
            {"user ID", "taken"}, {"user department", "saved"}, {"program user", "taken"}, {"map name", "taken"}};
        const QString cafe = QStringLiteral("CAF\u00C9-1");
        const QString cafeDecomposed = QStringLiteral("CAFE\u0301-1");
        const QString family = QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D"
                                                 "\xF0\x9F\x91\xA7\xE2\x80\x8D\xF0\x9F\x91\xA6");
        // first and second are two typings of one name; stored is the single name the file must
        // then hold.
        struct Forms {
            const char* what;
            QString first, second, stored;
        };
        const QList<Forms> forms{
            {"precomposed, then decomposed", cafe, cafeDecomposed, cafe},
            {"decomposed, then precomposed", cafeDecomposed, cafe, cafe},
            {"a zero-width space before", QStringLiteral("\u200BAB-100"), QStringLiteral("AB-100"),
             QStringLiteral("AB-100")},
            {"a zero-width space after", QStringLiteral("AB-100"), QStringLiteral("AB-100\u200B"),
             QStringLiteral("AB-100")},
            {"a word joiner inside", QStringLiteral("AB-\u2060100"), QStringLiteral("AB-100"),
             QStringLiteral("AB-100")},
            {"a byte-order mark before", QStringLiteral("\uFEFFD-102"), QStringLiteral("D-102\u2060"),
             QStringLiteral("D-102")},
            {"a soft hyphen inside", QStringLiteral("D-1\u00AD02"), QStringLiteral("D-102"), QStringLiteral("D-102")},
            {"a family joined whole, with a zero-width space", "F" + family, "F" + family + QChar(0x200B),
             "F" + family}};
        for (const QString& kind : kinds) {
            // Departments are stored upper case; the forms are upper case already.
            for (const Forms& form : forms) {
                // Rows are named "kind: form".
                QTest::addRow("%s: %s", qPrintable(kind), form.what)
                    << kind << form.first << form.second << second.value(kind) << form.stored;
            }
        }
    }
    void aNameIsOneNameWhateverItsForm() {
        QFETCH(QString, kind);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, outcome);
        QFETCH(QString, stored);
        // The first entry must be saved and already stored in its normal form, before the second
        // is tried.
        QCOMPARE(enterName(kind, first, 0), QStringLiteral("saved"));
        QCOMPARE(storedNames(kind), QStringList{stored});
        QCOMPARE(enterName(kind, second, 1), outcome);
        // One name, and the bytes the file holds are its normal form (NFC), without the invisible characters.
        const QStringList names = storedNames(kind);
        QCOMPARE(names, QStringList{stored});
        // Compares the UTF-8 bytes as well as the text.
        QCOMPARE(names.first().toUtf8(), stored.toUtf8());
        // Guards the data: each expected name must itself be in NFC.
        QCOMPARE(stored, stored.normalized(QString::NormalizationForm_C));
    }

    // A name stored in another form by plain SQL (an older version, another program) is found when typed in the
    // program's form: the new entry is that name, and the row keeps the form it was stored in.
    void aNameStoredInAnotherFormIsFound_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("stored"); // by plain SQL
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("outcome");
        const QString cafe = QStringLiteral("CAF\u00C9-1");
        const QString cafeDecomposed = QStringLiteral("CAFE\u0301-1");
        // A decomposed ID stored by plain SQL must be taken when typed precomposed; the stored
        // form stays as it was.
        QTest::newRow("key ID") << "key ID" << cafeDecomposed << cafe << "taken";
        QTest::newRow("key ID with a zero-width space") << "key ID" << QStringLiteral("AB-100\u200B") << "AB-100"
                                                        << "taken";
        QTest::newRow("department") << "department" << cafeDecomposed << cafe << "saved";
        QTest::newRow("door label") << "door label" << cafeDecomposed << cafe << "taken";
        QTest::newRow("door label with a zero-width space") << "door label" << QStringLiteral("\u200BD-102") << "D-102"
                                                            << "taken";
        QTest::newRow("hardware") << "hardware" << cafeDecomposed << cafe << "saved";
        QTest::newRow("user ID") << "user ID" << cafeDecomposed << cafe << "taken";
        QTest::newRow("user department") << "user department" << cafeDecomposed << cafe << "saved";
        QTest::newRow("program user") << "program user" << cafeDecomposed << cafe << "taken";
        QTest::newRow("map name") << "map name" << cafeDecomposed << cafe << "taken";
    }
    void aNameStoredInAnotherFormIsFound() {
        QFETCH(QString, kind);
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, outcome);
        // Writes the name without the program's own trimming and normalizing, so only the lookup
        // on entry is tested.
        QVERIFY(storeByPlainSql(kind, stored));
        QCOMPARE(enterName(kind, typed, 0), outcome);
        // The file still holds the name in the form plain SQL stored it: the entry neither rewrote
        // nor added a row.
        QCOMPARE(storedNames(kind), QStringList{stored});
    }

    // A key stored with a decomposed key ID by an older version, saved again with the key ID typed precomposed, keeps
    // its key ID as stored: not a rename, so the units and doors issued under it stay valid.
    void aKeyIDRetypedInAnotherFormIsNoRename() {
        const QString decomposed = QStringLiteral("CAFE\u0301-1");
        // Saves a real key first, so the plain SQL below only changes the text of rows the program
        // wrote.
        QCOMPARE(saveKey(0, QStringLiteral("X-1"), QString()).result, KeySaveResult::Saved);
        // KeyIDText gives the decomposed ID the stored layout the program uses, so the register
        // and the key's label agree.
        QVERIFY(m_system.db->exec(QStringLiteral("UPDATE AllKeys SET KeyID = ? WHERE SystemNumber = ?"),
                                  {KeyIDText(decomposed), System}));
        QVERIFY(
            m_system.db->exec(QStringLiteral("UPDATE Patterns SET Label = ? WHERE SystemNumber = ? AND Position = 0"),
                              {KeyIDText(decomposed), System}));
        // A unit issued under the decomposed ID, which a rename would leave pointing at a key ID
        // no longer stored.
        QVERIFY(
            m_system.db->exec(QStringLiteral("INSERT INTO KeyUnit (SystemNumber, KeyID, UnitID, UnitIDNumber) VALUES "
                                             "(?, ?, 'U1', 1)"),
                              {System, KeyIDText(decomposed)}));
        const KeySaveOutcome saved = saveKey(0, QStringLiteral("CAF\u00C9-1"), QStringLiteral("SALES"));
        QCOMPARE(saved.result, KeySaveResult::Saved);
        // The reply carries the ID as stored, decomposed, not as typed.
        QCOMPARE(saved.keyID, decomposed);
        QCOMPARE(storedNames(QStringLiteral("key ID")), QStringList{decomposed});
    }

    // A row stored with half a character before is read as it is: a key ID typed as the text it reads back as is
    // another key ID, and nothing is mended on the way.
    void aBrokenStoredNameIsReadAsItIs() {
        // The length of 14 is given so that exactly these bytes, including the last three, are
        // stored.
        const QByteArray broken = QByteArray("ABCDEFGHIJK\xED\xA0\xBD", 14);
        // CAST(? AS TEXT) stores the bytes as a text cell, as a text column would hold them, at
        // position 1 with the second cuts.
        QVERIFY(
            m_system.db->exec(QStringLiteral("INSERT INTO AllKeys (SystemNumber, KeyID, Cuts, Position, PageNumber, "
                                             "KeyWay, CustomCuts) VALUES (?, CAST(? AS TEXT), ?, 1, 1, '', '')"),
                              {System, broken, encoded(KeyCuts[1])}));
        // Saving this ID at position 0 succeeds, so the stored row does not count as the same key
        // ID.
        const KeySaveOutcome saved = saveKey(0, QStringLiteral("ABCDEFGHIJK"), QString());
        QCOMPARE(saved.result, KeySaveResult::Saved);
        QSqlQuery raw = m_system.db->select(
            QStringLiteral("SELECT CAST(KeyID AS BLOB) FROM AllKeys WHERE SystemNumber = ? ORDER BY rowid"), {System});
        QVERIFY(raw.next());
        // The inserted row, first by rowid, still holds its 14 bytes unchanged.
        QCOMPARE(raw.value(0).toByteArray(), broken);
        QVERIFY(raw.next());
        // The new key's ID is stored padded with one blank to 12 bytes.
        QCOMPARE(raw.value(0).toByteArray(), QByteArray("ABCDEFGHIJK "));
    }
};

// Q_OBJECT in a .cpp file needs the moc output included below for the slots to be found.
QTEST_MAIN(TestStoredNames)
#include "tst_storednames.moc"
