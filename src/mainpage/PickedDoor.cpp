/*
 * Carries a picked door from a list line to the doors window. PickedDoorOf packs the current row's
 * row id and label as read. IsStoredDoor checks that the same row of the system still holds that
 * label. OpenPickedDoor runs this check, then shows the doors window and asks it for the row
 * through its showDoorOfRow method. When the door is gone, the caller's list is refilled and a
 * message says so; when the file cannot be read, a different message says that instead.
 */
#include "mainpage/PickedDoor.h"
#include "platform/NameForm.h"

#include "common/FixedWidthText.h"
#include "common/SharedState.h"
#include "common/TableNames.h"
#include "platform/Database.h"
#include "platform/Messages.h"
#include "platform/Recordset.h"
#include "platform/StoredValue.h"
#include "platform/WaitCursor.h"
#include "platform/WindowRegistry.h"

#include <QSqlQuery>

QVariant PickedDoorOf(const Recordset& doors) {
    // Either eof or bof means there is no current row to carry.
    if (!doors.isOpen() || doors.eof() || doors.bof())
        return {};
    return QVariant::fromValue(PickedDoor{doors.rowId(), doors.value(DoorsTable::DoorLabel)});
}

bool IsStoredDoor(Database& db, int system, const PickedDoor& door, bool* read) {
    using D = DoorsTable;
    QSqlQuery stored =
        db.select(QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ? AND %2 = ? AND %3 LIMIT 1")
                      .arg(D::Table, D::SystemNumber, StoredValue::sameAs(D::DoorLabel, door.labelAsRead)),
                  {door.row, system, door.labelAsRead});
    *read = stored.isActive();
    return stored.next();
}

bool OpenPickedDoor(const QVariant& picked, const std::function<void()>& readAgain) {
    SharedState& shared = Shared();
    // A line without a PickedDoor still opens the doors window, but no check runs and the result
    // is false.
    const bool carriesDoor = picked.canConvert<PickedDoor>();
    const PickedDoor door = picked.value<PickedDoor>();
    const QString doorLabel = TrimTrailingBlanks(StoredValue::shownText(door.labelAsRead));
    // gone returns false, so every path that ends in it can return its result directly.
    const auto gone = [&] {
        if (readAgain)
            readAgain();
        WaitCursor::restoreNormal();
        Messages::show(QStringLiteral("The door %1 was deleted at another workstation; the list now shows the file.")
                           .arg(WithoutDirectionControls(doorLabel)));
        return false;
    };
    // Another workstation may have deleted the door since the list was read.
    if (carriesDoor && shared.KeySystemDB) {
        Database& db = *shared.KeySystemDB;
        bool read = false;
        const bool stored = IsStoredDoor(db, shared.CurrentSystemID, door, &read);
        if (!read) {
            WaitCursor::restoreNormal();
            Messages::show(db.failureMessage(QStringLiteral("The doors of this key system could not be read")),
                           QStringLiteral("File Access Error"), Messages::Buttons::Ok, Messages::Icon::Exclamation);
            return false;
        }
        if (!stored)
            return gone();
    }
    QWidget* doors = WindowRegistry::instance().show(QStringLiteral("frmDoors"));
    if (!doors || !carriesDoor)
        return false;
    bool shown = false;
    QMetaObject::invokeMethod(doors, "showDoorOfRow", Qt::DirectConnection, Q_RETURN_ARG(bool, shown),
                              Q_ARG(qlonglong, door.row));
    // A door that the window cannot show is handled like a door deleted at another workstation.
    return shown || gone();
}
