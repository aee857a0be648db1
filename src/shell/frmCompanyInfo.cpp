/*
 * Edits the single company row. The window is built in code, filled from the shared CompanyInfoRS
 * when it loads, and read again on activation while nothing has been typed. It is saved through
 * SaveCompanyDetails against the row it showed (m_shown). m_filled records what the fields were
 * last filled with, so typing can be told apart from stored values, and m_reads tracks reads that
 * must be made again. When a save is refused because the row changed elsewhere, the window refills
 * from the file and puts the typed fields back. Save or close hands over to frmMain or frmLogon,
 * or ends the program in the first run.
 */
#include "shell/frmCompanyInfo.h"

#include "common/SharedState.h"
#include "platform/BoxLimit.h"
#include "platform/HelpAccess.h"
#include "platform/Messages.h"
#include "platform/MultiLineBox.h"
#include "shell/CloseDown.h"
#include "shell/CompanyInfo.h"
#include "shell/ScreenPlacement.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int LogoWidth = 200;
constexpr int LogoHeight = 120;

QLineEdit* companyField(QWidget* parent, const char* name) {
    // Each field starts holding a single space; SetBoxLimit caps its length at CompanyFieldLength.
    auto* field = new QLineEdit(QStringLiteral(" "), parent);
    field->setObjectName(QLatin1String(name));
    SetBoxLimit(field, CompanyFieldLength);
    return field;
}

// Compares field by field to tell whether anything was typed since the fields were last filled.
bool sameDetails(const CompanyDetails& a, const CompanyDetails& b) {
    return a.name == b.name && a.address == b.address && a.slogan == b.slogan && a.memo == b.memo &&
           a.keyPolicy == b.keyPolicy && a.logoPath == b.logoPath;
}

QLabel* label(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

frmCompanyInfo::frmCompanyInfo() {
    setWindowTitle(QStringLiteral("Keyloom II - Your Company Info"));

    Label1 = label(this, "Label1", QStringLiteral("Company Name"));
    Label2 = label(this, "Label2", QStringLiteral("Company Address"));
    Label3 = label(this, "Label3", QStringLiteral("Phones or Slogan"));
    Label4 = label(this, "Label4", QStringLiteral("Memo"));
    txtCompanyName = companyField(this, "txtCompanyName");
    txtCompanyAddress = companyField(this, "txtCompanyAddress");
    txtCompanySlogan = companyField(this, "txtCompanySlogan");
    txtCompanyMemo = companyField(this, "txtCompanyMemo");
    Label1->setBuddy(txtCompanyName);
    Label2->setBuddy(txtCompanyAddress);
    Label3->setBuddy(txtCompanySlogan);
    Label4->setBuddy(txtCompanyMemo);

    Label5 = label(this, "Label5", QStringLiteral("Key Policy     (to be printed on Key Reciept Form)"));
    Label6 =
        label(this, "Label6", QStringLiteral("Press Enter at the end of each line for proper printing on reports"));
    Label6->setStyleSheet(QStringLiteral("color: #404080; font-style: italic;"));
    txtKeyPolicy = new MultiLineBox(KeyPolicyLength, KeyPolicyPlaces, this);
    txtKeyPolicy->setObjectName(QStringLiteral("txtKeyPolicy"));
    txtKeyPolicy->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtKeyPolicy->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves focus to the next control instead of inserting a tab into the policy text.
    txtKeyPolicy->setTabChangesFocus(true);
    // Courier New is fixed pitch, so a line's shown width depends only on its character count.
    txtKeyPolicy->setFont(QFont(QStringLiteral("Courier New"), 9));
    txtKeyPolicy->setMinimumHeight(130);

    Label7 = label(this, "Label7", QStringLiteral("Company Logo File   .bmp, .jpg or .tif"));
    txtPicPath = new QLineEdit(this);
    txtPicPath->setObjectName(QStringLiteral("txtPicPath"));
    Label7->setBuddy(txtPicPath);
    // The preview follows the path once editing finishes (Enter or leaving the box); a path that
    // is no readable picture leaves the preview empty.
    connect(txtPicPath, &QLineEdit::editingFinished, this, [this] { showLogo(txtPicPath->text()); });
    cmdBrowse2 = new QPushButton(QStringLiteral("&Browse..."), this);
    cmdBrowse2->setObjectName(QStringLiteral("cmdBrowse2"));
    cmdBrowse2->setToolTip(QStringLiteral("..for file on your system."));
    connect(cmdBrowse2, &QPushButton::clicked, this, &frmCompanyInfo::cmdBrowse2_Click);

    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    // The box has a fixed size of 200 x 120; showLogo scales every picture to fit inside it.
    imgLogo->setFixedSize(LogoWidth, LogoHeight);
    imgLogo->setAlignment(Qt::AlignCenter);
    imgLogo->setFrameShape(QFrame::Box);
    imgLogo->setStyleSheet(QStringLiteral("background: white;"));
    Label8 =
        label(this, "Label8",
              QStringLiteral("Load an image that will fit within this area to replace the default Keyloom image on "
                             "reports."));
    Label8->setWordWrap(true);

    cmdSave = new QPushButton(QStringLiteral("&Save Info"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setToolTip(QStringLiteral("Update information."));
    connect(cmdSave, &QPushButton::clicked, this, &frmCompanyInfo::cmdSave_Click);
    cmdHelp = new QPushButton(QStringLiteral("&Help"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    connect(cmdHelp, &QPushButton::clicked, this, &frmCompanyInfo::cmdHelp_Click);

    // The company, the key policy, the logo, the buttons.
    auto* company = new QGridLayout;
    // The field column takes all the extra width.
    company->setColumnStretch(1, 1);
    company->addWidget(Label1, 0, 0);
    company->addWidget(txtCompanyName, 0, 1);
    company->addWidget(Label2, 1, 0);
    company->addWidget(txtCompanyAddress, 1, 1);
    company->addWidget(Label3, 2, 0);
    company->addWidget(txtCompanySlogan, 2, 1);
    company->addWidget(Label4, 3, 0);
    company->addWidget(txtCompanyMemo, 3, 1);

    auto* policy = new QVBoxLayout;
    policy->addWidget(Label5);
    policy->addWidget(txtKeyPolicy);
    policy->addWidget(Label6);

    auto* logoPath = new QHBoxLayout;
    logoPath->addWidget(txtPicPath, 1);
    logoPath->addWidget(cmdBrowse2);
    auto* logoNote = new QVBoxLayout;
    logoNote->addWidget(Label8);
    logoNote->addStretch();
    auto* logoRow = new QHBoxLayout;
    logoRow->addWidget(imgLogo);
    logoRow->addLayout(logoNote, 1);
    auto* logo = new QVBoxLayout;
    logo->addWidget(Label7);
    logo->addLayout(logoPath);
    logo->addLayout(logoRow);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdHelp);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->addLayout(company);
    // Stretch factor 1 gives any extra height to the key policy box.
    layout->addLayout(policy, 1);
    layout->addLayout(logo);
    layout->addLayout(buttons);
    setMinimumSize(560, 560);
}

void frmCompanyInfo::Form_Load() {
    PlaceOnFreeScreen(this, 4);
    HelpAccess::setContext(this, 500);
    // Taken before the read, so when the read is refused or finds no row, the fields' starting
    // single spaces still count as untyped.
    m_filled = typedDetails();
    // Lets the first Form_Activate know the row was just read here.
    m_loadedNow = true;
    // The window shows the file as it is now, not as the program read it when it started: another workstation may
    // have saved the information since (in the first run too).
    const ReadAgain::Filling filling(m_reads);
    readStoredRow();
}

void frmCompanyInfo::readStoredRow() {
    QString error;
    // When m_reads.ok rejects the result, the fields are left as they are.
    if (!m_reads.ok(ReadCompanyIdentity(&error), error, this))
        return;
    showStoredRow();
}

CompanyDetails frmCompanyInfo::typedDetails() const {
    CompanyDetails details;
    details.name = txtCompanyName->text();
    details.address = txtCompanyAddress->text();
    details.slogan = txtCompanySlogan->text();
    details.memo = txtCompanyMemo->text();
    details.keyPolicy = TypedText(txtKeyPolicy);
    details.logoPath = txtPicPath->text();
    return details;
}

void frmCompanyInfo::showStoredRow() {
    Recordset& rs = Shared().CompanyInfoRS;
    // Reset first, so with no open recordset or no row a later save rests on no row, as in the
    // first run.
    m_shown = RowAsShown();
    if (!rs.isOpen() || rs.recordCount() == 0)
        return;
    // Only the first row is used.
    rs.moveFirst();
    m_shown = RowAsShown::fromRecordset(rs);
    const CompanyDetails details = ReadCompanyDetails(rs);
    txtCompanyName->setText(details.name);
    txtCompanyAddress->setText(details.address);
    txtCompanySlogan->setText(details.slogan);
    txtCompanyMemo->setText(details.memo);
    txtKeyPolicy->setPlainText(details.keyPolicy);
    txtPicPath->setText(details.logoPath);
    showLogo(details.logoPath);
    // Read back from the boxes rather than from details, so the comparison in Form_Activate sees
    // exactly what the boxes hold.
    m_filled = typedDetails();
}

void frmCompanyInfo::Form_Activate() {
    for (QWidget* field : std::initializer_list<QWidget*>{txtCompanyAddress, txtCompanyMemo, txtCompanyName,
                                                          txtCompanySlogan, txtKeyPolicy})
        HelpAccess::setContext(field, 570);
    // Back in the window: while nothing was typed, it shows the file again, so that a save rests on what the file
    // holds now. Typed text stays; a save of it over a change made meanwhile is refused and says so.
    const bool first = std::exchange(m_loadedNow, false);
    const ReadAgain::Filling filling(m_reads);
    const bool due = m_reads.due();
    // The first activation right after Form_Load reads again only when a read is due, since
    // Form_Load has just read; later activations read whenever the fields still equal m_filled.
    // E.g. first and not due: no read; a later activation with nothing typed: read; any typed
    // change: no read.
    if ((due || !first) && sameDetails(typedDetails(), m_filled))
        readStoredRow();
}

void frmCompanyInfo::keepTypedFields(const CompanyDetails& typed, const CompanyDetails& filled) {
    // Member pointers pair each CompanyDetails string with its line edit, so a single loop handles
    // all five one-line fields.
    const std::pair<QString CompanyDetails::*, QLineEdit*> boxes[] = {{&CompanyDetails::name, txtCompanyName},
                                                                      {&CompanyDetails::address, txtCompanyAddress},
                                                                      {&CompanyDetails::slogan, txtCompanySlogan},
                                                                      {&CompanyDetails::memo, txtCompanyMemo},
                                                                      {&CompanyDetails::logoPath, txtPicPath}};
    for (const auto& [field, box] : boxes) {
        // Only a field that differs from its filled value counts as typed. E.g. if the name was
        // edited and the memo was not, the name returns to the typing and the memo keeps the
        // file's new value.
        if (typed.*field != filled.*field)
            box->setText(typed.*field);
    }
    if (typed.keyPolicy != filled.keyPolicy)
        txtKeyPolicy->setPlainText(typed.keyPolicy);
    // The loop restores the path box, but the preview has to be redrawn separately.
    if (typed.logoPath != filled.logoPath)
        showLogo(typed.logoPath);
}

bool frmCompanyInfo::showLogo(const QString& path) {
    // Cleared first, so every failure below leaves the preview empty, as the return value says.
    imgLogo->clear();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QImageReader reader(path);
    // Applies the orientation stored in the image file, such as a JPEG's EXIF rotation.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    imgLogo->setPixmap(
        QPixmap::fromImage(image.scaled(imgLogo->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    return true;
}

void frmCompanyInfo::cmdBrowse2_Click() {
    const QString chosen =
        Messages::openFile(QString(), QStringLiteral("Images (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif"));
    // A cancelled dialog changes nothing.
    if (chosen.isEmpty())
        return;
    // The logo is printed on every report: only a picture that loads takes the place of the old one.
    if (!showLogo(chosen)) {
        // The failed load cleared the preview, so the picture of the current path is shown again;
        // the path box stays as it was.
        showLogo(txtPicPath->text());
        Messages::show(QStringLiteral("File Not Found"), QStringLiteral("File Error"));
        return;
    }
    // The path changes only after its picture has loaded; it is written by Save Info through
    // typedDetails.
    txtPicPath->setText(chosen);
}

void frmCompanyInfo::cmdSave_Click() {
    const CompanyDetails details = typedDetails();
    QString error;
    bool changedMeanwhile = false;
    // The save is checked against m_shown, the row as the window read it; changedMeanwhile reports
    // a change made since then.
    if (!SaveCompanyDetails(details, m_shown, &error, &changedMeanwhile)) {
        // Saved at another workstation meanwhile: the window shows the information as the file now holds it (the
        // program takes its name from there too), with the fields the user changed as typed, for the next Save to
        // write over what the file now holds.
        if (changedMeanwhile && ReadCompanyIdentity()) {
            // Copied before showStoredRow overwrites m_filled, because keepTypedFields compares
            // the typing with the values filled before.
            const CompanyDetails filled = m_filled;
            showStoredRow();
            // m_filled now holds the file's values, so the restored typing counts as typed and a
            // later activation does not read over it.
            keepTypedFields(details, filled);
        }
        // The error is shown whether or not the window was refilled.
        Messages::show(error, QString(), Messages::Buttons::Ok, Messages::Icon::Exclamation);
        return;
    }
    // Once set, Form_Unload neither shows frmMain again nor ends the program.
    m_handedOver = true;
    WindowRegistry& registry = WindowRegistry::instance();
    // In the first run the logon window follows; otherwise the window goes back to the main page.
    registry.show(Shared().ReturnToMain ? QStringLiteral("frmMain") : QStringLiteral("frmLogon"));
    registry.unload(objectName());
}

void frmCompanyInfo::cmdHelp_Click() {
    // Help uses the same help context as the fields before it shows the help contents.
    HelpAccess::setContext(cmdHelp, 570);
    HelpAccess::showContents();
}

void frmCompanyInfo::Form_Unload(bool& cancel) {
    (void)cancel;
    // It also returns while the program is closing down, so this close starts no second
    // close-down.
    if (m_handedOver || CloseDown::running())
        return;
    // Opened from the main page's menu: closing without saving goes back to it.
    if (Shared().ReturnToMain) {
        WindowRegistry::instance().show(QStringLiteral("frmMain"));
        return;
    }
    // Closed in the first run before the information was saved: nothing is written and the program ends.
    m_handedOver = true;
    // With m_handedOver already set, any unload of this window during the close-down returns at
    // once.
    CloseDown::run();
}
