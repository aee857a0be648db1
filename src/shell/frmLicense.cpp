#include "shell/frmLicense.h"

#include "platform/HelpAccess.h"
#include "shell/LogonPicture.h"
#include "shell/ProgramVersion.h"
#include "shell/ReturnToWindow.h"
#include "shell/ScreenPlacement.h"

#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

// The resources of a static library are registered by hand, outside any namespace.
static void initLicenceResource() {
    // Q_INIT_RESOURCE declares a function named after the resource, so it has to be called outside
    // any namespace.
    Q_INIT_RESOURCE(licence);
}

namespace {

QString licenceText() {
    // The resource is registered before the open, so the ":/licence" path resolves.
    initLicenceResource();
    QFile file(QStringLiteral(":/licence/Licence.txt"));
    // A resource that cannot be opened leaves the text box empty, with no message.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// A padlock, the companion of the key picture.
QPixmap padlockPicture(int size) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The drawing uses a 64-unit square scaled to the size asked for: at 56 the factor is 0.875,
    // so the 44-unit body becomes 38.5 pixels wide.
    p.scale(size / 64.0, size / 64.0);
    const QColor steel(150, 156, 166);
    const QColor brass(196, 154, 60);
    const QColor edge(70, 60, 40);
    p.setPen(QPen(edge, 2));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(steel.darker(140), 7));
    // Qt angles are in sixteenths of a degree, so 180 * 16 draws the upper half of the ellipse as
    // the shackle.
    p.drawArc(QRectF(18, 6, 28, 34), 0, 180 * 16);
    // The shackle's legs run down to y 30, past the body's top edge at y 28, so no gap shows.
    p.drawLine(QPointF(18, 23), QPointF(18, 30));
    p.drawLine(QPointF(46, 23), QPointF(46, 30));
    p.setPen(QPen(edge, 2));
    p.setBrush(brass);
    p.drawRoundedRect(QRectF(10, 28, 44, 32), 5, 5);
    p.setBrush(edge);
    // The keyhole is a dark circle with a narrow slot below it.
    p.drawEllipse(QRectF(28, 38, 8, 8));
    p.drawRect(QRectF(30.5, 44, 3, 9));
    return picture;
}

QLabel* line(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

} // namespace

frmLicense::frmLicense() {
    setWindowTitle(QStringLiteral("Keyloom II License Agreement"));

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(LogonPicture(56));
    Picture2 = new QLabel(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setPixmap(padlockPicture(56));

    Label1 = line(this, "Label1", QStringLiteral("Keyloom II"));
    QFont heading = Label1->font();
    heading.setBold(true);
    // The name is drawn 1.4 times the normal size, in bold.
    heading.setPointSizeF(heading.pointSizeF() * 1.4);
    Label1->setFont(heading);
    Label2 = line(this, "Label2", QStringLiteral("Version ") + ProgramVersion::text());
    Label3 = line(this, "Label3", QStringLiteral("Copyright \u00A9 the authors of Keyloom II. All rights reserved."));
    Label4 = line(this, "Label4",
                  QStringLiteral("Keyloom II is built with Qt, SQLite and libsodium, each used under "
                                 "its own licence (section 7)."));
    Label5 = line(this, "Label5",
                  QStringLiteral("Names of lock makers and lock brands shown in the program belong to "
                                 "their owners."));
    Label6 = line(this, "Label6", QStringLiteral("Using Keyloom II means that you accept this agreement."));

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setPlainText(licenceText());
    Text1->setMinimumSize(520, 300);

    auto* top = new QGridLayout;
    top->addWidget(Picture1, 0, 0, 2, 1);
    top->addWidget(Label1, 0, 1);
    top->addWidget(Label2, 1, 1);
    top->addWidget(Picture2, 0, 2, 2, 1);
    top->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Text1, 1);
    // The ownership lines go under the licence text, which takes all the extra height.
    for (QLabel* label : {Label3, Label4, Label5, Label6})
        layout->addWidget(label);
}

void frmLicense::Form_Load() {
    HelpAccess::setContext(this, 10);
    // Centred across, a quarter of the free height from the top.
    PlaceOnFreeScreen(this, 2, 4);
}

void frmLicense::Form_Unload(bool& cancel) {
    Q_UNUSED(cancel);
    ReturnToMainPage();
}
