/*
 * Two data-driven Qt tests drive a SmallNameSystem fixture. The first plants a name by plain SQL,
 * enters a variant of it and checks both the outcome string from enterName and the names
 * storedNames reads back. The second enters a variant into a file holding no name of that kind and
 * checks the single form that is stored. init opens the fixture before every data row and cleanup
 * closes it after, so each row starts from whatever open gives and never sees another row's names.
 * The helpers only forward to the fixture.
 */
#include "fixtures/SmallNameSystem.h"

#include <QtTest>

// Names that read the same as a name the file holds, handed to the stores that write each kind of name: the stored
// one is found (a new key ID, door, key user, program user, map or system of that name is refused as taken; a
// department or hardware type is the stored one), whichever form either is in, and the stored row keeps its form.
class TestNamesThatReadTheSame : public QObject {
    Q_OBJECT

    static constexpr int System = SmallNameSystem::System;
    // Handed to the fixture when it is built; neither test reads these strings. The trailing blank
    // is part of each one.
    static inline const QStringList KeyCuts{QStringLiteral("13579 "), QStringLiteral("13577 ")};

    // One fixture object serves every row, so init and cleanup must bracket each row: the object
    // itself is not rebuilt between rows.
    SmallNameSystem m_system{KeyCuts};

    // Writes the name as given, passing by whatever the entry path would change, so a row can hold
    // a form that enterName would never store.
    bool storeByPlainSql(const QString& kind, const QString& name) { return m_system.storeByPlainSql(kind, name); }

    // Every entry passes 0 as the third argument, so rows differ only in the kind and the typed
    // text.
    QString enterName(const QString& kind, const QString& text) { return m_system.enterName(kind, text, 0); }
    QStringList storedNames(const QString& kind) { return m_system.storedNames(kind); }

private slots:
    void init() { m_system.open(); }
    void cleanup() { m_system.close(); }

    void aNameThatReadsAsAStoredOneIsThatName_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("stored"); // by plain SQL, as an older version may have stored it
        QTest::addColumn<QString>("typed");
        // "taken" is expected for kinds that refuse a second name of the same reading; "saved" for
        // hardware and department, where entering the name reuses the stored row.
        QTest::addColumn<QString>("outcome");
        // The typed text differs from the stored one only by a leading U+00A0, yet the test still
        // expects AB-100 to be found as taken.
        QTest::newRow("key ID pasted with a leading no-break space") << "key ID"
                                                                     << "AB-100"
                                                                     << "\u00A0AB-100"
                                                                     << "taken";
        QTest::newRow("key ID stored with a direction mark") << "key ID"
                                                             << "AB-100\u200E"
                                                             << "AB-100"
                                                             << "taken";
        QTest::newRow("door label typed with a direction mark") << "door label"
                                                                << "D-102"
                                                                << "D-102\u200E"
                                                                << "taken";
        QTest::newRow("door label typed with an invisible separator") << "door label"
                                                                      << "D-102"
                                                                      << "D-1\u206302"
                                                                      << "taken";
        QTest::newRow("door label typed with a no-break space") << "door label"
                                                                << "D-102"
                                                                << "D-102\u00A0"
                                                                << "taken";
        QTest::newRow("door label stored with a blank at the end") << "door label"
                                                                   << "D-102 "
                                                                   << "D-102"
                                                                   << "taken";
        // A blank at the end of the stored row must not stop "Lever" from matching it; "saved"
        // together with the one-name check shows that no second row was written.
        QTest::newRow("hardware stored with a blank at the end") << "hardware"
                                                                 << "Lever "
                                                                 << "Lever"
                                                                 << "saved";
        QTest::newRow("hardware typed with a no-break space") << "hardware"
                                                              << "Lever"
                                                              << "Lever\u00A0"
                                                              << "saved";
        QTest::newRow("department stored with a no-break space") << "department"
                                                                 << "SALES\u00A0"
                                                                 << "SALES"
                                                                 << "saved";
        QTest::newRow("department typed with a word joiner inside") << "department"
                                                                    << "SALES"
                                                                    << "SAL\u2060ES"
                                                                    << "saved";
        QTest::newRow("user ID stored with a blank at the end") << "user ID"
                                                                << "E101 "
                                                                << "E101"
                                                                << "taken";
        QTest::newRow("user ID stored with a direction mark") << "user ID"
                                                              << "E100\u200F"
                                                              << "E100"
                                                              << "taken";
        QTest::newRow("program user stored with a right-to-left mark") << "program user"
                                                                       << "Dispatch\u200F"
                                                                       << "Dispatch"
                                                                       << "taken";
        // Here the difference is a letter from another script (U+0410 in place of a Latin A)
        // rather than an invisible mark or another normal form, and it is still refused as taken.
        QTest::newRow("program user with a Cyrillic A") << "program user"
                                                        << "Alarm Desk"
                                                        << "\u0410larm Desk"
                                                        << "taken";
        QTest::newRow("map name stored with a no-break space") << "map name"
                                                               << "Campus North\u00A0"
                                                               << "Campus North"
                                                               << "taken";
        QTest::newRow("map name typed with a left-to-right mark") << "map name"
                                                                  << "Campus North"
                                                                  << "Campus\u200E North"
                                                                  << "taken";
        QTest::newRow("system name stored with a zero-width space") << "system name"
                                                                    << "Campus North\u200B"
                                                                    << "Campus North"
                                                                    << "taken";
        // This row and the next cover both directions, decomposed stored and composed typed and
        // the reverse, so matching must not depend on which side carries the combining accent.
        QTest::newRow("system name stored decomposed") << "system name"
                                                       << "Cafe\u0301 Annex"
                                                       << "Caf\u00E9 Annex"
                                                       << "taken";
        QTest::newRow("system name typed decomposed") << "system name"
                                                      << "Caf\u00E9 Annex"
                                                      << "Cafe\u0301 Annex"
                                                      << "taken";
    }
    void aNameThatReadsAsAStoredOneIsThatName() {
        QFETCH(QString, kind);
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, outcome);
        // If planting fails, the row stops here, so a missing stored name can never pass as a
        // refusal.
        QVERIFY(storeByPlainSql(kind, stored));
        // The strings are compared exactly, so any other return text fails the row.
        QCOMPARE(enterName(kind, typed), outcome);
        // The file holds the name once, as it was stored.
        QCOMPARE(storedNames(kind), QStringList{stored});
    }

    // A name typed with invisible characters, another normal form or white space at its ends is stored in its form.
    void aNewNameIsStoredInItsForm_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // Two marks in one name: U+2063 inside and U+00A0 at the end. The expected "AB-100" shows
        // that both are removed.
        QTest::newRow("key ID") << "key ID"
                                << "AB-1\u206300\u00A0"
                                << "AB-100";
        // U+200E at the start and U+3000 at the end are both expected to go.
        QTest::newRow("door label") << "door label"
                                    << "\u200ED-102\u3000"
                                    << "D-102";
        // The decomposed e plus U+0301 is expected to be stored as the single U+00E9, and the
        // trailing no-break space is dropped.
        QTest::newRow("hardware") << "hardware"
                                  << "Leve\u0301r\u00A0"
                                  << "Lev\u00E9r";
        QTest::newRow("user ID") << "user ID"
                                 << "E1\u200F00"
                                 << "E100";
        QTest::newRow("program user") << "program user"
                                      << "\u00A0Night\u2063 Guard"
                                      << "Night Guard";
        QTest::newRow("system name") << "system name"
                                     << "Cafe\u0301 Annex\u200B"
                                     << "Caf\u00E9 Annex";
        // U+180E between the words is expected to vanish, leaving a single ordinary space.
        QTest::newRow("map name") << "map name"
                                  << "Campus\u180E North"
                                  << "Campus North";
    }
    void aNewNameIsStoredInItsForm() {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // With nothing stored yet, every kind returns "saved", including the kinds that return
        // "taken" in the first test.
        QCOMPARE(enterName(kind, typed), QStringLiteral("saved"));
        // The list must hold exactly one entry, the cleaned form, so the typed form was not stored
        // beside it.
        QCOMPARE(storedNames(kind), QStringList{stored});
    }
};

QTEST_MAIN(TestNamesThatReadTheSame)
#include "tst_namesthatreadthesame.moc"
