#pragma once

#include "platform/WindowRegistry.h"
#include "shell/ProgramUserStore.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The program users and their rights (Edit > Permissions). An operator with the right to set permissions adds,
// changes and deletes users here; rights saved take effect at the user's next logon. Exit only hides the window, so
// the next opening finds it as it was left; the close box unloads it.
//
// Passwords are never shown: an existing user's password boxes are empty, and left empty the password stays.
class frmPermissions : public RegisteredWindow {
    Q_OBJECT
public:
    frmPermissions();

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

    QLabel* Label3;
    QComboBox* cmbUser;
    QLabel* Label1;
    QLineEdit* txtPassword;
    QLabel* Label2;
    QLineEdit* txtConfirmPassword;
    QLineEdit* txtUserID;
    QCheckBox* ckCS;
    QCheckBox* ckRP;
    QCheckBox* ckIK;
    QCheckBox* ckAEPU;
    QCheckBox* ckAEKU;
    QCheckBox* ckAK;
    QCheckBox* ckRR;
    QPushButton* cmdAdd;
    QPushButton* cmdSave;
    QPushButton* cmdDelete;
    QPushButton* cmdAutoLog;
    QLabel* lblAutoLog;
    QPushButton* cmdExit;
    QPushButton* cmdHelp;

    // False (with the file's reason shown, the list left as it was) when the program users cannot be read.
    bool FillProgramUserList();
    void PrepareNewUser();

private:
    // The user of the list's item `index` (its stored identity, never its shown name), as the file now holds it.
    void cmbUser_Click(int index);
    void ckAK_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdAutoLog_Click();
    void cmdExit_Click();

    QList<QCheckBox*> rightBoxes() const;
    ProgramUserRights checkedRights() const;
    // The rights in the order of rightBoxes().
    static QList<bool> rightsInBoxOrder(const ProgramUserRights& rights);
    void showRights(const ProgramUserRights& rights);
    // Unchecked, enabled check boxes for rights of a user still to be chosen or typed.
    void resetRightBoxes();
    // The list of users, each item showing its user's name (ShownName) and carrying its stored identity.
    void setUserList(const QList<ProgramUserStore::Entry>& users);
    // The user of the list's item `index` as the list was filled; none for no item.
    std::optional<ProgramUserStore::Entry> listedUser(int index) const;
    // Makes the list's current item the one that carries the user's stored identity (no pick: nothing is shown).
    void markListed(const ProgramUserStore::Entry& user);
    // What the message after a save refused as the user was deleted meanwhile adds, so that the Save it asks for is
    // one the file takes: the password a new user needs, when none long enough was typed.
    QString addAnewAdvice() const;
    // After a save or a delete: nothing chosen, so a further Save can only add a new user.
    void clearChoice();
    // A save (`saving`) or delete of the user picked was refused because the user was changed or (`deleted`) deleted
    // meanwhile: the window shows the file, then says so (`message`, the store's refusal). A user changed is shown as
    // now stored, found by its row, never by its name, with the typed fields kept; a user deleted is no longer
    // picked, and the typed fields stay for a Save that adds it anew. Takes a copy: the choice is cleared.
    void showFileAfterRefusal(ProgramUserStore::Entry shown, bool deleted, const QString& message, bool saving);
    // Shows a user read from the file and makes it the one picked.
    void showUser(const ProgramUserStore::Entry& user);
    void showAutoLog();

    int HighestProgramUserID = 1;
    // The users as the list was last filled, each found by the stored identity its item carries.
    QList<ProgramUserStore::Entry> ListedUsers;
    // The user picked from the list as the window read and shows it, whom Save rewrites and Delete removes only while
    // the file still holds it so; none while a new user is prepared, whose number the save takes from the file.
    std::optional<ProgramUserStore::Entry> PickedUser;
    bool SkipNewUserPrompt = false;
};
