#include "LargeInstallation.h"

#include "SuppliedData.h"
#include "common/FixedWidthText.h"
#include "design/CreateKeySystem.h"
#include "fixtures/NewSystemDefinitions.h"
#include "platform/BulkInsert.h"
#include "platform/Database.h"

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
    addKeyHoldersAndDoors();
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

namespace {

const QStringList Buildings{"North", "South", "East", "West", "Library", "Science", "Arts", "Gym"};
const QStringList Rooms{"Office", "Lab", "Storage", "Classroom", "Restroom", "Mechanical", "Lounge", "Conference"};
const QStringList Lastnames{"Smith",     "Johnson",  "Williams",  "Brown", "Jones",  "Garcia",   "Miller", "Davis",
                            "Rodriguez", "Martinez", "Hernandez", "Lopez", "Wilson", "Anderson", "Thomas", "Taylor"};
const QStringList Firstnames{"James", "Mary",      "Robert",  "Patricia", "John",    "Jennifer", "Michael", "Linda",
                             "David", "Elizabeth", "William", "Barbara",  "Richard", "Susan",    "Joseph",  "Jessica"};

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
            const QString keyID = KeyIDText(QStringLiteral("K%1-%2")
                                                .arg(keys[i][1], 3, 10, QLatin1Char('0'))
                                                .arg(keys[i][2], 2, 10, QLatin1Char('0')));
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
    if (!transaction.commit())
        return failed(db->lastError());
    return true;
}
