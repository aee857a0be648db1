#include "MapFixture.h"
#include "common/WriteChecks.h"
#include "design/WindowImagePrint.h"
#include "doors/DoorStore.h"
#include "maps/MapViewBox.h"
#include "maps/frmMap.h"
#include "maps/frmMapParts.h"
#include "shell/ProgramFolderFiles.h"

#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>

namespace {

frmMap* showMapWindow() {
    return WindowRegistry::instance().show<frmMap>(QStringLiteral("frmMap"));
}

QListWidgetItem* line(QListWidget* list, const QString& startsWith) {
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().startsWith(startsWith))
            return list->item(i);
    }
    return nullptr;
}

void clickLine(QListWidget* list, const QString& startsWith) {
    QListWidgetItem* item = line(list, startsWith);
    QVERIFY2(item, qPrintable(startsWith));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

QStringList lines(QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text().trimmed();
    return texts;
}

QString pdfText(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// What the user does on a map deleted at another workstation.
enum class GoneMap { DoorOpened, TargetSaved, ChildLinked, NewChildMade };

} // namespace

// The map window driven as the operator does: opened for a door by the hand-over values, clicked, scrolled, linked,
// listed, printed and edited.
class TestMapWindow : public QObject {
    Q_OBJECT

private slots:
    // The link button follows the picture's size; the view's ranges are the picture's size less the view's.
    void viewRangesAndTheLinkButton_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("maxX");
        QTest::addColumn<int>("maxY");
        QTest::addColumn<bool>("linkable");
        QTest::newRow("500 x 400") << QSize(500, 400) << 0 << 0 << true;
        QTest::newRow("501 x 400") << QSize(501, 400) << 1 << 0 << false;
        QTest::newRow("smaller than the view") << QSize(300, 200) << -200 << -200 << true;
        QTest::newRow("1000 x 800") << QSize(1000, 800) << 500 << 400 << false;
    }
    void viewRangesAndTheLinkButton() {
        QFETCH(QSize, size);
        QFETCH(int, maxX);
        QFETCH(int, maxY);
        QFETCH(bool, linkable);
        MapFixture f;
        QVERIFY(f.ok());
        const int map =
            f.addMap(QStringLiteral("Plan"), f.picture(QStringLiteral("p.bmp"), size.width(), size.height()));
        Shared().CurrentMapID = map;
        frmMap* window = showMapWindow();
        QVERIFY(window);
        QCOMPARE(window->txtMapID->text(), QString::number(map));
        QCOMPARE(window->ViewMaxX, maxX);
        QCOMPARE(window->ViewMaxY, maxY);
        QCOMPARE(window->HScroll1->maximum(), std::max(0, maxX));
        QCOMPARE(window->cmdLinktoMap->isEnabled(), linkable);
        QCOMPARE(window->ViewPicture().size(), size.boundedTo(QSize(500, 400)));
        Shared().PermIssueKeys = false;
        WindowRegistry::instance().unload(QStringLiteral("frmMap"));
        window = showMapWindow();
        QVERIFY(!window->cmdLinktoMap->isEnabled());
        QVERIFY(!window->cmdSave->isEnabled());
    }

    // A placed door opens its map with the view on its target; an empty colour is stored as cyan.
    void placedDoorOpensOnItsTarget() {
        MapFixture f;
        QVERIFY(f.ok());
        SharedState& s = Shared();
        const int map = f.addMap(QStringLiteral("Hall"), f.picture(QStringLiteral("h.bmp"), 1000, 800));
        f.addDoor(30001, QStringLiteral("101"), QStringLiteral("AA1"), map, 900, 700);
        s.CurrentDoorID = 30001;
        s.MapDoorLabel = QStringLiteral("101");
        s.MapDoorKeyID = QStringLiteral("AA1").leftJustified(12);
        s.TargetColor = 0xFFFF00;
        frmMap* window = showMapWindow();
        QCOMPARE(window->txtMapID->text(), QString::number(map));
        QCOMPARE(QPoint(window->ViewX, window->ViewY), QPoint(500, 400));
        QCOMPARE(window->HScroll1->value(), 500);
        QCOMPARE(f.doorField(30001, "Sing1").toInt(), 0xFFFF00);
        QCOMPARE(window->lblLocation->text(), QStringLiteral("Loc 101"));
        QCOMPARE(window->txtDoorLabel->text(), QStringLiteral("101"));
    }

    // Back to Parent Map leaves no door current, and shows none: neither its label nor its key, even when the window
    // is activated again.
    void backToParentClearsTheShownDoor() {
        MapFixture f;
        QVERIFY(f.ok());
        SharedState& s = Shared();
        const int parent = f.addMap(QStringLiteral("Campus"), f.picture(QStringLiteral("p.bmp"), 500, 400));
        const int child =
            f.addMap(QStringLiteral("Library"), f.picture(QStringLiteral("l.bmp"), 1000, 800), parent, 250, 100);
        f.addDoor(30001, QStringLiteral("101"), QStringLiteral("AA1"), child, 300, 250);
        s.CurrentDoorID = 30001;
        s.MapDoorLabel = QStringLiteral("101");
        s.MapDoorKeyID = QStringLiteral("AA1").leftJustified(12);
        frmMap* window = showMapWindow();
        QCOMPARE(window->txtDoorLabel->text(), QStringLiteral("101"));
        QCOMPARE(window->txtKeyID->text().trimmed(), QStringLiteral("AA1"));
        QTest::mouseClick(window->cmdParentMap, Qt::LeftButton);
        QCOMPARE(window->txtMapID->text().toInt(), parent);
        QCOMPARE(s.CurrentDoorID, 0.0);
        QCOMPARE(window->txtDoorLabel->text(), QString());
        QCOMPARE(window->txtKeyID->text(), QString());
        QCOMPARE(window->lblLocation->text(), QString());
        window->hide();
        window = showMapWindow();
        QCOMPARE(window->txtDoorLabel->text(), QString());
        QCOMPARE(window->txtKeyID->text(), QString());
        QTest::mouseClick(window->picMap, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseClick(window->cmdSave, Qt::LeftButton);
        QVERIFY(f.installation.messages.last().text.startsWith(QStringLiteral("No door is chosen.")));
        QCOMPARE(f.doorField(30001, "LinkMapID").toInt(), child);
    }

    // Rings are drawn exclusive-or: cyan over white shows red, and a tick without a target draws nothing.
    void targetFlashesInExclusiveOr() {
        MapFixture f;
        QVERIFY(f.ok());
        SharedState& s = Shared();
        s.CurrentMapID = f.addMap(QStringLiteral("Hall"), f.picture(QStringLiteral("h.bmp"), 500, 400));
        s.TargetColor = 0xFFFF00;
        frmMap* window = showMapWindow();
        window->Timer1_Timer();
        QCOMPARE(window->picMap->picture(), window->ViewPicture());
        QCOMPARE(window->picMap->toolTip(), QStringLiteral("Click to assign a door to this image."));

        QTest::mouseClick(window->picMap, Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(QPointF(s.TargetX, s.TargetY), QPointF(100, 100));
        window->Timer1_Timer();
        const QImage& view = window->picMap->picture();
        QCOMPARE(QColor(view.pixel(100 + 7, 100)), QColor(255, 0, 0));
        QCOMPARE(QColor(view.pixel(150, 150)), QColor(Qt::white));

        // A swatch sets the colour; the redraw starts from the clean picture.
        QTest::mouseClick(window->picColor[0], Qt::LeftButton);
        QCOMPARE(s.TargetColor, 0x0000FF);
        QTest::mouseClick(window->picColor[7], Qt::LeftButton);
        QCOMPARE(s.TargetColor, 0x404040);
        QCOMPARE(window->picMap->picture(), window->ViewPicture());
    }

    // Save to Door writes map, point and colour; without a door it writes nothing and says why.
    void saveToDoor() {
        MapFixture f;
        QVERIFY(f.ok());
        SharedState& s = Shared();
        const int map = f.addMap(QStringLiteral("Hall"), f.picture(QStringLiteral("h.bmp"), 500, 400));
        f.addDoor(30001, QStringLiteral("101"), QStringLiteral("AA1"));
        s.CurrentDoorID = 30001;
        s.CurrentMapID = map;
        s.MapDoorKeyID = QStringLiteral("AA1").leftJustified(12);
        s.TargetX = s.TargetY = 0;
        frmMap* window = showMapWindow();
        QCOMPARE(window->txtMapID->text(), QString()); // the door is not placed yet: no map is shown
        QCOMPARE(window->lstAllDoors->count(), 0);
        QCOMPARE(lines(window->lstKeyedAlike), QStringList{QStringLiteral("101")});

        QTest::mouseClick(window->cmdSave, Qt::LeftButton);
        QCOMPARE(f.installation.messages.shown().size(), 1);
        QVERIFY(f.doorField(30001, "LinkMapID").toInt() == 0);

        clickLine(window->lstAllMaps, QStringLiteral("Hall"));
        QCOMPARE(window->txtMapID->text(), QString::number(map));
        QTest::mouseClick(window->picMap, Qt::LeftButton, {}, QPoint(120, 80));
        QTest::mouseClick(window->picColor[3], Qt::LeftButton);
        QTest::mouseClick(window->cmdSave, Qt::LeftButton);
        QCOMPARE(f.doorField(30001, "LinkMapID").toInt(), map);
        QCOMPARE(f.doorField(30001, "Coordx").toDouble(), 120.0);
        QCOMPARE(f.doorField(30001, "CoordY").toDouble(), 80.0);
        QCOMPARE(f.doorField(30001, "Sing1").toInt(), 0x00FF00);

        s.CurrentDoorID = 0;
        QTest::mouseClick(window->Command3, Qt::LeftButton);
        QVERIFY(f.installation.messages.last().text.startsWith(QStringLiteral("No door")));
    }

    // Edge scrolling, and a push held past the bottom for 36 ticks enters the sibling below from its top.
    void edgePushMovesToTheSiblingBelow() {
        MapFixture f;
        QVERIFY(f.ok());
        SharedState& s = Shared();
        const int parent = f.addMap(QStringLiteral("Campus"), f.picture(QStringLiteral("p.bmp"), 500, 400));
        const int upper =
            f.addMap(QStringLiteral("North"), f.picture(QStringLiteral("n.bmp"), 1000, 800), parent, 50, 40);
        const int lower =
            f.addMap(QStringLiteral("South"), f.picture(QStringLiteral("s.bmp"), 1000, 800), parent, 50, 120);
        s.CurrentMapID = upper;
        frmMap* window = showMapWindow();
        QCOMPARE(window->SiblingGrid().grid[0][1], lower);
        QVERIFY(window->Frame1->isVisibleTo(window));

        QTest::mouseMove(window->picMap, QPoint(2, 200));
        window->Timer1_Timer();
        QCOMPARE(window->ViewX, 0); // already at the left edge: counts as a push
        window->picMap_MouseMove(QPoint(250, 385));
        window->Timer1_Timer();
        QCOMPARE(window->ViewY, 5);
        window->VScroll1->setValue(400);
        window->picMap_MouseMove(QPoint(250, 391));
        for (int tick = 1; tick < 36; ++tick)
            window->Timer1_Timer();
        QCOMPARE(window->txtMapID->text(), QString::number(upper));
        window->Timer1_Timer();
        QCOMPARE(window->txtMapID->text(), QString::number(lower));
        QCOMPARE(window->ViewY, 1);

        // The pointer over a list stops it.
        QTest::mouseMove(window->lstAllMaps->viewport(), QPoint(5, 5));
        QVERIFY(window->MouseOffMap);
    }

    // A click in a child's cell opens the child at the same relative place; Back to Parent carries the point back.
    void childCellsAndTheParent() {
        MapFixture f;
        QVERIFY(f.ok());
        SharedState& s = Shared();
        const int parent = f.addMap(QStringLiteral("Campus"), f.picture(QStringLiteral("p.bmp"), 500, 400));
        const int child =
            f.addMap(QStringLiteral("Library"), f.picture(QStringLiteral("l.bmp"), 1000, 800), parent, 250, 100);
        f.addMap(QStringLiteral("Gym"), f.picture(QStringLiteral("g.bmp"), 500, 400), parent, 0, 0);
        s.CurrentMapID = parent;
        s.CurrentDoorID = 0;
        frmMap* window = showMapWindow();
        // Cell (2, 1) is tinted, cell (3, 3) is not.
        QVERIFY(window->picMap->picture().pixel(250, 100) != QColor(Qt::white).rgb());
        QCOMPARE(window->picMap->picture().pixel(350, 300), QColor(Qt::white).rgb());

        QTest::mouseClick(window->picMap, Qt::LeftButton, {}, QPoint(230, 120));
        QCOMPARE(window->txtMapID->text(), QString::number(child));
        QCOMPARE(QPoint(window->HScroll1->value(), window->VScroll1->value()), QPoint(150, 200));
        QCOMPARE(window->lblParent->text().trimmed(), QStringLiteral("Parent: Campus"));
        QCOMPARE(window->PGrid[8]->palette().color(QPalette::Window), QColor(0, 0, 255));
        QCOMPARE(window->PGrid[1]->palette().color(QPalette::Window), QColor(0, 255, 255));
        QCOMPARE(window->PGrid[2]->palette().color(QPalette::Window), QColor(Qt::white));

        s.CurrentDoorID = 30001;
        s.DoorCoordX = 250;
        s.DoorCoordY = 200;
        QTest::mouseClick(window->cmdParentMap, Qt::LeftButton);
        QCOMPARE(window->txtMapID->text(), QString::number(parent));
        QCOMPARE(s.DoorCoordX, 250.0);
        QCOMPARE(s.DoorCoordY, 120.0);
        QCOMPARE(s.CurrentDoorID, 0.0);
        QVERIFY(!window->cmdParentMap->isEnabled());

        // The mini-map: a sibling opens; a white cell shows the map again.
        QTest::mouseClick(window->picMap, Qt::LeftButton, {}, QPoint(30, 30));
        QCOMPARE(window->txtMapID->text(), QString::number(window->SiblingGrid().grid[0][0]));
        QTest::mouseClick(window->PGrid[8], Qt::LeftButton);
        QCOMPARE(window->txtMapID->text(), QString::number(child));
        QTest::mouseClick(window->PGrid[25], Qt::LeftButton);
        QCOMPARE(window->txtMapID->text(), QString::number(child));
    }

    // A template map made from the frame, named, linked as a child; a refused or cancelled name leaves nothing.
    void newMapsFromTemplates() {
        MapFixture f;
        QVERIFY(f.ok());
        SharedState& s = Shared();
        const int parent = f.addMap(QStringLiteral("Campus"), f.picture(QStringLiteral("p.bmp"), 500, 400));
        s.CurrentMapID = parent;
        frmMap* window = showMapWindow();

        f.installation.messages.cancel();
        QTest::mouseClick(window->cmdLoadMap, Qt::LeftButton);
        QVERIFY(window->frNewMap->isVisible());
        QTest::mouseClick(window->optMapType[1], Qt::LeftButton);
        QTest::mouseClick(window->Command2, Qt::LeftButton);
        QVERIFY(!window->frNewMap->isVisible());
        QCOMPARE(f.mapCount(), 1);
        QVERIFY(!QFile::exists(QDir(f.mapFolder()).filePath("cy2map00001.bmp")));
        QCOMPARE(f.installation.messages.last().proposed, QStringLiteral("cy2map00001"));

        // A child at the point last clicked; a name already used is asked again.
        QTest::mouseClick(window->picMap, Qt::LeftButton, {}, QPoint(320, 250));
        f.installation.messages.text(QStringLiteral("CAMPUS"))
            .answer(Messages::Answer::Ok)
            .text(QStringLiteral("East Wing 1"));
        QTest::mouseClick(window->cmdLinktoMap, Qt::LeftButton);
        QTest::mouseClick(window->Command2, Qt::LeftButton);
        QCOMPARE(f.mapCount(), 2);
        const int child = window->txtMapID->text().toInt();
        QVERIFY(child != parent);
        QCOMPARE(f.mapField(child, "MapName").toString(),
                 QStringLiteral("East Wing 1") + QString(34, QLatin1Char(' ')) + QStringLiteral(" 3"));
        QCOMPARE(f.mapField(child, "MapPath").toString(), QDir(f.mapFolder()).filePath("cy2map00001.bmp"));
        QCOMPARE(f.mapField(child, "MapParentID").toInt(), parent);
        QCOMPARE(f.mapField(child, "ParentX").toDouble(), 320.0);
        QCOMPARE(f.mapField(child, "SystemNumber").toInt(), 3);
        QCOMPARE(window->ViewMaxX, 500);

        // A floor below made from the list of existing maps: the pair of links is written.
        QTest::mouseClick(window->cmdLinkBelow, Qt::LeftButton);
        QVERIFY(!line(window->lstLink, QStringLiteral("East Wing 1")));
        clickLine(window->lstLink, QStringLiteral("Campus"));
        QVERIFY(window->optMapType[4]->isChecked());
        QTest::mouseClick(window->Command2, Qt::LeftButton);
        QCOMPARE(f.mapField(child, "MapBelow").toInt(), parent);
        QCOMPARE(f.mapField(parent, "MapAbove").toInt(), child);
        QCOMPARE(window->txtMapID->text(), QString::number(parent));
        QVERIFY(window->cmdDirection[4]->isEnabled());
        QTest::mouseClick(window->cmdDirection[4], Qt::LeftButton);
        QCOMPARE(window->txtMapID->text(), QString::number(child));
        QTest::mouseClick(window->cmdDirection[5], Qt::LeftButton);
        QCOMPARE(window->txtMapID->text(), QString::number(parent));
    }

    // A missing template is named and nothing is asked or written; a missing paint program is named and Commit stays
    // disabled.
    void missingTemplateAndPaintProgram() {
        MapFixture f;
        QVERIFY(f.ok());
        SharedState& s = Shared();
        s.CurrentMapID = f.addMap(QStringLiteral("Hall"), f.picture(QStringLiteral("h.bmp"), 500, 400));
        QVERIFY(QFile::remove(Paths::programFile(QStringLiteral("LargeBlankMap.bmp"))));
        frmMap* window = showMapWindow();
        QTest::mouseClick(window->cmdLoadMap, Qt::LeftButton);
        QTest::mouseClick(window->optMapType[2], Qt::LeftButton);
        QTest::mouseClick(window->Command2, Qt::LeftButton);
        QCOMPARE(f.installation.messages.shown().size(), 1);
        QVERIFY(f.installation.messages.last().text.contains(QStringLiteral("LargeBlankMap.bmp")));
        QCOMPARE(f.mapCount(), 1);

        QTemporaryDir emptyPath;
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", emptyPath.path().toLocal8Bit());
        QTest::mouseClick(window->cmdEditinPaint, Qt::LeftButton);
        qputenv("PATH", path);
        QVERIFY(f.installation.messages.last().text.contains(QStringLiteral("No paint program")));
        QVERIFY(!window->cmdCommit->isEnabled());
    }

    // The legend opens beside the map window, which stays shown; two children in one cell tint it once.
    void legendBesideTheMapAndOneTintPerCell() {
        MapFixture f;
        QVERIFY(f.ok());
        SharedState& s = Shared();
        const int parent = f.addMap(QStringLiteral("Campus"), f.picture(QStringLiteral("p.bmp"), 500, 400));
        f.addMap(QStringLiteral("A"), f.picture(QStringLiteral("a.bmp"), 500, 400), parent, 10, 10);
        f.addMap(QStringLiteral("B"), f.picture(QStringLiteral("b.bmp"), 500, 400), parent, 60, 60);
        s.CurrentMapID = parent;
        frmMap* window = showMapWindow();
        // White with 0x000021 (red 0x21) by exclusive or, once.
        QCOMPARE(QColor(window->picMap->picture().pixel(50, 40)), QColor(0xFF ^ 0x21, 0xFF, 0xFF));
        QTest::mouseClick(window->cmdLegend, Qt::LeftButton);
        QVERIFY(WindowRegistry::instance().window(QStringLiteral("frmMapLegend"))->isVisible());
        QVERIFY(window->isVisible());
    }

    // A browsed picture already in a row opens that row unasked; one that is no picture is refused.
    void browsedPictures() {
        MapFixture f;
        QVERIFY(f.ok());
        SharedState& s = Shared();
        const QString known = f.picture(QStringLiteral("known.bmp"), 600, 500);
        const int map = f.addMap(QStringLiteral("Known"), known);
        s.CurrentMapID = 0;
        frmMap* window = showMapWindow();
        f.installation.messages.text(known);
        QTest::mouseClick(window->cmdLoadMap, Qt::LeftButton);
        QTest::mouseClick(window->optMapType[3], Qt::LeftButton);
        QTest::mouseClick(window->Command2, Qt::LeftButton);
        QCOMPARE(window->txtMapID->text(), QString::number(map));
        QCOMPARE(f.installation.messages.shown().size(), 1);

        QFile text(QDir(f.mapFolder()).filePath("notes.BMP"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
        text.close();
        f.installation.messages.text(text.fileName());
        QTest::mouseClick(window->cmdLoadMap, Qt::LeftButton);
        QTest::mouseClick(window->Command2, Qt::LeftButton);
        QCOMPARE(f.mapCount(), 1);
        QVERIFY(f.installation.messages.last().text.contains(QStringLiteral("not a picture")));

        const QString png = QDir(f.mapFolder()).filePath("Annex.PNG");
        QImage(700, 500, QImage::Format_RGB32).save(png, "PNG");
        f.installation.messages.text(png);
        QTest::mouseClick(window->cmdLoadMap, Qt::LeftButton);
        QTest::mouseClick(window->Command2, Qt::LeftButton);
        QCOMPARE(f.installation.messages.last().proposed, QStringLiteral("Annex"));
        QCOMPARE(f.mapCount(), 2);
        QCOMPARE(window->ViewMaxX, 200);
    }

    // Delete after two Yes: the references go, no map is shown, the file stays. A No changes nothing.
    void deletingTheMapShown() {
        MapFixture f;
        QVERIFY(f.ok());
        SharedState& s = Shared();
        const QString path = f.picture(QStringLiteral("d.bmp"), 500, 400);
        const int map = f.addMap(QStringLiteral("Doomed"), path);
        f.addDoor(30001, QStringLiteral("101"), QStringLiteral("AA1"), map, 10, 10);
        s.CurrentMapID = map;
        frmMap* window = showMapWindow();
        f.installation.messages.answer(Messages::Answer::Yes).answer(Messages::Answer::No);
        QTest::mouseClick(window->cmdDeleteMap, Qt::LeftButton);
        QCOMPARE(f.mapCount(), 1);
        f.installation.messages.answer(Messages::Answer::Yes).answer(Messages::Answer::Yes);
        QTest::mouseClick(window->cmdDeleteMap, Qt::LeftButton);
        QCOMPARE(f.mapCount(), 0);
        QCOMPARE(f.doorField(30001, "LinkMapID").toInt(), 0);
        QCOMPARE(window->txtMapID->text(), QString());
        QCOMPARE(s.CurrentMapID, 0.0);
        QVERIFY(window->ViewPicture().isNull());
        QVERIFY(QFile::exists(path));
        QCOMPARE(f.installation.messages.shown().at(2).title, QStringLiteral("Delete Map Connections"));
    }

    // An A2 plan scanned at 300 dpi (7016 x 4961, over Qt's default decoding limit) shows, with no message.
    void largePlanShows() {
        MapFixture f;
        QVERIFY(f.ok());
        QImage plan(7016, 4961, QImage::Format_RGB32);
        plan.fill(Qt::white);
        const QString path = QDir(f.mapFolder()).filePath(QStringLiteral("plan.jpg"));
        QVERIFY(plan.save(path, "JPG", 50));
        plan = QImage();
        Shared().CurrentMapID = f.addMap(QStringLiteral("A2 plan"), path);
        frmMap* window = showMapWindow();
        QCOMPARE(f.installation.messages.texts(), QStringList());
        QCOMPARE(window->txtMapPath->text(), path);
        QCOMPARE(window->ViewMaxX, 7016 - 500);
        QCOMPARE(window->ViewMaxY, 4961 - 400);
        QCOMPARE(window->ViewPicture().size(), QSize(500, 400));
        QCOMPARE(QColor(window->ViewPicture().pixel(250, 200)), QColor(Qt::white));
    }

    // An A0 plan scanned at 300 dpi is too large to show: browsing it says so, with the largest size of its
    // proportions that can be shown, before a name is asked or a row written. A map whose picture was replaced by such
    // a plan meanwhile keeps its row and says the same.
    void planTooLargeIsRefusedBeforeAnythingIsWritten() {
        MapFixture f;
        QVERIFY(f.ok());
        const QString plan = f.headerOnlyPicture(QStringLiteral("A0 plan.bmp"), 9933, 14043);
        QVERIFY(!plan.isEmpty());
        Shared().CurrentMapID = 0;
        frmMap* window = showMapWindow();
        f.installation.messages.text(plan);
        QTest::mouseClick(window->cmdLoadMap, Qt::LeftButton);
        QTest::mouseClick(window->optMapType[3], Qt::LeftButton);
        QTest::mouseClick(window->Command2, Qt::LeftButton);
        const QString tooLarge = QStringLiteral("It is 9933 x 14043 pixels: too large to show. The largest picture of "
                                                "these proportions that can be shown is 9743 x 13775 pixels.");
        QCOMPARE(f.installation.messages.texts(),
                 QStringList{QStringLiteral("The picture %1 cannot be shown as a map. %2 The map was not added.")
                                 .arg(QDir::toNativeSeparators(plan), tooLarge)});
        QCOMPARE(f.mapCount(), 0);

        f.installation.messages.clearShown();
        const QString path = f.picture(QStringLiteral("hall.bmp"), 500, 400);
        const int map = f.addMap(QStringLiteral("Hall"), path);
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::copy(plan, path));
        Shared().CurrentMapID = map;
        window->ShowCurrentMap();
        QCOMPARE(f.installation.messages.texts(),
                 QStringList{QStringLiteral("The map picture %1 is there but cannot be shown. %2 Save the picture "
                                            "smaller.\nThe map and its doors are kept.")
                                 .arg(QDir::toNativeSeparators(path), tooLarge)});
        QCOMPARE(f.mapCount(), 1);
        QCOMPARE(f.mapField(map, "MapPath").toString(), path);
    }

    // A picture that is there but cannot be decoded is said to be so, once; the map is never offered for deletion.
    void undecodablePictureKeepsTheMap() {
        MapFixture f;
        QVERIFY(f.ok());
        const QString path = QDir(f.mapFolder()).filePath(QStringLiteral("damaged.jpg"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("\xFF\xD8\xFF\xE0 this is not the rest of a picture"));
        }
        const int map = f.addMap(QStringLiteral("Damaged"), path);
        Shared().CurrentMapID = map;
        f.installation.messages.answer(Messages::Answer::Yes);
        frmMap* window = showMapWindow();
        QCOMPARE(f.installation.messages.shown().size(), 1);
        const QString text = f.installation.messages.last().text;
        QVERIFY2(text.startsWith(QStringLiteral("The map picture ") + QDir::toNativeSeparators(path) +
                                 QStringLiteral(" is there but cannot be shown")),
                 qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("delete")));
        // Every sentence of it ends with a full stop.
        for (const QString& line : text.split(QLatin1Char('\n')))
            QVERIFY2(line.endsWith(QLatin1Char('.')), qPrintable(line));
        QCOMPARE(f.installation.messages.last().title, QStringLiteral("Map - Map Picture Unreadable"));
        QCOMPARE(window->txtMapPath->text(), path);
        QTest::mouseClick(window->picMap, Qt::LeftButton, {}, QPoint(10, 10));
        window->ShowCurrentMap();
        QCOMPARE(f.installation.messages.shown().size(), 1);
        QCOMPARE(f.mapCount(), 1);
        QCOMPARE(f.mapField(map, "MapPath").toString(), path);
    }

    // A missing picture: the delete question, then the blank-screen message, then no question once, then again.
    void missingPictureMessages() {
        MapFixture f;
        QVERIFY(f.ok());
        SharedState& s = Shared();
        const QString path = f.picture(QStringLiteral("m.bmp"), 500, 400);
        const int map = f.addMap(QStringLiteral("Lost"), path);
        QFile::remove(path);
        s.CurrentMapID = map;
        f.installation.messages.answer(Messages::Answer::No);
        frmMap* window = showMapWindow();
        QCOMPARE(f.installation.messages.texts(),
                 QStringList{QStringLiteral("Map Not Found: its picture is neither at %1 nor in the map folder %2.\n"
                                            "Do you wish to delete this map for every workstation sharing this data?\n"
                                            "No keeps the map: Map Files - Change Map Path can point it to where its "
                                            "picture is now.")
                                 .arg(path, f.mapFolder())});
        QCOMPARE(f.installation.messages.last().title, QStringLiteral("Map - Map Path Unavailable"));
        // Enter keeps the map: deleting it deletes it for every workstation.
        QCOMPARE(f.installation.messages.last().defaultAnswer, Messages::Answer::No);
        QCOMPARE(window->txtMapPath->text(), QString());
        // After No the window is usable: the lists show the maps, the kept map chosen.
        QCOMPARE(window->lstAllMaps->count(), 1);
        QVERIFY(window->lstAllMaps->currentItem() && window->lstAllMaps->currentItem()->isSelected());
        QTest::mouseClick(window->picMap, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(f.installation.messages.last().text,
                 QStringLiteral("Map Not Found, Keyloom II will load a Blank Screen"));
        window->ShowCurrentMap();
        QCOMPARE(f.installation.messages.shown().size(), 2);
        f.installation.messages.answer(Messages::Answer::No);
        window->ShowCurrentMap();
        QCOMPARE(f.installation.messages.shown().size(), 3);
        QCOMPARE(f.mapCount(), 1);

        // Yes, then No to the deletion's own questions: the map stays, without its picture.
        f.installation.messages.answer(Messages::Answer::Yes).answer(Messages::Answer::No);
        window->ShowCurrentMap();
        QCOMPARE(f.mapCount(), 1);
        QCOMPARE(window->txtMapPath->text(), QString());
        // Yes three times deletes it.
        f.installation.messages.answer(Messages::Answer::Yes)
            .answer(Messages::Answer::Yes)
            .answer(Messages::Answer::Yes);
        window->ShowCurrentMap();
        QCOMPARE(f.mapCount(), 0);
        QCOMPARE(window->txtMapID->text(), QString());
    }

    // The list column: the toggle's halves, the search, the doors of the key and of the map with their dots.
    void listsAndDots() {
        MapFixture f;
        QVERIFY(f.ok());
        SharedState& s = Shared();
        const int map = f.addMap(QStringLiteral("basement"), f.picture(QStringLiteral("b.bmp"), 500, 400));
        const int other = f.addMap(QStringLiteral("Annex"), f.picture(QStringLiteral("a.bmp"), 500, 400));
        f.addMap(QStringLiteral("Boiler"), f.picture(QStringLiteral("c.bmp"), 500, 400));
        f.addDoor(30001, QStringLiteral("101"), QStringLiteral("AA1"), map, 100, 100, 0x0000FF, true, 0);
        f.addDoor(30002, QStringLiteral("b2"), QStringLiteral("AA1"), other, 40, 40);
        f.addDoor(30003, QStringLiteral("B3"), QStringLiteral("BB2"), map, 300, 300);
        f.addDoor(30004, QStringLiteral("C4"), QStringLiteral("CC3"), map, 500, 200); // on the view's edge: no dot
        s.CurrentDoorID = 30001;
        s.MapDoorKeyID = QStringLiteral("AA1").leftJustified(12);
        frmMap* window = showMapWindow();
        QCOMPARE(window->txtMapID->text(), QString::number(map));
        QCOMPARE(lines(window->lstKeyedAlike), QStringList({QStringLiteral("101"), QStringLiteral("b2")}));

        // Three clicks on one half return to the first list.
        const QPoint left(5, window->cmdToggle->height() / 2);
        const QPoint right(window->cmdToggle->width() - 5, window->cmdToggle->height() / 2);
        QTest::mouseClick(window->cmdToggle, Qt::LeftButton, {}, left);
        QCOMPARE(window->cmdToggle->text(), QStringLiteral("All Doors to This Key"));
        QVERIFY(window->lstKeyedAlike->isVisibleTo(window));
        QTest::mouseClick(window->cmdToggle, Qt::LeftButton, {}, left);
        QCOMPARE(window->cmdToggle->text(), QStringLiteral("All Doors on this Map"));
        QVERIFY(window->AllDoorsMode);
        QCOMPARE(s.CurrentDoorID, 0.0);
        QCOMPARE(window->txtDoorLabel->text(), QString());
        QCOMPARE(window->cmdToggle->toolTip(), QStringLiteral("<<  All Maps     -       All To Key   >>"));
        QTest::mouseClick(window->cmdToggle, Qt::LeftButton, {}, left);
        QCOMPARE(window->cmdToggle->text(), QStringLiteral("All Maps"));
        QTest::mouseClick(window->cmdToggle, Qt::LeftButton, {}, right);
        QCOMPARE(window->cmdToggle->text(), QStringLiteral("All Doors on this Map"));

        QCOMPARE(lines(window->lstAllDoors),
                 QStringList({QStringLiteral("101"), QStringLiteral("B3"), QStringLiteral("C4")}));
        QCOMPARE(window->DoorDots().first().text,
                 QStringLiteral("101 - Desc 101 - AA1 - Lever * CROSSKEYED Not Keyed"));

        // Dots blink in yellow; the tooltip comes 9 pixels from a dot, not 10.
        window->picMap_MouseMove(QPoint(309, 291));
        window->Timer1_Timer();
        QCOMPARE(window->picMap->toolTip(), QStringLiteral("B3 - Desc B3 - BB2 - Lever"));
        QCOMPARE(QColor(window->picMap->picture().pixel(302, 300)), QColor(0, 0, 255)); // yellow over white
        QCOMPARE(QColor(window->picMap->picture().pixel(498, 200)), QColor(Qt::white));
        window->picMap_MouseMove(QPoint(310, 300));
        window->Timer1_Timer();
        QCOMPARE(window->picMap->toolTip(), QStringLiteral("Mouse Over a flashing dot to see detail"));

        QTest::keyClicks(window->txtSearch, QStringLiteral("b"));
        QCOMPARE(lines(window->lstAllDoors), QStringList({QStringLiteral("B3")}));
        QCOMPARE(lines(window->lstAllMaps), QStringList({QStringLiteral("basement"), QStringLiteral("Boiler")}));
        QTest::keyClick(window->txtSearch, Qt::Key_Backspace);
        QCOMPARE(window->lstAllMaps->count(), 3);

        // A door chosen among the doors keyed alike opens the map it is on.
        QTest::mouseClick(window->cmdToggle, Qt::LeftButton, {}, right);
        clickLine(window->lstKeyedAlike, QStringLiteral("b2"));
        QCOMPARE(window->txtMapID->text(), QString::number(other));
        QCOMPARE(s.CurrentDoorID, 30002.0);
        QCOMPARE(f.doorField(30002, "Sing1").toInt(), 0xFFFF00);
    }

    // The print: the page's lines and one document per copy; Cancel prints nothing.
    void printedMap() {
        MapFixture f;
        QVERIFY(f.ok());
        SharedState& s = Shared();
        s.AppTitle = QStringLiteral("Keyloom II for Brass Works");
        const int map = f.addMap(QStringLiteral("Hall"), f.picture(QStringLiteral("h.bmp"), 500, 400));
        f.addDoor(30001, QStringLiteral("101"), QStringLiteral("AA1"), map, 100, 50);
        s.CurrentDoorID = 30001;
        s.MapDoorKeyID = QStringLiteral("AA1").leftJustified(12);
        s.MapDoorLabel = QStringLiteral("101");
        QTemporaryDir out;
        const QString pdf = QDir(out.path()).filePath("map.pdf");
        WindowPrintTarget::setPdfFile(pdf);
        frmMap* window = showMapWindow();

        f.installation.messages.cancel();
        QTest::mouseClick(window->cmdPrintMap, Qt::LeftButton);
        QCOMPARE(window->PrintedCopies(), 0);
        QVERIFY(!QFile::exists(pdf));

        f.installation.messages.printer(0, 0, 3);
        QTest::mouseClick(window->cmdPrintMap, Qt::LeftButton);
        QCOMPARE(window->PrintedCopies(), 3);
        const QString text = pdfText(pdf);
        WindowPrintTarget::setPdfFile({});
        QVERIFY2(text.contains(QStringLiteral("Keyloom II for Brass Works")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Location Map")));
        QVERIFY(text.contains(QStringLiteral("101")));
        QVERIFY(text.contains(QStringLiteral("AA1")));
        QVERIFY(text.contains(QStringLiteral("Hall")));
        QVERIFY(text.contains(QStringLiteral("Loc 101")));
        QVERIFY(text.contains(QStringLiteral("Desc 101")));
        QVERIFY(text.contains(QStringLiteral("Closer")));
        QVERIFY(text.contains(QString(40, QLatin1Char('_'))));
        QCOMPARE(window->picMap->picture(), window->ViewPicture()); // nothing drawn on the view
    }

    // The paint program named in the settings gets the work copy whole; Commit writes it over the map shown only.
    void editingInThePaintProgram() {
        MapFixture f;
        QVERIFY(f.ok());
        SharedState& s = Shared();
        const QString path = f.picture(QStringLiteral("e.bmp"), 500, 400);
        const int map = f.addMap(QStringLiteral("Edit me"), path);
        const int other = f.addMap(QStringLiteral("Other"), f.picture(QStringLiteral("o.bmp"), 500, 400));
        // The stand-in paint program records its arguments and draws a black square into the picture it gets.
        const QString folderWithBlanks = QDir(f.installation.files.folder()).filePath("paint tools");
        QDir().mkpath(folderWithBlanks);
        const QString record = QDir(folderWithBlanks).filePath("args.txt");
        const QString script = QDir(folderWithBlanks).filePath("paint");
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '%1'\n").arg(record).toUtf8());
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        QSettings settings(Paths::programFile(QStringLiteral("Keyloom II.ini")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Tools/PaintProgram"), script);
        settings.sync();
        Paths::setProgramFolder(folderWithBlanks); // a work copy path with a blank in it
        QSettings(Paths::programFile(QStringLiteral("Keyloom II.ini")), QSettings::IniFormat)
            .setValue(QStringLiteral("Tools/PaintProgram"), script);

        s.CurrentMapID = map;
        frmMap* window = showMapWindow();
        QVERIFY(!window->cmdCommit->isEnabled());
        QTest::mouseClick(window->cmdEditinPaint, Qt::LeftButton);
        QVERIFY2(window->cmdCommit->isEnabled(), qPrintable(f.installation.messages.texts().join('|')));
        QCOMPARE(QGuiApplication::clipboard()->text(), path);
        const QString workCopy = QDir(folderWithBlanks).filePath("EditMapKeyloomII.bmp");
        const auto recorded = [&] {
            QFile in(record);
            return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()).split('\n').mid(0, 2) : QStringList();
        };
        QTRY_COMPARE(recorded(), QStringList({"1", workCopy}));

        // The paint program's change: a black picture.
        QImage edited(500, 400, QImage::Format_RGB32);
        edited.fill(Qt::black);
        QVERIFY(edited.save(workCopy, "BMP"));
        clickLine(window->lstAllMaps, QStringLiteral("Other"));
        QVERIFY(!window->cmdCommit->isEnabled());
        clickLine(window->lstAllMaps, QStringLiteral("Edit me"));
        QVERIFY(!window->cmdCommit->isEnabled());
        QTest::mouseClick(window->cmdCommit, Qt::LeftButton);
        QCOMPARE(QImage(path).pixel(10, 10), QColor(Qt::white).rgb());

        QTest::mouseClick(window->cmdEditinPaint, Qt::LeftButton);
        QVERIFY(edited.save(workCopy, "BMP"));
        QTest::mouseClick(window->cmdCommit, Qt::LeftButton);
        QCOMPARE(QImage(path).pixel(10, 10), QColor(Qt::black).rgb());
        QCOMPARE(window->ViewPicture().pixel(10, 10), QColor(Qt::black).rgb());
        QVERIFY(!window->cmdCommit->isEnabled());
        QCOMPARE(QImage(QDir(f.mapFolder()).filePath("o.bmp")).pixel(10, 10), QColor(Qt::white).rgb());
        Q_UNUSED(other);
    }

    // The whole path: a map from a template, a child linked to one of its cells, the child opened by a click in that
    // cell, the door placed on it and saved, and the map printed.
    void wholePath() {
        MapFixture f;
        QVERIFY(f.ok());
        SharedState& s = Shared();
        s.AppTitle = QStringLiteral("Keyloom II for Brass Works");
        f.addDoor(30001, QStringLiteral("Lab 4"), QStringLiteral("AA1"));
        s.CurrentDoorID = 30001;
        s.MapDoorLabel = QStringLiteral("Lab 4");
        s.MapDoorKeyID = QStringLiteral("AA1").leftJustified(12);
        s.TargetColor = 0xFFFF00;
        s.TargetX = s.TargetY = 0;
        frmMap* window = showMapWindow();
        QVERIFY(window->ViewPicture().isNull());

        f.installation.messages.text(QStringLiteral("Science block"));
        QTest::mouseClick(window->cmdLoadMap, Qt::LeftButton);
        QTest::mouseClick(window->optMapType[0], Qt::LeftButton);
        QTest::mouseClick(window->Command2, Qt::LeftButton);
        const int parent = window->txtMapID->text().toInt();
        QVERIFY(parent > 0);
        QCOMPARE(window->ViewPicture().size(), QSize(500, 400));
        QVERIFY(window->cmdLinktoMap->isEnabled());

        QTest::mouseClick(window->picMap, Qt::LeftButton, {}, QPoint(230, 120));
        f.installation.messages.text(QStringLiteral("Science labs"));
        QTest::mouseClick(window->cmdLinktoMap, Qt::LeftButton);
        QTest::mouseClick(window->optMapType[1], Qt::LeftButton);
        QTest::mouseClick(window->Command2, Qt::LeftButton);
        const int child = window->txtMapID->text().toInt();
        QCOMPARE(f.mapField(child, "MapParentID").toInt(), parent);
        QCOMPARE(window->ViewMaxX, 500);

        QTest::mouseClick(window->cmdParentMap, Qt::LeftButton);
        QCOMPARE(window->txtMapID->text().toInt(), parent);
        QTest::mouseClick(window->picMap, Qt::LeftButton, {}, QPoint(250, 100));
        QCOMPARE(window->txtMapID->text().toInt(), child);
        QCOMPARE(QPoint(window->ViewX, window->ViewY), QPoint(250, 100));

        // Back to Parent left no door current and shows no key, so no door is listed to a key. The doors window
        // hands the door over again; it is chosen among the doors of its key.
        QCOMPARE(s.CurrentDoorID, 0.0);
        QCOMPARE(window->txtKeyID->text(), QString());
        QTest::mouseClick(window->cmdToggle, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(window->lstKeyedAlike->count(), 0);
        s.CurrentDoorID = 30001;
        s.MapDoorLabel = QStringLiteral("Lab 4");
        s.MapDoorKeyID = QStringLiteral("AA1").leftJustified(12);
        window->hide();
        window = showMapWindow();
        clickLine(window->lstKeyedAlike, QStringLiteral("Lab 4"));
        QCOMPARE(s.CurrentDoorID, 30001.0);
        QCOMPARE(window->txtMapID->text().toInt(), child);
        QTest::mouseClick(window->picMap, Qt::LeftButton, {}, QPoint(100, 50));
        QCOMPARE(QPointF(s.TargetX, s.TargetY), QPointF(350, 150));
        QTest::mouseClick(window->cmdSave, Qt::LeftButton);
        QCOMPARE(f.doorField(30001, "LinkMapID").toInt(), child);
        QCOMPARE(f.doorField(30001, "Coordx").toDouble(), 350.0);

        QTemporaryDir out;
        const QString pdf = QDir(out.path()).filePath("path.pdf");
        WindowPrintTarget::setPdfFile(pdf);
        f.installation.messages.printer();
        QTest::mouseClick(window->cmdPrintMap, Qt::LeftButton);
        WindowPrintTarget::setPdfFile({});
        QCOMPARE(window->PrintedCopies(), 1);
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Lab 4")) && text.contains(QStringLiteral("Science labs")),
                 qPrintable(text));
    }

    // The window's look, saved where KEYLOOM_LOOK names a folder.
    void look() {
        const QString folder = qEnvironmentVariable("KEYLOOM_LOOK");
        if (folder.isEmpty())
            QSKIP("KEYLOOM_LOOK names no folder");
        MapFixture f;
        QVERIFY(f.ok());
        SharedState& s = Shared();
        const int parent = f.addMap(QStringLiteral("Campus"), f.picture(QStringLiteral("p.bmp"), 500, 400));
        const int child = f.addMap(QStringLiteral("Library ground floor"),
                                   f.picture(QStringLiteral("l.bmp"), 1000, 800), parent, 250, 100);
        f.addDoor(30001, QStringLiteral("101"), QStringLiteral("AA1"), child, 300, 250);
        s.CurrentDoorID = 30001;
        s.MapDoorLabel = QStringLiteral("101");
        s.MapDoorKeyID = QStringLiteral("AA1").leftJustified(12);
        s.TargetColor = 0xFFFF00;
        frmMap* window = showMapWindow();
        window->Timer1_Timer();
        window->grab().save(QDir(folder).filePath("frmMap.png"));
        QTest::mouseClick(window->cmdParentMap, Qt::LeftButton);
        window->Timer1_Timer();
        window->grab().save(QDir(folder).filePath("frmMap-parent.png"));
        QTest::mouseClick(window->cmdLoadMap, Qt::LeftButton);
        window->grab().save(QDir(folder).filePath("frmMap-newmap.png"));
        WindowRegistry::instance()
            .show(QStringLiteral("frmMapLegend"))
            ->grab()
            .save(QDir(folder).filePath("frmMapLegend.png"));
        QWidget* files = WindowRegistry::instance().show(QStringLiteral("frmMapFiles"));
        files->findChild<QPushButton*>(QStringLiteral("cmdConvertPath"))->click();
        files->adjustSize();
        files->grab().save(QDir(folder).filePath("frmMapFiles.png"));
        files->resize(files->minimumSizeHint());
        files->grab().save(QDir(folder).filePath("frmMapFiles-small.png"));
    }

    // Data moved to another folder keeps each map's old path. A picture not at its stored path is looked for, by its
    // file name, in the map folder of the data in use and then beside the map file in use; found, it is shown and
    // edited there without a question, and the stored path is left as it is.
    // A map whose picture path names a program folder this installation was in before (its settings called the
    // key-system file there Local), or one written on Windows by an older installation, finds its picture in this
    // installation's map folder.
    void movedPictureIsFoundInTheMapFolder_data() {
        QTest::addColumn<QString>("storedPath");
        QTest::addColumn<QString>("pictureName");
        QTest::addColumn<bool>("besideTheMapFile");
        QTest::addColumn<QString>("formerFolder"); // the program folder this installation was in before
        const QString old = QStringLiteral("/srv/old-keyloom/maps");
        QTest::newRow("old folder of this system") << QStringLiteral("/srv/old-keyloom/maps/cy2map00001.bmp")
                                                   << QStringLiteral("cy2map00001.bmp") << false << old;
        QTest::newRow("folder written with backslashes") << QStringLiteral("C:\\Brassmoor\\KeyloomII\\cy2map00002.bmp")
                                                         << QStringLiteral("cy2map00002.bmp") << false << QString();
        QTest::newRow("drive letter with slashes") << QStringLiteral("D:/Keyloom/Maps/cy2map00003.bmp")
                                                   << QStringLiteral("cy2map00003.bmp") << false << QString();
        QTest::newRow("name in other capitals")
            << QStringLiteral("/srv/old-keyloom/maps/Plan.BMP") << QStringLiteral("plan.bmp") << false << old;
        QTest::newRow("beside the map file in use")
            << QStringLiteral("/srv/old-keyloom/maps/annex.bmp") << QStringLiteral("annex.bmp") << true << old;
        QTest::newRow("below a former folder")
            << QStringLiteral("/srv/old-keyloom/Plans/cy2map00004.bmp") << QStringLiteral("cy2map00004.bmp") << false
            << QStringLiteral("/srv/old-keyloom");
    }

    void movedPictureIsFoundInTheMapFolder() {
        QFETCH(QString, storedPath);
        QFETCH(QString, pictureName);
        QFETCH(bool, besideTheMapFile);
        QFETCH(QString, formerFolder);
        MapFixture f;
        QVERIFY(f.ok());
        if (!formerFolder.isEmpty()) {
            ProgramFolderFiles::RememberFormerProgramFolder(formerFolder + QStringLiteral("/KeySystem.cy2"), false);
            QCOMPARE(ProgramFolderFiles::FormerProgramFolders(), QStringList{formerFolder});
        }
        SharedState& s = Shared();
        QString picture;
        if (besideTheMapFile) {
            // The map file chosen in the map files window lies in a folder of its own, with its pictures.
            const QString shared = QDir(f.installation.files.folder()).filePath(QStringLiteral("shared"));
            QVERIFY(QDir().mkpath(shared));
            s.MapFilePath = QDir(shared).filePath(QStringLiteral("MapSystem.mcy"));
            picture = QDir(shared).filePath(pictureName);
            QImage image(700, 500, QImage::Format_RGB32);
            image.fill(Qt::white);
            QVERIFY(image.save(picture, "BMP"));
        } else {
            picture = f.picture(pictureName, 700, 500);
        }
        const int map = f.addMap(QStringLiteral("Moved"), storedPath);
        s.CurrentMapID = map;
        frmMap* window = showMapWindow();
        QVERIFY2(f.installation.messages.shown().isEmpty(), qPrintable(f.installation.messages.texts().join('|')));
        QCOMPARE(window->txtMapID->text(), QString::number(map));
        QCOMPARE(window->txtMapPath->text(), picture);
        QCOMPARE(window->ViewMaxX, 200);
        QCOMPARE(window->ViewPicture().size(), QSize(500, 400));
        QCOMPARE(f.mapField(map, "MapPath").toString(), storedPath);
        QCOMPARE(f.mapCount(), 1);

        // Shown again (another activation), still without a question; edits go to the picture shown.
        window->hide();
        window = showMapWindow();
        QVERIFY(f.installation.messages.shown().isEmpty());
        QCOMPARE(window->txtMapPath->text(), picture);
        s.MapFilePath.clear();
    }

    // A map whose picture lay in another installation's program folder (it holds the settings file Sysinfo.cyx), which
    // no longer holds it, finds the picture of its name in this installation's map folder without a question.
    void pictureGoneFromAnotherProgramFolderIsFoundHere() {
        MapFixture f;
        QVERIFY(f.ok());
        QTemporaryDir elsewhere;
        const QString other = QDir(elsewhere.path()).filePath(QStringLiteral("OtherInstallation"));
        QVERIFY(QDir().mkpath(other));
        QFile settings(QDir(other).filePath(QStringLiteral("Sysinfo.cyx")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.close();
        const QString picture = f.picture(QStringLiteral("cy2map00009.bmp"), 700, 500);
        const int map = f.addMap(QStringLiteral("Theirs"), QDir(other).filePath(QStringLiteral("cy2map00009.bmp")));
        Shared().CurrentMapID = map;
        frmMap* window = showMapWindow();
        QVERIFY2(f.installation.messages.shown().isEmpty(), qPrintable(f.installation.messages.texts().join('|')));
        QCOMPARE(window->txtMapPath->text(), picture);
        QCOMPARE(window->ViewPicture().size(), QSize(500, 400));
    }

    // A map whose picture is neither at its stored path nor, by its file name, in the map folder in use is missing,
    // even where the program folder holds a picture of its name: stored on a share whose mount point is there but not
    // its folders (not mounted just now), in a folder that is there without the file, in a folder of this
    // installation's map folder that is gone, or in a folder this installation was never in. The question for a missing
    // picture is asked, and no picture of the program folder is shown or edited in its place.
    void pictureOutsideAProgramFolderIsSaidMissing_data() {
        QTest::addColumn<QString>("there");  // the folder below the installation's folder that exists
        QTest::addColumn<QString>("stored"); // the stored path below the installation's folder, or absolute
        QTest::newRow("share not mounted")
            << QStringLiteral("mnt") << QStringLiteral("mnt/office/Keyloom/cy2map00001.bmp");
        QTest::newRow("file gone from its folder")
            << QStringLiteral("SiteB") << QStringLiteral("SiteB/cy2map00001.bmp");
        QTest::newRow("folder of the map folder gone") << QString() << QStringLiteral("maps/Plans/cy2map00001.bmp");
        QTest::newRow("folder this installation was never in")
            << QString() << QStringLiteral("/srv/old-keyloom/maps/cy2map00001.bmp");
    }

    void pictureOutsideAProgramFolderIsSaidMissing() {
        QFETCH(QString, there);
        QFETCH(QString, stored);
        MapFixture f;
        QVERIFY(f.ok());
        const QDir root(f.installation.files.folder());
        if (!there.isEmpty())
            QVERIFY(QDir().mkpath(root.filePath(there)));
        const QString storedPath = root.filePath(stored);
        QVERIFY(!QFileInfo::exists(storedPath));
        // A picture of the same name in the program folder only, and a paint program that would be started on a
        // work copy.
        const QString ownPicture = root.filePath(QStringLiteral("cy2map00001.bmp"));
        QImage image(700, 500, QImage::Format_RGB32);
        image.fill(Qt::white);
        QVERIFY(image.save(ownPicture, "BMP"));
        const QString map = QString::number(f.addMap(QStringLiteral("Away"), storedPath));
        Shared().CurrentMapID = map.toInt();

        f.installation.messages.answer(Messages::Answer::No);
        frmMap* window = showMapWindow();
        QCOMPARE(f.installation.messages.shown().size(), 1);
        QCOMPARE(f.installation.messages.last().text,
                 QStringLiteral("Map Not Found: its picture is neither at %1 nor in the map folder %2.\nDo you wish to "
                                "delete this map for every workstation sharing this data?\nNo keeps the map: Map Files "
                                "- Change Map Path can point it to where its picture is now.")
                     .arg(storedPath, f.mapFolder()));
        QCOMPARE(f.installation.messages.last().title, QStringLiteral("Map - Map Path Unavailable"));
        QCOMPARE(window->txtMapID->text(), map);
        QCOMPARE(window->txtMapPath->text(), QString());
        QVERIFY(window->ViewPicture().isNull());

        // Edit This Map makes no work copy of a picture of this installation.
        f.installation.messages.clearShown();
        QTest::mouseClick(window->cmdEditinPaint, Qt::LeftButton);
        QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("EditMapKeyloomII.bmp"))));
        QVERIFY(!window->cmdCommit->isEnabled());
        QCOMPARE(f.mapField(map.toInt(), "MapPath").toString(), storedPath);
        QCOMPARE(QImage(ownPicture).size(), QSize(700, 500));
    }

    // The same stored paths with the picture of their file name in the map folder in use (the data's pictures kept
    // with its map file, as the set-up notes and help say): it is shown without a question, edited there, and the map
    // and its stored path are kept.
    void pictureMissingFromItsPathIsFoundInTheMapFolderInUse_data() {
        pictureOutsideAProgramFolderIsSaidMissing_data();
    }
    void pictureMissingFromItsPathIsFoundInTheMapFolderInUse() {
        QFETCH(QString, there);
        QFETCH(QString, stored);
        MapFixture f;
        QVERIFY(f.ok());
        const QDir root(f.installation.files.folder());
        if (!there.isEmpty())
            QVERIFY(QDir().mkpath(root.filePath(there)));
        const QString storedPath = root.filePath(stored);
        QVERIFY(!QFileInfo::exists(storedPath));
        const QString picture = f.picture(QStringLiteral("cy2map00001.bmp"), 700, 500);
        const int map = f.addMap(QStringLiteral("Away"), storedPath);
        Shared().CurrentMapID = map;
        frmMap* window = showMapWindow();
        QVERIFY2(f.installation.messages.shown().isEmpty(), qPrintable(f.installation.messages.texts().join('|')));
        QCOMPARE(window->txtMapID->text(), QString::number(map));
        QCOMPARE(window->txtMapPath->text(), picture);
        QCOMPARE(window->ViewPicture().size(), QSize(500, 400));
        QCOMPARE(f.mapCount(), 1);
        QCOMPARE(f.mapField(map, "MapPath").toString(), storedPath);
    }

    // A map whose picture is found neither at its path nor in the map folder: the question says that Yes deletes it
    // for every workstation, and No keeps it.
    void mapFoundNowhereSaysWhomDeletingConcerns() {
        MapFixture f;
        QVERIFY(f.ok());
        f.picture(QStringLiteral("other.bmp"), 500, 400); // a picture of another name in the map folder
        const QString stored = QStringLiteral("/srv/old-keyloom/maps/cy2map00007.bmp");
        const int map = f.addMap(QStringLiteral("Unreachable"), stored);
        Shared().CurrentMapID = map;
        f.installation.messages.answer(Messages::Answer::No);
        frmMap* window = showMapWindow();
        QCOMPARE(f.installation.messages.shown().size(), 1);
        const QString question = f.installation.messages.last().text;
        QCOMPARE(question,
                 QStringLiteral("Map Not Found: its picture is neither at /srv/old-keyloom/maps/cy2map00007.bmp nor in "
                                "the map folder %1.\nDo you wish to delete this map for every workstation sharing "
                                "this data?\nNo keeps the map: Map Files - Change Map Path can point it to where its "
                                "picture is now.")
                     .arg(f.mapFolder()));
        QCOMPARE(question.count(QLatin1Char('?')), 1);
        QCOMPARE(f.installation.messages.last().title, QStringLiteral("Map - Map Path Unavailable"));
        QCOMPARE(window->txtMapPath->text(), QString());
        QCOMPARE(f.mapCount(), 1);
        QCOMPARE(f.mapField(map, "MapPath").toString(), stored);
    }

    // Done closes the window and hands back to the door window.
    void doneReturnsToTheDoorWindow() {
        MapFixture f;
        QVERIFY(f.ok());
        WindowRegistry::instance().registerWindow(QStringLiteral("frmDoors"), [] { return new RegisteredWindow; });
        QWidget* doors = WindowRegistry::instance().load(QStringLiteral("frmDoors"));
        frmMap* window = showMapWindow();
        doors->hide();
        QTest::mouseClick(window->cmdDone, Qt::LeftButton);
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("frmMap")));
        QVERIFY(doors->isVisible());
    }

    // Maps deleted at another workstation (on its own connection to the map file) while this window shows them: a
    // door placed on a map that is gone opens with a message, not a blank map; Save to Door and Create Link to Child
    // Map on a map gone write nothing and say so, and the window shows the file.
    void mapDeletedAtAnotherWorkstation_data() {
        QTest::addColumn<int>("gone");
        QTest::newRow("door placed on the map opens") << int(GoneMap::DoorOpened);
        QTest::newRow("Save to Door") << int(GoneMap::TargetSaved);
        QTest::newRow("Create Link to Child Map, existing map") << int(GoneMap::ChildLinked);
        QTest::newRow("Create Link to Child Map, new map") << int(GoneMap::NewChildMade);
    }
    void mapDeletedAtAnotherWorkstation() {
        QFETCH(int, gone);
        MapFixture f;
        QVERIFY(f.ok());
        SharedState& s = Shared();
        const int hall = f.addMap(QStringLiteral("Hall"), f.picture(QStringLiteral("h.bmp"), 500, 400));
        const int annex = f.addMap(QStringLiteral("Annex"), f.picture(QStringLiteral("a.bmp"), 500, 400));
        f.addDoor(30001, QStringLiteral("101"), QStringLiteral("AA1"), hall, 120, 80);
        auto other = Database::open(f.installation.files.mapPath());
        QVERIFY(other);
        const auto deleteHall = [&] {
            QVERIFY(other->exec(QStringLiteral("DELETE FROM Map WHERE MapID = ?"), {hall}));
        };
        s.CurrentDoorID = 30001;
        s.MapDoorLabel = QStringLiteral("101");
        s.MapDoorKeyID = QStringLiteral("AA1").leftJustified(12);
        s.TargetColor = 0xFFFF00;
        if (GoneMap(gone) == GoneMap::DoorOpened) {
            deleteHall();
            f.reopen(); // the maps and doors as the main page and the doors window read them later
        }
        frmMap* window = showMapWindow();
        QVERIFY(window);
        const QStringList before = f.installation.messages.texts();
        if (GoneMap(gone) == GoneMap::DoorOpened) {
            QCOMPARE(before.size(), 1);
            QVERIFY2(before.first().startsWith(QStringLiteral("The door 101 is placed on a map that is no longer in "
                                                              "the map file")),
                     qPrintable(before.first()));
            QCOMPARE(window->txtMapID->text(), QString());
            // Said once while the window is open.
            QTest::mouseClick(window->cmdLegend, Qt::LeftButton);
            QVERIFY(WindowRegistry::instance().activeWindow() != window);
            WindowRegistry::instance().show(QStringLiteral("frmMap"));
            QCOMPARE(WindowRegistry::instance().activeWindow(), window);
            QCOMPARE(f.installation.messages.texts().size(), 1);
            return;
        }
        QVERIFY2(before.isEmpty(), qPrintable(before.join('|')));
        QCOMPARE(window->txtMapID->text(), QString::number(hall));
        QTest::mouseClick(window->picMap, Qt::LeftButton, {}, QPoint(300, 200));
        deleteHall();
        QString expected = ChangedMeanwhileMessage(QStringLiteral("The map Hall"));
        if (GoneMap(gone) == GoneMap::TargetSaved) {
            QTest::mouseClick(window->cmdSave, Qt::LeftButton);
            QCOMPARE(f.doorField(30001, "Coordx").toDouble(), 120.0);
        } else {
            if (GoneMap(gone) == GoneMap::NewChildMade)
                f.installation.messages.text(QStringLiteral("Boiler room"));
            QTest::mouseClick(window->cmdLinktoMap, Qt::LeftButton);
            QVERIFY(window->frNewMap->isVisible());
            if (GoneMap(gone) == GoneMap::ChildLinked) {
                clickLine(window->lstLink, QStringLiteral("Annex"));
                QVERIFY(window->optMapType[4]->isChecked());
                QTest::mouseClick(window->Command2, Qt::LeftButton);
            } else {
                QTest::mouseClick(window->optMapType[0], Qt::LeftButton);
                QTest::mouseClick(window->Command2, Qt::LeftButton);
            }
            QCOMPARE(f.mapField(annex, "MapParentID").toInt(), 0);
            QCOMPARE(f.mapCount(), 1); // no child of the map gone
        }
        const QStringList said = f.installation.messages.texts();
        QVERIFY2(said.size() == 1 + int(GoneMap(gone) == GoneMap::NewChildMade) && said.last().endsWith(expected),
                 qPrintable(said.join('|')));
        // The window shows the file: the map gone is no longer shown nor listed.
        QCOMPARE(window->txtMapID->text(), QString());
        QVERIFY(!line(window->lstAllMaps, QStringLiteral("Hall")));
        QVERIFY(line(window->lstAllMaps, QStringLiteral("Annex")));
    }

    // The door shown deleted at another workstation, or changed there: Save to Door writes nothing and says so in the
    // wording of the doors and cross-key windows.
    void targetSavedOnADoorGoneOrChangedElsewhere_data() {
        QTest::addColumn<bool>("deleted"); // else its description changed
        QTest::newRow("door deleted") << true;
        QTest::newRow("door changed") << false;
    }
    void targetSavedOnADoorGoneOrChangedElsewhere() {
        QFETCH(bool, deleted);
        MapFixture f;
        QVERIFY(f.ok());
        SharedState& s = Shared();
        const int hall = f.addMap(QStringLiteral("Hall"), f.picture(QStringLiteral("h.bmp"), 500, 400));
        f.addDoor(30001, QStringLiteral("101"), QStringLiteral("AA1"), hall, 120, 80);
        s.CurrentDoorID = 30001;
        s.MapDoorLabel = QStringLiteral("101");
        s.MapDoorKeyID = QStringLiteral("AA1").leftJustified(12);
        s.TargetColor = 0xFFFF00;
        frmMap* window = showMapWindow();
        QVERIFY(window);
        QCOMPARE(window->txtMapID->text(), QString::number(hall));
        QTest::mouseClick(window->picMap, Qt::LeftButton, {}, QPoint(300, 200));
        auto other = Database::open(f.installation.files.keySystemPath());
        QVERIFY(other);
        QVERIFY(other->exec(deleted
                                ? QStringLiteral("DELETE FROM Doors WHERE DoorID = 30001")
                                : QStringLiteral("UPDATE Doors SET DoorDescription = 'Plant' WHERE DoorID = 30001")));
        QTest::mouseClick(window->cmdSave, Qt::LeftButton);
        QCOMPARE(f.installation.messages.texts(),
                 QStringList{deleted ? GoneDoorMessage(QStringLiteral("101"))
                                     : ChangedMeanwhileMessage(QStringLiteral("The door 101"))});
        if (!deleted)
            QCOMPARE(f.doorField(30001, "Coordx").toDouble(), 120.0);
    }

    // Two doors "D-102" of an older file share the DoorID 30002, both placed on the map Hall and keyed to AA1, both
    // marked cross-keyed with one cross-keying row. The second twin picked in the doors of the map, or in the doors of
    // the key, is that twin: its details show, its line stays chosen, and it gets a DoorID of its own with a copy of
    // the cross-keying, the first twin keeping 30002 and its row. A target saved then lands on the second twin only.
    // Without the right to save targets nothing is written, and the twin picked is still the one shown when the window
    // is shown again.
    void doorTwinPickedInAListIsThatTwin_data() {
        QTest::addColumn<bool>("keyedAlike"); // picked among the doors of the key, else among the doors of the map
        QTest::addColumn<bool>("rights");
        QTest::newRow("doors of the map") << false << true;
        QTest::newRow("doors of the key") << true << true;
        QTest::newRow("without the right to save targets") << false << false;
    }
    void doorTwinPickedInAListIsThatTwin() {
        QFETCH(bool, keyedAlike);
        QFETCH(bool, rights);
        MapFixture f;
        QVERIFY(f.ok());
        SharedState& s = Shared();
        Database& db = *s.KeySystemDB;
        const int hall = f.addMap(QStringLiteral("Hall"), f.picture(QStringLiteral("h.bmp"), 500, 400));
        // Neither has a target colour of its own yet: the default one is stored for the door picked.
        f.addDoor(30002, QStringLiteral("D-102"), QStringLiteral("AA1"), hall, 100, 100, 0, true);
        f.addDoor(30002, QStringLiteral("D-102"), QStringLiteral("AA1"), hall, 300, 300, 0, true);
        const qint64 first = db.scalar(QStringLiteral("SELECT min(rowid) FROM Doors")).toLongLong();
        const qint64 second = db.scalar(QStringLiteral("SELECT max(rowid) FROM Doors")).toLongLong();
        QVERIFY(db.exec(QStringLiteral("UPDATE Doors SET DoorDescription = 'North' WHERE rowid = ?"), {first}));
        QVERIFY(db.exec(QStringLiteral("UPDATE Doors SET DoorDescription = 'South' WHERE rowid = ?"), {second}));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO CrossKeyed (SystemNumber, DoorID, KeyID1, KeyID2) VALUES (?, "
                                       "'30002', 'AA1', 'BB2')"),
                        {MapFixture::System}));
        f.reopen();
        s.PermIssueKeys = rights;
        s.CurrentDoorID = 0;
        s.CurrentMapID = hall;
        s.MapDoorKeyID = QStringLiteral("AA1").leftJustified(12);
        frmMap* window = showMapWindow();
        QCOMPARE(window->txtMapID->text(), QString::number(hall));
        const QPoint toggle(keyedAlike ? 5 : window->cmdToggle->width() - 5, window->cmdToggle->height() / 2);
        QTest::mouseClick(window->cmdToggle, Qt::LeftButton, {}, toggle);
        QListWidget* list = keyedAlike ? window->lstKeyedAlike : window->lstAllDoors;
        QVERIFY(list->isVisibleTo(window));
        QCOMPARE(lines(list), QStringList({QStringLiteral("D-102"), QStringLiteral("D-102")}));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());

        QCOMPARE(window->lblDescription->text(), QStringLiteral("South"));
        QCOMPARE(list->currentRow(), 1);
        const auto doorID = [&](qint64 row) {
            return db.scalar(QStringLiteral("SELECT DoorID FROM Doors WHERE rowid = ?"), {row}).toDouble();
        };
        const auto crossKeying = [&](double id) {
            return db
                .scalar(QStringLiteral("SELECT group_concat(KeyID1 || '/' || KeyID2) FROM CrossKeyed WHERE DoorID = ?"),
                        {QString::number(qint64(id))})
                .toString();
        };
        QCOMPARE(doorID(first), 30002.0);
        QCOMPARE(crossKeying(30002), QStringLiteral("AA1/BB2"));
        const auto colour = [&](qint64 row) {
            return db.scalar(QStringLiteral("SELECT Sing1 FROM Doors WHERE rowid = ?"), {row}).toInt();
        };
        QCOMPARE(colour(second), 0xFFFF00);
        QCOMPARE(colour(first), 0);
        if (!rights) {
            QCOMPARE(doorID(second), 30002.0);
            QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM CrossKeyed")).toInt(), 1);
            // Shown again, as after another window: still the second twin.
            window->hide();
            window = showMapWindow();
            QCOMPARE(window->lblDescription->text(), QStringLiteral("South"));
            QCOMPARE(list->currentRow(), 1);
            QVERIFY(!window->cmdSave->isEnabled());
            return;
        }
        const double own = doorID(second);
        QVERIFY(own != 30002.0 && own > 30000 && own < 40000);
        QCOMPARE(s.CurrentDoorID, own);
        QCOMPARE(crossKeying(own), QStringLiteral("AA1/BB2"));
        QVERIFY2(f.installation.messages.shown().isEmpty(), qPrintable(f.installation.messages.texts().join('|')));

        // The target saved to the door picked.
        QTest::mouseClick(window->picMap, Qt::LeftButton, {}, QPoint(220, 140));
        QTest::mouseClick(window->cmdSave, Qt::LeftButton);
        QVERIFY2(f.installation.messages.shown().isEmpty(), qPrintable(f.installation.messages.texts().join('|')));
        QCOMPARE(db.scalar(QStringLiteral("SELECT Coordx || ',' || CoordY FROM Doors WHERE rowid = ?"), {second}),
                 QVariant(QStringLiteral("220.0,140.0")));
        QCOMPARE(db.scalar(QStringLiteral("SELECT Coordx || ',' || CoordY FROM Doors WHERE rowid = ?"), {first}),
                 QVariant(QStringLiteral("100.0,100.0")));
        QCOMPARE(db.scalar(QStringLiteral("SELECT DoorDescription FROM Doors WHERE rowid = ?"), {second}).toString(),
                 QStringLiteral("South"));
        QCOMPARE(list->currentRow(), 1);

        // The first twin picked is the first, with the shared DoorID.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QCOMPARE(window->lblDescription->text(), QStringLiteral("North"));
        QCOMPARE(s.CurrentDoorID, 30002.0);
        QCOMPARE(doorID(first), 30002.0);
    }

    // Two doors of an older file whose labels read alike, "D102" and "D" + U+202E + "102" (their lines read the same),
    // picked in the doors of the map or of the key: the door picked is the one acted on. Deleted at another workstation
    // and replaced in its row, under its DoorID, by a door "D102" that reads the same, the Save is refused and the
    // window no longer shows it as its door (found by its row and stored label, never by the label it showed): the next
    // Save writes nothing on the replacement or on the twin, read back from the file.
    void doorTwinReadingAlikeIsNeverTakenForThePickedDoor_data() {
        QTest::addColumn<bool>("keyedAlike");
        QTest::addColumn<bool>("turnedFirst"); // the twin with the control is stored first
        QTest::newRow("doors of the map") << false << false;
        QTest::newRow("doors of the key") << true << false;
        QTest::newRow("doors of the map, turned twin first") << false << true;
    }
    void doorTwinReadingAlikeIsNeverTakenForThePickedDoor() {
        QFETCH(bool, keyedAlike);
        QFETCH(bool, turnedFirst);
        MapFixture f;
        QVERIFY(f.ok());
        SharedState& s = Shared();
        Database& db = *s.KeySystemDB;
        const int hall = f.addMap(QStringLiteral("Hall"), f.picture(QStringLiteral("h.bmp"), 500, 400));
        const QString turned = QStringLiteral("D\u202E102");
        const QString plain = QStringLiteral("D102");
        f.addDoor(30002, turnedFirst ? turned : plain, QStringLiteral("AA1"), hall, 100, 100, 0xFFFF00);
        f.addDoor(30003, turnedFirst ? plain : turned, QStringLiteral("AA1"), hall, 300, 300, 0xFFFF00);
        const qint64 picked =
            db.scalar(QStringLiteral("SELECT rowid FROM Doors WHERE DoorLabel = ?"), {turned}).toLongLong();
        const qint64 twin =
            db.scalar(QStringLiteral("SELECT rowid FROM Doors WHERE DoorLabel = ?"), {plain}).toLongLong();
        s.CurrentDoorID = 0;
        s.CurrentMapID = hall;
        s.MapDoorKeyID = QStringLiteral("AA1").leftJustified(12);
        frmMap* window = showMapWindow();
        const QPoint toggle(keyedAlike ? 5 : window->cmdToggle->width() - 5, window->cmdToggle->height() / 2);
        QTest::mouseClick(window->cmdToggle, Qt::LeftButton, {}, toggle);
        QListWidget* list = keyedAlike ? window->lstKeyedAlike : window->lstAllDoors;
        QCOMPARE(lines(list), QStringList({plain, plain}));
        int line = -1;
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->data(frmMapParts::LineRowRole).toLongLong() == picked)
                line = i;
        }
        QVERIFY(line >= 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(line)).center());
        QCOMPARE(window->txtDoorLabel->text(), plain);
        const double pickedID = turnedFirst ? 30002 : 30003;
        QCOMPARE(s.CurrentDoorID, pickedID);

        auto other = Database::open(f.installation.files.keySystemPath());
        QVERIFY(other && other->exec(QStringLiteral("DELETE FROM Doors WHERE rowid = ?"), {picked}));
        QVERIFY(other->exec(QStringLiteral("INSERT INTO Doors (rowid, SystemNumber, DoorID, DoorLabel, CutsLabel, "
                                           "Coordx, CoordY, LinkMapID) VALUES (?, ?, ?, ?, ?, 0, 0, 0)"),
                            {picked, MapFixture::System, pickedID, plain, QStringLiteral("AA1").leftJustified(12)}));
        QTest::mouseClick(window->picMap, Qt::LeftButton, {}, QPoint(220, 140));
        QTest::mouseClick(window->cmdSave, Qt::LeftButton);
        QCOMPARE(f.installation.messages.texts(),
                 QStringList{ChangedMeanwhileMessage(QStringLiteral("The door D102"))});
        QCOMPARE(window->txtDoorLabel->text(), QString());
        QCOMPARE(s.CurrentDoorID, 0.0);

        QTest::mouseClick(window->picMap, Qt::LeftButton, {}, QPoint(220, 140));
        QTest::mouseClick(window->cmdSave, Qt::LeftButton);
        const auto place = [&](qint64 row) {
            return db.scalar(QStringLiteral("SELECT Coordx || ',' || CoordY FROM Doors WHERE rowid = ?"), {row});
        };
        QCOMPARE(place(picked), QVariant(QStringLiteral("0.0,0.0")));
        QCOMPARE(place(twin), QVariant(turnedFirst ? QStringLiteral("300.0,300.0") : QStringLiteral("100.0,100.0")));
        QCOMPARE(db.scalar(QStringLiteral("SELECT LinkMapID FROM Doors WHERE rowid = ?"), {picked}).toInt(), 0);
    }

    // The doors of the key are those of the key the door's row holds: an older key ID "K" + U+202E + "25" handed over
    // as it reads ("K25"), beside a plain key "K25" of other doors, lists the doors of the stored key only; the door
    // picked there is the one whose target is saved, read back from the file.
    void doorsOfTheKeyAreThoseOfTheStoredKey() {
        MapFixture f;
        QVERIFY(f.ok());
        SharedState& s = Shared();
        Database& db = *s.KeySystemDB;
        const int hall = f.addMap(QStringLiteral("Hall"), f.picture(QStringLiteral("h.bmp"), 500, 400));
        const QString turned = QStringLiteral("K\u202E25");
        f.addDoor(30001, QStringLiteral("D-1"), turned, hall, 100, 100, 0xFFFF00);
        f.addDoor(30002, QStringLiteral("D-2"), QStringLiteral("K25"), hall, 200, 200, 0xFFFF00);
        f.addDoor(30003, QStringLiteral("D-3"), turned, hall, 300, 300, 0xFFFF00);
        s.CurrentDoorID = 30001;
        s.MapDoorLabel = QStringLiteral("D-1");
        s.MapDoorKeyID = QStringLiteral("K25").leftJustified(12); // as the key reads
        s.CurrentMapID = hall;
        frmMap* window = showMapWindow();
        QCOMPARE(window->txtKeyID->text().trimmed(), QStringLiteral("K25"));
        QTest::mouseClick(window->cmdToggle, Qt::LeftButton, {}, QPoint(5, window->cmdToggle->height() / 2));
        QVERIFY(window->lstKeyedAlike->isVisibleTo(window));
        QCOMPARE(lines(window->lstKeyedAlike), QStringList({QStringLiteral("D-1"), QStringLiteral("D-3")}));
        clickLine(window->lstKeyedAlike, QStringLiteral("D-3"));
        QCOMPARE(s.CurrentDoorID, 30003.0);
        QTest::mouseClick(window->picMap, Qt::LeftButton, {}, QPoint(220, 140));
        QTest::mouseClick(window->cmdSave, Qt::LeftButton);
        QVERIFY2(f.installation.messages.shown().isEmpty(), qPrintable(f.installation.messages.texts().join('|')));
        const auto place = [&](double id) {
            return db.scalar(QStringLiteral("SELECT Coordx || ',' || CoordY FROM Doors WHERE DoorID = ?"), {id});
        };
        QCOMPARE(place(30003), QVariant(QStringLiteral("220.0,140.0")));
        QCOMPARE(place(30002), QVariant(QStringLiteral("200.0,200.0")));
        QCOMPARE(f.doorField(30003, "CutsLabel").toString(), turned.leftJustified(12));
    }

    // The second of two twins "D-102" sharing the DoorID 30002 deleted at another workstation after the list was read:
    // picking its line says it was deleted, writes nothing (the first twin is never taken for it) and shows the file.
    void doorTwinDeletedElsewhereIsSaidDeleted() {
        MapFixture f;
        QVERIFY(f.ok());
        SharedState& s = Shared();
        Database& db = *s.KeySystemDB;
        const int hall = f.addMap(QStringLiteral("Hall"), f.picture(QStringLiteral("h.bmp"), 500, 400));
        f.addDoor(30002, QStringLiteral("D-102"), QStringLiteral("AA1"), hall, 100, 100);
        f.addDoor(30002, QStringLiteral("D-102"), QStringLiteral("AA1"), hall, 300, 300);
        const qint64 second = db.scalar(QStringLiteral("SELECT max(rowid) FROM Doors")).toLongLong();
        s.CurrentDoorID = 0;
        s.CurrentMapID = hall;
        frmMap* window = showMapWindow();
        QTest::mouseClick(window->cmdToggle, Qt::LeftButton, {},
                          QPoint(window->cmdToggle->width() - 5, window->cmdToggle->height() / 2));
        QListWidget* list = window->lstAllDoors;
        QCOMPARE(list->count(), 2);
        auto other = Database::open(f.installation.files.keySystemPath());
        QVERIFY(other && other->exec(QStringLiteral("DELETE FROM Doors WHERE rowid = ?"), {second}));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        QCOMPARE(f.installation.messages.texts(), QStringList{GoneDoorMessage(QStringLiteral("D-102"))});
        QCOMPARE(db.scalar(QStringLiteral("SELECT group_concat(DoorID) FROM Doors")).toString(),
                 QStringLiteral("30002.0"));
        QCOMPARE(lines(list), QStringList{QStringLiteral("D-102")});
        QCOMPARE(s.CurrentDoorID, 0.0);
    }

    // Create Link to Child Map with a map above the one shown: nothing is written, the window says why and keeps
    // showing its map.
    void childLinkToAMapAboveIsRefused() {
        MapFixture f;
        QVERIFY(f.ok());
        SharedState& s = Shared();
        const int campus = f.addMap(QStringLiteral("Campus"), f.picture(QStringLiteral("c.bmp"), 500, 400));
        const int hall =
            f.addMap(QStringLiteral("Hall"), f.picture(QStringLiteral("h.bmp"), 500, 400), campus, 100, 90);
        const int plant =
            f.addMap(QStringLiteral("Plant room"), f.picture(QStringLiteral("p.bmp"), 500, 400), hall, 40, 30);
        s.CurrentMapID = plant;
        frmMap* window = showMapWindow();
        QVERIFY(window);
        QCOMPARE(window->txtMapID->text(), QString::number(plant));
        QTest::mouseClick(window->picMap, Qt::LeftButton, {}, QPoint(300, 200));
        QTest::mouseClick(window->cmdLinktoMap, Qt::LeftButton);
        QVERIFY(window->frNewMap->isVisible());
        clickLine(window->lstLink, QStringLiteral("Campus"));
        QVERIFY(window->optMapType[4]->isChecked());
        QTest::mouseClick(window->Command2, Qt::LeftButton);

        QCOMPARE(f.installation.messages.texts(),
                 QStringList{QStringLiteral("The maps were not linked.\nA map cannot be linked to one of its own "
                                            "child maps.")});
        QCOMPARE(f.mapField(campus, "MapParentID").toInt(), 0);
        QCOMPARE(f.mapField(campus, "ParentX").toDouble(), 0.0);
        QCOMPARE(f.mapField(hall, "MapParentID").toInt(), campus);
        QCOMPARE(f.mapField(plant, "MapParentID").toInt(), hall);
        QCOMPARE(window->txtMapID->text(), QString::number(plant));
        QVERIFY(!window->frNewMap->isVisible());
    }

    // Another workstation links the map shown under Annex after this window read the maps; linking Annex under the map
    // shown here would close the ring and is refused on the links as the file holds them.
    void childLinkClosingARingMadeAtAnotherWorkstation() {
        MapFixture f;
        QVERIFY(f.ok());
        SharedState& s = Shared();
        const int hall = f.addMap(QStringLiteral("Hall"), f.picture(QStringLiteral("h.bmp"), 500, 400));
        const int annex = f.addMap(QStringLiteral("Annex"), f.picture(QStringLiteral("a.bmp"), 500, 400));
        s.CurrentMapID = hall;
        frmMap* window = showMapWindow();
        QVERIFY(window);
        QCOMPARE(window->txtMapID->text(), QString::number(hall));
        QTest::mouseClick(window->picMap, Qt::LeftButton, {}, QPoint(300, 200));
        QTest::mouseClick(window->cmdLinktoMap, Qt::LeftButton);
        QVERIFY(window->frNewMap->isVisible());
        clickLine(window->lstLink, QStringLiteral("Annex"));

        auto other = Database::open(f.installation.files.mapPath());
        QVERIFY(other);
        QVERIFY(
            other->exec(QStringLiteral("UPDATE Map SET MapParentID = ?, ParentX = 50, ParentY = 60 WHERE MapID = ?"),
                        {annex, hall}));
        QTest::mouseClick(window->Command2, Qt::LeftButton);

        QCOMPARE(f.installation.messages.texts(),
                 QStringList{QStringLiteral("The maps were not linked.\nA map cannot be linked to one of its own "
                                            "child maps.")});
        QCOMPARE(f.mapField(annex, "MapParentID").toInt(), 0);
        QCOMPARE(f.mapField(hall, "MapParentID").toInt(), annex);
        QCOMPARE(window->txtMapID->text(), QString::number(hall));
    }

    // A map renamed, or deleted and stored again under its number with another picture, at another workstation while
    // this window shows it: Create Link to Child Map with an existing map or a new one writes nothing and names the map
    // as the window showed it.
    void mapChangedAtAnotherWorkstation_data() {
        QTest::addColumn<bool>("storedAgain");
        QTest::addColumn<bool>("newMap");
        QTest::newRow("renamed, existing map") << false << false;
        QTest::newRow("renamed, new map") << false << true;
        QTest::newRow("stored again, existing map") << true << false;
        QTest::newRow("stored again, new map") << true << true;
    }
    void mapChangedAtAnotherWorkstation() {
        QFETCH(bool, storedAgain);
        QFETCH(bool, newMap);
        MapFixture f;
        QVERIFY(f.ok());
        const int hall = f.addMap(QStringLiteral("Hall"), f.picture(QStringLiteral("h.bmp"), 500, 400));
        const int annex = f.addMap(QStringLiteral("Annex"), f.picture(QStringLiteral("a.bmp"), 500, 400));
        f.addDoor(30001, QStringLiteral("101"), QStringLiteral("AA1"), hall, 120, 80);
        SharedState& s = Shared();
        s.CurrentDoorID = 30001;
        s.MapDoorLabel = QStringLiteral("101");
        s.MapDoorKeyID = QStringLiteral("AA1").leftJustified(12);
        frmMap* window = showMapWindow();
        QVERIFY(window);
        QCOMPARE(window->txtMapID->text(), QString::number(hall));
        QTest::mouseClick(window->picMap, Qt::LeftButton, {}, QPoint(300, 200));
        auto other = Database::open(f.installation.files.mapPath());
        QVERIFY(other);
        const QString theirName =
            MapText::StoredName(storedAgain ? QStringLiteral("Hall") : QStringLiteral("Lobby"), MapFixture::System);
        if (storedAgain) {
            QVERIFY(other->exec(QStringLiteral("DELETE FROM Map WHERE MapID = ?"), {hall}));
            QVERIFY(other->exec(
                QStringLiteral("INSERT INTO Map (MapID, MapName, MapPath, SystemNumber) VALUES (?, ?, ?, ?)"),
                {hall, theirName, f.picture(QStringLiteral("o.bmp"), 500, 400), MapFixture::System}));
        } else {
            QVERIFY(other->exec(QStringLiteral("UPDATE Map SET MapName = ? WHERE MapID = ?"), {theirName, hall}));
        }
        const int maps = f.mapCount();
        if (newMap)
            f.installation.messages.text(QStringLiteral("Boiler room"));
        QTest::mouseClick(window->cmdLinktoMap, Qt::LeftButton);
        QVERIFY(window->frNewMap->isVisible());
        if (newMap) {
            QTest::mouseClick(window->optMapType[0], Qt::LeftButton);
        } else {
            clickLine(window->lstLink, QStringLiteral("Annex"));
            QVERIFY(window->optMapType[4]->isChecked());
        }
        QTest::mouseClick(window->Command2, Qt::LeftButton);

        const QStringList said = f.installation.messages.texts();
        QVERIFY2(!said.isEmpty() && said.last().endsWith(ChangedMeanwhileMessage(QStringLiteral("The map Hall"))),
                 qPrintable(said.join('|')));
        QCOMPARE(f.mapField(annex, "MapParentID").toInt(), 0);
        QCOMPARE(f.mapCount(), maps); // no child of the map as it is now
    }
};

QTEST_MAIN(TestMapWindow)
#include "tst_frmmap.moc"
