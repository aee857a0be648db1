#pragma once

#include "common/ReadAgain.h"
#include "holders/DepartmentNames.h"
#include "platform/WindowRegistry.h"

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The departments of the open key system: renaming one renames it on its keys and its key users; deleting one clears
// it from them. Every open window hears of it and reads the departments again. Both need the right to alter key
// information. The main page stays visible; closing the window hands back to it.
class frmDepartments : public RegisteredWindow {
    Q_OBJECT
public:
    frmDepartments();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;

    QListWidget* lstDepartment = nullptr;
    QLineEdit* txtRename = nullptr;
    QPushButton* cmdRename = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdHelp = nullptr;
    QLabel* Picture1 = nullptr;

    // Whether the window shows the rename box (rename mode) instead of the list.
    bool renaming() const;

public slots:
    void FillDepartmentList();
    void cmdRename_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdExit_Click();
    void cmdHelp_Click();

private:
    void showRenameMode(bool on);
    // A rename or delete that wrote nothing: the file's failure, or what another workstation changed meanwhile.
    void refused(const QString& changed, const QString& whatFailed);
    QString oldName() const;
    // The stored identity the picked line carries (its row's number); invalid without a picked line.
    QVariant pickedIdentity() const;
    // The chosen department's row as the list read it, found by the identity its line carries: what a rename or
    // delete rests on.
    RowAsShown listedRow() const;
    // Picks the line of the first row read that `wanted` takes.
    void pickLineOf(const std::function<bool(const DepartmentNames::Listed&)>& wanted);
    ReadAgain m_reads;
    QList<DepartmentNames::Listed> m_listed;
};
