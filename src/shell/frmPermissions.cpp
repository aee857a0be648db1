#include "shell/frmPermissions.h"

#include "common/SharedState.h"
#include "platform/BoxLimit.h"
#include "platform/HelpAccess.h"
#include "platform/ListPick.h"
#include "platform/Messages.h"
#include "platform/ShownName.h"
#include "platform/WaitCursor.h"
#include "shell/ProgramUserStore.h"
#include "shell/ReturnToWindow.h"
#include "shell/ScreenPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int UsersHelp = 450;
constexpr int RightsHelp = 480;
constexpr int MaxFieldLength = 50;
const char* const StarPassword = "QLineEdit { lineedit-password-character: 42; }";

QCheckBox* rightBox(const char* name, const QString& caption) {
    auto* box = new QCheckBox(caption);
    box->setObjectName(QLatin1String(name));
    return box;
}

QLineEdit* passwordBox(const char* name) {
    auto* box = new QLineEdit;
    box->setObjectName(QLatin1String(name));
    SetBoxLimit(box, MaxFieldLength);
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QLatin1String(StarPassword));
    return box;
}

QPushButton* button(const char* name, const QString& caption) {
    auto* b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    return b;
}

// The refusal of a name that is taken says what the user meant needs: a new user's name typed over a stored one is
// answered with how a stored user is changed (picked from the list, not typed); a rename, that it needs a name no
// other user has. Either names the stored user the name is or reads as, on a line of its own (a name written right to
// left keeps its own reading order there): a look-alike alone would not show why.
QString uniqueNameMessage(const QString& takenBy, bool renaming) {
    QString text = QStringLiteral("You Must enter a Unique User Name");
    if (takenBy.isNull())
        return text;
    text += renaming
                ? QStringLiteral("\nThe name is taken by another program user: a rename needs a name no other user "
                                 "has. The name typed reads as the program user:\n")
                : QStringLiteral("\nTo change a stored user, pick the name from the list instead of typing it. "
                                 "The name typed reads as the program user:\n");
    return text + ShownName(takenBy).text();
}

// The refusal of a password too short names the user, as it always did, and says how long a password must be.
QString longerPasswordMessage(const QString& name) {
    return QStringLiteral("You Must enter a longer Password for ") + ShownName(name).text() +
           QStringLiteral("\nA password has at least %1 characters.").arg(ProgramUserStore::MinimumPasswordLength);
}

const char* const NobodyElseManagesUsers =
    "no other program user holds the right to set program user permissions, and without it nobody could manage the "
    "program users. Give that right to another user first.";

bool mayEditUsers() {
    return Shared().PermAddEditProgramUsers;
}
} // namespace

frmPermissions::frmPermissions()
    : Label3(new QLabel(QStringLiteral("Program Users Name"))), cmbUser(new QComboBox),
      Label1(new QLabel(QStringLiteral("Password"))), txtPassword(passwordBox("txtPassword")),
      Label2(new QLabel(QStringLiteral("Confirm Password"))), txtConfirmPassword(passwordBox("txtConfirmPassword")),
      txtUserID(new QLineEdit), ckCS(rightBox("ckCS", QStringLiteral("Create and Delete Key Systems"))),
      ckRP(rightBox("ckRP", QStringLiteral("Read and Print Key Cuts"))),
      ckIK(rightBox("ckIK", QStringLiteral("Alter Door && Key  Assignment Information"))),
      ckAEPU(rightBox("ckAEPU", QStringLiteral("Set Program User Permissions"))),
      ckAEKU(rightBox("ckAEKU", QStringLiteral("Add-Delete Key Users"))),
      ckAK(rightBox("ckAK", QStringLiteral("Alter Key System Design Information"))),
      ckRR(rightBox("ckRR", QStringLiteral("Run Reports"))), cmdAdd(button("cmdAdd", QStringLiteral("&Add"))),
      cmdSave(button("cmdSave", QStringLiteral("&Save"))), cmdDelete(button("cmdDelete", QStringLiteral("&Delete"))),
      cmdAutoLog(button("cmdAutoLog", QStringLiteral("Auto &Logoff"))), lblAutoLog(new QLabel),
      cmdExit(button("cmdExit", QStringLiteral("E&xit"))), cmdHelp(button("cmdHelp", QStringLiteral("&Help"))) {
    setWindowTitle(QStringLiteral("Keyloom II - User Permissions"));
    Label3->setObjectName(QStringLiteral("Label3"));
    cmbUser->setObjectName(QStringLiteral("cmbUser"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    txtUserID->setObjectName(QStringLiteral("txtUserID"));
    lblAutoLog->setObjectName(QStringLiteral("lblAutoLog"));

    cmbUser->setEditable(true);
    cmbUser->setInsertPolicy(QComboBox::NoInsert);
    SetBoxLimit(cmbUser, MaxFieldLength);
    cmbUser->setMinimumWidth(220);
    txtUserID->hide();
    Label3->setBuddy(cmbUser);
    Label1->setBuddy(txtPassword);
    Label2->setBuddy(txtConfirmPassword);
    QFont bold = lblAutoLog->font();
    bold.setBold(true);
    lblAutoLog->setFont(bold);
    lblAutoLog->setMinimumWidth(lblAutoLog->fontMetrics().horizontalAdvance(QStringLiteral("OFF")) + 4);

    auto* user = new QFormLayout;
    user->addRow(Label3, cmbUser);
    user->addRow(Label1, txtPassword);
    user->addRow(Label2, txtConfirmPassword);

    auto* rights = new QGroupBox;
    auto* rightsLayout = new QVBoxLayout(rights);
    for (QCheckBox* box : rightBoxes())
        rightsLayout->addWidget(box);

    auto* autoLog = new QHBoxLayout;
    autoLog->addWidget(cmdAutoLog);
    autoLog->addWidget(lblAutoLog);
    autoLog->addStretch();

    auto* buttons = new QGridLayout;
    buttons->addWidget(cmdAdd, 0, 0);
    buttons->addWidget(cmdSave, 0, 1);
    buttons->addWidget(cmdDelete, 0, 2);
    buttons->addWidget(cmdHelp, 1, 1);
    buttons->addWidget(cmdExit, 1, 2);

    auto* left = new QVBoxLayout;
    left->addLayout(user);
    left->addStretch();
    left->addLayout(autoLog);

    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addSpacing(12);
    top->addWidget(rights);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->addWidget(txtUserID);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // A user is shown when picked from the list; a name typed that equals a listed one is a new name or a rename.
    OnListPick(cmbUser, this, [this](int index) { cmbUser_Click(index); });
    connect(ckAK, &QCheckBox::clicked, this, &frmPermissions::ckAK_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmPermissions::PrepareNewUser);
    connect(cmdSave, &QPushButton::clicked, this, &frmPermissions::cmdSave_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmPermissions::cmdDelete_Click);
    connect(cmdAutoLog, &QPushButton::clicked, this, &frmPermissions::cmdAutoLog_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmPermissions::cmdExit_Click);
    connect(cmdHelp, &QPushButton::clicked, this, [] { HelpAccess::showTopic(UsersHelp); });
}

QList<QCheckBox*> frmPermissions::rightBoxes() const {
    return {ckCS, ckRP, ckIK, ckAEPU, ckAEKU, ckAK, ckRR};
}

void frmPermissions::Form_Load() {
    SkipNewUserPrompt = true;
    for (QWidget* w : std::initializer_list<QWidget*>{this, txtPassword, txtConfirmPassword, txtUserID, cmbUser, ckAEKU,
                                                      ckAEPU, ckAK})
        HelpAccess::setContext(w, UsersHelp);
    for (QWidget* w : std::initializer_list<QWidget*>{ckRP, ckRR, cmdHelp})
        HelpAccess::setContext(w, RightsHelp);
    Shared().ReturnToMain = true;
    showAutoLog();
    // A window that cannot read the users says why and does not open empty.
    if (!FillProgramUserList()) {
        WindowRegistry::instance().unload(objectName());
        return;
    }
    PrepareNewUser();
    PlaceOnFreeScreen(this, 4);
}

void frmPermissions::Form_Unload(bool& cancel) {
    (void)cancel;
    ReturnToMainPage();
}

void frmPermissions::setUserList(const QList<ProgramUserStore::Entry>& users) {
    // Each user shown by its name's shown form and sorted by it, never by a control; the item carries the user's
    // stored identity, which a pick finds the user by, whatever its name shows as (twins that differ only by a
    // control show alike).
    ListedUsers = users;
    QList<std::pair<ShownName, QVariant>> items;
    for (const ProgramUserStore::Entry& user : users)
        items.append({ShownName(user.userName), user.storedIdentity()});
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    cmbUser->clear();
    for (const auto& [shown, identity] : std::as_const(items))
        AddShownItem(cmbUser, shown, identity);
    // The list is filled; the name box stays empty until a name is picked or typed.
    cmbUser->setCurrentIndex(-1);
    cmbUser->setEditText(QString());
}

std::optional<ProgramUserStore::Entry> frmPermissions::listedUser(int index) const {
    const QVariant identity = StoredIdentityOf(cmbUser, index);
    if (!identity.isValid())
        return std::nullopt;
    for (const ProgramUserStore::Entry& user : ListedUsers) {
        if (user.storedIdentity() == identity)
            return user;
    }
    return std::nullopt;
}

void frmPermissions::markListed(const ProgramUserStore::Entry& user) {
    const QSignalBlocker quiet(cmbUser);
    cmbUser->setCurrentIndex(IndexOfStoredIdentity(cmbUser, user.storedIdentity()));
}

bool frmPermissions::FillProgramUserList() {
    WaitCursor wait;
    if (!Shared().KeySystemDB) {
        HighestProgramUserID = 1;
        setUserList({});
        return true;
    }
    ProgramUserStore store(*Shared().KeySystemDB);
    bool read = false;
    const QList<ProgramUserStore::Entry> users = store.users(&read);
    if (!read) {
        WaitCursor::restoreNormal();
        Messages::show(store.failureMessage(QStringLiteral("The program users cannot be read")), {},
                       Messages::Buttons::Ok, Messages::Icon::Exclamation);
        return false;
    }
    HighestProgramUserID = 1;
    for (const ProgramUserStore::Entry& user : users)
        HighestProgramUserID = std::max(HighestProgramUserID, user.id);
    setUserList(users);
    return true;
}

void frmPermissions::PrepareNewUser() {
    if (!mayEditUsers()) {
        WaitCursor::restoreNormal();
        return;
    }
    resetRightBoxes();
    PickedUser.reset();
    FillProgramUserList();
    cmbUser->setEditText(ProgramUserStore::newUserPlaceholder());
    txtPassword->clear();
    txtConfirmPassword->clear();
    txtUserID->setText(QString::number(HighestProgramUserID + 1));
    if (SkipNewUserPrompt) {
        SkipNewUserPrompt = false;
        return;
    }
    Messages::show(QStringLiteral("Enter Unique User Name and Set Permissions then click Save"));
    cmbUser->setFocus();
    cmbUser->lineEdit()->selectAll();
    WaitCursor::restoreNormal();
}

void frmPermissions::cmbUser_Click(int index) {
    // The name box shows what was picked; what is shown below is the user the item carries, as the file now holds it.
    const std::optional<ProgramUserStore::Entry> listed = listedUser(index);
    txtPassword->clear();
    txtConfirmPassword->clear();
    resetRightBoxes();
    PickedUser.reset();
    if (!listed || !Shared().KeySystemDB)
        return;
    ProgramUserStore store(*Shared().KeySystemDB);
    bool read = false;
    const std::optional<ProgramUserStore::Entry> user = store.sameUser(*listed, &read);
    if (!read) {
        WaitCursor::restoreNormal();
        Messages::show(store.failureMessage(QStringLiteral("The program users cannot be read")), {},
                       Messages::Buttons::Ok, Messages::Icon::Exclamation);
        return;
    }
    if (!user) {
        // Its row is gone, or holds another password now: the list shows the file again, and nobody is picked.
        FillProgramUserList();
        txtUserID->setText(QString::number(HighestProgramUserID + 1));
        WaitCursor::restoreNormal();
        Messages::show(QStringLiteral("The program user %1 was deleted or given a new password at another "
                                      "workstation; the list now shows the file.")
                           .arg(ShownName(listed->userName).text()));
        return;
    }
    showUser(*user);
    WaitCursor::restoreNormal();
}

void frmPermissions::showUser(const ProgramUserStore::Entry& user) {
    // The password itself is never shown: left empty, it stays as it is.
    PickedUser = user;
    txtUserID->setText(QString::number(user.id));
    resetRightBoxes();
    showRights(user.rights);
    if (user.id == AdministratorUserID) {
        for (QCheckBox* box : rightBoxes()) {
            box->setTristate(true);
            box->setCheckState(Qt::PartiallyChecked);
            box->setEnabled(false);
        }
    }
}

void frmPermissions::ckAK_Click() {
    if (ckAK->isChecked())
        ckRP->setChecked(true);
}

void frmPermissions::cmdSave_Click() {
    if (!mayEditUsers() || !Shared().KeySystemDB) {
        WaitCursor::restoreNormal();
        return;
    }
    ProgramUserStore::Change change;
    change.userName = cmbUser->currentText();
    change.password = txtPassword->text();
    change.confirmation = txtConfirmPassword->text();
    change.rights = checkedRights();

    ProgramUserStore store(*Shared().KeySystemDB);
    ProgramUserStore::SaveResult result;
    {
        WaitCursor wait;
        result = PickedUser ? store.save(*PickedUser, change) : store.add(change);
    }
    using R = ProgramUserStore::SaveResult;
    switch (result) {
    case R::PasswordMismatch:
        Messages::show(QStringLiteral("Password must match ConfirmPassword"));
        return;
    case R::PlaceholderName:
    case R::NameNotUnique:
        Messages::show(
            uniqueNameMessage(result == R::NameNotUnique ? store.takenBy() : QString(), PickedUser.has_value()));
        cmbUser->setFocus();
        return;
    case R::PasswordTooShort:
        Messages::show(longerPasswordMessage(cmbUser->currentText()));
        txtPassword->setFocus();
        return;
    case R::LastPermissionsHolder:
        Messages::show(QStringLiteral("The right to set program user permissions cannot be taken from %1: ")
                               .arg(ShownName(PickedUser->userName).text()) +
                           QLatin1String(NobodyElseManagesUsers),
                       {}, Messages::Buttons::Ok, Messages::Icon::Exclamation);
        ckAEPU->setFocus();
        return;
    case R::ChangedMeanwhile:
    case R::DeletedMeanwhile:
        showFileAfterRefusal(*PickedUser, result == R::DeletedMeanwhile, store.refusal(), true);
        return;
    case R::Failed:
        Messages::show(store.failureMessage(QStringLiteral("The program user could not be saved")), {},
                       Messages::Buttons::Ok, Messages::Icon::Exclamation);
        return;
    case R::Changed:
    case R::Added:
        clearChoice();
        return;
    }
}

void frmPermissions::cmdDelete_Click() {
    if (!mayEditUsers() || !Shared().KeySystemDB) {
        WaitCursor::restoreNormal();
        return;
    }
    // Delete removes only a user picked from the list: a name typed picks nobody, so nothing is asked about it.
    if (!PickedUser) {
        Messages::show(QStringLiteral("Pick the program user to delete from the list of names: Delete removes only a "
                                      "user picked there."),
                       {}, Messages::Buttons::Ok, Messages::Icon::Information);
        cmbUser->setFocus();
        return;
    }
    // The question names the user that would be deleted, the one picked, whatever has been typed into the name box
    // since (typing there renames the picked user on Save, it does not pick another).
    const QString name = ShownName(PickedUser->userName).text();
    const Messages::Answer answer =
        Messages::askBeforeDeleting(QStringLiteral("Are you sure you want to delete ") + name + QLatin1Char('?'));
    if (answer != Messages::Answer::Yes)
        return;
    if (txtPassword->text() != txtConfirmPassword->text()) {
        Messages::show(QStringLiteral("Password must match ConfirmPassword"));
        return;
    }
    ProgramUserStore store(*Shared().KeySystemDB);
    using R = ProgramUserStore::DeleteResult;
    const R result = store.remove(*PickedUser);
    switch (result) {
    case R::Protected:
        Messages::show(QStringLiteral("You Cannot Delete this Account or Change it's Permissions"));
        return;
    case R::LastPermissionsHolder:
        Messages::show(QStringLiteral("%1 cannot be deleted: ").arg(name) + QLatin1String(NobodyElseManagesUsers), {},
                       Messages::Buttons::Ok, Messages::Icon::Exclamation);
        return;
    case R::Failed:
        Messages::show(store.failureMessage(QStringLiteral("The program user could not be deleted")), {},
                       Messages::Buttons::Ok, Messages::Icon::Exclamation);
        return;
    case R::NotFound:
    case R::DeletedMeanwhile:
        // The picked user was changed or deleted at another workstation meanwhile: the window shows the file, and
        // says so.
        showFileAfterRefusal(*PickedUser, result == R::DeletedMeanwhile, store.refusal(), false);
        return;
    case R::Deleted:
        clearChoice();
        return;
    }
}

void frmPermissions::showFileAfterRefusal(ProgramUserStore::Entry shown, bool deleted, const QString& message,
                                          bool saving) {
    // What was typed stays: the name, the passwords and the rights.
    const QString typedName = cmbUser->currentText();
    const QString password = txtPassword->text();
    const QString confirmation = txtConfirmPassword->text();
    const QList<bool> typedRights = rightsInBoxOrder(checkedRights());
    clearChoice();
    std::optional<ProgramUserStore::Entry> now;
    bool nameFree = true;
    if (Shared().KeySystemDB) {
        ProgramUserStore store(*Shared().KeySystemDB);
        if (!deleted)
            now = store.sameUser(shown);
        // Free as the Save that would add it judges a new user's name.
        bool read = false;
        nameFree = store.nameTakenFor(typedName, &read).isNull() && read;
    }
    if (now) {
        // The user picked, as the file now holds it, found by its row: a field the user changed keeps the typing,
        // the others show the file, and the next Save writes the typing over the user as now stored.
        showUser(*now);
        markListed(*now);
        cmbUser->setEditText(ProgramUserStore::nameKept(typedName, shown.userName) ? ShownName(now->userName).text()
                                                                                   : typedName);
        if (now->id != AdministratorUserID) {
            const QList<bool> shownRights = rightsInBoxOrder(shown.rights);
            const QList<QCheckBox*> boxes = rightBoxes();
            for (qsizetype i = 0; i < boxes.size(); ++i) {
                if (typedRights[i] != shownRights[i])
                    boxes[i]->setChecked(typedRights[i]);
            }
        }
    } else {
        // Deleted meanwhile: nobody is picked (a user stored since under its name is not shown in its place), and
        // the fields stay for a Save that adds the user anew.
        cmbUser->setEditText(typedName);
        if (shown.id != AdministratorUserID) {
            const QList<QCheckBox*> boxes = rightBoxes();
            for (qsizetype i = 0; i < boxes.size(); ++i)
                boxes[i]->setChecked(typedRights[i]);
        }
    }
    txtPassword->setText(password);
    txtConfirmPassword->setText(confirmation);
    WaitCursor::restoreNormal();
    if (deleted && saving && nameFree)
        Messages::show(message + addAnewAdvice());
    else
        Messages::show(message);
}

QString frmPermissions::addAnewAdvice() const {
    // The typed password is what the user's Save sets: a new user's Save needs one long enough (both boxes matched,
    // or the refused save would have said so first).
    if (txtPassword->text().size() >= ProgramUserStore::MinimumPasswordLength)
        return QStringLiteral(" Click Save again to add it as a new user.");
    return QStringLiteral(" To add it as a new user, type a password for it (at least %1 characters) in Password and "
                          "again in Confirm Password, then click Save.")
        .arg(ProgramUserStore::MinimumPasswordLength);
}

void frmPermissions::cmdAutoLog_Click() {
    Shared().AutoLogoff = !Shared().AutoLogoff;
    showAutoLog();
}

void frmPermissions::cmdExit_Click() {
    WindowRegistry& registry = WindowRegistry::instance();
    registry.hide(objectName());
    registry.show(QStringLiteral("frmMain"));
}

void frmPermissions::showAutoLog() {
    lblAutoLog->setText(Shared().AutoLogoff ? QStringLiteral("ON") : QStringLiteral("OFF"));
}

QList<bool> frmPermissions::rightsInBoxOrder(const ProgramUserRights& r) {
    return {r.CreateSystem,    r.ReadPrintPinning,    r.IssueKeys, r.AddEditProgramUsers,
            r.AddEditKeyUsers, r.AlterKeyInformation, r.RunReports};
}

ProgramUserRights frmPermissions::checkedRights() const {
    // A greyed box counts as unchecked.
    ProgramUserRights r;
    r.CreateSystem = ckCS->checkState() == Qt::Checked;
    r.ReadPrintPinning = ckRP->checkState() == Qt::Checked;
    r.IssueKeys = ckIK->checkState() == Qt::Checked;
    r.AddEditProgramUsers = ckAEPU->checkState() == Qt::Checked;
    r.AddEditKeyUsers = ckAEKU->checkState() == Qt::Checked;
    r.AlterKeyInformation = ckAK->checkState() == Qt::Checked;
    r.RunReports = ckRR->checkState() == Qt::Checked;
    return r;
}

void frmPermissions::showRights(const ProgramUserRights& r) {
    ckCS->setChecked(r.CreateSystem);
    ckRP->setChecked(r.ReadPrintPinning);
    ckIK->setChecked(r.IssueKeys);
    ckAEPU->setChecked(r.AddEditProgramUsers);
    ckAEKU->setChecked(r.AddEditKeyUsers);
    ckAK->setChecked(r.AlterKeyInformation);
    ckRR->setChecked(r.RunReports);
}

void frmPermissions::resetRightBoxes() {
    for (QCheckBox* box : rightBoxes()) {
        box->setTristate(false);
        box->setChecked(false);
        box->setEnabled(true);
    }
}

void frmPermissions::clearChoice() {
    txtPassword->clear();
    txtConfirmPassword->clear();
    resetRightBoxes();
    PickedUser.reset();
    FillProgramUserList();
    // The number of no existing user: a further Save without a name picked can only add a new user, never rewrite
    // the one just saved.
    txtUserID->setText(QString::number(HighestProgramUserID + 1));
    WaitCursor::restoreNormal();
}
