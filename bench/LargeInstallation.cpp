#include "LargeInstallation.h"

#include "SuppliedData.h"
#include "design/CreateKeySystem.h"
#include "fixtures/NewSystemDefinitions.h"
#include "platform/BulkInsert.h"
#include "platform/Database.h"

#include <QImage>

#include <QDir>
#include <QFile>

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
    m_systemID = created.systemID;
}

QString LargeInstallation::keySystemPath() const {
    return QDir(m_dir.path()).filePath(QStringLiteral("KeySystem.cy2"));
}

QString LargeInstallation::freshKeySystemCopy() {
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
            insert.bind(6, parent % 2 == 0 ? parentID + 25 : 0);
            insert.bind(7, parent % 2 == 1 ? parentID - 25 : 0);
            insert.bind(8, m_systemID);
            insert.insertRow();
            for (int child = 0; child < 24; ++child) {
                const int childID = ++id;
                const QString path = childID == 2 ? largePicture : childID == 3 ? maps.hugePicture : parentPicture;
                insert.bind(0, childID);
                insert.bind(1, QStringLiteral("Building %1 room %2")
                                       .arg(parent, 3, 10, QLatin1Char('0'))
                                       .arg(child)
                                       .leftJustified(45) +
                                   QStringLiteral(" %1").arg(m_systemID));
                insert.bind(2, path);
                insert.bind(3, parentID);
                insert.bind(4, 100 * (child % 5) + 50);
                insert.bind(5, 80 * (child / 5) + 40);
                insert.bind(6, 0);
                insert.bind(7, 0);
                insert.bind(8, m_systemID);
                insert.insertRow();
            }
        }
        transaction.commit();
        maps.largeMap = 2;
        maps.hugeMap = 3;
    }

    auto keyDB = Database::open(keySystemPath(), &m_error);
    if (!keyDB)
        return maps;
    maps.keyID = QStringLiteral("AA1").leftJustified(12);
    Transaction transaction(*keyDB);
    BulkInsert insert(*keyDB, QStringLiteral("Doors"),
                      {"SystemNumber", "DoorID", "DoorLabel", "DoorDescription", "DoorLocation", "CutsLabel", "Text1",
                       "Text2", "Sing1", "Sing2", "Crosskeyed", "Coordx", "CoordY", "LinkMapID"});
    for (int door = 1; door <= 20000; ++door) {
        const bool onLarge = door <= 350;
        const bool onHuge = door > 350 && door <= 700;
        const int map = onLarge ? maps.largeMap : onHuge ? maps.hugeMap : 4 + door % 990;
        // The doors of the 1500 x 1200 map lie in its top left 500 x 400 part, all in view when it opens.
        const int range = onHuge ? 5900 : onLarge ? 460 : 450;
        insert.bind(0, m_systemID);
        insert.bind(1, qint64(m_systemID) * 10000 + door);
        insert.bind(2, QStringLiteral("D%1").arg(door, 5, 10, QLatin1Char('0')));
        insert.bind(3, QStringLiteral("Door %1").arg(door));
        insert.bind(4, QStringLiteral("Floor %1").arg(door % 7));
        insert.bind(5, door % 20 == 0 ? maps.keyID : QStringLiteral("K%1").arg(door % 500).leftJustified(12));
        insert.bind(6, QStringLiteral("Lever"));
        insert.bind(7, QStringLiteral("Closer"));
        insert.bind(8, 0xFFFF00);
        insert.bind(9, 1);
        insert.bind(10, 0);
        insert.bind(11, 20 + (door * 37) % range);
        insert.bind(12, 20 + (door * 53) % (onLarge ? 360 : range * 4 / 5));
        insert.bind(13, map);
        insert.insertRow();
    }
    transaction.commit();
    return maps;
}
