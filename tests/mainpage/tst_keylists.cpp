/*
 * Checks the text rules behind the main page's lists with Qt Test. It covers how key IDs,
 * descriptions and doors are laid out in fixed-width columns, which labels at which cell positions
 * a search lists, and how key IDs compare and count as blank. It also covers how a cut mask built
 * from two keys' cuts picks out the keys of a master, and how a holder line is built and its user
 * ID read back. Each data-driven slot has a _data function that QTest runs first to fill the rows
 * QFETCH reads.
 */
#include "mainpage/KeyLists.h"

#include <QtTest>

// The lines of the main page's lists and how a clicked line is read back.
class TestKeyLists : public QObject {
    Q_OBJECT
private slots:
    void keyIDLines() {
        const int width = KeyIDColumnWidth(
            {QStringLiteral("A1          "), QStringLiteral("B200        "), QStringLiteral("            ")});
        // The width is the longest trimmed key ID among the three, "B200"; the all-blank ID does
        // not widen it.
        QCOMPARE(width, 4);
        // "A1" fills the four places of the width and a blank follows, giving "A1   ".
        QCOMPARE(
            KeyIDLine(QStringLiteral("A1          "), QStringLiteral("SALES OFFICE"), QStringLiteral("Front"), width)
                .shown,
            QStringLiteral("A1   SALES   Front"));
        QCOMPARE(KeyIDLine(QStringLiteral("B200"), QStringLiteral("IT"), QStringLiteral("Lab"), width).shown,
                 QStringLiteral("B200 IT      Lab"));
        // A description of two lines reads on one, as the masters rows show it.
        QCOMPARE(KeyIDLine(QStringLiteral("C3"), QStringLiteral("IT"), QStringLiteral("Lab\r\nEast wing"), 2).shown,
                 QStringLiteral("C3 IT      Lab  East wing"));
        // The width given, 11, is used as is: the ID, then a blank, then "X" padded to six places.
        QCOMPARE(KeyIDLineHead(QStringLiteral("KEYROOM0001 "), QStringLiteral("X"), 11),
                 QStringLiteral("KEYROOM0001 X     "));
    }

    void listedKeyIDs_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("listed");
        QTest::newRow("key ID") << "AB1" << 5 << "" << true;
        QTest::newRow("search ignores case") << "AB1" << 5 << "ab" << true;
        QTest::newRow("other prefix") << "CD1" << 5 << "ab" << false;
        QTest::newRow("two leading blanks") << "  AB" << 5 << "" << false;
        QTest::newRow("empty") << "" << 5 << "" << false;
        // A valid, unblanked label at position 190 or 200 is still not listed.
        QTest::newRow("angle cuts row") << "AB1" << 190 << "" << false;
        QTest::newRow("control key row") << "AB1" << 200 << "" << false;
    }
    void listedKeyIDs() {
        QFETCH(QString, label);
        QFETCH(int, position);
        QFETCH(QString, search);
        QFETCH(bool, listed);
        QCOMPARE(ListsKeyID(label, position, search), listed);
    }

    void doorsAndKeyIDs() {
        // Trailing blanks of the stored twelve-place ID are ignored, but a longer ID such as
        // "AA12" is not "AA1".
        QVERIFY(SameKeyID(QStringLiteral("AA1         "), QStringLiteral("AA1")));
        QVERIFY(!SameKeyID(QStringLiteral("AA12        "), QStringLiteral("AA1")));
        QVERIFY(SameKeyID(QStringLiteral("ABCDEFGHIJKL"), QStringLiteral("ABCDEFGHIJKL")));
        QCOMPARE(DoorLine(QStringLiteral("D-101"), QStringLiteral("Boiler")).shown, QStringLiteral("D-101     Boiler"));
        QVERIFY(IsBlankKeyID(QString()));
        // A leading blank makes an ID blank, as a null string does.
        QVERIFY(IsBlankKeyID(QStringLiteral("  X")));
        QVERIFY(!IsBlankKeyID(QStringLiteral("A")));
        for (int cell : {4, 9, 74, 79, 80, 104, 108})
            QVERIFY(IsMasterForDoors(cell));
        for (int cell : {0, 3, 21, 78})
            QVERIFY(!IsMasterForDoors(cell));
    }

    void cutMaskCollectsTheKeysOfAMaster() {
        const QString mask = CutMask(QStringLiteral("54613"), QStringLiteral("24613"), 5);
        // Places where the two cuts match become 'x', and places that differ keep the first key's
        // cut, so "54613" against "24613" gives "5xxxx".
        QCOMPARE(mask, QStringLiteral("5xxxx"));
        // An 'x' fits any cut and the '5' must match, so "41234" fails; the trailing blank of the
        // key does not count.
        QVERIFY(FitsCutMask(mask, QStringLiteral("51234 ")));
        QVERIFY(!FitsCutMask(mask, QStringLiteral("41234 ")));
        QCOMPARE(CutMask(QStringLiteral("24613"), QStringLiteral("24613"), 5), QStringLiteral("xxxxx"));
    }

    void holderLines_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("userID");
        // The user ID sits between " - " and the three blanks before the name; "None" gives an
        // empty ID.
        QTest::newRow("unit, user and name") << "AA1-01 - EMP042   SMITH JOHN"
                                             << "EMP042";
        QTest::newRow("twelve character user") << "U1 - ABCDEFGHIJKL   DOE JANE"
                                               << "ABCDEFGHIJKL";
        QTest::newRow("none") << "None"
                              << "";
    }
    void holderLines() {
        QFETCH(QString, line);
        QFETCH(QString, userID);
        QCOMPARE(UserIDOfHolderLine(line), userID);
        // This builds the line in the same shape the user ID is read from: unit, " - ", user ID,
        // three blanks, surname, a blank and the first name.
        QCOMPARE(HoldersListLine(QStringLiteral("AA1-01"), QStringLiteral("EMP042"), QStringLiteral("SMITH"),
                                 QStringLiteral("JOHN")),
                 QStringLiteral("AA1-01 - EMP042   SMITH JOHN"));
    }
};

// Runs the tests on a QCoreApplication, so no windows are needed.
QTEST_GUILESS_MAIN(TestKeyLists)
#include "tst_keylists.moc"
