/*
 * Drives the legend window frmMapLegend and the map files window frmMapFiles, opened through
 * WindowRegistry on a MapFixture, by typing and clicking in their widgets. It then reads the
 * Activity and KeySystem tables back through the shared key-system connection. The helpers read
 * and write legend rows directly: a system's legend is an Activity row whose SystemNumber is the
 * system, with Form, Value1 to Value6 and LoggedUser as its eight texts. Cases that imitate
 * another workstation open a second Database on the same key-system file and change or delete rows
 * while a window is open. They then press Save and check both the messages the fixture collected
 * and that nothing was written.
 */
#include "MapFixture.h"
#include "common/WriteChecks.h"
#include "fixtures/MainPageStandIn.h"
#include "maps/MapLegendStore.h"
#include "maps/MapText.h"
#include "maps/frmMapFiles.h"
#include "maps/frmMapLegend.h"
#include "platform/Recordset.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {

// Returns the eight texts of the system's first legend row by rowid, Form first, so index i is
// compared with box i. The list is empty when the system has no legend row.
QStringList legendRow(int system) {
    QSqlQuery row = Shared().KeySystemDB->select(
        QStringLiteral("SELECT Form, Value1, Value2, Value3, Value4, Value5, Value6, LoggedUser FROM Activity "
                       "WHERE SystemNumber = ? ORDER BY rowid"),
        {system});
    QStringList texts;
    if (row.next()) {
        for (int i = 0; i < 8; ++i)
            texts << row.value(i).toString();
    }
    return texts;
}

int legendRows(int system) {
    return Shared()
        .KeySystemDB->scalar(QStringLiteral("SELECT COUNT(*) FROM Activity WHERE SystemNumber = ?"), {system})
        .toInt();
}

// Adds a legend row whose other seven texts are empty, so several rows can be set up for one
// system.
void addLegendRow(int system, const QString& first) {
    Shared().KeySystemDB->exec(QStringLiteral("INSERT INTO Activity (SystemNumber, Form, Value1, Value2, Value3, "
                                              "Value4, Value5, Value6, LoggedUser) VALUES (?, ?, '', '', '', '', "
                                              "'', '', '')"),
                               {system, first});
}

// INSERT OR REPLACE lets a test store a system again under an existing id; MapFile stays null
// unless it is given.
void addSystem(int id, const QString& name, const QVariant& mapFile = {}) {
    Shared().KeySystemDB->exec(QStringLiteral("INSERT OR REPLACE INTO KeySystem (SystemID, SystemName, MapFile) VALUES "
                                              "(?, ?, ?)"),
                               {id, name, mapFile});
}

} // namespace

// The legend of the target colours and the map files window.
class TestMapSideWindows : public QObject {
    Q_OBJECT

private slots:
    // A system without a legend row gets one of single blanks; surplus rows go, the first stays.
    void legendRowCheck_data() {
        QTest::addColumn<int>("rowsBefore");
        QTest::addColumn<QString>("firstText");
        QTest::newRow("none") << 0 << " ";
        QTest::newRow("two") << 2 << "Master keyed";
        QTest::newRow("three") << 3 << "Master keyed";
    }
    void legendRowCheck() {
        QFETCH(int, rowsBefore);
        QFETCH(QString, firstText);
        MapFixture f;
        QVERIFY(f.ok());
        // The first row, with the lowest rowid, says Master keyed, and the rest are surplus.
        for (int i = 0; i < rowsBefore; ++i)
            addLegendRow(MapFixture::System,
                         i == 0 ? QStringLiteral("Master keyed") : QStringLiteral("Extra %1").arg(i));
        // Opening the window runs the check: no rows become one row of single spaces, and two or
        // three rows become just the first.
        auto* legend = WindowRegistry::instance().show<frmMapLegend>(QStringLiteral("frmMapLegend"));
        QVERIFY(legend);
        QCOMPARE(legendRows(MapFixture::System), 1);
        QCOMPARE(legend->txtLegend[0]->text(), firstText);
        QCOMPARE(legendRow(MapFixture::System).first(), firstText);
    }

    // Save stores what the boxes show, Exit nothing; each system keeps its own legend; a box takes 50 characters.
    void legendTexts() {
        MapFixture f;
        QVERIFY(f.ok());
        auto* legend = WindowRegistry::instance().show<frmMapLegend>(QStringLiteral("frmMapLegend"));
        legend->txtLegend[4]->selectAll();
        // 51 characters are typed, and the box keeps 50.
        QTest::keyClicks(legend->txtLegend[4], QString(51, QLatin1Char('c')));
        QCOMPARE(legend->txtLegend[4]->text().size(), 50);
        legend->txtLegend[7]->selectAll();
        QTest::keyClicks(legend->txtLegend[7], QStringLiteral("Not yet keyed"));
        QTest::mouseClick(legend->cmdSave, Qt::LeftButton);
        // Saving twice still leaves one row, so Save writes the row it has instead of adding
        // another.
        QTest::mouseClick(legend->cmdSave, Qt::LeftButton);
        QCOMPARE(legendRows(MapFixture::System), 1);
        QCOMPARE(legendRow(MapFixture::System).at(7), QStringLiteral("Not yet keyed"));
        QCOMPARE(legendRow(MapFixture::System).at(4), QString(50, QLatin1Char('c')));

        legend->txtLegend[0]->selectAll();
        QTest::keyClicks(legend->txtLegend[0], QStringLiteral("Unsaved"));
        // Exit discards the typing, so the first text stays the single space made on opening.
        QTest::mouseClick(legend->cmdExit, Qt::LeftButton);
        QCOMPARE(legendRow(MapFixture::System).at(0), QStringLiteral(" "));

        // Another system sharing the same maps keeps a legend of its own.
        addSystem(4, QStringLiteral("North Site"));
        // With system 4 open, the reopened window makes a blank row for system 4 instead of
        // showing the fixture system's legend.
        Shared().CurrentSystemID = 4;
        legend = WindowRegistry::instance().show<frmMapLegend>(QStringLiteral("frmMapLegend"));
        QCOMPARE(legend->txtLegend[7]->text(), QStringLiteral(" "));
        QCOMPARE(legendRows(4), 1);
    }

    // Another workstation (its own connection to the key-system file) saves the legend, deletes it, or deletes it and
    // stores it again under its row number as its legend window does when it opens, while this window shows the legend:
    // Save writes nothing, says so, and the window shows the legend as the file holds it (a legend gone is made again
    // of blanks, as opening the window makes it).
    void legendChangedAtAnotherWorkstation_data() {
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QString>("storedAgain");
        QTest::newRow("changed") << false << "Exits";
        QTest::newRow("deleted") << true << QString();
        QTest::newRow("deleted and stored again") << true << " ";
    }
    void legendChangedAtAnotherWorkstation() {
        QFETCH(bool, deleted);
        QFETCH(QString, storedAgain);
        MapFixture f;
        QVERIFY(f.ok());
        addLegendRow(MapFixture::System, QStringLiteral("Fire exits"));
        // The row number is kept so that a deleted legend can be stored again under the same
        // rowid.
        const qint64 row =
            Shared()
                .KeySystemDB
                ->scalar(QStringLiteral("SELECT rowid FROM Activity WHERE SystemNumber = ?"), {MapFixture::System})
                .toLongLong();
        auto* legend = WindowRegistry::instance().show<frmMapLegend>(QStringLiteral("frmMapLegend"));
        QCOMPARE(legend->txtLegend[0]->text(), QStringLiteral("Fire exits"));
        auto other = Database::open(f.installation.files.keySystemPath());
        QVERIFY(other);
        // There are three cases: Form is changed to Exits; the row is deleted; or the row is
        // deleted and stored again at the same rowid with a single space, as a freshly opened
        // window makes it.
        if (deleted)
            QVERIFY(other->exec(QStringLiteral("DELETE FROM Activity WHERE rowid = ?"), {row}));
        if (!storedAgain.isNull()) {
            QVERIFY(other->exec(
                deleted ? QStringLiteral("INSERT INTO Activity (rowid, SystemNumber, Form) VALUES (?, ?, ?)")
                        : QStringLiteral("UPDATE Activity SET Form = ? WHERE rowid = ? AND SystemNumber = ?"),
                deleted ? QVariantList{row, MapFixture::System, storedAgain}
                        : QVariantList{storedAgain, row, MapFixture::System}));
        }
        legend->txtLegend[2]->selectAll();
        QTest::keyClicks(legend->txtLegend[2], QStringLiteral("Store rooms"));
        QTest::mouseClick(legend->cmdSave, Qt::LeftButton);

        // Save refuses with one changed-meanwhile message naming the map legend.
        QCOMPARE(f.installation.messages.texts(),
                 QStringList{ChangedMeanwhileMessage(QStringLiteral("The map legend"))});
        // A deleted legend is made again of blanks, so box 0 then shows a single space.
        const QString shown = storedAgain.isNull() ? QStringLiteral(" ") : storedAgain;
        QCOMPARE(legendRows(MapFixture::System), 1);
        QCOMPARE(legendRow(MapFixture::System).at(0), shown);
        QCOMPARE(legend->txtLegend[0]->text(), shown);
        QVERIFY(legendRow(MapFixture::System).at(2) != QStringLiteral("Store rooms"));
        // Typed again over what the window now shows, the text is saved.
        legend->txtLegend[2]->selectAll();
        QTest::keyClicks(legend->txtLegend[2], QStringLiteral("Store rooms"));
        QTest::mouseClick(legend->cmdSave, Qt::LeftButton);
        // The second Save raises no new message and stores the text.
        QCOMPARE(f.installation.messages.texts().size(), 1);
        QCOMPARE(legendRow(MapFixture::System).at(2), QStringLiteral("Store rooms"));
    }

    // The window opened on a system without a legend (a blank one made). Another workstation deletes the system with
    // its legend and makes a new system, which takes the freed number; its legend window makes the same blank legend
    // under the same row number. Save writes nothing into the new system's legend, says the system shown was deleted,
    // and keeps what was typed.
    void legendOfASystemDeletedMeanwhileGoesNowhere_data() {
        QTest::addColumn<QString>("newName");
        QTest::newRow("another name") << "North Site";
        // The second new name differs from Main Campus only by a trailing no-break space.
        QTest::newRow("the name stored with another byte") << "Main Campus\u00A0";
    }
    void legendOfASystemDeletedMeanwhileGoesNowhere() {
        QFETCH(QString, newName);
        MapFixture f;
        QVERIFY(f.ok());
        auto* legend = WindowRegistry::instance().show<frmMapLegend>(QStringLiteral("frmMapLegend"));
        QCOMPARE(legendRows(MapFixture::System), 1);
        // This is the rowid of the blank legend the window made on opening.
        const qint64 row =
            Shared()
                .KeySystemDB
                ->scalar(QStringLiteral("SELECT rowid FROM Activity WHERE SystemNumber = ?"), {MapFixture::System})
                .toLongLong();
        auto other = Database::open(f.installation.files.keySystemPath());
        QVERIFY(other);
        // The other connection deletes the legend and the system, then stores a new system under
        // the same SystemID.
        QVERIFY(other->exec(QStringLiteral("DELETE FROM Activity WHERE SystemNumber = ?"), {MapFixture::System}));
        QVERIFY(other->exec(QStringLiteral("DELETE FROM KeySystem WHERE SystemID = ?"), {MapFixture::System}));
        QVERIFY(other->exec(QStringLiteral("INSERT INTO KeySystem (SystemID, SystemName) VALUES (?, ?)"),
                            {MapFixture::System, newName}));
        Recordset otherLegend;
        // Open and EnsureRow on the other connection make the blank legend the way the window
        // does. The rowid check confirms it took the old row number, so neither the system number
        // nor the row number tells the two legends apart.
        QVERIFY(MapLegendStore::Open(*other, MapFixture::System, otherLegend));
        QVERIFY(MapLegendStore::EnsureRow(*other, MapFixture::System, otherLegend));
        QCOMPARE(
            other->scalar(QStringLiteral("SELECT rowid FROM Activity WHERE SystemNumber = ?"), {MapFixture::System})
                .toLongLong(),
            row);

        legend->txtLegend[3]->selectAll();
        QTest::keyClicks(legend->txtLegend[3], QStringLiteral("Plant rooms"));
        QTest::mouseClick(legend->cmdSave, Qt::LeftButton);

        // Save refuses with the deleted-system message. The new system's box 3 stays a single
        // space, and the window keeps Plant rooms.
        QCOMPARE(f.installation.messages.texts(), QStringList{DeletedSystemMessage()});
        QCOMPARE(legendRows(MapFixture::System), 1);
        QCOMPARE(legendRow(MapFixture::System).at(3), QStringLiteral(" "));
        QCOMPARE(legend->txtLegend[3]->text(), QStringLiteral("Plant rooms"));
    }

    // Another workstation deletes the open system while the map files window shows it: Save stores nothing, says the
    // system was deleted, and the maps shown stay those of the file in use.
    void mapFilesSaveOfASystemDeletedMeanwhile() {
        MapFixture f;
        QVERIFY(f.ok());
        MainPageStandIn::registerAsMainPage();
        SharedState& s = Shared();
        addSystem(4, QStringLiteral("North Site"));
        f.addMap(QStringLiteral("Campus"), QStringLiteral("/m/c.bmp"));
        // System 4's map is stored in the same map file as the fixture's Campus.
        s.MapDB->exec(QStringLiteral("INSERT INTO Map (MapName, MapPath, SystemNumber) VALUES ('North', '/n.bmp', 4)"));
        auto* window = WindowRegistry::instance().show<frmMapFiles>(QStringLiteral("frmMapFiles"));
        QVERIFY(window);
        auto other = Database::open(f.installation.files.keySystemPath());
        // The open system is deleted before system 4 is chosen, so the refusal comes only at Save.
        QVERIFY(other && other->exec(QStringLiteral("DELETE FROM KeySystem WHERE SystemID = ?"), {MapFixture::System}));

        const QRect north = window->lstSystems->visualItemRect(window->lstSystems->item(1));
        QTest::mouseClick(window->lstSystems->viewport(), Qt::LeftButton, {}, north.center());
        QCOMPARE(window->txtMapFileID->text(), QStringLiteral("4"));
        // Save takes the map file of MapFolder, as in mapFilesSave.
        s.MapFolder = f.installation.files.folder();
        QTest::mouseClick(window->cmdSave, Qt::LeftButton);
        QCOMPARE(f.installation.messages.texts(), QStringList{DeletedSystemMessage()});
        // The maps shown stay the open system's: MapFileSystemID keeps its number, and MapRS holds
        // only Campus.
        QCOMPARE(s.MapFileSystemID, QString::number(MapFixture::System));
        QCOMPARE(s.MapRS.recordCount(), 1);
        s.MapRS.moveFirst();
        QCOMPARE(MapText::ShownName(s.MapRS.text(MapTable::MapName)).trimmed(), QStringLiteral("Campus"));
    }

    // The systems listed, a Save that switches the maps shown, and a file without a Map table refused.
    void mapFilesSave() {
        MapFixture f;
        QVERIFY(f.ok());
        MainPageStandIn::registerAsMainPage();
        SharedState& s = Shared();
        addSystem(3, QStringLiteral("Main Campus"));
        addSystem(4, QStringLiteral("North Site"));
        f.addMap(QStringLiteral("Campus"), QStringLiteral("/m/c.bmp"));
        s.MapDB->exec(QStringLiteral("INSERT INTO Map (MapName, MapPath, SystemNumber) VALUES ('North', '/n.bmp', 4)"));
        auto* window = WindowRegistry::instance().show<frmMapFiles>(QStringLiteral("frmMapFiles"));
        QVERIFY(window);
        // The open system is 3, and it has no map file stored.
        QCOMPARE(window->txtMapFile->text(), QString());
        QCOMPARE(window->txtMapFileID->text(), QStringLiteral("3"));
        QCOMPARE(window->lstSystems->count(), 2);
        QCOMPARE(window->lstSystems->item(1)->text(), QStringLiteral("4 - North Site"));
        QVERIFY(!window->cmdImportMaps->isEnabled());

        // A file that holds no Map table: nothing changes.
        f.installation.messages.text(f.installation.files.keySystemPath());
        QTest::mouseClick(window->cmdBrowse, Qt::LeftButton);
        QCOMPARE(window->txtMapFile->text(), f.installation.files.keySystemPath());
        // Save refuses with Select Map File: nothing is stored in MapFile, and MapRS is unchanged.
        QTest::mouseClick(window->cmdSave, Qt::LeftButton);
        QCOMPARE(f.installation.messages.last().text, QStringLiteral("Select Map File"));
        QVERIFY(s.KeySystemDB->scalar(QStringLiteral("SELECT MapFile FROM KeySystem WHERE SystemID = 3")).isNull());
        QCOMPARE(s.MapRS.recordCount(), 1);
        // A cancelled Browse keeps the box.
        QTest::mouseClick(window->cmdBrowse, Qt::LeftButton);
        QCOMPARE(window->txtMapFile->text(), f.installation.files.keySystemPath());

        // The map file of the folder under system 4's number.
        window->txtMapFile->clear();
        const QRect north = window->lstSystems->visualItemRect(window->lstSystems->item(1));
        QTest::mouseClick(window->lstSystems->viewport(), Qt::LeftButton, {}, north.center());
        QCOMPARE(window->txtMapFileID->text(), QStringLiteral("4"));
        s.MapFolder = f.installation.files.folder();
        QTest::mouseClick(window->cmdSave, Qt::LeftButton);
        // Save switches the maps shown to system 4's. MapFileSystemID and MapRS move to system 4,
        // system 3's MapFileID stores 4, and maps are no longer marked unavailable.
        QCOMPARE(s.MapFileSystemID, QStringLiteral("4"));
        QCOMPARE(s.MapRS.recordCount(), 1);
        s.MapRS.moveFirst();
        QCOMPARE(s.MapRS.text(MapTable::MapName), QStringLiteral("North"));
        QCOMPARE(s.KeySystemDB->scalar(QStringLiteral("SELECT MapFileID FROM KeySystem WHERE SystemID = 3")).toInt(),
                 4);
        QVERIFY(!s.MapsUnavailable);

        // 0 stands for the open system.
        window->txtMapFileID->selectAll();
        // Saved this way, MapFileSystemID goes back to the open system's number.
        QTest::keyClicks(window->txtMapFileID, QStringLiteral("0"));
        QTest::mouseClick(window->cmdSave, Qt::LeftButton);
        QCOMPARE(s.MapFileSystemID, QStringLiteral("3"));

        // Done unloads the window and leaves frmMain shown when there is one.
        QTest::mouseClick(window->cmdDone, Qt::LeftButton);
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("frmMapFiles")));
        QVERIFY(WindowRegistry::instance().window(QStringLiteral("frmMain")) == nullptr ||
                !WindowRegistry::instance().window(QStringLiteral("frmMain"))->isHidden());
    }

    // The stored folders of the maps and their conversion to a new folder.
    void convertingMapFolders() {
        MapFixture f;
        QVERIFY(f.ok());
        const int a = f.addMap(QStringLiteral("A"), QStringLiteral("/maps/a.bmp"));
        const int b = f.addMap(QStringLiteral("B"), QStringLiteral("/maps/Floor1/b.bmp"));
        f.addMap(QStringLiteral("C"), QStringLiteral("C:\\Maps\\c.bmp"));
        auto* window = WindowRegistry::instance().show<frmMapFiles>(QStringLiteral("frmMapFiles"));
        // The folder frame stays hidden until Convert Path is pressed.
        QVERIFY(!window->frmPath->isVisibleTo(window));
        QTest::mouseClick(window->cmdConvertPath, Qt::LeftButton);
        QVERIFY(window->frmPath->isVisibleTo(window));
        // The three stored folders are listed, with the backslash one last.
        QCOMPARE(window->lstPaths->count(), 3);
        QCOMPARE(window->lstPaths->item(2)->text(), QStringLiteral("C:\\Maps\\"));

        // Without a chosen folder nothing is asked or changed.
        QTest::mouseClick(window->cmdConvert, Qt::LeftButton);
        // Only one message appears, and the Cancel button reads Done.
        QCOMPARE(f.installation.messages.shown().size(), 1);
        QCOMPARE(window->cmdCancel->text(), QStringLiteral("Done"));

        QTest::mouseClick(window->lstPaths->viewport(), Qt::LeftButton, {},
                          window->lstPaths->visualItemRect(window->lstPaths->item(0)).center());
        // Choosing a folder copies it into the new-path box, where it is then typed over.
        QCOMPARE(window->txtNewPath->text(), QStringLiteral("/maps/"));
        window->txtNewPath->selectAll();
        QTest::keyClicks(window->txtNewPath, QStringLiteral("/newmaps"));
        // Answering No to the question leaves every path as it was.
        f.installation.messages.answer(Messages::Answer::No);
        QTest::mouseClick(window->cmdConvert, Qt::LeftButton);
        QCOMPARE(f.mapField(a, "MapPath").toString(), QStringLiteral("/maps/a.bmp"));

        // Yes confirms the question and Ok closes the message that follows. The typed /newmaps
        // gains its trailing slash, and both maps under /maps/ move.
        f.installation.messages.answer(Messages::Answer::Yes).answer(Messages::Answer::Ok);
        QTest::mouseClick(window->cmdConvert, Qt::LeftButton);
        QCOMPARE(window->txtNewPath->text(), QStringLiteral("/newmaps/"));
        QCOMPARE(f.mapField(a, "MapPath").toString(), QStringLiteral("/newmaps/a.bmp"));
        QCOMPARE(f.mapField(b, "MapPath").toString(), QStringLiteral("/newmaps/Floor1/b.bmp"));
        // The list is refreshed with the new folder in place of the old one.
        QCOMPARE(window->lstPaths->item(0)->text(), QStringLiteral("/newmaps/"));
        // Cancel, labelled Done, hides the frame and takes back its own label.
        QTest::mouseClick(window->cmdCancel, Qt::LeftButton);
        QCOMPARE(window->cmdCancel->text(), QStringLiteral("Cancel"));
        QVERIFY(!window->frmPath->isVisibleTo(window));
    }
};

QTEST_MAIN(TestMapSideWindows)
#include "tst_mapsidewindows.moc"
