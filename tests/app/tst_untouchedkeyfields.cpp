#include "fixtures/TypedKeyStates.h"
#include "platform/FieldNavigation.h"

#include <QtTest>

// A save of the key panel writes only what the user typed: a keyway or description longer than its box shows (written
// by an older version or another program, or a description whose line breaks take two stored characters each) stays
// in the file byte for byte while its box is left alone.
class TestUntouchedKeyFields : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FieldNavigation::install(); }

    // A key whose stored keyway or description is longer than its box shows (written by an older version or another
    // program, or a description whose line breaks take two stored characters each): the user types in another box
    // only, and the save keeps the untouched field byte for byte.
    void anUntouchedFieldKeepsItsStoredValue_data() {
        QTest::addColumn<QString>("keyWay");      // stored
        QTest::addColumn<QString>("description"); // stored
        QTest::addColumn<QString>("typedBox");    // the one box typed into
        const QString longText = QString(300, QLatin1Char('d'));
        QString lines;
        for (int i = 0; i < 24; ++i)
            lines += QStringLiteral("line %1 ..\r\n").arg(i, 2, 10, QLatin1Char('0'));
        QTest::newRow("a keyway of 7 characters") << "ABCDEFG"
                                                  << ""
                                                  << "txtDescription";
        QTest::newRow("a keyway of 8 characters") << "ABCDEFGH"
                                                  << ""
                                                  << "txtDescription";
        QTest::newRow("a keyway of 8 characters, the department typed") << "AB CD EF"
                                                                        << ""
                                                                        << "cmbDepartment";
        QTest::newRow("a description of 300 characters") << "SC1" << longText << "txtKeyway";
        QTest::newRow("a description whose line breaks pass 250 stored characters") << "SC1" << lines << "txtKeyway";
    }
    void anUntouchedFieldKeepsItsStoredValue() {
        QFETCH(QString, keyWay);
        QFETCH(QString, description);
        QFETCH(QString, typedBox);
        OpenedKeySystem system;
        QVERIFY(system.created());
        const int s = system.systemID;
        QVERIFY(system.db().exec(QStringLiteral("UPDATE Patterns SET Label = 'KW-4        ', KeyWay = ?, Description "
                                                "= ?, AlphaCode = '01/02/2020' WHERE SystemNumber = ? AND "
                                                "PageNumber = 1 AND Position = ?"),
                                 {keyWay, description, s, TypedKeyStates::Cell}));
        auto storedHex = [&](const char* field) {
            return system.db()
                .scalar(QStringLiteral("SELECT hex(%1) FROM Patterns WHERE SystemNumber = ? AND PageNumber = 1 AND "
                                       "Position = ?")
                            .arg(QLatin1String(field)),
                        {s, TypedKeyStates::Cell})
                .toString();
        };
        const QString keyWayBefore = storedHex("KeyWay");
        const QString descriptionBefore = storedHex("Description");
        frmMain* page = TypedKeyStates::showMainPage();
        QVERIFY(page);
        WindowDriving::clickOn(page->ChgKey[TypedKeyStates::Cell]);
        QCOMPARE(page->txtKeyID->text(), QStringLiteral("KW-4"));
        QWidget* box = page->findChild<QWidget*>(typedBox);
        QVERIFY(box);
        WindowDriving::typeInto(box, QStringLiteral("X"));
        QVERIFY(page->recordChanged());
        system.messages.answer(Messages::Answer::Yes);
        WindowDriving::clickOn(page->ChgKey[TypedKeyStates::OtherCell]);
        QCOMPARE(system.messages.texts(),
                 QStringList{QStringLiteral("Are you sure you want to save changes to this record?")});
        // The typed box was saved; the box the user left kept its stored value whole.
        const QString typedField = typedBox == QLatin1String("txtKeyway")        ? QStringLiteral("KeyWay")
                                   : typedBox == QLatin1String("txtDescription") ? QStringLiteral("Description")
                                                                                 : QStringLiteral("Department");
        QCOMPARE(system.db()
                     .scalar(QStringLiteral("SELECT rtrim(%1) FROM Patterns WHERE SystemNumber = ? AND PageNumber = 1 "
                                            "AND Position = ?")
                                 .arg(typedField),
                             {s, TypedKeyStates::Cell})
                     .toString(),
                 QStringLiteral("X"));
        if (typedField != QLatin1String("KeyWay"))
            QCOMPARE(storedHex("KeyWay"), keyWayBefore);
        if (typedField != QLatin1String("Description"))
            QCOMPARE(storedHex("Description"), descriptionBefore);
        QCOMPARE(storedHex("Label"), QString::fromLatin1(QByteArray("KW-4        ").toHex().toUpper()));
    }
};

QTEST_MAIN(TestUntouchedKeyFields)
#include "tst_untouchedkeyfields.moc"
