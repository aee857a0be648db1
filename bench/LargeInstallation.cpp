/*
 * Builds the benchmark installation in a temporary folder. It holds the supplied data files and a
 * pristine copy of the key-system file taken before any system exists. In the working file it
 * creates a standard 7-pin system filled with key IDs, departments, doors, key users and issued
 * units. Every failure is recorded in m_error, and the remaining steps are skipped once one fails.
 * addMapsAndDoors is a separate, later call that writes the map file and pictures and replaces the
 * system's doors; freshKeySystemCopy hands out a numbered copy of the pristine file on each call.
 */
#include "LargeInstallation.h"

#include "SuppliedData.h"
#include "common/FixedWidthText.h"
#include "design/CreateKeySystem.h"
#include "fixtures/NewSystemDefinitions.h"
#include "platform/BulkInsert.h"
#include "platform/Database.h"

#include <QImage>

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QStringList>
#include <array>
#include <vector>

namespace {
const QString PristineName = QStringLiteral("pristine.cy2");
}

LargeInstallation::LargeInstallation() {
    const QString password = QStringLiteral("bench");
    const SuppliedData::Outcome supplied = SuppliedData::createMissing(m_dir.path(), password);
    if (!supplied.error.isEmpty()) {
        m_error = supplied.error;
        return;
    }
    // The pristine file is written before the system is created, so copies made from it hold no
    // system.
    if (!SuppliedData::createFile(QStringLiteral("KeySystem.cy2"), QDir(m_dir.path()).filePath(PristineName), password,
                                  &m_error))
        return;
    auto db = Database::open(keySystemPath(), &m_error);
    if (!db)
        return;
    const CreateOutcome created =
        CreateKeySystem(*db, StandardSystem(QStringLiteral("7"), QString::fromLatin1(MasterKey)));
    if (!created.created) {
        m_error = created.message;
        return;
    }
    // addKeyHoldersAndDoors' result is not checked here because it records its own failure in
    // m_error.
    m_systemID = created.systemID;
    addKeyHoldersAndDoors();
}

QString LargeInstallation::keySystemPath() const {
    return QDir(m_dir.path()).filePath(QStringLiteral("KeySystem.cy2"));
}

QString LargeInstallation::freshKeySystemCopy() {
    // The counter gives each call a new name (copy1.cy2, copy2.cy2, ...). Any existing file is
    // removed first because QFile::copy does not overwrite one.
    const QString path = QDir(m_dir.path()).filePath(QStringLiteral("copy%1.cy2").arg(++m_copies));
    QFile::remove(path);
    QFile::copy(QDir(m_dir.path()).filePath(PristineName), path);
    return path;
}

QString LargeInstallation::mapPath() const {
    return QDir(m_dir.path()).filePath(QStringLiteral("MapSystem.mcy"));
}

LargeInstallation::Maps LargeInstallation::addMapsAndDoors() {
    Maps maps;
    const QDir folder(QDir(m_dir.path()).filePath(QStringLiteral("maps")));
    QDir().mkpath(folder.path());
    // Each picture is white with a dark grey line every 40 rows, saved as BMP in the maps folder.
    // Its path is what the Map rows store.
    const auto picture = [&](const QString& name, int width, int height) {
        QImage image(width, height, QImage::Format_RGB888);
        image.fill(Qt::white);
        for (int y = 0; y < height; y += 40) // a floor plan's walls
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, qRgb(40, 40, 40));
        const QString path = folder.filePath(name);
        image.save(path, "BMP");
        return path;
    };
    const QString parentPicture = picture(QStringLiteral("parent.bmp"), 500, 400);
    const QString largePicture = picture(QStringLiteral("large.bmp"), 1500, 1200);
    maps.hugePicture = picture(QStringLiteral("huge.bmp"), 6000, 4800);

    auto mapDB = Database::open(mapPath(), &m_error);
    if (!mapDB)
        return maps;
    {
        Transaction transaction(*mapDB);
        BulkInsert insert(*mapDB, QStringLiteral("Map"),
                          {"MapID", "MapName", "MapPath", "MapParentID", "ParentX", "ParentY", "MapAbove", "MapBelow",
                           "SystemNumber"});
        // IDs run without gaps: parent k gets 25k + 1 and its children the next 24. So the first
        // parent is 1, its first two children are 2 and 3, and the 40 parents with their children
        // end at ID 1000.
        int id = 0;
        for (int parent = 0; parent < 40; ++parent) {
            const int parentID = ++id;
            insert.bind(0, parentID);
            insert.bind(1, QStringLiteral("Building %1").arg(parent, 3, 10, QLatin1Char('0')).leftJustified(45) +
                               QStringLiteral(" %1").arg(m_systemID));
            insert.bind(2, parentPicture);
            insert.bind(3, 0);
            insert.bind(4, 0);
            insert.bind(5, 0);
            // Parents pair up as floors: parent 0 (ID 1) has MapAbove 26, and parent 1 (ID 26) has
            // MapBelow 1.
            insert.bind(6, parent % 2 == 0 ? parentID + 25 : 0);
            insert.bind(7, parent % 2 == 1 ? parentID - 25 : 0);
            insert.bind(8, m_systemID);
            insert.insertRow();
            for (int child = 0; child < 24; ++child) {
                const int childID = ++id;
                // Only maps 2 and 3 get the large and huge pictures, matching largeMap and hugeMap
                // set below. Every other child reuses the parent's picture.
                const QString path = childID == 2 ? largePicture : childID == 3 ? maps.hugePicture : parentPicture;
                insert.bind(0, childID);
                insert.bind(1, QStringLiteral("Building %1 room %2")
                                       .arg(parent, 3, 10, QLatin1Char('0'))
                                       .arg(child)
                                       .leftJustified(45) +
                                   QStringLiteral(" %1").arg(m_systemID));
                insert.bind(2, path);
                insert.bind(3, parentID);
                // Children sit on a five-column grid inside the parent's 500 x 400 picture: for
                // children 0 to 23, x runs 50 to 450 and y runs 40 to 360.
                insert.bind(4, 100 * (child % 5) + 50);
                insert.bind(5, 80 * (child / 5) + 40);
                insert.bind(6, 0);
                insert.bind(7, 0);
                insert.bind(8, m_systemID);
                insert.insertRow();
            }
        }
        // Closing this block ends the map file's insert and transaction before the key-system file
        // is opened.
        transaction.commit();
        maps.largeMap = 2;
        maps.hugeMap = 3;
    }

    auto keyDB = Database::open(keySystemPath(), &m_error);
    if (!keyDB)
        return maps;
    maps.keyID = QStringLiteral("AA1").leftJustified(12);
    Transaction transaction(*keyDB);
    // The system's 20,000 doors become the maps' doors: 350 on each of the two large maps.
    keyDB->exec(QStringLiteral("DELETE FROM Doors WHERE SystemNumber = ?"), {m_systemID});
    BulkInsert insert(*keyDB, QStringLiteral("Doors"),
                      {"SystemNumber", "DoorID", "DoorLabel", "DoorDescription", "DoorLocation", "CutsLabel", "Text1",
                       "Text2", "Sing1", "Sing2", "Crosskeyed", "Coordx", "CoordY", "LinkMapID"});
    for (int door = 1; door <= 20000; ++door) {
        const bool onLarge = door <= 350;
        const bool onHuge = door > 350 && door <= 700;
        // Doors after 700 are spread over map IDs 4 to 993 by door % 990.
        const int map = onLarge ? maps.largeMap : onHuge ? maps.hugeMap : 4 + door % 990;
        // The doors of the 1500 x 1200 map lie in its top left 500 x 400 part, all in view when it opens.
        const int range = onHuge ? 5900 : onLarge ? 460 : 450;
        insert.bind(0, m_systemID);
        insert.bind(1, qint64(m_systemID) * 10000 + door);
        insert.bind(2, QStringLiteral("D%1").arg(door, 5, 10, QLatin1Char('0')));
        insert.bind(3, QStringLiteral("Door %1").arg(door));
        insert.bind(4, QStringLiteral("Floor %1").arg(door % 7));
        // Every 20th door is keyed to maps.keyID. The others get K0 .. K499 by door % 500, padded
        // to 12 characters.
        insert.bind(5, door % 20 == 0 ? maps.keyID : QStringLiteral("K%1").arg(door % 500).leftJustified(12));
        insert.bind(6, QStringLiteral("Lever"));
        insert.bind(7, QStringLiteral("Closer"));
        insert.bind(8, 0xFFFF00);
        insert.bind(9, 1);
        insert.bind(10, 0);
        // Coordinates keep a 20-pixel margin. On the huge map x runs 20 to 5919 and y runs 20 to
        // 4739 (y range 5900 * 4 / 5 = 4720), inside 6000 x 4800. On the large map x stays under
        // 480 and y under 380.
        insert.bind(11, 20 + (door * 37) % range);
        insert.bind(12, 20 + (door * 53) % (onLarge ? 360 : range * 4 / 5));
        insert.bind(13, map);
        insert.insertRow();
    }
    transaction.commit();
    return maps;
}

namespace {

const QStringList Buildings{"North", "South", "East", "West", "Library", "Science", "Arts", "Gym"};
const QStringList Rooms{"Office", "Lab", "Storage", "Classroom", "Restroom", "Mechanical", "Lounge", "Conference"};
const QStringList Lastnames{"Smith",     "Johnson",  "Williams",  "Brown", "Jones",  "Garcia",   "Miller", "Davis",
                            "Rodriguez", "Martinez", "Hernandez", "Lopez", "Wilson", "Anderson", "Thomas", "Taylor"};
const QStringList Firstnames{"James", "Mary",      "Robert",  "Patricia", "John",    "Jennifer", "Michael", "Linda",
                             "David", "Elizabeth", "William", "Barbara",  "Richard", "Susan",    "Joseph",  "Jessica"};

// The building cycles with i, so departmentName(9) is "DEPT SOUTH 09".
QString departmentName(int i) {
    return QStringLiteral("DEPT %1 %2").arg(Buildings[i % Buildings.size()].toUpper()).arg(i, 2, 10, QLatin1Char('0'));
}

} // namespace

bool LargeInstallation::addKeyHoldersAndDoors() {
    auto db = Database::open(keySystemPath(), &m_error);
    if (!db)
        return false;
    Transaction transaction(*db);
    const auto failed = [&](const QString& why) {
        m_error = why;
        return false;
    };

    // Every change key gets a key ID, a description and a department, and its row in the key-ID register.
    std::vector<QString> keyIDs;
    {
        // Selects positions under 80 whose remainder by 5 is not 4. All rows are read and the
        // query finished before any update, so no select on Patterns stays open while its rows
        // change.
        QSqlQuery changeKeys = db->select(QStringLiteral("SELECT rowid, PageNumber, Position FROM Patterns WHERE "
                                                         "SystemNumber = ? AND Position < 80 AND Position % 5 <> 4 "
                                                         "ORDER BY PageNumber, Position"),
                                          {m_systemID});
        std::vector<std::array<qint64, 3>> keys;
        while (changeKeys.next())
            keys.push_back(
                {changeKeys.value(0).toLongLong(), changeKeys.value(1).toLongLong(), changeKeys.value(2).toLongLong()});
        changeKeys.finish();
        for (size_t i = 0; i < keys.size(); ++i) {
            const int n = int(i);
            // Built from page and position, so page 7 position 12 gives K007-12 before KeyIDText
            // is applied.
            const QString keyID = KeyIDText(QStringLiteral("K%1-%2")
                                                .arg(keys[i][1], 3, 10, QLatin1Char('0'))
                                                .arg(keys[i][2], 2, 10, QLatin1Char('0')));
            // For n = 9 this gives building South, room Lab (n / 8 = 1), number 109 and floor 5.
            const QString description = QStringLiteral("%1 %2 %3 floor %4")
                                            .arg(Buildings[n % Buildings.size()], Rooms[(n / 8) % Rooms.size()])
                                            .arg(100 + n % 700)
                                            .arg(1 + n % 5);
            if (!db->exec(QStringLiteral("UPDATE Patterns SET Label = ?, Description = ?, Department = ? "
                                         "WHERE rowid = ?"),
                          {keyID, description, DepartmentText(departmentName(n % DepartmentCount)), keys[i][0]}))
                return failed(db->lastError());
            keyIDs.push_back(keyID);
        }
    }
    // Registers only the system's Patterns rows whose Label does not begin with a space.
    if (!db->exec(QStringLiteral("INSERT INTO AllKeys (SystemNumber, KeyID, Cuts, Position, PageNumber, KeyWay, "
                                 "CustomCuts) SELECT SystemNumber, Label, Cuts, Position, PageNumber, KeyWay, "
                                 "'12/01/2026' FROM Patterns WHERE SystemNumber = ? AND Label NOT LIKE ' %'"),
                  {m_systemID}))
        return failed(db->lastError());

    BulkInsert departments(*db, QStringLiteral("Department"),
                           {QStringLiteral("SystemNumber"), QStringLiteral("Department")});
    for (int i = 0; i < DepartmentCount; ++i) {
        departments.bind(0, m_systemID);
        departments.bind(1, departmentName(i));
        if (!departments.insertRow())
            return failed(departments.error());
    }

    BulkInsert doors(*db, QStringLiteral("Doors"),
                     {QStringLiteral("SystemNumber"), QStringLiteral("DoorID"), QStringLiteral("DoorLabel"),
                      QStringLiteral("DoorDescription"), QStringLiteral("DoorLocation"), QStringLiteral("CutsLabel")});
    // Door i + 1 gets a label such as D00001 and takes the key IDs in turn, wrapping after the
    // last one.
    for (int i = 0; i < DoorCount; ++i) {
        doors.bind(0, m_systemID);
        doors.bind(1, i + 1);
        doors.bind(2, QStringLiteral("D%1").arg(i + 1, 5, 10, QLatin1Char('0')));
        doors.bind(3, QStringLiteral("%1 door").arg(Rooms[i % Rooms.size()]));
        doors.bind(4, QStringLiteral("%1 wing room %2").arg(Buildings[(i / 3) % Buildings.size()]).arg(100 + i % 900));
        doors.bind(5, keyIDs[size_t(i) % keyIDs.size()]);
        if (!doors.insertRow())
            return failed(doors.error());
    }

    BulkInsert users(*db, QStringLiteral("KeyUsers"),
                     {QStringLiteral("SystemNumber"), QStringLiteral("UserIDNumber"), QStringLiteral("Lastname"),
                      QStringLiteral("Firstname"), QStringLiteral("Department")});
    for (int i = 0; i < KeyUserCount; ++i) {
        users.bind(0, m_systemID);
        users.bind(1, QStringLiteral("E%1").arg(i + 1, 5, 10, QLatin1Char('0')));
        // The surname carries how many times the list has wrapped, so user 0 is Smith0 and user 16
        // is Smith1. First names change every three users.
        users.bind(2, Lastnames[i % Lastnames.size()] + QString::number(i / Lastnames.size()));
        users.bind(3, Firstnames[(i / 3) % Firstnames.size()]);
        users.bind(4, departmentName(i % DepartmentCount));
        if (!users.insertRow())
            return failed(users.error());
    }

    // Each unit is numbered in the system, made for a key ID and issued to a user (three units per user).
    BulkInsert units(*db, QStringLiteral("KeyUnit"),
                     {QStringLiteral("SystemNumber"), QStringLiteral("UnitIDNumber"), QStringLiteral("UnitID"),
                      QStringLiteral("KeyID")});
    BulkInsert issued(*db, QStringLiteral("UsertoUnit"),
                      {QStringLiteral("SystemNumber"), QStringLiteral("UTUID"), QStringLiteral("KeyID"),
                       QStringLiteral("UnitID"), QStringLiteral("UserID")});
    // Each unit's key ID steps seven places through the list. Unit i goes to user E(i % 20000 +
    // 1), so each user gets three of the 60,000 units: units 1, 20001 and 40001 all go to E00001.
    for (int i = 0; i < IssuedUnitCount; ++i) {
        const QString keyID = keyIDs[size_t(i * 7) % keyIDs.size()];
        const QString unitID = QString::number(i + 1);
        units.bind(0, m_systemID);
        units.bind(1, i + 1);
        units.bind(2, unitID);
        units.bind(3, keyID);
        issued.bind(0, m_systemID);
        issued.bind(1, i + 1);
        issued.bind(2, keyID);
        issued.bind(3, unitID);
        issued.bind(4, QStringLiteral("E%1").arg(i % KeyUserCount + 1, 5, 10, QLatin1Char('0')));
        if (!units.insertRow())
            return failed(units.error());
        if (!issued.insertRow())
            return failed(issued.error());
    }
    // Any failure above returns before this point, leaving the transaction uncommitted.
    if (!transaction.commit())
        return failed(db->lastError());
    return true;
}
