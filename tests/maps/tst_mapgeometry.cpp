/*
 * Checks the pure functions of MapGeometry and MapText, and the marker rule of MapPrint, by
 * comparing each call's result with fixed expected values. Each data slot builds named rows, and
 * QtTest feeds them one at a time into the slot of the same name without the _data suffix. The
 * edge-scroll tests reuse one EdgePush across calls, so their tick counts depend on calling
 * EdgeScroll repeatedly with the same object.
 */
#include "maps/MapGeometry.h"
#include "maps/MapPrint.h"
#include "maps/MapText.h"

#include <QtTest>

using namespace MapGeometry;

// The arithmetic of the map view and the text rules of map names, dots and folders.
class TestMapGeometry : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a position on one axis with that axis's extent and the step EdgeStep must
    // return. Steps are negative near the start, positive near the end, larger closer to the edge,
    // and zero away from it, as the 382 row shows for the height.
    void edgeSteps_data() {
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("extent");
        QTest::addColumn<int>("step");
        QTest::newRow("2 from the left") << 2 << ViewWidth << -30;
        QTest::newRow("9 from the left") << 9 << ViewWidth << -5;
        QTest::newRow("middle") << 250 << ViewWidth << 0;
        QTest::newRow("x 491") << 491 << ViewWidth << 5;
        QTest::newRow("x 495") << 495 << ViewWidth << 10;
        QTest::newRow("x 498") << 498 << ViewWidth << 30;
        QTest::newRow("y 385") << 385 << ViewHeight << 5;
        QTest::newRow("y 389") << 389 << ViewHeight << 10;
        QTest::newRow("y 391") << 391 << ViewHeight << 30;
        QTest::newRow("y 382 rests") << 382 << ViewHeight << 0;
    }
    void edgeSteps() {
        QFETCH(int, pos);
        QFETCH(int, extent);
        QFETCH(int, step);
        QCOMPARE(EdgeStep(pos, extent), step);
    }

    void centring_data() {
        QTest::addColumn<QPointF>("target");
        QTest::addColumn<QPoint>("view");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QPoint>("shown");
        QTest::newRow("far corner of 1000 x 800")
            << QPointF(900, 700) << QPoint(0, 0) << QSize(1000, 800) << QPoint(500, 400);
        QTest::newRow("on the border stays") << QPointF(500, 400) << QPoint(0, 0) << QSize(1000, 800) << QPoint(0, 0);
        QTest::newRow("centred") << QPointF(600, 500) << QPoint(0, 0) << QSize(1500, 1200) << QPoint(350, 300);
        QTest::newRow("no target goes to the corner")
            << QPointF(0, 0) << QPoint(300, 200) << QSize(1000, 800) << QPoint(0, 0);
        QTest::newRow("small picture") << QPointF(900, 900) << QPoint(0, 0) << QSize(300, 200) << QPoint(0, 0);
    }
    void centring() {
        QFETCH(QPointF, target);
        QFETCH(QPoint, view);
        QFETCH(QSize, picture);
        QFETCH(QPoint, shown);
        // The scroll bound on each axis comes from ViewMaximum of the picture side and the view
        // side, so CenterOnTarget is tested together with that bound. A zero target or a picture
        // too small to scroll leaves the corner at 0,0.
        const Centring c =
            CenterOnTarget(target.x(), target.y(), view.x(), view.y(), ViewMaximum(picture.width(), ViewWidth),
                           ViewMaximum(picture.height(), ViewHeight));
        QCOMPARE(QPoint(c.viewX, c.viewY), shown);
    }

    // A push held past the bottom edge moves on at the 36th tick; resting on a small map never does.
    void edgePushMovesOnAfter36Ticks() {
        // The same EdgePush is passed each tick, with the pointer at 250,395 near the bottom and
        // the view at 0,400 with maxima 500,400. moveTo stays negative until the push has lasted
        // long enough.
        EdgePush push;
        int moved = -1;
        int tick = 0;
        while (moved < 0 && tick < 100) {
            ++tick;
            moved = EdgeScroll(push, 250, 395, 0, 400, 500, 400).moveTo;
        }
        QCOMPARE(tick, 36);
        QCOMPARE(moved, int(Below));
        // After the move the bottom counter is back at zero, so a later push starts counting
        // again.
        QCOMPARE(push.bottom, 0);

        // Negative maxima stand for a picture smaller than the view; a pointer in the middle then
        // never asks to move, even over 200 ticks.
        EdgePush resting;
        for (int i = 0; i < 200; ++i)
            QCOMPARE(EdgeScroll(resting, 250, 200, 0, 0, -200, -100).moveTo, -1);
        // With the pointer at x 1, the same small picture still yields Left after 36 ticks, so
        // moving on does not depend on room to scroll.
        EdgePush pushingSmall;
        int small = -1;
        for (int i = 0; i < 36; ++i)
            small = EdgeScroll(pushingSmall, 1, 200, 0, 0, -200, -100).moveTo;
        QCOMPARE(small, int(Left));
    }

    void scrollingClampsToThePicture() {
        EdgePush push;
        // One call touches the left and bottom edges at once. View x 10 is clamped to 0 and y 390
        // to the maximum 400, and each pushed edge's counter starts at 1.
        const EdgeScrollResult r = EdgeScroll(push, 2, 391, 10, 390, 500, 400);
        QCOMPARE(r.viewX, 0);
        QCOMPARE(r.viewY, 400);
        QCOMPARE(push.left, 1);
        QCOMPARE(push.bottom, 1);
    }

    void cellsAndParentPoints() {
        QCOMPARE(CellOf(230, 120), QPoint(2, 1));
        QCOMPARE(CellEntry(230, 120), QPoint(30, 50));
        // These results match reading the offset as a percentage of the maximum: 30 of 500 gives
        // 150, 50 of 400 gives 200, and a negative maximum gives 0.
        QCOMPARE(ScrollAt(30, 500), 150);
        QCOMPARE(ScrollAt(50, 400), 200);
        QCOMPARE(ScrollAt(50, -100), 0);
        QCOMPARE(ParentPoint(QPoint(2, 1), 250, 200), QPointF(250, 120));
        // The size limit accepts exactly 500 by 400 and rejects one more column.
        QVERIFY(CanBeParent(500, 400));
        QVERIFY(!CanBeParent(501, 400));
    }

    void markerPosition() {
        QCOMPARE(MarkerPosition(100, 50, 0, 0), QPointF(2360, 5108.75));
        // Scrolling 300 past a target at x 100 puts the marker left of the page origin.
        QVERIFY(MarkerPosition(100, 50, 300, 0).x() < 0);
    }

    // The printed marker only for a target in the part of the map shown.
    void markerOnlyForATargetInView() {
        // A fresh page has no target and so no marker. A target at 500,400 on a 500 by 400 view
        // still counts as shown, so the far edges are included.
        MapPrintPage page;
        page.view = QImage(500, 400, QImage::Format_RGB32);
        QVERIFY(!MarkerPrinted(page));
        page.targetX = 100;
        page.targetY = 50;
        QVERIFY(MarkerPrinted(page));
        page.scrollX = 300;
        QVERIFY(!MarkerPrinted(page));
        page.scrollX = 0;
        page.targetX = 500;
        page.targetY = 400;
        QVERIFY(MarkerPrinted(page));
    }

    void storedNames() {
        const QString stored = MapText::StoredName(QStringLiteral("Ground East"), 3);
        // The name is padded to 45 characters and the number fills two more. ShownName gives back
        // those 45, and longer names are cut to 45.
        QCOMPARE(stored.size(), 47);
        QCOMPARE(stored, QStringLiteral("Ground East") + QString(34, QLatin1Char(' ')) + QStringLiteral(" 3"));
        QCOMPARE(MapText::ShownName(stored).size(), 45);
        QCOMPARE(MapText::StoredName(QString(50, QLatin1Char('x')), 12).left(45), QString(45, QLatin1Char('x')));
        // SameName ignores case and trailing spaces.
        QVERIFY(MapText::SameName(QStringLiteral("Floor 1"), QStringLiteral("FLOOR 1   ")));
        QVERIFY(!MapText::SameName(QStringLiteral("Floor 1"), QStringLiteral("Floor 2")));
    }

    void defaultNames_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        // The extension is dropped whatever its case, and both slash kinds end the folder part.
        QTest::newRow("template copy") << "/maps/cy2map00001.bmp"
                                       << "cy2map00001";
        QTest::newRow("capital extension") << "/home/plans/West Wing.BMP"
                                           << "West Wing";
        QTest::newRow("backslashes") << "C:\\Maps\\hall.png"
                                     << "hall";
        QTest::newRow("no extension") << "/maps/plan"
                                      << "plan";
    }
    void defaultNames() {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(MapText::DefaultName(path), name);
    }

    void searchAndDots() {
        // Matching ignores case, and an empty search passes every name.
        QVERIFY(MapText::PassesSearch(QStringLiteral("b-wing"), QStringLiteral("B")));
        QVERIFY(MapText::PassesSearch(QStringLiteral("Basement"), QStringLiteral("b")));
        QVERIFY(!MapText::PassesSearch(QStringLiteral("Annex"), QStringLiteral("b")));
        QVERIFY(MapText::PassesSearch(QStringLiteral("Annex"), QString()));
        // Fields are trimmed and joined with " - ". The flag true with 0 appends the crosskeyed
        // text, while false with 1 adds nothing.
        QCOMPARE(MapText::DoorDotText(QStringLiteral("101  "), QStringLiteral("Main entrance"),
                                      QStringLiteral("AA1         "), QStringLiteral("Lever"), true, 0),
                 QStringLiteral("101 - Main entrance - AA1 - Lever * CROSSKEYED Not Keyed"));
        QCOMPARE(MapText::DoorDotText(QStringLiteral("7"), QStringLiteral("Store"), QStringLiteral("B2"),
                                      QStringLiteral("Knob"), false, 1),
                 QStringLiteral("7 - Store - B2 - Knob"));
        QCOMPARE(MapText::TemplateCopyName(12345), QStringLiteral("cy2map12345.bmp"));
    }

    void folders() {
        // FolderOf keeps the trailing separator and gives an empty string for a bare file name.
        QCOMPARE(MapText::FolderOf(QStringLiteral("/maps/Floor1/b.bmp")), QStringLiteral("/maps/Floor1/"));
        QCOMPARE(MapText::FolderOf(QStringLiteral("C:\\Maps\\c.bmp")), QStringLiteral("C:\\Maps\\"));
        QCOMPARE(MapText::FolderOf(QStringLiteral("c.bmp")), QString());
        QCOMPARE(MapText::FolderText(QStringLiteral("/newmaps")), QStringLiteral("/newmaps/"));
        QCOMPARE(MapText::MovedPath(QStringLiteral("/maps/Floor1/b.bmp"), QStringLiteral("/maps/"),
                                    QStringLiteral("/newmaps/")),
                 QStringLiteral("/newmaps/Floor1/b.bmp"));
        // The prefix match is case-sensitive, so "/Maps/" under "/maps/" is not moved and the
        // result is empty.
        QCOMPARE(
            MapText::MovedPath(QStringLiteral("/Maps/c.bmp"), QStringLiteral("/maps/"), QStringLiteral("/newmaps/")),
            QString());
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestMapGeometry)
#include "tst_mapgeometry.moc"
