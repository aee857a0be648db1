/*
 * Checks NameSearch, which turns a typed search text into a matcher over stored names, and
 * SameName, which compares two names whole. Both treat composed and combining accents alike and
 * ignore zero-width spaces. The search also ignores letter case and blanks stored around the name,
 * while SameName keeps case. A blank typed at the end asks that the stored name, or its first
 * word, end there.
 */
#include "common/NameSearch.h"

#include <QtTest>

// A search box's text against stored names: the beginning of the name, any letter case, as a reader sees both.
class TestNameSearch : public QObject {
    Q_OBJECT

private slots:
    void beginningOfTheName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("found");
        const QString cafe = QStringLiteral("CAFE\u0301-OLD");
        QTest::newRow("nothing typed") << ""
                                       << "ABC" << true;
        QTest::newRow("letter case") << "abc"
                                     << "ABCD" << true;
        QTest::newRow("other beginning") << "abd"
                                         << "ABCD" << false;
        QTest::newRow("accent typed, combining stored") << "café" << cafe << true;
        QTest::newRow("combining typed, accent stored") << "CAFE\u0301"
                                                        << "CAFÉ-NEW" << true;
        QTest::newRow("zero-width space stored") << "zw-1"
                                                 << "ZW-1\u200B   " << true;
        QTest::newRow("zero-width space inside") << "zw-12"
                                                 << "ZW-1\u200B2" << true;
        QTest::newRow("blanks stored around") << "BLANKD"
                                              << " BLANKDOOR " << true;
        // Typed "abc " matches a name that ends after ABC, even with stored padding, or whose
        // first word is ABC, but not ABCD.
        QTest::newRow("blank after: the name ends") << "abc "
                                                    << "ABC         " << true;
        QTest::newRow("blank after: the first word") << "abc "
                                                     << "ABC 2" << true;
        QTest::newRow("blank after: not a longer name") << "abc "
                                                        << "ABCD" << false;
        // After the stored accent comes "-OLD", not the end or a blank, so the typed blank rules
        // this name out.
        QTest::newRow("blank after a stored accent") << "café " << cafe << false;
        // A leading typed blank matches nothing, not even a name stored with that same leading
        // blank.
        QTest::newRow("blank first finds no name") << " AB"
                                                   << "AB" << false;
        QTest::newRow("blank first, stored so") << " AB"
                                                << " AB" << false;
        // Typed text of nothing but a zero-width space acts like an empty box and matches every
        // name.
        QTest::newRow("only invisible typed") << "\u200B"
                                              << "ABC" << true;
        QTest::newRow("longer than the name") << "ABCDEFGHIJKLM"
                                              << "ABCDEFGHIJKL" << false;
    }
    void beginningOfTheName() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, found);
        const NameSearch search(typed);
        QCOMPARE(search.matches(stored), found);
        // The precomputed SearchableName form must give the same answer as matching the raw stored
        // name.
        QCOMPARE(search.matchesSearchable(SearchableName(stored)), found);
    }

    void sameName() {
        QVERIFY(SameName(QStringLiteral("E\u0301602"), QStringLiteral("É602")));
        QVERIFY(SameName(QStringLiteral("EMP1\u200B"), QStringLiteral("EMP1")));
        // SameName keeps letter case and needs the whole name, so neither a case change nor a
        // prefix counts.
        QVERIFY(!SameName(QStringLiteral("emp1"), QStringLiteral("EMP1")));
        QVERIFY(!SameName(QStringLiteral("EMP1"), QStringLiteral("EMP12")));
    }
};

QTEST_GUILESS_MAIN(TestNameSearch)
#include "tst_namesearch.moc"
