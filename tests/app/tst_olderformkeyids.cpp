#include "common/FixedWidthText.h"
#include "common/TextEncoder.h"
#include "fixtures/TypedKeyStates.h"
#include "mainpage/KeySearch.h"
#include "platform/FieldNavigation.h"

#include "mainpage/LineList.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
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

    // Gives the key of a cell (every row of its cuts) the label as an older version stored it, and a register row of
    // that form.
    static void plantKeyID(OpenedKeySystem& system, int cell, const QString& label, bool registered = true,
                           int page = 1) {
        const int s = system.systemID;
        const QString cuts = system.db()
                                 .scalar(QStringLiteral("SELECT Cuts FROM Patterns WHERE SystemNumber = ? AND "
                                                        "PageNumber = ? AND Position = ?"),
                                         {s, page, cell})
                                 .toString();
        QVERIFY(!cuts.isEmpty());
        plantLabel(system, cuts.left(system.definition.numberOfPins.toInt()), label);
        if (registered)
            QVERIFY(system.db().exec(QStringLiteral("INSERT INTO AllKeys (SystemNumber, KeyID, Cuts, Position, "
                                                    "PageNumber, KeyWay, CustomCuts) VALUES (?, ?, ?, ?, ?, ?, "
                                                    "'01/02/2020')"),
                                     {s, KeyIDText(label), cuts, cell, page, Blanks(8)}));
    }
    // The label on every Patterns row of a key, given by its first cuts as stored (encoded).
    static void plantLabel(OpenedKeySystem& system, const QString& storedCuts, const QString& label) {
        QVERIFY(system.db().exec(
            QStringLiteral("UPDATE Patterns SET Label = ?, AlphaCode = '01/02/2020' WHERE SystemNumber = ? AND "
                           "substr(Cuts, 1, ?) = ?"),
            {KeyIDText(label), system.systemID, storedCuts.size(), storedCuts}));
    }
    static QString stored(OpenedKeySystem& system, const char* field, int cell, int page = 1) {
        return system.db()
            .scalar(QStringLiteral("SELECT %1 FROM Patterns WHERE SystemNumber = ? AND PageNumber = ? AND Position = ?")
                        .arg(QLatin1String(field)),
                    {system.systemID, page, cell})
            .toString();
    }
    // The register's rows whole (key ID as the hex of its bytes, cuts, page, position, date), in table order.
    static QStringList registerRows(OpenedKeySystem& system) {
        QStringList rows;
        QSqlQuery query = system.db().select(QStringLiteral("SELECT KeyID, Cuts, PageNumber, Position, CustomCuts FROM "
                                                            "AllKeys WHERE SystemNumber = ? ORDER BY rowid"),
                                             {system.systemID});
        while (query.next())
            rows << QStringList{hex(query.value(0).toString()), query.value(1).toString(), query.value(2).toString(),
                                query.value(3).toString(), query.value(4).toString()}
                        .join(QLatin1Char('|'));
        return rows;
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

    // A key an older file stored in lower case beside its upper-case twin ("cs-1" beside "CS-1", "gm" beside "GM"): a
    // description typed on it is saved onto it, asked about as any save and neither refused as a rename nor as the
    // twin's key ID; both labels and register rows stay byte for byte. Its doors and holders lists show its own door
    // and unit, not the twin's.
    void aLowerCaseKeyIDBesideItsUpperCaseTwinIsItself_data() {
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("twin");
        QTest::addColumn<bool>("held"); // each key has a unit issued and a door keyed to it
        QTest::newRow("cs-1 with a unit and a door") << "cs-1"
                                                     << "CS-1" << true;
        QTest::newRow("gm") << "gm"
                            << "GM" << false;
    }
    void aLowerCaseKeyIDBesideItsUpperCaseTwinIsItself() {
        QFETCH(QString, own);
        QFETCH(QString, twin);
        QFETCH(bool, held);
        OpenedKeySystem system;
        QVERIFY(system.created());
        const int s = system.systemID;
        plantKeyID(system, 0, twin);
        plantKeyID(system, 1, own);
        if (held) {
            for (const auto& [keyID, user, name, unit, door] : {std::tuple{own, "EMP1", "ANN", "U-OWN", "D-OWN"},
                                                                std::tuple{twin, "EMP2", "BEA", "U-TWIN", "D-TWIN"}}) {
                QVERIFY(system.db().exec(QStringLiteral("INSERT INTO KeyUsers (SystemNumber, UserIDNumber, Lastname, "
                                                        "Firstname) VALUES (?, ?, ?, 'X')"),
                                         {s, user, name}));
                QVERIFY(system.db().exec(
                    QStringLiteral("INSERT INTO UsertoUnit (SystemNumber, KeyID, UnitID, UserID) VALUES (?, ?, ?, ?)"),
                    {s, KeyIDText(keyID), unit, user}));
                QVERIFY(system.db().exec(QStringLiteral("INSERT INTO Doors (SystemNumber, DoorLabel, DoorDescription, "
                                                        "CutsLabel) VALUES (?, ?, 'Door', ?)"),
                                         {s, door, KeyIDText(keyID)}));
            }
        }
        const QStringList labels{stored(system, "Label", 0), stored(system, "Label", 1)};
        const QStringList registered = registerRows(system);
        frmMain* page = TypedKeyStates::showMainPage();
        QVERIFY(page);

        WindowDriving::clickOn(page->ChgKey[1]);
        QCOMPARE(page->txtKeyID->text(), own);
        typeInto(page->txtDescription, QStringLiteral("Boiler room"));
        system.messages.clearShown();
        system.messages.answer(Messages::Answer::Yes);
        WindowDriving::clickOn(page->ChgKey[2]);
        QCOMPARE(system.messages.texts(), QStringList{Confirm});
        QCOMPARE(TrimTrailingBlanks(stored(system, "Description", 1)), QStringLiteral("Boiler room"));
        QCOMPARE(QStringList({stored(system, "Label", 0), stored(system, "Label", 1)}), labels);
        QCOMPARE(registerRows(system), registered);
        if (!held)
            return;

        // Its doors and holders, the key-ID box having lost the focus to the lists' buttons.
        WindowDriving::clickOn(page->ChgKey[1]);
        QCOMPARE(page->txtKeyID->text(), own);
        WindowDriving::clickOn(page->cmdListDoors);
        QCOMPARE(page->txtKeyID->text(), own);
        QCOMPARE(page->lstActiveDoors->count(), 1);
        QVERIFY2(page->lstActiveDoors->line(0).startsWith(QLatin1String("D-OWN ")),
                 qPrintable(page->lstActiveDoors->line(0)));
        WindowDriving::clickOn(page->ChgKey[1]); // the doors list gives way to the others again
        WindowDriving::clickOn(page->cmdListUsers);
        QCOMPARE(page->txtKeyID->text(), own);
        QCOMPARE(page->lstKeyUsers->count(), 1);
        QVERIFY2(page->lstKeyUsers->line(0).startsWith(QLatin1String("U-OWN - EMP1")),
                 qPrintable(page->lstKeyUsers->line(0)));
    }

    // Twins at one position on two pages (key IDs that read alike, each a key of its own), each saved with a
    // description typed: neither save writes over the other's register row, and each key keeps its label.
    void twinsAtOnePositionOnTwoPagesKeepTheirRegisterRows_data() {
        QTest::addColumn<QString>("first");  // page 1, cell 5
        QTest::addColumn<QString>("second"); // page 2, cell 5
        QTest::newRow("letter case") << "cs-1"
                                     << "CS-1";
        QTest::newRow("a zero-width space") << "NF-1" << QStringLiteral("NF-1\u200B");
        QTest::newRow("an accent as one character and as a combining one")
            << QStringLiteral("CAF\u00C9") << QStringLiteral("CAFE\u0301");
    }
    void twinsAtOnePositionOnTwoPagesKeepTheirRegisterRows() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        constexpr int Cell = 5;
        OpenedKeySystem system;
        QVERIFY(system.created());
        plantKeyID(system, Cell, first, true, 1);
        plantKeyID(system, Cell, second, true, 2);
        QVERIFY(stored(system, "Cuts", Cell, 1) != stored(system, "Cuts", Cell, 2));
        const QStringList labels{stored(system, "Label", Cell, 1), stored(system, "Label", Cell, 2)};
        const QStringList registered = registerRows(system);
        QCOMPARE(registered.size(), 2);
        frmMain* page = TypedKeyStates::showMainPage();
        QVERIFY(page);
        system.messages.clearShown();

        for (int onPage : {1, 2}) {
            if (onPage == 2) {
                const QSize bar = page->scrlPage->size();
                QTest::mouseClick(page->scrlPage, Qt::LeftButton, {}, QPoint(bar.width() - 4, bar.height() / 2));
                QCoreApplication::processEvents();
                QCOMPARE(page->lblCurrentPage->text(), QStringLiteral("2"));
            }
            WindowDriving::clickOn(page->ChgKey[Cell]);
            QCOMPARE(page->txtKeyID->text(), onPage == 1 ? first : second);
            typeInto(page->txtDescription, QStringLiteral("Room %1").arg(onPage));
            system.messages.answer(Messages::Answer::Yes);
            WindowDriving::clickOn(page->ChgKey[Cell + 1]);
        }
        QCOMPARE(system.messages.texts(), QStringList({Confirm, Confirm}));
        QCOMPARE(TrimTrailingBlanks(stored(system, "Description", Cell, 1)), QStringLiteral("Room 1"));
        QCOMPARE(TrimTrailingBlanks(stored(system, "Description", Cell, 2)), QStringLiteral("Room 2"));
        QCOMPARE(QStringList({stored(system, "Label", Cell, 1), stored(system, "Label", Cell, 2)}), labels);
        QCOMPARE(registerRows(system), registered);
    }

    // A key ID typed anew (the panel puts it in upper case) that an older version stored on another key in another
    // letter case is taken: refused, nothing written, the typing kept. Typed on the key that holds it in another letter
    // case, it is that key's own and is saved.
    void aKeyIDTypedAnewIsTakenInAnyLetterCase_data() {
        QTest::addColumn<QString>("older"); // the key ID an older version stored on the key of cell 5
        QTest::addColumn<QString>("onKey"); // the key typed on: cell 4 without a key ID, cell 4 as AB-1, or "own"
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::newRow("cs-1, typed on a new key") << "cs-1"
                                                  << ""
                                                  << "CS-1" << true;
        QTest::newRow("cS-1, typed on a new key") << "cS-1"
                                                  << ""
                                                  << "CS-1" << true;
        QTest::newRow("gm, typed over another key's ID") << "gm"
                                                         << "AB-1"
                                                         << "GM" << true;
        QTest::newRow("more letters than the index spells out") << "abcdefgh-1"
                                                                << ""
                                                                << "ABCDEFGH-1" << true;
        QTest::newRow("a letter beyond ASCII") << QStringLiteral("école") << "" << QStringLiteral("ÉCOLE") << true;
        QTest::newRow("another key ID beginning alike") << "cs-1"
                                                        << ""
                                                        << "CS-12" << false;
        QTest::newRow("the key's own in upper case") << "cs-1"
                                                     << "own"
                                                     << "CS-1" << false;
    }
    void aKeyIDTypedAnewIsTakenInAnyLetterCase() {
        QFETCH(QString, older);
        QFETCH(QString, onKey);
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        constexpr int Holder = 5;
        OpenedKeySystem system;
        QVERIFY(system.created());
        plantKeyID(system, Holder, older);
        frmMain* page = TypedKeyStates::showMainPage();
        QVERIFY(page);
        const int cell = onKey == QLatin1String("own") ? Holder : 4;
        if (cell == 4 && !onKey.isEmpty())
            TypedKeyStates::giveKeyID(page, cell, onKey);
        const QStringList labels{stored(system, "Label", 4), stored(system, "Label", Holder)};
        const QStringList registered = registerRows(system);

        WindowDriving::clickOn(page->ChgKey[cell]);
        TypedKeyStates::emptyKeyID(page);
        QTest::keyClicks(page->txtKeyID, typed);
        typeInto(page->txtDescription, QStringLiteral("Boiler room"));
        system.messages.clearShown();
        if (!onKey.isEmpty()) // the key had a key ID: its save is asked about
            system.messages.answer(Messages::Answer::Yes);
        WindowDriving::clickOn(page->ChgKey[6]);

        QCOMPARE(system.messages.texts().contains(Taken), taken);
        if (taken) {
            QCOMPARE(Shared().CurrentPosition, cell);
            QCOMPARE(page->txtKeyID->text(), typed);
            QCOMPARE(page->txtDescription->toPlainText(), QStringLiteral("Boiler room"));
            QCOMPARE(QStringList({stored(system, "Label", 4), stored(system, "Label", Holder)}), labels);
            QCOMPARE(registerRows(system), registered);
            return;
        }
        QCOMPARE(Shared().CurrentPosition, 6);
        QCOMPARE(TrimTrailingBlanks(stored(system, "Label", cell)), typed);
        QCOMPARE(TrimTrailingBlanks(stored(system, "Description", cell)), QStringLiteral("Boiler room"));
        if (cell != Holder)
            QCOMPARE(TrimTrailingBlanks(stored(system, "Label", Holder)), older);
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
        QTest::newRow("GM typed") << "GM" << zeroWidth << "GM" << 108
                                  << OthersReadTheSameMessage("GM", LabelMatch::Exactly);
        QTest::newRow("gm typed") << "GM" << zeroWidth << "gm" << 108
                                  << OthersReadTheSameMessage("gm", LabelMatch::OtherLetterCase);
        // An older file's "gm" stored before "GM": the key stored as typed, letter case included, is shown, and the
        // message says only what is true of it.
        QTest::newRow("GM typed beside an older gm")
            << "GM"
            << "gm"
            << "GM" << 108 << OthersReadTheSameMessage("GM", LabelMatch::Exactly);
        QTest::newRow("gm typed beside GM") << "GM"
                                            << "gm"
                                            << "gm" << 107 << OthersReadTheSameMessage("gm", LabelMatch::Exactly);
        QTest::newRow("Gm typed beside gm and GM")
            << "GM"
            << "gm"
            << "Gm" << 107 << OthersReadTheSameMessage("Gm", LabelMatch::OtherLetterCase);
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
