#pragma once

#include "common/ReadAgain.h"
#include "common/RowAsShown.h"
#include "platform/WindowRegistry.h"
#include "shell/CompanyInfo.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The company information: name, address, phones or slogan, memo, the key policy printed on key receipts and the
// logo printed on reports. Opened in the first run (FirstRun true, ReturnToMain false: Save adds the row and the
// logon window follows; closing it ends the program) or from the main page's menu (ReturnToMain true: Save edits the
// row, and Save or the close box go back to the main page).
class frmCompanyInfo : public RegisteredWindow {
    Q_OBJECT
public:
    frmCompanyInfo();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* txtCompanyName = nullptr;
    QLineEdit* txtCompanyAddress = nullptr;
    QLineEdit* txtCompanySlogan = nullptr;
    QLineEdit* txtCompanyMemo = nullptr;
    QPlainTextEdit* txtKeyPolicy = nullptr;
    QLineEdit* txtPicPath = nullptr;
    QPushButton* cmdBrowse2 = nullptr;
    QLabel* imgLogo = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdHelp = nullptr;

public slots:
    void cmdBrowse2_Click();
    void cmdSave_Click();
    void cmdHelp_Click();

private:
    // Shows the picture of `path` in imgLogo; false (and imgLogo empty) when it is no readable picture.
    bool showLogo(const QString& path);
    // Fills the fields from the first row of the shared CompanyInfoRS and keeps that row as shown; with no row the
    // fields stay as they are and no row is shown.
    void showStoredRow();
    // Reads the company row from the file and shows it (the program's title and policy follow it); a read the file
    // refuses is said, and made again when the window is next activated.
    void readStoredRow();
    // The information as the fields hold it now.
    CompanyDetails typedDetails() const;
    // After the window was filled from the file again: each field the user had changed from what it was filled with
    // (`filled`) shows the typing (`typed`) again; the others keep the file's value.
    void keepTypedFields(const CompanyDetails& typed, const CompanyDetails& filled);

    bool m_handedOver = false;
    // The company row as the window read it, on which a save rests (none in the first run).
    RowAsShown m_shown;
    // What the fields showed when they were last filled: while they still hold it nothing was typed, and the window
    // may show the file again.
    CompanyDetails m_filled;
    bool m_loadedNow = false;
    ReadAgain m_reads;
};
