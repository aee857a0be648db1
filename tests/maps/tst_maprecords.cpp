/*
 * Checks map rows, their floor and parent links, deletion, picture templates and the list lines
 * against a real map file set up by MapFixture, whose state comes from Shared(). Most slots build
 * a fresh fixture, add maps and doors through it, call one MapRecords, MapLists or MapPictureFiles
 * function on the shared databases and recordsets (MapDB and MapRS, KeySystemDB and DoorsRS), and
 * read the stored columns back with mapField and doorField. Slots that imitate another workstation
 * change rows on a second connection, or on the same one, before the call. They then check that
 * the call is refused and that no row moved. One slot uses a transaction watcher to record the
 * order in which the two files are taken.
 */
#include "MapFixture.h"
#include "common/WriteChecks.h"
#include "maps/MapLists.h"
#include "maps/MapPictureFiles.h"
#include "maps/MapRecords.h"

#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

// Map rows, their links and deletion, the template copies and the list lines, on a real map file.
class TestMapRecords : public QObject {
    Q_OBJECT

private slots:
    // CopyTemplate copies a template into the folder under the name cy2map followed by a
    // five-digit number and returns the new path, starting from the number it is given.
    // FreeCopyNumber reports the first number not taken, here 2 when 1 and 3 are taken.
    void templateCopiesTakeTheFirstFreeNumber() {
        MapFixture f;
        QVERIFY2(f.ok(), qPrintable(f.installation.error()));
        const QString folder = f.mapFolder();
        // Template 0 is a 500 by 400 picture, and template 2 is three times as large each way.
        const QString blank = MapPictureFiles::TemplatePath(0);
        QVERIFY(QFileInfo(blank).isFile());
        QCOMPARE(QImage(blank).size(), QSize(500, 400));
        QCOMPARE(QImage(MapPictureFiles::TemplatePath(2)).size(), QSize(1500, 1200));

        QString error;
        QCOMPARE(MapPictureFiles::CopyTemplate(blank, folder, 1, &error), QDir(folder).filePath("cy2map00001.bmp"));
        // Renaming copy 1 to 3 and then writing a new copy 1 leaves numbers 1 and 3 taken, so the
        // first gap is 2.
        QVERIFY(QFile::rename(QDir(folder).filePath("cy2map00001.bmp"), QDir(folder).filePath("cy2map00003.bmp")));
        f.picture(QStringLiteral("cy2map00001.bmp"), 10, 10);
        QCOMPARE(MapPictureFiles::FreeCopyNumber(folder), 2);
        QCOMPARE(MapPictureFiles::CopyTemplate(blank, folder, 2, &error), QDir(folder).filePath("cy2map00002.bmp"));
        // A number taken meanwhile (another workstation) moves on to the next free one.
        QCOMPARE(MapPictureFiles::CopyTemplate(blank, folder, 2, &error), QDir(folder).filePath("cy2map00004.bmp"));

        // A source that does not exist, or a folder that does not exist, gives an empty path
        // instead of a file; the error text names the missing source.
        QVERIFY(MapPictureFiles::CopyTemplate(QDir(folder).filePath("missing.bmp"), folder, 1, &error).isEmpty());
        QVERIFY(error.contains(QStringLiteral("missing.bmp")));
        QVERIFY(MapPictureFiles::CopyTemplate(blank, QDir(folder).filePath("no/such"), 1, &error).isEmpty());
    }

    // The memory a picture takes once decoded, counted at 32 bits a pixel or more; the largest size of the same
    // proportions that fits.
    void picturesThatFit_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("bits");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<QSize>("largest");
        QTest::newRow("A2 plan at 300 dpi") << QSize(7016, 4961) << 32 << true << QSize(7016, 4961);
        // At 4 bytes a pixel, 9933 x 14043 needs 557,956,476 bytes, which is over the limit. 9743
        // x 13775 keeps the proportions and needs 536,839,300 bytes, which fits.
        QTest::newRow("A0 plan at 300 dpi") << QSize(9933, 14043) << 32 << false << QSize(9743, 13775);
        QTest::newRow("A0 plan in grey counts 32 bits") << QSize(9933, 14043) << 8 << false << QSize(9743, 13775);
        // 16384 x 8192 x 4 bytes is 536,870,912, the most that passes; 8192 x 8192 at 8 bytes a
        // pixel reaches the same count.
        QTest::newRow("exactly the limit") << QSize(16384, 8192) << 32 << true << QSize(16384, 8192);
        // With one line more, the height is held at 8192: 16384 x 8192 / 8193 is 16382.0002,
        // rounded down to 16382.
        QTest::newRow("one line over") << QSize(16384, 8193) << 32 << false << QSize(16382, 8192);
        QTest::newRow("64 bits a pixel") << QSize(8192, 8192) << 64 << true << QSize(8192, 8192);
        QTest::newRow("64 bits a pixel, over") << QSize(8192, 8193) << 64 << false << QSize(8191, 8192);
    }
    void picturesThatFit() {
        QFETCH(QSize, size);
        QFETCH(int, bits);
        QFETCH(bool, fits);
        QFETCH(QSize, largest);
        QCOMPARE(MapPictureFiles::FitsToShow(size, bits), fits);
        QCOMPARE(MapPictureFiles::LargestShownSize(size, bits), largest);
        // The largest size must itself pass the check, so the size returned stays within the limit
        // rather than being rounded up past it.
        QVERIFY(MapPictureFiles::FitsToShow(largest, bits));
    }

    // What the check lets through the image reader decodes at the same limit: 512 x 512 in colour is 1 MB.
    void theCheckAgreesWithTheReader_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("fits");
        // 512 x 512 x 4 bytes and 256 x 1024 x 4 bytes are both 1,048,576 bytes, one megabyte
        // exactly; 1024 x 1024 grey, counted at 4 bytes a pixel, is four times that.
        QTest::newRow("colour, 1 MB") << QSize(512, 512) << int(QImage::Format_RGB32) << true;
        QTest::newRow("colour, a line more") << QSize(512, 513) << int(QImage::Format_RGB32) << false;
        QTest::newRow("alpha, 1 MB") << QSize(256, 1024) << int(QImage::Format_ARGB32) << true;
        QTest::newRow("grey, within at 32 bits") << QSize(512, 512) << int(QImage::Format_Grayscale8) << true;
        QTest::newRow("grey, over at 32 bits") << QSize(1024, 1024) << int(QImage::Format_Grayscale8) << false;
    }
    void theCheckAgreesWithTheReader() {
        QFETCH(QSize, size);
        QFETCH(int, format);
        QFETCH(bool, fits);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.png"));
        QImage picture(size, QImage::Format(format));
        picture.fill(Qt::white);
        QVERIFY(picture.save(path, "PNG"));
        MapPictureFiles::AllowLargePictures();
        const MapPictureFiles::PictureHeader header = MapPictureFiles::ReadPictureHeader(path);
        QVERIFY(header.isPicture);
        QCOMPARE(header.size, size);
        QVERIFY(!header.tooLarge);
        QCOMPARE(MapPictureFiles::FitsToShow(size, header.bitsPerPixel, 1), fits);
        // QImageReader's allocation limit is one setting for the whole process and is counted in
        // megabytes. It is set to 1 to match the check's third argument, and the old value is put
        // back after the single read, before any assertion can return early.
        const int kept = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(1);
        QImageReader reader(path);
        const bool read = !reader.read().isNull();
        QImageReader::setAllocationLimit(kept);
        // A picture the check lets through must decode. The reverse is asserted only in colour,
        // because grey is counted at 32 bits a pixel, so a grey picture the check refuses may
        // still be within what the reader needs for it.
        if (fits)
            QVERIFY(read);
        if (format == int(QImage::Format_RGB32))
            QCOMPARE(read, fits); // in colour the check is the reader's own limit
    }

    void floorsLinkInPairsAndReplaceFormerPartners() {
        MapFixture f;
        QVERIFY(f.ok());
        SharedState& s = Shared();
        const int ground = f.addMap(QStringLiteral("Ground"), QStringLiteral("/m/g.bmp"));
        const int first = f.addMap(QStringLiteral("First"), QStringLiteral("/m/f.bmp"));
        const int second = f.addMap(QStringLiteral("Second"), QStringLiteral("/m/s.bmp"));
        QString error;
        // LinkFloors(lower, upper) writes both sides: the lower map's MapAbove and the upper map's
        // MapBelow.
        QVERIFY(MapRecords::LinkFloors(*s.MapDB, s.MapRS, ground, first, &error));
        QCOMPARE(f.mapField(ground, "MapAbove").toInt(), first);
        QCOMPARE(f.mapField(first, "MapBelow").toInt(), ground);
        // Linking Ground to Second replaces First as its upper floor, and First's MapBelow is
        // cleared so that no map points at a partner that no longer points back.
        QVERIFY(MapRecords::LinkFloors(*s.MapDB, s.MapRS, ground, second, &error));
        QCOMPARE(f.mapField(ground, "MapAbove").toInt(), second);
        QCOMPARE(f.mapField(second, "MapBelow").toInt(), ground);
        QCOMPARE(f.mapField(first, "MapBelow").toInt(), 0);
        // Linking a map to itself, as a floor or as its own parent, is refused and leaves its
        // fields at 0.
        QVERIFY(!MapRecords::LinkFloors(*s.MapDB, s.MapRS, first, first, &error));
        QCOMPARE(f.mapField(first, "MapAbove").toInt(), 0);
        QVERIFY(!MapRecords::SetParent(*s.MapDB, s.MapRS, first, first, 10, 10, &error));
        QCOMPARE(f.mapField(first, "MapParentID").toInt(), 0);
    }

    // A child link never closes a ring of parents: the new parent may be neither the map itself nor any map under it.
    // Campus holds Hall, Hall holds Plant room; Depot stands apart.
    void childLinkNeverMakesAMapItsOwnAncestor_data() {
        QTest::addColumn<QString>("child");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<bool>("linked");
        QTest::newRow("under its direct child") << "Campus"
                                                << "Hall" << false;
        QTest::newRow("under its grandchild") << "Campus"
                                              << "Plant room" << false;
        QTest::newRow("under itself") << "Hall"
                                      << "Hall" << false;
        QTest::newRow("under an unrelated map") << "Campus"
                                                << "Depot" << true;
        QTest::newRow("moved to a map beside its parent") << "Plant room"
                                                          << "Campus" << true;
        QTest::newRow("unrelated map under a grandchild") << "Depot"
                                                          << "Plant room" << true;
    }
    void childLinkNeverMakesAMapItsOwnAncestor() {
        QFETCH(QString, child);
        QFETCH(QString, parent);
        QFETCH(bool, linked);
        MapFixture f;
        QVERIFY(f.ok());
        SharedState& s = Shared();
        QHash<QString, int> id;
        id["Campus"] = f.addMap(QStringLiteral("Campus"), QStringLiteral("/m/c.bmp"));
        // Hall sits on Campus at (120, 90) and Plant room on Hall at (40, 30); the third to fifth
        // arguments of addMap are the parent and the point on it.
        id["Hall"] = f.addMap(QStringLiteral("Hall"), QStringLiteral("/m/h.bmp"), id["Campus"], 120, 90);
        id["Plant room"] = f.addMap(QStringLiteral("Plant room"), QStringLiteral("/m/p.bmp"), id["Hall"], 40, 30);
        id["Depot"] = f.addMap(QStringLiteral("Depot"), QStringLiteral("/m/d.bmp"));
        // Every parent is recorded first, so a refused link can be shown to have left all four
        // rows as they were.
        QHash<QString, int> parentBefore;
        for (auto it = id.cbegin(); it != id.cend(); ++it)
            parentBefore[it.key()] = f.mapField(it.value(), "MapParentID").toInt();

        QString error;
        // The link is requested at (310, 220); when it is made, ParentX holds the 310.
        QCOMPARE(MapRecords::SetParent(*s.MapDB, s.MapRS, id[child], id[parent], 310, 220, &error), linked);
        if (linked) {
            QCOMPARE(f.mapField(id[child], "MapParentID").toInt(), id[parent]);
            QCOMPARE(f.mapField(id[child], "ParentX").toDouble(), 310.0);
            return;
        }
        QVERIFY2(error == QStringLiteral("A map cannot be linked to one of its own child maps.") ||
                     error == QStringLiteral("A map cannot be linked to itself."),
                 qPrintable(error));
        for (auto it = id.cbegin(); it != id.cend(); ++it)
            QCOMPARE(f.mapField(it.value(), "MapParentID").toInt(), parentBefore[it.key()]);
        // A refused child keeps its old point: Campus was never placed, so it reads 0, and Hall
        // was placed at 120. These two are the only children among the refused rows.
        QCOMPARE(f.mapField(id[child], "ParentX").toDouble(), child == "Campus" ? 0.0 : 120.0);
    }

    // Another workstation deletes the map the window shows, or deletes it and stores another map under its number:
    // removing the link to the parent is refused and no map loses its parent.
    void removingTheParentOfAMapGoneMeanwhileIsRefused_data() {
        QTest::addColumn<bool>("replaced");
        QTest::newRow("deleted") << false;
        QTest::newRow("another map under its number") << true;
    }
    void removingTheParentOfAMapGoneMeanwhileIsRefused() {
        QFETCH(bool, replaced);
        MapFixture f;
        QVERIFY(f.ok());
        SharedState& s = Shared();
        const int floor = f.addMap(QStringLiteral("Floor"), QStringLiteral("/m/f.bmp"));
        const int wing = f.addMap(QStringLiteral("Wing"), QStringLiteral("/m/w.bmp"), floor, 40, 30);
        // The Wing row is deleted on the connection the code under test uses, as another
        // workstation would delete it. In the replaced case, an Annex row is then stored under
        // Wing's MapID with the same parent.
        QVERIFY(s.MapDB->exec(QStringLiteral("DELETE FROM Map WHERE MapID = ?"), {wing}));
        if (replaced)
            QVERIFY(s.MapDB->exec(QStringLiteral("INSERT INTO Map (MapID, MapName, MapPath, MapParentID, "
                                                 "SystemNumber) VALUES (?, ?, ?, ?, ?)"),
                                  {wing, MapText::StoredName(QStringLiteral("Annex"), f.System),
                                   QStringLiteral("/m/a.bmp"), floor, f.System}));
        QString error;
        QVERIFY(!MapRecords::RemoveParent(*s.MapDB, s.MapRS, wing, &error));
        QVERIFY(!error.isEmpty());
        // With the Annex in Wing's place its parent must stay Floor, so RemoveParent acts neither
        // on a missing row nor on another map under the old number. The count is Floor alone, or
        // Floor and the Annex.
        QCOMPARE(f.mapField(wing, "MapParentID").toInt(), replaced ? floor : 0);
        QCOMPARE(f.mapCount(), replaced ? 2 : 1);
    }

    void deleteClearsEveryReferenceAndKeepsTheFile() {
        MapFixture f;
        QVERIFY(f.ok());
        SharedState& s = Shared();
        const QString path = f.picture(QStringLiteral("gone.bmp"), 500, 400);
        const int gone = f.addMap(QStringLiteral("Gone"), path);
        const int child = f.addMap(QStringLiteral("Child"), QStringLiteral("/m/c.bmp"), gone, 120, 90);
        // Upper is stored with Gone as the map below it, as the check of its MapBelow shows.
        const int upper = f.addMap(QStringLiteral("Upper"), QStringLiteral("/m/u.bmp"), 0, 0, 0, 0, gone);
        f.addDoor(30001, QStringLiteral("D1"), QStringLiteral("AA1"), gone, 50, 60);
        f.addDoor(30002, QStringLiteral("D2"), QStringLiteral("AA1"), child, 50, 60);
        QString error;
        // Delete clears each link to Gone: Child's parent, Upper's MapBelow and door D1's
        // LinkMapID. Door D2, linked to Child, keeps its link. The picture file stays on disk, and
        // MapRS holds the two maps left.
        QVERIFY(MapRecords::Delete(*s.MapDB, s.MapRS, s.KeySystemDB.get(), s.DoorsRS, gone, &error));
        QVERIFY(!f.mapField(gone, "MapID").isValid());
        QCOMPARE(f.mapField(child, "MapParentID").toInt(), 0);
        QCOMPARE(f.mapField(upper, "MapBelow").toInt(), 0);
        QCOMPARE(f.doorField(30001, "LinkMapID").toInt(), 0);
        QCOMPARE(f.doorField(30002, "LinkMapID").toInt(), child);
        QVERIFY(QFile::exists(path));
        QCOMPARE(s.MapRS.recordCount(), 2);
    }

    // Every write that holds both files takes the key-system file first and the map file after it, so that two
    // workstations never each hold one and wait for the other until their time runs out.
    void writesHoldingBothFilesTakeTheKeySystemFileFirst() {
        MapFixture f;
        QVERIFY(f.ok());
        SharedState& s = Shared();
        const int gone = f.addMap(QStringLiteral("Gone"), QStringLiteral("/m/g.bmp"));
        const int kept = f.addMap(QStringLiteral("Kept"), QStringLiteral("/m/k.bmp"));
        f.addDoor(30001, QStringLiteral("D1"), QStringLiteral("AA1"), gone, 50, 60);
        // The watcher is a plain callback with a context pointer, so the lambda has no captures.
        // It records into Held and tells the key-system connection from any other by its address.
        struct Held {
            Database* keys;
            QStringList files;
        } held{s.KeySystemDB.get(), {}};
        Database::setTransactionWatcher(
            [](Database& db, void* context) {
                auto* h = static_cast<Held*>(context);
                h->files << (&db == h->keys ? QStringLiteral("key systems") : QStringLiteral("maps"));
            },
            &held);
        const QStringList order{QStringLiteral("key systems"), QStringLiteral("maps")};
        QString error;
        MapLists::Target target;
        target.doorID = 30001;
        target.mapID = kept;
        target.x = 10;
        target.y = 20;
        // FindDoor has to succeed before ShownDoorRow takes the door's row, which SaveTarget then
        // writes from.
        QVERIFY(MapLists::FindDoor(s.DoorsRS, 30001, nullptr));
        target.door = MapLists::ShownDoorRow(s.DoorsRS);
        const bool targetSaved = MapLists::SaveTarget(*s.KeySystemDB, s.DoorsRS, s.MapDB.get(), target, &error);
        // Each list is copied and cleared before the next operation, so it holds only that
        // operation's files.
        const QStringList targetOrder = held.files;
        held.files.clear();
        MapRecords::NewMap map;
        map.storedName = MapText::StoredName(QStringLiteral("New"), MapFixture::System);
        map.path = QStringLiteral("/m/n.bmp");
        map.systemNumber = MapFixture::System;
        const bool made = MapRecords::Add(*s.MapDB, s.MapRS, *s.KeySystemDB, map, &error) > 0;
        const QStringList madeOrder = held.files;
        held.files.clear();
        const bool deleted = MapRecords::Delete(*s.MapDB, s.MapRS, s.KeySystemDB.get(), s.DoorsRS, gone, &error);
        const QStringList deleteOrder = held.files;
        // The watcher is removed before any assertion, because a failing QVERIFY returns and would
        // leave it pointing at held, a local that no longer exists.
        Database::setTransactionWatcher(nullptr, nullptr);
        QVERIFY2(targetSaved && made && deleted, qPrintable(error));
        QCOMPARE(targetOrder, order);
        QCOMPARE(madeOrder, order);
        QCOMPARE(deleteOrder, order);
        // SaveTarget moved door 30001 from Gone to Kept, so deleting Gone left the door's link
        // alone.
        QCOMPARE(f.doorField(30001, "LinkMapID").toInt(), kept);
    }

    // The open key system is deleted at another workstation (its maps with it in another map file, or left in this
    // one): a link, an unlink, a folder move, a map deletion or a door's place on a map says so and writes nothing.
    void aChangeOfASystemDeletedMeanwhile_data() {
        QTest::addColumn<QString>("change");
        for (const char* change :
             {"child link", "parent link removed", "floors", "folder moved", "map deleted", "door target"})
            QTest::newRow(change) << QString::fromLatin1(change);
    }
    void aChangeOfASystemDeletedMeanwhile() {
        QFETCH(QString, change);
        MapFixture f;
        QVERIFY(f.ok());
        SharedState& s = Shared();
        const int campus = f.addMap(QStringLiteral("Campus"), QStringLiteral("/m/c.bmp"));
        const int hall = f.addMap(QStringLiteral("Hall"), QStringLiteral("/m/h.bmp"), campus, 5, 6);
        const int depot = f.addMap(QStringLiteral("Depot"), QStringLiteral("/m/d.bmp"));
        f.addDoor(30001, QStringLiteral("D1"), QStringLiteral("AA1"), campus, 50, 60);
        QVERIFY(MapLists::FindDoor(s.DoorsRS, 30001, nullptr));
        MapLists::Target target;
        target.door = MapLists::ShownDoorRow(s.DoorsRS);
        target.doorID = 30001;
        target.mapID = depot;
        // stored() joins every map's id, path, parent and floor links with the LinkMapID of the
        // one door into a single string, so any write to either file shows up as a difference.
        const auto stored = [] {
            return Shared()
                       .MapDB
                       ->scalar(QStringLiteral("SELECT group_concat(MapID || ':' || MapPath || ':' || "
                                               "MapParentID || ':' || MapAbove || ':' || MapBelow, '|') "
                                               "FROM Map"))
                       .toString() +
                   Shared().KeySystemDB->scalar(QStringLiteral("SELECT LinkMapID FROM Doors")).toString();
        };
        const QString before = stored();
        // A second connection deletes the open system from the key-system file, as another
        // workstation would, leaving the Map rows of this map file in place.
        auto other = Database::open(s.KeySystemDB->path());
        QVERIFY(other && other->exec(QStringLiteral("DELETE FROM KeySystem WHERE SystemID = ?"), {MapFixture::System}));

        QString error;
        bool done = true;
        // MoveFolder returns a count, and a negative count is taken as failure here.
        if (change == QLatin1String("child link"))
            done = MapRecords::SetParent(*s.MapDB, s.MapRS, depot, campus, 1, 2, &error);
        else if (change == QLatin1String("parent link removed"))
            done = MapRecords::RemoveParent(*s.MapDB, s.MapRS, hall, &error);
        else if (change == QLatin1String("floors"))
            done = MapRecords::LinkFloors(*s.MapDB, s.MapRS, campus, depot, &error);
        else if (change == QLatin1String("folder moved"))
            done = MapRecords::MoveFolder(*s.MapDB, s.MapRS, QStringLiteral("/m"), QStringLiteral("/n"), &error) >= 0;
        else if (change == QLatin1String("map deleted"))
            done = MapRecords::Delete(*s.MapDB, s.MapRS, s.KeySystemDB.get(), s.DoorsRS, hall, &error);
        else
            done = MapLists::SaveTarget(*s.KeySystemDB, s.DoorsRS, s.MapDB.get(), target, &error);
        // Every change is refused with the deleted-system message, and the string built from both
        // files is unchanged.
        QVERIFY(!done);
        QCOMPARE(error, DeletedSystemMessage());
        QCOMPARE(stored(), before);
    }

    void siblingsAndChildren() {
        MapFixture f;
        QVERIFY(f.ok());
        SharedState& s = Shared();
        const int parent = f.addMap(QStringLiteral("Campus"), QStringLiteral("/m/p.bmp"));
        const int a = f.addMap(QStringLiteral("A"), QStringLiteral("/m/a.bmp"), parent, 10, 10);
        const int b = f.addMap(QStringLiteral("B"), QStringLiteral("/m/b.bmp"), parent, 450, 390);
        const int c = f.addMap(QStringLiteral("C"), QStringLiteral("/m/c.bmp"), parent, 700, 900); // outside the grid
        // B's point (450, 390) falls in cell (4, 4). C's point lies past the grid and is moved to
        // the nearest cell, which is the same one, and as the later map C takes that cell.
        // shownCell still marks the cell of B, the map passed in.
        const MapRecords::Siblings siblings = MapRecords::SiblingsOf(s.MapRS, b, parent);
        QCOMPARE(siblings.grid[0][0], a);
        QCOMPARE(siblings.grid[4][4], c); // the last of a cell wins; a point outside counts as the nearest cell
        QCOMPARE(siblings.shownCell, QPoint(4, 4));
        // parentName is the stored name, which carries trailing spaces after Campus.
        QVERIFY(siblings.parentName.startsWith(QStringLiteral("Campus ")));
        // Children counts C as well, even though its point lies outside the grid.
        QCOMPARE(MapRecords::Children(s.MapRS, parent).size(), 3);
        QVERIFY(MapRecords::Children(s.MapRS, a).isEmpty());
    }

    void lists() {
        MapFixture f;
        QVERIFY(f.ok());
        SharedState& s = Shared();
        const int map = f.addMap(QStringLiteral("basement"), QStringLiteral("/m/b.bmp"));
        f.addMap(QStringLiteral("Annex"), QStringLiteral("/m/a.bmp"));
        f.addMap(QStringLiteral("Boiler"), QStringLiteral("/m/c.bmp"));
        f.addDoor(30001, QStringLiteral("101"), QStringLiteral("AA1"), map, 40, 50, QVariant(), true, 0);
        f.addDoor(30002, QStringLiteral("b2"), QStringLiteral("AA1"));
        f.addDoor(30003, QStringLiteral("Unkeyed"), QString());
        // The filter b takes basement and Boiler but not Annex, so matching ignores case.
        QCOMPARE(MapLists::MapLines(s.MapRS, QStringLiteral("b")).size(), 2);
        QCOMPARE(MapLists::MapLines(s.MapRS, QString()).size(), 3);
        QCOMPARE(MapLists::MapLines(s.MapRS, QString()).first().text, QStringLiteral("basement"));
        // Doors 101 and b2 share key AA1. The filter B keeps only b2, and an empty key lists
        // nothing, so the unkeyed door is never grouped with others.
        QCOMPARE(MapLists::KeyedAlikeLines(s.DoorsRS, QStringLiteral("AA1"), QString()).size(), 2);
        QCOMPARE(MapLists::KeyedAlikeLines(s.DoorsRS, QStringLiteral("AA1"), QStringLiteral("B")).size(), 1);
        QVERIFY(MapLists::KeyedAlikeLines(s.DoorsRS, QString(), QString()).isEmpty());
        QVector<MapLists::DoorDot> dots;
        // Only door 101 was placed on the map, at (40, 50); map 0 gives no lines.
        const auto onMap = MapLists::DoorsOnMapLines(s.DoorsRS, map, QString(), &dots);
        QCOMPARE(onMap.size(), 1);
        QCOMPARE(dots.first().text, QStringLiteral("101 - Desc 101 - AA1 - Lever * CROSSKEYED Not Keyed"));
        QVERIFY(MapLists::DoorsOnMapLines(s.DoorsRS, 0, QString(), &dots).isEmpty());
    }

    void movingAFolderRewritesItsMapsOnly() {
        MapFixture f;
        QVERIFY(f.ok());
        SharedState& s = Shared();
        const int a = f.addMap(QStringLiteral("A"), QStringLiteral("/maps/a.bmp"));
        const int b = f.addMap(QStringLiteral("B"), QStringLiteral("/maps/Floor1/b.bmp"));
        const int c = f.addMap(QStringLiteral("C"), QStringLiteral("C:\\Maps\\c.bmp"));
        // Folders lists each distinct folder of the stored paths with its trailing separator, for
        // slash and backslash paths alike.
        QCOMPARE(MapRecords::Folders(s.MapRS), QStringList({QStringLiteral("/maps/"), QStringLiteral("/maps/Floor1/"),
                                                            QStringLiteral("C:\\Maps\\")}));
        QString error;
        // MoveFolder replaces the folder at the front of each path and returns how many rows it
        // rewrote. That is A and B, whose subfolder moves with it, but not C.
        QCOMPARE(
            MapRecords::MoveFolder(*s.MapDB, s.MapRS, QStringLiteral("/maps/"), QStringLiteral("/newmaps/"), &error),
            2);
        QCOMPARE(f.mapField(a, "MapPath").toString(), QStringLiteral("/newmaps/a.bmp"));
        QCOMPARE(f.mapField(b, "MapPath").toString(), QStringLiteral("/newmaps/Floor1/b.bmp"));
        QCOMPARE(f.mapField(c, "MapPath").toString(), QStringLiteral("C:\\Maps\\c.bmp"));
    }
};

QTEST_MAIN(TestMapRecords)
#include "tst_maprecords.moc"
