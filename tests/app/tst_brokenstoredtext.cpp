/*
 * Checks that rows whose stored texts hold bytes that are not valid UTF-8 pass through the
 * program's windows without their bytes being lost. Each data row of
 * savedAsTypedKeepingStoredBytes runs one set-up method. That method plants broken bytes with
 * plant, which records each field in m_untouched. typedField moves the field that will be typed
 * over into m_typedField, and the department set-up moves the fields that must follow the
 * department into m_following. The method then drives the window as an operator would. Afterwards
 * the test checks three things: that no refusal or failure message appeared, that the typed field
 * holds the typed text, and that every other field holds the bytes expected of it. init opens a
 * fresh key system for each test and cleanup drops it. Two further tests check that a key user
 * tied to a unit is not deleted, and that a door whose label was rewritten over a second
 * connection is not saved over.
 */
#include "app/ProgramWindows.h"
#include "common/SharedState.h"
#include "doors/DoorStore.h"
#include "doors/frmDoors.h"
#include "fixtures/OpenedKeySystem.h"
#include "fixtures/WindowDriving.h"
#include "holders/KeyUserRecords.h"
#include "holders/frmDepartments.h"
#include "holders/frmKeyUsers.h"
#include "mainpage/PageCellImage.h"
#include "mainpage/frmMain.h"
#include "maps/frmMapLegend.h"
#include "platform/Database.h"
#include "platform/FieldNavigation.h"
#include "shell/CompanyInfo.h"
#include "shell/frmCompanyInfo.h"
#include "shell/frmNetwork.h"
#include "shell/frmPermissions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// Rows whose texts hold bytes that are not valid UTF-8 (half a character cut by an older version, a byte written by
// another program), saved through the windows with one field typed over: the save lands without a word of a change
// at another workstation, the typed field holds what was typed, and every field left alone keeps its bytes exactly.
namespace {

// The bytes planted: the first byte of a two-byte character followed by a blank, and a lone continuation byte.
QByteArray broken(const char* before, const char* after) {
    // QString::fromUtf8 turns these bytes into replacement characters, so a window can show the
    // text but cannot turn it back into the stored bytes. The tests find what the operator sees by
    // calling fromUtf8 on the same bytes.
    return QByteArray(before) + "\xc3 \x80" + QByteArray(after);
}

// The same without a blank: a lone continuation byte.
QByteArray brokenWord(const char* before, const char* after) {
    // Used for the IDs in these tests: key user numbers and unit IDs.
    return QByteArray(before) + "\x80" + QByteArray(after);
}

// A text of `bytes` as SQL writes it, whatever they are.
QString asText(const QByteArray& bytes) {
    // A hex literal cast to TEXT stores exactly these bytes with the text type, which a bound
    // QString cannot carry because it holds only valid characters. For example, the bytes "AB"
    // give CAST(x'4142' AS TEXT).
    return QStringLiteral("CAST(x'%1' AS TEXT)").arg(QString::fromLatin1(bytes.toHex()));
}

// A field planted with broken bytes, and the select of its stored bytes.
struct Planted {
    // The file that holds the field. It is null in a default Planted, which is how the final check
    // knows that no field was typed over.
    Database* db = nullptr;
    QString select; // one value: the field of the row
    // Bound to the placeholders of select, exactly as plant received them.
    QVariantList values;
    // The bytes the field should hold when the test ends. departmentDeleted rewrites these for the
    // fields that follow the department.
    QByteArray bytes;
};

// The field's stored bytes as they are, read as bytes.
QByteArray storedBytes(const Planted& field) {
    // The select is wrapped as a subquery whose single column is x. The cast to BLOB makes the
    // driver return the raw bytes instead of decoding them as text.
    return field.db->scalar(QStringLiteral("SELECT CAST(x AS BLOB) FROM (%1)").arg(field.select), field.values)
        .toByteArray();
}

// Checks that the field's storage type is still text. A write that kept the bytes but stored them
// as a BLOB would pass storedBytes and fail here.
QString storedType(const Planted& field) {
    return field.db->scalar(QStringLiteral("SELECT typeof(x) FROM (%1)").arg(field.select), field.values).toString();
}

// Text typed over a field's whole text, as the operator does: a click on it, all of it selected, the new text typed.
void typeOver(QWidget* field, const QString& text) {
    // The click gives the field focus first, so that Ctrl+A selects inside it and the typed keys
    // replace the selection through the window's own key handling.
    WindowDriving::clickOn(field);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

// An entry of a combo box's list picked with the arrow keys (a text that is not whole cannot be typed).
void pickWithArrowKeys(QComboBox* box, const QString& text) {
    // Ctrl+Home moves to the first entry, then Down steps until the text matches. The loop runs at
    // most count+1 times, so an entry that is not there ends in the comparison below failing
    // rather than in an endless loop.
    WindowDriving::clickOn(box);
    QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i <= box->count() && box->currentText() != text; ++i)
        QTest::keyClick(box, Qt::Key_Down);
    // On failure QCOMPARE returns only from this helper, which is why callers check
    // QTest::currentTestFailed before going on.
    QCOMPARE(box->currentText(), text);
}

// A click on the first line of a list that holds `text`.
void clickLineHolding(QListWidget* list, const QString& text) {
    // Matches with contains rather than equality, because a line can show more than the text it is
    // found by: the holder list shows a unit followed by " - ".
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        if (item->text().contains(text)) {
            // Scrolled into view first, because visualItemRect of an item outside the viewport
            // gives a point the click would miss.
            list->scrollToItem(item);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
            return;
        }
    }
    // QFAIL ends only this helper; the caller sees the failure through QTest::currentTestFailed or
    // through its own checks.
    QFAIL(qPrintable(QStringLiteral("no line holding %1").arg(text)));
}

} // namespace

class TestBrokenStoredText : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenedKeySystem> m_system;
    // plant appends every field here. typedField, departmentWithBrokenByte and unitDeleted take
    // back out the last entry of each field that is meant to change.
    QList<Planted> m_untouched;
    QList<Planted> m_following; // fields that follow the row typed over: expected to hold their `bytes` after it
    // What typedField was told the typed-over field must hold after the save.
    QString m_typed;
    // Default (db null) when a data row types over no field, which skips the typed check at the
    // end.
    Planted m_typedField;

    // The key-system file the program itself opened, so plants and checks see the same file the
    // windows write to.
    Database& db() { return *Shared().KeySystemDB; }
    int system() const { return m_system->systemID; }

    // Plants `bytes` in the field of the row that `where` (with `values`) names, and keeps it as one to stay as it is.
    void plant(Database& file, const QString& table, const QString& field, const QString& where,
               const QVariantList& values, const QByteArray& bytes) {
        // asText makes the stored value text with exactly `bytes`. A failed update reports the
        // driver's error.
        QVERIFY2(
            file.exec(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4").arg(table, field, asText(bytes), where), values),
            qPrintable(file.lastError()));
        // This select reads the single field back for storedBytes and storedType.
        m_untouched << Planted{&file, QStringLiteral("SELECT %1 AS x FROM %2 WHERE %3").arg(field, table, where),
                               values, bytes};
        // Checks at once that the plant stored the bytes exactly, so any later mismatch comes from
        // the window.
        QCOMPARE(storedBytes(m_untouched.last()), bytes);
    }
    // The field typed over: planted with broken bytes too, expected to hold `typed` after the save.
    void typedField(Database& file, const QString& table, const QString& field, const QString& where,
                    const QVariantList& values, const QString& typed,
                    const QByteArray& bytes = broken("old ", " text")) {
        // Planted like any other field, then moved out of m_untouched because its bytes are
        // expected to change.
        plant(file, table, field, where, values, bytes);
        m_typedField = m_untouched.takeLast();
        m_typed = typed;
    }

    void companyInformation() {
        // The company rows are replaced by one row of empty texts, so the condition `1 = 1` names
        // exactly that row. Four fields are then planted and the slogan is typed over.
        QVERIFY(db().exec(QStringLiteral("DELETE FROM CompanyInfo")));
        QVERIFY(db().exec(QStringLiteral("INSERT INTO CompanyInfo (CompanyName, CompanyAddress, CompanySlogan, "
                                         "CompanyMemo, KeyPolicy1, KeyPolicy2, KeyPolicy3, KeyPolicy4, CompanyLogo) "
                                         "VALUES ('', '', '', '', '', '', '', '', '')")));
        const QString row = QStringLiteral("1 = 1");
        plant(db(), QStringLiteral("CompanyInfo"), QStringLiteral("CompanyName"), row, {}, broken("Acme", "Locks"));
        plant(db(), QStringLiteral("CompanyInfo"), QStringLiteral("CompanyAddress"), row, {}, broken("1 Main", "St"));
        plant(db(), QStringLiteral("CompanyInfo"), QStringLiteral("CompanyMemo"), row, {}, broken("Since", "1950"));
        plant(db(), QStringLiteral("CompanyInfo"), QStringLiteral("KeyPolicy1"), row, {},
              broken("Keys stay", "on site."));
        typedField(db(), QStringLiteral("CompanyInfo"), QStringLiteral("CompanySlogan"), row, {},
                   QStringLiteral("Open all hours"));
        // Reads the planted row into the shared state so that the company window shows it.
        QVERIFY(ReadCompanyIdentity());
        Shared().ReturnToMain = true;
        QVERIFY(WindowDriving::showActive(QStringLiteral("frmMain")));
        auto* window = qobject_cast<frmCompanyInfo*>(WindowDriving::showActive(QStringLiteral("frmCompanyInfo")));
        QVERIFY(window);
        // A replacement character in the name box shows that the broken bytes reached the window.
        QVERIFY(window->txtCompanyName->text().contains(QChar::ReplacementCharacter));
        typeOver(window->txtCompanySlogan, m_typed);
        QTest::mouseClick(window->cmdSave, Qt::LeftButton);
        // Once the save has gone through, the window is no longer shown.
        QVERIFY(!WindowDriving::shown("frmCompanyInfo"));
    }

    void doorLabel() {
        double sequence = 0;
        DoorFields fields;
        fields.label = QStringLiteral("D-101");
        fields.description = QStringLiteral("Front");
        // Creates a plain door through the store. Its label and description are planted next, and
        // its location is typed over.
        const DoorSaveOutcome saved = SaveDoorRecord(db(), system(), sequence, fields, QDate(2026, 3, 4));
        QVERIFY2(saved.written, qPrintable(saved.error));
        const QString row = QStringLiteral("SystemNumber = ? AND DoorID = ?");
        const QVariantList door{system(), saved.doorID};
        plant(db(), QStringLiteral("Doors"), QStringLiteral("DoorLabel"), row, door, broken("Caf", "-1"));
        plant(db(), QStringLiteral("Doors"), QStringLiteral("DoorDescription"), row, door, broken("Store", "room"));
        typedField(db(), QStringLiteral("Doors"), QStringLiteral("DoorLocation"), row, door,
                   QStringLiteral("Ground floor"));
        auto* window = qobject_cast<frmDoors*>(WindowDriving::showActive(QStringLiteral("frmDoors")));
        QVERIFY(window);
        // The operator picks the door by the label the list shows.
        const QString shown = QString::fromUtf8(broken("Caf", "-1"));
        pickWithArrowKeys(window->cmbDoorLabel, shown);
        // A failed pick ends only the helper; stopping here keeps the test from typing into
        // whichever door is shown.
        if (QTest::currentTestFailed())
            return;
        // The description is shown as fromUtf8 of its bytes, replacement characters included.
        QCOMPARE(window->txtDoorDescription->text(), QString::fromUtf8(broken("Store", "room")));
        typeOver(window->txtDoorLocation, m_typed);
        QTest::mouseClick(window->cmdSave, Qt::LeftButton);
        // Then keys it to a key.
        WindowDriving::clickLine(window->lstKeyIDs, QStringLiteral("K1"));
        // The door list shows the label as read, so the door is found by that text.
        clickLineHolding(window->lstAllDoors, shown);
        QTest::mouseClick(window->cmdAssignTo, Qt::LeftButton);
        // trim is needed because CutsLabel is stored padded to the key ID's width, as K1 is given
        // twelve characters by init.
        QCOMPARE(db().scalar(QStringLiteral("SELECT trim(CutsLabel) FROM Doors WHERE ") + row, door).toString(),
                 QStringLiteral("K1"));
    }

    void mapLegend() {
        // The system's legend row is added with a blank in each value. Two values are planted, and
        // Value2 is typed over in txtLegend[2].
        QVERIFY(db().exec(QStringLiteral("INSERT INTO Activity (SystemNumber, Form, Value1, Value2, Value3, Value4, "
                                         "Value5, Value6, LoggedUser) VALUES (?, ' ', ' ', ' ', ' ', ' ', ' ', ' ', "
                                         "' ')"),
                          {system()}));
        const QString row = QStringLiteral("SystemNumber = ?");
        plant(db(), QStringLiteral("Activity"), QStringLiteral("Form"), row, {system()}, broken("Master", "keyed"));
        plant(db(), QStringLiteral("Activity"), QStringLiteral("Value5"), row, {system()}, broken("Not", "keyed"));
        typedField(db(), QStringLiteral("Activity"), QStringLiteral("Value2"), row, {system()},
                   QStringLiteral("Cross-keyed"));
        auto* window = qobject_cast<frmMapLegend*>(WindowDriving::showActive(QStringLiteral("frmMapLegend")));
        QVERIFY(window);
        typeOver(window->txtLegend[2], m_typed);
        QTest::mouseClick(window->cmdSave, Qt::LeftButton);
    }

    void dataLocationSettings() {
        Database& settings = *Shared().SettingsDB;
        // Networked and personel are cleared on both settings rows. The first row gets the planted
        // personnel fields. The second row's NetworkPath is the field typed over, with a Maps
        // folder created under the key system's folder.
        QVERIFY(settings.exec(QStringLiteral("UPDATE SystemInfo SET Networked = 0, personel = 0")));
        const QString first = QStringLiteral("rowid = (SELECT min(rowid) FROM SystemInfo)");
        const QString second = QStringLiteral("rowid = (SELECT max(rowid) FROM SystemInfo)");
        // Exactly two rows, so the min and max rowid name different rows.
        QVERIFY(settings.scalar(QStringLiteral("SELECT count(*) FROM SystemInfo")).toInt() == 2);
        plant(settings, QStringLiteral("SystemInfo"), QStringLiteral("PersonelFile"), first, {},
              broken("/srv/staff", ".mdb"));
        plant(settings, QStringLiteral("SystemInfo"), QStringLiteral("PersonelTable"), first, {}, broken("Staff", ""));
        const QString maps = QDir(m_system->files.folder()).filePath(QStringLiteral("Maps"));
        QVERIFY(QDir().mkpath(maps));
        typedField(settings, QStringLiteral("SystemInfo"), QStringLiteral("NetworkPath"), second, {}, maps);
        // The shared recordset is requeried so that the window reads the planted values and not
        // those read when the file was opened.
        QVERIFY(Shared().SystemInfoRS.requery());
        auto* window = qobject_cast<frmNetwork*>(WindowDriving::showActive(QStringLiteral("frmNetwork")));
        QVERIFY(window);
        typeOver(window->txtMapPath, m_typed);
        QTest::mouseClick(window->cmdSave, Qt::LeftButton);
    }

    void programUser() {
        // User 2 is inserted with every right off and an empty password. Its name is then planted
        // with broken bytes, the only field so planted, and the Run Reports box is checked.
        QVERIFY(db().exec(QStringLiteral("INSERT INTO ProgramUsers (ProgramUserID, UserName, Password, CreateSystem, "
                                         "ReadPrintPinning, IssueKeys, AddEditProgramUsers, AddEditKeyUsers, "
                                         "AlterKeyInformation, RunReports) VALUES (2, '', '', 0, 0, 0, 0, 0, 0, 0)")));
        plant(db(), QStringLiteral("ProgramUsers"), QStringLiteral("UserName"), QStringLiteral("ProgramUserID = 2"), {},
              broken("cl", "rk"));
        auto* window = qobject_cast<frmPermissions*>(WindowDriving::showActive(QStringLiteral("frmPermissions")));
        QVERIFY(window);
        // The user picked from the list with the arrow keys.
        const QString shown = QString::fromUtf8(broken("cl", "rk"));
        pickWithArrowKeys(window->cmbUser, shown);
        if (QTest::currentTestFailed())
            return;
        // The user ID box shows 2, so the pick reached the row stored for user 2 even though its
        // name could not be shown as stored.
        QCOMPARE(window->txtUserID->text(), QStringLiteral("2"));
        // A click on the box itself.
        QTest::mouseClick(window->ckRR, Qt::LeftButton, {}, QPoint(8, window->ckRR->height() / 2));
        QVERIFY(window->ckRR->isChecked());
        QTest::mouseClick(window->cmdSave, Qt::LeftButton);
        // -1 is what the checked Run Reports box is expected to write to the stored right.
        QCOMPARE(db().scalar(QStringLiteral("SELECT RunReports FROM ProgramUsers WHERE ProgramUserID = 2")).toInt(),
                 -1);
    }

    void keyRecord() {
        const QString row = QStringLiteral("SystemNumber = ? AND PageNumber = 1 AND Position = 3");
        // Plants page 1, position 3. The key way is typed as SC9 but expected to be stored padded
        // with blanks, as "SC9" followed by five blanks, eight characters in all.
        plant(db(), QStringLiteral("Patterns"), QStringLiteral("Label"), row, {system()}, broken("AB", "1        "));
        plant(db(), QStringLiteral("Patterns"), QStringLiteral("Description"), row, {system()},
              broken("Boiler", "room"));
        typedField(db(), QStringLiteral("Patterns"), QStringLiteral("KeyWay"), row, {system()},
                   QStringLiteral("SC9     "), broken("K", ""));
        auto* page = qobject_cast<frmMain*>(WindowDriving::showActive(QStringLiteral("frmMain")));
        QVERIFY(page);
        WindowDriving::clickOn(page->ChgKey[0]);
        WindowDriving::clickOn(page->ChgKey[3]);
        // A key ID starting with AB shows that the planted row is the one loaded into the page.
        QVERIFY(page->txtKeyID->text().startsWith(QStringLiteral("AB")));
        typeOver(page->txtKeyway, QStringLiteral("SC9"));
        // Leaving the key saves it (the confirmation is answered Yes).
        WindowDriving::clickOn(page->ChgKey[4]);
    }

    void keyUser() {
        // One key user whose number, first name and department are planted and whose last name is
        // typed over. The count staying 1 after cmdAddUser shows that the save rewrote this row
        // and did not add a second one.
        QVERIFY(db().exec(QStringLiteral("INSERT INTO KeyUsers (SystemNumber, UserID, UserIDNumber, UserIDDouble, "
                                         "Firstname, Lastname, Title, Status, WorkPhone, Extention, HomePhone, "
                                         "Department, Employee) VALUES (?, 1, '', 1, '', '', 'Clerk', '', '', '', "
                                         "'', '', -1)"),
                          {system()}));
        const QString row = QStringLiteral("SystemNumber = ? AND UserID = 1");
        plant(db(), QStringLiteral("KeyUsers"), QStringLiteral("UserIDNumber"), row, {system()}, brokenWord("E", "7"));
        plant(db(), QStringLiteral("KeyUsers"), QStringLiteral("Firstname"), row, {system()}, broken("Ren", "e"));
        plant(db(), QStringLiteral("KeyUsers"), QStringLiteral("Department"), row, {system()}, broken("SAL", "ES"));
        typedField(db(), QStringLiteral("KeyUsers"), QStringLiteral("Lastname"), row, {system()},
                   QStringLiteral("Okafor"));
        auto* window = qobject_cast<frmKeyUsers*>(WindowDriving::showActive(QStringLiteral("frmKeyUsers")));
        QVERIFY(window);
        const QString shownID = QString::fromUtf8(brokenWord("E", "7"));
        // The user number holds the lone-byte form, and the holder list is searched for its shown
        // text.
        clickLineHolding(window->lstKeyHolders, shownID);
        QCOMPARE(window->txtFirstName->text(), QString::fromUtf8(broken("Ren", "e")));
        typeOver(window->txtLastName, m_typed);
        QTest::mouseClick(window->cmdAddUser, Qt::LeftButton);
        QCOMPARE(
            db().scalar(QStringLiteral("SELECT count(*) FROM KeyUsers WHERE SystemNumber = ?"), {system()}).toInt(), 1);
    }

    // A department stored with a broken byte, on the department list, two keys and a key user, among another one
    // stored with broken bytes: the rename or delete acts on the department's row as listed and on every row holding
    // its bytes, and on nothing else.
    const QByteArray m_maint = QByteArray("MAINT\xc3");
    QByteArray m_departmentAfter; // what the keys and the key user hold after it
    // Adds departments M and S and two key users. S becomes the other broken department, also
    // planted in key 7 and user 2, and is left untouched. M becomes m_maint in the department
    // list, in keys 5 and 6 and in user 1; those key and user fields go to m_following because the
    // rename or delete must change them.
    void departmentWithBrokenByte() {
        QVERIFY(db().exec(QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (?, 'M'), "
                                         "(?, 'S')"),
                          {system(), system()}));
        for (int user : {1, 2})
            QVERIFY(db().exec(QStringLiteral("INSERT INTO KeyUsers (SystemNumber, UserID, UserIDNumber, UserIDDouble, "
                                             "Firstname, Lastname, Title, Status, WorkPhone, Extention, HomePhone, "
                                             "Department, Employee) VALUES (?, ?, ?, ?, 'Ann', 'Lee', '', '', '', '', "
                                             "'', '', -1)"),
                              {system(), user, QStringLiteral("E%1").arg(user), user}));
        // Finds a department's rowid by its plain name before the names are planted over, so each
        // row can still be addressed afterwards.
        const auto rowOf = [this](const char* name) {
            return db().scalar(QStringLiteral("SELECT rowid FROM Department WHERE SystemNumber = ? AND Department = ?"),
                               {system(), QLatin1String(name)});
        };
        const QString list = QStringLiteral("rowid = ?");
        const QVariant maintRow = rowOf("M");
        plant(db(), QStringLiteral("Department"), QStringLiteral("Department"), list, {rowOf("S")},
              broken("SAL", "ES"));
        plant(db(), QStringLiteral("Patterns"), QStringLiteral("Department"),
              QStringLiteral("SystemNumber = ? AND PageNumber = 1 AND Position = 7"), {system()}, broken("SAL", "ES"));
        plant(db(), QStringLiteral("KeyUsers"), QStringLiteral("Department"),
              QStringLiteral("SystemNumber = ? AND UserID = 2"), {system()}, broken("SAL", "ES"));
        // The department's own fields follow it: planted, but not among those left untouched.
        plant(db(), QStringLiteral("Department"), QStringLiteral("Department"), list, {maintRow}, m_maint);
        // The department row is renamed or deleted, so storedDepartments checks it instead of the
        // final loop.
        m_untouched.takeLast();
        for (const char* position : {"5", "6"}) {
            plant(db(), QStringLiteral("Patterns"), QStringLiteral("Department"),
                  QStringLiteral("SystemNumber = ? AND PageNumber = 1 AND Position = %1").arg(QLatin1String(position)),
                  {system()}, m_maint);
            m_following << m_untouched.takeLast();
        }
        plant(db(), QStringLiteral("KeyUsers"), QStringLiteral("Department"),
              QStringLiteral("SystemNumber = ? AND UserID = 1"), {system()}, m_maint);
        m_following << m_untouched.takeLast();
    }
    // The departments window with the broken department picked, as the operator picks it.
    frmDepartments* departmentPicked() {
        auto* window = qobject_cast<frmDepartments*>(WindowDriving::showActive(QStringLiteral("frmDepartments")));
        if (!window)
            return nullptr;
        const QString shown = QString::fromUtf8(m_maint);
        for (int i = 0; i < window->lstDepartment->count(); ++i) {
            QListWidgetItem* item = window->lstDepartment->item(i);
            // Clicks only on an exact match of the shown text. Whether the click took effect is
            // checked below, not assumed.
            if (item->text() == shown)
                QTest::mouseClick(window->lstDepartment->viewport(), Qt::LeftButton, {},
                                  window->lstDepartment->visualItemRect(item).center());
        }
        // Null unless the click left the broken department current; the callers' QVERIFY turns
        // that into a failure.
        return window->lstDepartment->currentItem() && window->lstDepartment->currentItem()->text() == shown ? window
                                                                                                             : nullptr;
    }
    // Each name is read as hex within SQL, so the comparison works on bytes. ORDER BY 1 sorts the
    // names by their bytes.
    QStringList storedDepartments() {
        QStringList names;
        Database::Rows rows;
        if (!db().selectRows(QStringLiteral("SELECT hex(Department) FROM Department WHERE SystemNumber = ? "
                                            "ORDER BY 1"),
                             {system()}, rows))
            return {QStringLiteral("unread")};
        for (const QVector<QVariant>& row : std::as_const(rows.values))
            names << QString::fromLatin1(QByteArray::fromHex(row[0].toString().toLatin1()).toHex());
        return names;
    }
    void departmentRenamed() {
        departmentWithBrokenByte();
        frmDepartments* window = departmentPicked();
        QVERIFY(window);
        QTest::mouseClick(window->cmdRename, Qt::LeftButton);
        typeOver(window->txtRename, QStringLiteral("MAINT2"));
        QTest::mouseClick(window->cmdSave, Qt::LeftButton);
        // The window has left renaming, so the rename was taken.
        QVERIFY(!window->renaming());
        // The broken name is gone and plain MAINT2 stands in its place; the other broken
        // department keeps its bytes.
        QCOMPARE(storedDepartments(), QStringList({QByteArray("MAINT2").toHex(), broken("SAL", "ES").toHex()}));
        // From here on, every following field must hold MAINT2 instead of its planted bytes.
        m_departmentAfter = "MAINT2";
    }
    void departmentDeleted() {
        // m_departmentAfter stays null in this test, so the final check compares the following
        // fields with the bytes set for them at the end of this method.
        departmentWithBrokenByte();
        frmDepartments* window = departmentPicked();
        QVERIFY(window);
        // The confirmation is answered Yes in advance. The check below requires that question to
        // be the only message and to name the department as it is shown.
        m_system->messages.answer(Messages::Answer::Yes);
        QTest::mouseClick(window->cmdDelete, Qt::LeftButton);
        QCOMPARE(m_system->messages.texts(),
                 QStringList{QStringLiteral("Are you sure you want to delete %1?").arg(QString::fromUtf8(m_maint))});
        // Only the other broken department remains.
        QCOMPARE(storedDepartments(), QStringList{broken("SAL", "ES").toHex()});
        // Keys take 34 blanks, key users an empty department.
        for (Planted& field : m_following)
            field.bytes = field.select.contains(QLatin1String("Patterns")) ? QByteArray(34, ' ') : QByteArray();
    }

    // A unit whose unit ID holds a broken byte is deleted as the unit list shows it; another one stays as it is.
    void unitDeleted() {
        // Two units of key K1, whose ID is padded to twelve characters. The unit numbers are the
        // system times 100000 plus the unit, so system 5 gives 500001 and 500002.
        const QString key = QStringLiteral("K1          ");
        for (int unit : {1, 2})
            QVERIFY(db().exec(QStringLiteral("INSERT INTO KeyUnit (SystemNumber, UnitIDNumber, UnitID, KeyID) VALUES "
                                             "(?, ?, ?, ?)"),
                              {system(), system() * 100000 + unit, QString::number(unit), key}));
        const QString unitRow = QStringLiteral("SystemNumber = ? AND UnitIDNumber = ?");
        // Unit 2 is planted and stays untouched. Unit 1 is planted with the lone-byte form and
        // then taken back out of m_untouched, because it is the unit deleted.
        plant(db(), QStringLiteral("KeyUnit"), QStringLiteral("UnitID"), unitRow, {system(), system() * 100000 + 2},
              broken("8", ""));
        plant(db(), QStringLiteral("KeyUnit"), QStringLiteral("UnitID"), unitRow, {system(), system() * 100000 + 1},
              brokenWord("7", ""));
        m_untouched.takeLast();
        auto* window = qobject_cast<frmKeyUsers*>(WindowDriving::showActive(QStringLiteral("frmKeyUsers")));
        QVERIFY(window);
        clickLineHolding(window->lstKeyIDs, QStringLiteral("K1"));
        clickLineHolding(window->lstUnitID, QString::fromUtf8(brokenWord("7", "")));
        m_system->messages.answer(Messages::Answer::Yes);
        QTest::mouseClick(window->cmdDeleteUnit, Qt::LeftButton);
        // One unit is left, so the deletion removed unit 1 only.
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM KeyUnit WHERE SystemNumber = ?"), {system()}).toInt(),
                 1);
        // The deleted unit no longer shows in the unit list.
        QVERIFY(window->lstUnitID->findItems(QString::fromUtf8(brokenWord("7", "")), Qt::MatchExactly).isEmpty());
    }

    // A unit whose unit ID holds broken bytes, held by a key user whose ID holds broken bytes, is returned or lost as
    // the holder list shows it: the assignment goes, the log names the unit by its stored bytes, as a text, and the
    // unit keeps them before its suffix.
    void unitReturnedOrLost(bool returned) {
        const QString key = QStringLiteral("K1          ");
        const QByteArray unit = broken("8", "");
        const QByteArray holder = brokenWord("E", "7");
        // The unit and the holder are inserted with their broken bytes from the start, so the
        // UsertoUnit row can hold the very same bytes in UnitID and UserID.
        QVERIFY(db().exec(QStringLiteral("INSERT INTO KeyUnit (SystemNumber, UnitIDNumber, UnitID, KeyID) VALUES "
                                         "(?, ?, %1, ?)")
                              .arg(asText(unit)),
                          {system(), system() * 100000 + 1, key}));
        QVERIFY(db().exec(QStringLiteral("INSERT INTO KeyUsers (SystemNumber, UserID, UserIDNumber, UserIDDouble, "
                                         "Firstname, Lastname, Department, Employee) VALUES (?, 1, %1, 1, 'Ren', "
                                         "'Okafor', 'SALES', -1)")
                              .arg(asText(holder)),
                          {system()}));
        QVERIFY(db().exec(QStringLiteral("INSERT INTO UsertoUnit (SystemNumber, KeyID, UnitID, UserID) VALUES "
                                         "(?, ?, %1, %2)")
                              .arg(asText(unit), asText(holder)),
                          {system(), key}));
        // Writes the holder's number again with the same bytes, only so that it is among the
        // untouched fields checked at the end.
        plant(db(), QStringLiteral("KeyUsers"), QStringLiteral("UserIDNumber"), QStringLiteral("SystemNumber = ?"),
              {system()}, holder);
        auto* window = qobject_cast<frmKeyUsers*>(WindowDriving::showActive(QStringLiteral("frmKeyUsers")));
        QVERIFY(window);
        clickLineHolding(window->lstKeyIDs, QStringLiteral("K1"));
        // The holder list shows the unit followed by " - ", so the line is found by that text.
        clickLineHolding(window->lstKeyUsers, QString::fromUtf8(unit) + QStringLiteral(" - "));
        if (QTest::currentTestFailed())
            return;
        // Sets the text given to the next prompt to R-1, which the log's Report column is then
        // expected to hold.
        m_system->messages.text(QStringLiteral("R-1"));
        QTest::mouseClick(returned ? window->cmdRemove : window->cmdLost, Qt::LeftButton);
        const QString log = returned ? QStringLiteral("ReturnKey") : QStringLiteral("LostKeys");
        // The assignment is gone.
        QCOMPARE(
            db().scalar(QStringLiteral("SELECT count(*) FROM UsertoUnit WHERE SystemNumber = ?"), {system()}).toInt(),
            0);
        // The log row holds the unit's bytes, compared in the upper-case hex that SQL's hex gives,
        // the holder named as Lastname, Firstname, and the report text.
        QCOMPARE(db().scalar(QStringLiteral("SELECT hex(UnitID) || '|' || UserName || '|' || \"Report\" FROM %1 "
                                            "WHERE SystemNumber = ?")
                                 .arg(log),
                             {system()})
                     .toString(),
                 QString::fromLatin1(unit.toHex().toUpper()) + QStringLiteral("|Okafor, Ren|R-1"));
        // Logged as a text, as every unit ID is, not as a BLOB.
        QCOMPARE(db().scalar(QStringLiteral("SELECT typeof(UnitID) || '|' || typeof(KeyID) FROM %1 WHERE "
                                            "SystemNumber = ?")
                                 .arg(log),
                             {system()})
                     .toString(),
                 QStringLiteral("text|text"));
        // The unit itself is still stored as text once its suffix is added.
        QCOMPARE(db().scalar(QStringLiteral("SELECT typeof(UnitID) FROM KeyUnit WHERE SystemNumber = ?"), {system()})
                     .toString(),
                 QStringLiteral("text"));
        // The expected hex is that of the planted bytes followed by the suffix, so the unit keeps
        // its bytes in front of it.
        const QString suffix = returned ? QStringLiteral("***Returned!") : QStringLiteral("***LOST!");
        QCOMPARE(db().scalar(QStringLiteral("SELECT hex(UnitID) FROM KeyUnit WHERE SystemNumber = ?"), {system()})
                     .toString(),
                 QString::fromLatin1((unit + suffix.toLatin1()).toHex().toUpper()));
        // The unit no longer shows among the holder's lines.
        QVERIFY(window->lstKeyUsers->findItems(QString::fromUtf8(unit), Qt::MatchContains).isEmpty());
    }

    // A returned unit whose unit ID holds broken bytes is assigned to a key user whose ID holds broken bytes, both
    // picked as the lists show them: the assignment holds both IDs' stored bytes, the unit keeps its bytes without
    // the suffix, and the user's issued keys list it.
    void unitAssigned() {
        const QString key = QStringLiteral("K1          ");
        const QByteArray unit = broken("8", "");
        const QByteArray holder = brokenWord("E", "7");
        // The unit is stored as a returned one: its bytes followed by ***Returned!, as
        // unitReturnedOrLost leaves a unit that was returned.
        QVERIFY(db().exec(QStringLiteral("INSERT INTO KeyUnit (SystemNumber, UnitIDNumber, UnitID, KeyID) VALUES "
                                         "(?, ?, %1, ?)")
                              .arg(asText(unit + "***Returned!")),
                          {system(), system() * 100000 + 1, key}));
        QVERIFY(db().exec(QStringLiteral("INSERT INTO KeyUsers (SystemNumber, UserID, UserIDNumber, UserIDDouble, "
                                         "Firstname, Lastname, Department, Employee) VALUES (?, 1, %1, 1, 'Ren', "
                                         "'Okafor', 'SALES', -1)")
                              .arg(asText(holder)),
                          {system()}));
        plant(db(), QStringLiteral("KeyUsers"), QStringLiteral("UserIDNumber"), QStringLiteral("SystemNumber = ?"),
              {system()}, holder);
        auto* window = qobject_cast<frmKeyUsers*>(WindowDriving::showActive(QStringLiteral("frmKeyUsers")));
        QVERIFY(window);
        clickLineHolding(window->lstKeyIDs, QStringLiteral("K1"));
        clickLineHolding(window->lstKeyHolders, QString::fromUtf8(holder));
        // The unit is picked from the unit list by the shown text of its bytes alone.
        clickLineHolding(window->lstUnitID, QString::fromUtf8(unit));
        if (QTest::currentTestFailed())
            return;
        QTest::mouseClick(window->cmdAssign, Qt::LeftButton);
        // The assignment holds both stored byte strings exactly.
        QCOMPARE(db().scalar(QStringLiteral("SELECT hex(UnitID) || '|' || hex(UserID) FROM UsertoUnit WHERE "
                                            "SystemNumber = ?"),
                             {system()})
                     .toString(),
                 QString::fromLatin1(unit.toHex().toUpper() + '|' + holder.toHex().toUpper()));
        // Assigning drops the suffix and leaves the unit with only its planted bytes.
        QCOMPARE(db().scalar(QStringLiteral("SELECT hex(UnitID) FROM KeyUnit WHERE SystemNumber = ?"), {system()})
                     .toString(),
                 QString::fromLatin1(unit.toHex().toUpper()));
        // Show Keys lists the one unit, under K1.
        QTest::mouseClick(window->cmdShowKeys, Qt::LeftButton);
        QVERIFY(window->lstUserList->isVisible());
        QCOMPARE(window->lstUserList->count(), 1);
        QVERIFY(window->lstUserList->item(0)->text().startsWith(QStringLiteral("K1")));
    }

private slots:
    void initTestCase() {
        // Installs field navigation and registers the program's windows once for the whole run,
        // before any test shows a window.
        FieldNavigation::install();
        RegisterProgramWindows();
    }
    void init() {
        // A new key system for every test, so the plants of one data row never reach another.
        m_system = std::make_unique<OpenedKeySystem>(QStringLiteral("5"), QStringLiteral("24682"));
        QVERIFY2(m_system->created(), qPrintable(m_system->error()));
        m_untouched.clear();
        m_following.clear();
        m_departmentAfter.clear();
        // Reset so that a data row that types over no field skips the typed check.
        m_typedField = {};
        m_typed.clear();
        // A key with a key ID, for the doors to be keyed to.
        QVERIFY(db().exec(QStringLiteral("UPDATE Patterns SET Label = 'K1          ' WHERE SystemNumber = ? AND "
                                         "PageNumber = 1 AND Position = 1"),
                          {system()}));
    }
    // Releases the test's key system after each test.
    void cleanup() { m_system.reset(); }

    // One data row per window or action; its name chooses the set-up method in the test below.
    void savedAsTypedKeepingStoredBytes_data() {
        QTest::addColumn<QString>("row");
        for (const char* row : {"company information", "door label", "map legend", "data-location settings",
                                "program user", "key record", "key user", "department renamed", "department deleted",
                                "unit deleted", "unit returned", "unit lost", "unit assigned"})
            QTest::newRow(row) << QString::fromLatin1(row);
    }
    // Runs the chosen method, then applies the same checks to whatever that method recorded.
    void savedAsTypedKeepingStoredBytes() {
        QFETCH(QString, row);
        if (row == QLatin1String("company information"))
            companyInformation();
        else if (row == QLatin1String("door label"))
            doorLabel();
        else if (row == QLatin1String("map legend"))
            mapLegend();
        else if (row == QLatin1String("data-location settings"))
            dataLocationSettings();
        else if (row == QLatin1String("program user"))
            programUser();
        else if (row == QLatin1String("key record"))
            keyRecord();
        else if (row == QLatin1String("key user"))
            keyUser();
        else if (row == QLatin1String("department renamed"))
            departmentRenamed();
        else if (row == QLatin1String("department deleted"))
            departmentDeleted();
        else if (row == QLatin1String("unit deleted"))
            unitDeleted();
        else if (row == QLatin1String("unit assigned"))
            unitAssigned();
        else if (row == QLatin1String("unit assigned"))
            unitAssigned();
        else if (row == QLatin1String("unit returned") || row == QLatin1String("unit lost"))
            unitReturnedOrLost(row == QLatin1String("unit returned"));
        // A failure inside the method ends the test here, before checks that would only repeat it.
        if (QTest::currentTestFailed())
            return;
        // No refusal, no failure: at most the question whether to save.
        for (const QString& text : m_system->messages.texts())
            QVERIFY2(!text.contains(QStringLiteral("another workstation")) &&
                         !text.contains(QStringLiteral("Nothing")) && !text.contains(QStringLiteral("not be")) &&
                         !text.contains(QStringLiteral("no longer")),
                     qPrintable(text));
        // Checked only when a field was typed over: its stored bytes read as UTF-8 must equal the
        // text typed.
        if (m_typedField.db)
            QCOMPARE(QString::fromUtf8(storedBytes(m_typedField)), m_typed);
        // After a rename each following field holds the new name. Otherwise it holds the bytes set
        // for it: unchanged, or after a delete 34 blanks for keys and an empty text for the key
        // user.
        for (const Planted& field : std::as_const(m_following))
            QCOMPARE(storedBytes(field).toHex(),
                     (m_departmentAfter.isNull() ? field.bytes : m_departmentAfter).toHex());
        // Every untouched field keeps both its bytes and its text type.
        for (const Planted& field : std::as_const(m_untouched)) {
            QCOMPARE(storedBytes(field).toHex(), field.bytes.toHex());
            QCOMPARE(storedType(field), QStringLiteral("text"));
        }
    }

    // A key user whose ID is stored with a broken byte, holding a unit assigned to those very bytes, holds keys: the
    // user is not deleted from under the unit. The same user without the unit is deleted.
    void aUserWhoseBrokenIDHoldsAUnitIsNotDeleted_data() {
        QTest::addColumn<bool>("holdsUnit");
        QTest::newRow("holding a unit") << true;
        QTest::newRow("holding none") << false;
    }
    void aUserWhoseBrokenIDHoldsAUnitIsNotDeleted() {
        QFETCH(bool, holdsUnit);
        const QByteArray id = brokenWord("E", "7");
        // The user is inserted with the lone-byte ID. In the holding case, a UsertoUnit row ties
        // unit 1 of K1 to exactly those bytes.
        QVERIFY(db().exec(QStringLiteral("INSERT INTO KeyUsers (SystemNumber, UserID, UserIDNumber, UserIDDouble, "
                                         "Firstname, Lastname, Department, Employee) VALUES (?, 1, %1, 1, 'Ren', "
                                         "'Okafor', 'SALES', -1)")
                              .arg(asText(id)),
                          {system()}));
        if (holdsUnit)
            QVERIFY(db().exec(QStringLiteral("INSERT INTO UsertoUnit (SystemNumber, KeyID, UnitID, UserID) VALUES "
                                             "(?, 'K1          ', '1', %1)")
                                  .arg(asText(id)),
                              {system()}));
        // The user is read through KeyUserRecords and removed as read, so remove gets the ID's
        // stored bytes.
        const QList<KeyUserRecord> users = KeyUserRecords::usersOf(db(), system());
        QCOMPARE(users.size(), 1);
        const KeyUserRecords::DeleteOutcome outcome = KeyUserRecords::remove(db(), system(), users.first());
        // HoldsKeys when the unit is tied to the ID's bytes and Deleted otherwise; the count
        // confirms that the row stayed or went.
        QCOMPARE(outcome,
                 holdsUnit ? KeyUserRecords::DeleteOutcome::HoldsKeys : KeyUserRecords::DeleteOutcome::Deleted);
        QCOMPARE(
            db().scalar(QStringLiteral("SELECT count(*) FROM KeyUsers WHERE SystemNumber = ?"), {system()}).toInt(),
            holdsUnit ? 1 : 0);
    }

    // The door is found by its label exactly as stored: another workstation that wrote other bytes there, which show
    // as the same text, changed the door, and the save says so and writes nothing.
    void doorLabelRewrittenElsewhereIsNoLongerTheDoorShown() {
        double sequence = 0;
        DoorFields fields;
        fields.label = QStringLiteral("D-101");
        // A door is saved through the store, its label is planted, and the door is picked in the
        // window.
        const DoorSaveOutcome saved = SaveDoorRecord(db(), system(), sequence, fields, QDate(2026, 3, 4));
        QVERIFY2(saved.written, qPrintable(saved.error));
        const QString row = QStringLiteral("SystemNumber = ? AND DoorID = ?");
        const QVariantList door{system(), saved.doorID};
        plant(db(), QStringLiteral("Doors"), QStringLiteral("DoorLabel"), row, door, broken("Caf", "-1"));
        auto* window = qobject_cast<frmDoors*>(WindowDriving::showActive(QStringLiteral("frmDoors")));
        QVERIFY(window);
        const QString shown = QString::fromUtf8(broken("Caf", "-1"));
        pickWithArrowKeys(window->cmbDoorLabel, shown);
        if (QTest::currentTestFailed())
            return;
        // Bytes different from the planted label that still show as the same text, as the next
        // line checks.
        const QByteArray elsewhere = QByteArray("Caf\xc3 \x81-1");
        QCOMPARE(QString::fromUtf8(elsewhere), shown);
        // A second connection to the same file acts as another workstation writing the door's
        // label.
        auto other = Database::open(m_system->files.keySystemPath());
        QVERIFY(other);
        QVERIFY(
            other->exec(QStringLiteral("UPDATE Doors SET DoorLabel = %1 WHERE %2").arg(asText(elsewhere), row), door));
        typeOver(window->txtDoorLocation, QStringLiteral("Ground floor"));
        QTest::mouseClick(window->cmdSave, Qt::LeftButton);
        // The save reports that nothing was written.
        QVERIFY2(m_system->messages.texts().join(QLatin1Char('\n')).contains(QStringLiteral("Nothing was written")),
                 qPrintable(m_system->messages.texts().join(QLatin1Char('\n'))));
        // The location stays empty and no second door was added, so the refused save wrote nothing
        // at all.
        QVERIFY(db().scalar(QStringLiteral("SELECT DoorLocation FROM Doors WHERE ") + row, door).toString().isEmpty());
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Doors WHERE SystemNumber = ?"), {system()}).toInt(),
                 1);
    }
};

// Builds the test program's main, which runs the whole class.
QTEST_MAIN(TestBrokenStoredText)
#include "tst_brokenstoredtext.moc"
