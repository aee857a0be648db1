#pragma once

#include "common/DataChanges.h"
#include "common/ReadAgain.h"
#include "holders/HolderLines.h"
#include "holders/KeyUnits.h"
#include "platform/WindowRegistry.h"

#include <QList>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The key users window: the system's key users beside its key IDs, one key user's record, and for the selected key
// its unassigned units and its holders. Units are issued, assigned, deleted, returned and recorded lost here, and key
// receipts printed. Closing it hands back to the main page.
class frmKeyUsers : public RegisteredWindow {
    Q_OBJECT
public:
    frmKeyUsers();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;

    // Key users.
    QLabel* lblAllUsers = nullptr;
    QLineEdit* txtUserSearch = nullptr;
    QPushButton* cmdSearch = nullptr;
    QListWidget* lstKeyHolders = nullptr;

    // Key IDs and units.
    QLabel* Label6 = nullptr;
    QLineEdit* txtKeySearch = nullptr;
    QListWidget* lstKeyIDs = nullptr;
    QLabel* lblKeyUnit = nullptr;
    QLabel* lblLastUnit = nullptr;
    QLineEdit* txtUnitID = nullptr;
    QLineEdit* txtLastUnitID = nullptr;
    QPushButton* cmdIssueKey = nullptr;
    QListWidget* lstUnitID = nullptr;
    QPushButton* cmdAssign = nullptr;
    QPushButton* cmdDeleteUnit = nullptr;
    QLabel* lblAssignedUsers = nullptr;
    QListWidget* lstKeyUsers = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdLost = nullptr;

    // The shown key user.
    QLineEdit* txtUserNumber = nullptr;
    QLineEdit* txtUserID = nullptr; // hidden: the internal user number
    QLineEdit* txtLastName = nullptr;
    QLineEdit* txtFirstName = nullptr;
    QLineEdit* txtTitle = nullptr;
    QLineEdit* txtStatus = nullptr;
    QComboBox* cmbDepartment = nullptr;
    QLineEdit* txtWorkPhone = nullptr;
    QLineEdit* txtWorkExtention = nullptr;
    QLineEdit* txtHomePhone = nullptr;
    QCheckBox* ckEmployee = nullptr;
    QPushButton* cmdNewUser = nullptr;
    QPushButton* cmdAddUser = nullptr;
    QPushButton* cmdDeleteUser = nullptr;
    QPushButton* cmdShowKeys = nullptr;
    QLabel* lblUserList = nullptr;
    QListWidget* lstUserList = nullptr;

    QPushButton* cmdPrintKeySignature = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdDone = nullptr;
    QLabel* picCY = nullptr;

public slots:
    void FillKeyUserList();
    void FillIssuableKeyList();
    void FillDepartmentCombo();
    void SelectKeyID();
    void FillUnassignedUnitList();
    void FillKeyUnitHoldersList();
    void ShowKeysIssuedToUser();
    void AssignUnitToUser();
    void RecordUnitReturnOrLoss();
    void SaveKeyUser();
    void PrintKeyReceipt();

    void cmdSearch_Click();
    void txtKeySearch_Change();
    void lstKeyHolders_Click();
    void lstUserList_Click();
    void lstUnitID_Click();
    void cmdNewUser_Click();
    void cmdAddUser_Click();
    void cmdDeleteUser_Click();
    void cmdIssueKey_Click();
    void cmdDeleteUnit_Click();
    void cmdShowKeys_Click();
    void cmdRemove_Click();
    void cmdLost_Click();
    void cmdHelp_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct KeyRow {
        QString label;
        QString description;
        QString searchableLabel; // as the key search compares it (SearchableName)
    };

    // The picked key's key ID as stored (12 characters, padded), which the unit lists and every unit write name;
    // empty without a picked key.
    QString currentKeyID() const;
    // The stored key ID of the key a line of the key-ID list stands for; empty for no line.
    QString storedKeyIDOf(const QListWidgetItem* line) const;
    // The key-ID list: the keys read whose key ID the search finds (all for an empty search), in the list's order,
    // each line carrying its key.
    void showKeyLines(const QString& search);
    void txtUserNumber_Change();
    void txtFirstName_GotFocus();
    void fillFromPersonnel(bool withPhones);
    void clearUserFields();
    void reloadUsers();
    // The lists the window opens with, read from the file; a read that fails says so and is made again when the window
    // is next activated.
    void readLists();
    void showUnitListsAgain();
    // The unit row the picked line of the unassigned units stands for, as the list read it; empty without a picked
    // line, or when the list shows another key's units.
    RowAsShown pickedUnitRow() const;
    // The lists read again after the read the file refused, when the user comes back to the window.
    void readAgain();
    // A write refused because its rows changed at another workstation: the lists and the panel as the file holds them
    // (typed fields kept), then the message. A shown user no longer stored is said deleted, and (`offerToAddAgain`)
    // how it is added again from the fields kept (addAgainAdvice).
    void changedMeanwhile(const QString& message, bool offerToAddAgain = true);
    // What a message says of adding again the shown user deleted meanwhile, whose fields the window keeps: Save User,
    // or, where another key user holds its user ID, a free user ID first.
    QString addAgainAdvice() const;
    // The key user of the picked line of the key user list, as read: each line carries its own user's row, whatever
    // its user ID reads like. None without a picked line.
    std::optional<KeyUserRecord> pickedUser() const;
    // After the users were read again: the line of the user picked before selected again, only while it is the same
    // person's row (SameKeyUserRow); a line of another person is never picked for the user.
    void reselectKeyHolder(const std::optional<KeyUserRecord>& picked);
    // Whether the user ID box still holds the shown user's ID as the box showed it.
    bool shownUserIDUntouched() const;
    // The key user of the panel: the shown user while the user ID box holds its ID as shown (and the users read still
    // hold its row), else the listed user of the typed ID; none when no listed user has it.
    std::optional<KeyUserRecord> panelUser() const;
    // The user ID in its box: the shown user's ID as read (its stored bytes) while the box holds it, else the text.
    QVariant userIDInBox() const;
    // Another window changed key users, departments or keys of the open system: the lists are read again (keeping
    // their selection) and the shown user's fields that the user has not changed take what the file holds.
    void OtherWindowChanged(ChangedRows rows, int system);
    // The shown user's fields that the user has not changed take what the file holds (the users as last read). With
    // `fileShown` (a write was refused and the message says the window shows the file) the panel then rests on the
    // user as now stored, typed fields kept, so that the next try can succeed; a user no longer stored as the same
    // person's row is then no longer the one shown, and its fields stay, to be saved anew.
    void reloadShownUser(bool fileShown);
    // The stored name of the department the user picked from the department box's list and left as picked (the one
    // its item carries); invalid when the box holds a text typed or shown, even one that reads as an item.
    QVariant pickedDepartment() const;
    // The department box shows `shown`, picked as the item that carries `stored` when the box has one.
    void showDepartment(const QVariant& stored, const QString& shown);
    // Fills the user fields from a user as read, which a save then rests on.
    void showUser(const KeyUserRecord& user);

    QList<KeyUserRecord> m_users;
    KeyUserListing m_listing; // the user list of the search mode, sorted
    bool m_listingBuilt = false;
    QList<KeyRow> m_keys;
    QString m_pickedKeyID; // the stored key ID of the picked key-ID line (currentKeyID)
    QList<KeyUnits::Holding> m_holdings;
    // The selected key's unit rows, any state, as the unit lists last read them: an issue rests on them, an
    // assignment on the one chosen.
    QList<RowAsShown> m_shownUnitRows;
    QString m_shownUnitsKey;
    // The user's record as the window showed it on a click in the user list.
    KeyUserRecord m_shownUser;
    QString m_shownUserIDText; // the user ID as its box showed it
    bool m_userShown = false;
    bool m_departmentPicked = false;  // the department box's item was picked by the user (pickedDepartment)
    bool m_leavingDepartment = false; // the focus is leaving the department box
    bool m_ownWrite = false;          // this window's own save or delete of a user: it refills its lists itself
    ReadAgain m_reads;
};
