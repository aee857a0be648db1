#pragma once

#include "common/SharedState.h"
#include "common/TableNames.h"
#include "fixtures/OpenedInstallation.h"
#include "maps/MapText.h"
#include "maps/MapWindows.h"
#include "platform/Database.h"
#include "shell/TickSource.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

// An installation with key system 3 and its map file open as the main page opens it (MapRS on the maps of system 3,
// DoorsRS on its doors), a map folder of its own, hand-driven timer ticks, and helpers that add maps, doors and
// pictures.
class MapFixture {
public:
    static constexpr int System = 3;

    MapFixture() {
        TickSource::setFactory([](QObject* parent) { return new ManualTickSource(parent); });
        RegisterMapWindows();
        SharedState& s = Shared();
        OpenedInstallation::grantAllRights();
        s.CurrentSystemID = System;
        s.MapFileSystemID = QString::number(System);
        s.MapFolder = mapFolder();
        QDir().mkpath(mapFolder());
        // The map folder of the settings (row 2), which the map window reads at each activation.
        s.SettingsDB->exec(QStringLiteral("UPDATE SystemInfo SET NetworkPath = ? WHERE rowid = (SELECT rowid FROM "
                                          "SystemInfo ORDER BY rowid LIMIT 1 OFFSET 1)"),
                           {mapFolder()});
        s.SystemInfoRS.requery();
        s.MapDB = Database::open(installation.files.mapPath());
        // The key system the maps belong to: a map is stored only for a system of the key-system file.
        s.KeySystemDB->exec(QStringLiteral("INSERT INTO KeySystem (SystemID, SystemName) VALUES (?, 'Main Campus')"),
                            {System});
        reopen();
    }
    ~MapFixture() { TickSource::setFactory({}); }

    bool ok() const { return installation.ok() && Shared().MapDB && Shared().KeySystemDB; }
    QString mapFolder() const { return QDir(installation.files.folder()).filePath(QStringLiteral("maps")); }

    // Reads the map and door rows again, as the main page and the door window leave them.
    void reopen() {
        SharedState& s = Shared();
        s.MapRS.open(*s.MapDB, MapTable::Table, QStringLiteral("SystemNumber = ?"), {System});
        s.DoorsRS.open(*s.KeySystemDB, DoorsTable::Table, QStringLiteral("SystemNumber = ?"), {System});
    }

    // A white picture of the size in the map folder.
    QString picture(const QString& name, int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        const QString path = QDir(mapFolder()).filePath(name);
        image.save(path, "BMP");
        return path;
    }

    // A 24-bit BMP file of the size that holds only its headers: what it claims to be is known before it is decoded,
    // without the memory a picture that large would take.
    QString headerOnlyPicture(const QString& name, int width, int height) {
        const auto le = [](QByteArray& into, quint32 value, int bytes) {
            for (int i = 0; i < bytes; ++i)
                into.append(char((value >> (8 * i)) & 0xFF));
        };
        const quint32 pixels = quint32((width * 3 + 3) / 4 * 4) * quint32(height);
        QByteArray bmp("BM");
        le(bmp, 54 + pixels, 4);
        le(bmp, 0, 4);
        le(bmp, 54, 4);
        le(bmp, 40, 4);
        le(bmp, quint32(width), 4);
        le(bmp, quint32(height), 4);
        le(bmp, 1, 2);
        le(bmp, 24, 2);
        for (int field = 0; field < 6; ++field)
            le(bmp, 0, 4);
        const QString path = QDir(mapFolder()).filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bmp) != bmp.size())
            return {};
        return path;
    }

    int addMap(const QString& name, const QString& path, int parent = 0, double x = 0, double y = 0, int above = 0,
               int below = 0) {
        Database& db = *Shared().MapDB;
        db.exec(QStringLiteral("INSERT INTO Map (MapName, MapPath, MapParentID, ParentX, ParentY, MapAbove, MapBelow, "
                               "SystemNumber) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {MapText::StoredName(name, System), path, parent, x, y, above, below, System});
        const int id = db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
        reopen();
        return id;
    }

    void addDoor(double doorID, const QString& label, const QString& keyID, double mapID = 0, double x = 0,
                 double y = 0, QVariant color = {}, bool crossKeyed = false, int keyed = 1) {
        Shared().KeySystemDB->exec(
            QStringLiteral("INSERT INTO Doors (SystemNumber, DoorID, DoorLabel, DoorDescription, DoorLocation, "
                           "CutsLabel, Text1, Text2, Sing1, Sing2, Crosskeyed, Coordx, CoordY, LinkMapID) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {System, doorID, label, QStringLiteral("Desc ") + label, QStringLiteral("Loc ") + label,
             keyID.leftJustified(12, QLatin1Char(' ')), QStringLiteral("Lever"), QStringLiteral("Closer"), color, keyed,
             crossKeyed ? 1 : 0, x, y, mapID});
        reopen();
    }

    QVariant mapField(int mapID, const QString& field) {
        return Shared().MapDB->scalar(QStringLiteral("SELECT \"%1\" FROM Map WHERE MapID = ?").arg(field), {mapID});
    }
    QVariant doorField(double doorID, const QString& field) {
        return Shared().KeySystemDB->scalar(QStringLiteral("SELECT \"%1\" FROM Doors WHERE DoorID = ?").arg(field),
                                            {doorID});
    }
    int mapCount() { return Shared().MapDB->scalar(QStringLiteral("SELECT COUNT(*) FROM Map")).toInt(); }

    OpenedInstallation installation;
};
