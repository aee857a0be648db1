#include "common/FixedWidthText.h"
#include "common/TextEncoder.h"
#include "fixtures/TypedKeyStates.h"
#include "mainpage/KeySearch.h"
#include "platform/FieldNavigation.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Key IDs an older version stored in two forms that now read as one ("NF-1" and "NF-1" with a zero-width space, an
// accent as one character and as a combining one), planted by plain SQL as that version left them: each key is saved
// with its key ID left as shown, Find by key ID takes the key stored as typed and says that another reads the same,
// and a key ID typed in another form than the register holds it keeps the register's form.
namespace {

const QString Confirm = QStringLiteral("Are you sure you want to save changes to this record?");
const QString Taken = QStringLiteral("That Key Label is unavailable, Choose another one");

QString hex(const QString& text) {
    return QString::fromLatin1(text.toUtf8().toHex());
}

} // namespace

class TestOlderFormKeyIDs : public QObject {
    Q_OBJECT

    // Gives the key of a page-1 cell (every row of its cuts) the label as an older version stored it, and a register
    // row of that form.
    static void plantKeyID(OpenedKeySystem& system, int cell, const QString& label, bool registered = true) {
        const int s = system.systemID;
        const QString cuts = system.db()
                                 .scalar(QStringLiteral("SELECT Cuts FROM Patterns WHERE SystemNumber = ? AND "
                                                        "PageNumber = 1 AND Position = ?"),
                                         {s, cell})
                                 .toString();
        QVERIFY(!cuts.isEmpty());
        plantLabel(system, cuts.left(system.definition.numberOfPins.toInt()), label);
        if (registered)
            QVERIFY(system.db().exec(QStringLiteral("INSERT INTO AllKeys (SystemNumber, KeyID, Cuts, Position, "
                                                    "PageNumber, KeyWay, CustomCuts) VALUES (?, ?, ?, ?, 1, ?, "
                                                    "'01/02/2020')"),
                                     {s, KeyIDText(label), cuts, cell, Blanks(8)}));
    }
    // The label on every Patterns row of a key, given by its first cuts as stored (encoded).
    static void plantLabel(OpenedKeySystem& system, const QString& storedCuts, const QString& label) {
        QVERIFY(system.db().exec(
            QStringLiteral("UPDATE Patterns SET Label = ?, AlphaCode = '01/02/2020' WHERE SystemNumber = ? AND "
                           "substr(Cuts, 1, ?) = ?"),
            {KeyIDText(label), system.systemID, storedCuts.size(), storedCuts}));
    }
    static QString stored(OpenedKeySystem& system, const char* field, int cell) {
        return system.db()
            .scalar(QStringLiteral("SELECT %1 FROM Patterns WHERE SystemNumber = ? AND PageNumber = 1 AND Position = ?")
                        .arg(QLatin1String(field)),
                    {system.systemID, cell})
            .toString();
    }
    // The register's key IDs, as stored (hex of their bytes), in table order.
    static QStringList registerHex(OpenedKeySystem& system) {
        QStringList keyIDs;
        QSqlQuery rows = system.db().select(
            QStringLiteral("SELECT KeyID FROM AllKeys WHERE SystemNumber = ? ORDER BY rowid"), {system.systemID});
        while (rows.next())
            keyIDs << hex(rows.value(0).toString());
        return keyIDs;
    }
    static void typeInto(QWidget* box, const QString& text) {
        WindowDriving::clickOn(box);
        QTest::keyClicks(box, text);
    }

private slots:
    void initTestCase() { FieldNavigation::install(); }

    // Two keys whose key IDs read as one: each is saved with a description or keyway typed and its key ID left as
    // shown, nothing else is asked and both labels and register rows stay byte for byte. The name is still taken for
    // a third key, typed in either form.
    void aKeyIDLeftAsShownIsNeverRefusedForItsTwin_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("typed"); // typed for a third key
        QTest::newRow("a zero-width space") << "NF-1" << QStringLiteral("NF-1\u200B") << "NF-1";
        QTest::newRow("a zero-width space inside") << "NF-2" << QStringLiteral("N\u200BF-2") << "NF-2";
        QTest::newRow("a no-break space") << "NB-1" << QStringLiteral("NB-1\u00A0") << "NB-1";
        QTest::newRow("an accent as one character and as a combining one")
            << QStringLiteral("CAF\u00C9") << QStringLiteral("CAFE\u0301") << QStringLiteral("CAF\u00C9");
    }
    void aKeyIDLeftAsShownIsNeverRefusedForItsTwin() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, typed);
        OpenedKeySystem system;
        QVERIFY(system.created());
        plantKeyID(system, 4, first);
        plantKeyID(system, 5, second);
        const QStringList labels{stored(system, "Label", 4), stored(system, "Label", 5)};
        const QStringList registered = registerHex(system);
        frmMain* page = TypedKeyStates::showMainPage();
        QVERIFY(page);

        WindowDriving::clickOn(page->ChgKey[4]);
        QCOMPARE(page->txtKeyID->text(), first);
        typeInto(page->txtDescription, QStringLiteral("Boiler room"));
        system.messages.answer(Messages::Answer::Yes);
        WindowDriving::clickOn(page->ChgKey[5]);
        QCOMPARE(page->txtKeyID->text(), second);
        typeInto(page->txtKeyway, QStringLiteral("TK5"));
        system.messages.answer(Messages::Answer::Yes);
        WindowDriving::clickOn(page->ChgKey[6]);
        QCOMPARE(system.messages.texts(), QStringList({Confirm, Confirm}));
        QCOMPARE(TrimTrailingBlanks(stored(system, "Description", 4)), QStringLiteral("Boiler room"));
        QCOMPARE(TrimTrailingBlanks(stored(system, "KeyWay", 5)), QStringLiteral("TK5"));
        QCOMPARE(QStringList({stored(system, "Label", 4), stored(system, "Label", 5)}), labels);
        QCOMPARE(registerHex(system), registered);

        // A third key given the name in either form: taken.
        system.messages.clearShown();
        typeInto(page->txtKeyID, typed);
        typeInto(page->txtDescription, QStringLiteral("Store"));
        WindowDriving::clickOn(page->ChgKey[7]);
        QCOMPARE(system.messages.texts(), QStringList{Taken});
        QCOMPARE(TrimTrailingBlanks(stored(system, "Label", 6)), QString());
        QCOMPARE(registerHex(system), registered);
    }

    // Find by key ID with "GM" typed: the key stored exactly as "GM" is shown, though a key stored earlier in the
    // system reads the same ("GM" and a zero-width space), and the window says that another key reads the same.
    void findByKeyIDTakesTheKeyStoredAsTyped_data() {
        QTest::addColumn<QString>("grandMaster");  // label of the grand master; empty: none
        QTest::addColumn<QString>("systemMaster"); // label of the system master
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("shown"); // the level cell shown: 107 system master, 108 grand master
        QTest::addColumn<QString>("said");
        const QString zeroWidth = QStringLiteral("GM\u200B");
        QTest::newRow("GM typed") << "GM" << zeroWidth << "GM" << 108 << OthersReadTheSameMessage("GM", true);
        QTest::newRow("gm typed") << "GM" << zeroWidth << "gm" << 108 << OthersReadTheSameMessage("gm", true);
        QTest::newRow("only the older form stored") << "" << zeroWidth << "GM" << 107 << "";
        QTest::newRow("no older form stored") << "GM"
                                              << "SM"
                                              << "GM" << 108 << "";
    }
    void findByKeyIDTakesTheKeyStoredAsTyped() {
        QFETCH(QString, grandMaster);
        QFETCH(QString, systemMaster);
        QFETCH(QString, typed);
        QFETCH(int, shown);
        QFETCH(QString, said);
        OpenedKeySystem system;
        QVERIFY(system.created());
        const int pins = system.definition.numberOfPins.toInt();
        QString pageKey = stored(system, "Cuts", 0);
        QVERIFY(DecodeText(pageKey));
        const std::array<QString, 5> levels = LevelKeys(pageKey, system.definition.masterKey, pins);
        const auto encoded = [](QString cuts) { return EncodeText(cuts) ? cuts : QString(); };
        plantLabel(system, encoded(levels[3].left(pins)), systemMaster);
        if (!grandMaster.isEmpty())
            plantLabel(system, encoded(levels[4].left(pins)), grandMaster);
        frmMain* page = TypedKeyStates::showMainPage();
        QVERIFY(page);
        QTest::keyClick(page, Qt::Key_F1, Qt::ShiftModifier); // Search - Current Keys & Doors
        QCoreApplication::processEvents();
        QWidget* search = WindowDriving::shown("frmFindKey");
        QVERIFY(search);
        WindowDriving::activate(search);
        auto* label = search->findChild<QLineEdit*>(QStringLiteral("txtLabel"));
        QVERIFY(label);
        typeInto(label, typed);
        system.messages.clearShown();
        QTest::mouseClick(search->findChild<QPushButton*>(QStringLiteral("cmdFindLable")), Qt::LeftButton);
        QCoreApplication::processEvents();

        QVERIFY(page->isVisible());
        QCOMPARE(page->pageCells()[size_t(shown)].tag.left(pins), levels[size_t(shown - FirstLevelCell)].left(pins));
        QCOMPARE(page->lblCuts->text().left(pins), levels[size_t(shown - FirstLevelCell)].left(pins));
        QCOMPARE(page->txtKeyID->text(), shown == 108 ? grandMaster : systemMaster);
        const QStringList texts = system.messages.texts();
        if (said.isEmpty()) {
            for (const QString& text : texts)
                QVERIFY2(!text.contains(QLatin1String("reads the same")), qPrintable(text));
        } else {
            QVERIFY(!texts.isEmpty());
            QCOMPARE(texts.first(), said);
        }
    }

    // A key ID typed in another form than the key and its register row hold it (an older version stored the accent as
    // a combining one) is the key ID the key has: the register's form stays in both tables, one register row, and no
    // rename is asked about the units issued under it. A key the register holds whose rows lost the key ID takes it
    // again in the register's form.
    void aKeyIDTypedInAnotherFormKeepsTheRegistersForm_data() {
        QTest::addColumn<bool>("labelled"); // the key's rows carry the key ID, a unit is issued under it
        QTest::newRow("the key carries it, with a unit issued") << true;
        QTest::newRow("only the register holds it") << false;
    }
    void aKeyIDTypedInAnotherFormKeepsTheRegistersForm() {
        QFETCH(bool, labelled);
        OpenedKeySystem system;
        QVERIFY(system.created());
        const int s = system.systemID;
        const QString registeredForm = QStringLiteral("CAFE\u0301-2");
        plantKeyID(system, 4, registeredForm);
        if (labelled) {
            QVERIFY(system.db().exec(QStringLiteral("INSERT INTO KeyUsers (SystemNumber, UserIDNumber, Lastname, "
                                                    "Firstname) VALUES (?, 'EMP042', 'SMITH', 'JOHN')"),
                                     {s}));
            QVERIFY(system.db().exec(QStringLiteral("INSERT INTO UsertoUnit (SystemNumber, KeyID, UnitID, UserID) "
                                                    "VALUES (?, ?, 'C-01', 'EMP042')"),
                                     {s, KeyIDText(registeredForm)}));
        } else {
            QVERIFY(system.db().exec(QStringLiteral("UPDATE Patterns SET Label = ? WHERE SystemNumber = ? AND "
                                                    "Label = ?"),
                                     {Blanks(19), s, KeyIDText(registeredForm)}));
        }
        const QStringList registered = registerHex(system);
        frmMain* page = TypedKeyStates::showMainPage();
        QVERIFY(page);
        WindowDriving::clickOn(page->ChgKey[4]);
        TypedKeyStates::emptyKeyID(page);
        QTest::keyClicks(page->txtKeyID, QStringLiteral("CAF\u00C9-2"));
        typeInto(page->txtDescription, QStringLiteral("Kitchen"));
        system.messages.clearShown();
        system.messages.answer(Messages::Answer::Yes);
        WindowDriving::clickOn(page->ChgKey[6]);
        QCOMPARE(system.messages.texts(), labelled ? QStringList{Confirm} : QStringList());
        QCOMPARE(hex(stored(system, "Label", 4)), hex(KeyIDText(registeredForm)));
        QCOMPARE(TrimTrailingBlanks(stored(system, "Description", 4)), QStringLiteral("Kitchen"));
        QCOMPARE(registerHex(system), registered);
        // The page shows the key under the form it is stored in.
        WindowDriving::clickOn(page->ChgKey[4]);
        QCOMPARE(page->txtKeyID->text(), registeredForm);
    }
};

QTEST_MAIN(TestOlderFormKeyIDs)
#include "tst_olderformkeyids.moc"
