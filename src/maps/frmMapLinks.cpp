/*
 * Handles the map window's new-map frame, links between maps and map deletion. The load,
 * link-to-map, link-above and link-below buttons each require PermIssueKeys and open frNewMap with
 * a mode in m_linkMode. ApplyMapChoice reads that mode and the checked option. Options 0–2 are
 * blank templates, 3 is a picture file and 4 is a line of lstLink. It then either stores a new map
 * through MapRecords::Add or links an existing one through SetParent or LinkFloors, and shows the
 * result. The members m_shownParentID, m_childLinkX/Y and m_previousMapID carry state between
 * these calls and the map display. Failures go through reportFailure, which restores the normal
 * cursor before the message.
 */
#include "common/SharedState.h"
#include "maps/MapPictureFiles.h"
#include "maps/MapRecords.h"
#include "maps/MapText.h"
#include "maps/frmMap.h"
#include "maps/frmMapParts.h"
#include "platform/Messages.h"
#include "platform/WaitCursor.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using frmMapParts::LineID;

// --- map records: the new-map frame, links and deletion

void frmMap::openLinkFrame(const QString& mode) {
    // The mode ("New", "Map", "Above" or "Below") is read by ApplyMapChoice when the frame's
    // choice is applied.
    m_linkMode = mode;
    frNewMap->show();
    frNewMap->raise();
}

void frmMap::removeShownFromLinkList() {
    const int shown = shownMapID();
    // The list is walked from the end so that removing a line does not shift lines not yet
    // checked; with no map shown (id 0), nothing is removed.
    for (int i = lstLink->count() - 1; i >= 0; --i) {
        if (shown > 0 && LineID(lstLink->item(i)) == shown)
            delete lstLink->takeItem(i);
    }
}

void frmMap::cmdLoadMap_Click() {
    if (!Shared().PermIssueKeys)
        return;
    openLinkFrame(QStringLiteral("New"));
}

void frmMap::cmdLinktoMap_Click() {
    if (!Shared().PermIssueKeys || !cmdLinktoMap->isEnabled())
        return;
    // The lists are refreshed before the shown map is removed, whereas the Above and Below
    // handlers use the link list as it stands.
    RefreshMapLists();
    removeShownFromLinkList();
    openLinkFrame(QStringLiteral("Map"));
}

void frmMap::cmdLinkAbove_Click() {
    if (!Shared().PermIssueKeys)
        return;
    removeShownFromLinkList();
    openLinkFrame(QStringLiteral("Above"));
}

void frmMap::cmdLinkBelow_Click() {
    if (!Shared().PermIssueKeys)
        return;
    removeShownFromLinkList();
    openLinkFrame(QStringLiteral("Below"));
}

bool frmMap::askNewMapName(const QString& proposed, QString* name) {
    QString answer = proposed;
    // The name is asked again, prefilled with the last answer, until it is free or refused. If
    // "Lobby" is taken, the message appears and the prompt returns with "Lobby".
    for (;;) {
        answer = Messages::input(QStringLiteral("Please enter a unique name to Identify this Map"),
                                 QStringLiteral("Map Name"), answer);
        // An empty answer or one starting with a space counts as cancelling.
        if (answer.isEmpty() || answer.startsWith(QLatin1Char(' ')))
            return false;
        if (!MapRecords::NameTaken(Shared().MapRS, answer)) {
            *name = answer;
            return true;
        }
        Messages::show(
            QStringLiteral("A map named \"%1\" exists already. Please enter another name.").arg(answer.trimmed()), {},
            Messages::Buttons::Ok, Messages::Icon::Exclamation);
    }
}

void frmMap::reportFailure(const QString& what, const QString& error) {
    // The cursor is restored first, so the message is never shown under a wait cursor still alive
    // in the caller.
    WaitCursor::restoreNormal();
    Messages::show(error.isEmpty() ? what : what + QLatin1Char('\n') + error, {}, Messages::Buttons::Ok,
                   Messages::Icon::Exclamation);
}

void frmMap::ApplyMapChoice() {
    SharedState& s = Shared();
    // The frame is hidden first, so every early return below leaves it closed.
    frNewMap->hide();
    if (!s.PermIssueKeys || !s.MapDB || !s.MapRS.isOpen())
        return;
    const int shown = shownMapID();
    const bool asChild = m_linkMode == QLatin1String("Map");
    const bool floorAbove = m_linkMode == QLatin1String("Above");
    const bool floorBelow = m_linkMode == QLatin1String("Below");
    // A child link needs a shown map to act as the parent.
    if (asChild && shown <= 0)
        return;

    int option = 0;
    // The last checked button wins, and with none checked the first blank template (0) is used.
    for (int i = 0; i < 5; ++i) {
        if (optMapType[i]->isChecked())
            option = i;
    }
    int chosen = 0;
    QString picturePath;
    if (option == 4) {
        // The list's current line gives the map; with no line or id 0, nothing happens.
        chosen = int(LineID(lstLink->currentItem()));
        if (chosen <= 0)
            return;
    } else if (option == 3) {
        picturePath = Messages::openFile(QStringLiteral("Load Map"),
                                         QStringLiteral("All Files (*.*)|*.*|Bitmap Files (*.bmp)| *.bmp"),
                                         MapPictureFiles::PictureFolder(s.MapFolder));
        if (picturePath.isEmpty())
            return;
        // Checked from the file's header before anything is written: a picture that cannot be shown is no map.
        const MapPictureFiles::PictureHeader header = MapPictureFiles::ReadPictureHeader(picturePath);
        if (!header.isPicture) {
            reportFailure(QStringLiteral("%1 is not a picture the program can show as a map.")
                              .arg(QDir::toNativeSeparators(picturePath)),
                          {});
            return;
        }
        if (header.tooLarge) {
            reportFailure(QStringLiteral("The picture %1 cannot be shown as a map. %2 The map was not added.")
                              .arg(QDir::toNativeSeparators(picturePath), MapPictureFiles::TooLargeText(header)),
                          {});
            return;
        }
        // A positive id means the picture already has a map record, which is linked below instead
        // of added; otherwise the picture becomes a new map.
        chosen = MapRecords::FindByPath(s.MapRS, picturePath);
    }
    if (chosen > 0 && chosen == shown && (asChild || floorAbove || floorBelow)) {
        reportFailure(QStringLiteral("A map cannot be linked to itself."), {});
        return;
    }

    QString error;
    if (chosen <= 0) {
        // A new map: the name is asked first, so a refused name leaves no file behind.
        QString templatePath;
        QString folder;
        int number = 0;
        QString proposed = MapText::DefaultName(picturePath);
        // Blank templates are copied into the picture folder under a free copy number, where 0
        // means none is left, and the proposed name follows that copy's name.
        if (option < 3) {
            templatePath = MapPictureFiles::TemplatePath(option);
            if (!QFileInfo(templatePath).isFile()) {
                reportFailure(QStringLiteral("The blank map %1 is missing from the program folder.")
                                  .arg(QDir::toNativeSeparators(templatePath)),
                              {});
                return;
            }
            folder = MapPictureFiles::PictureFolder(s.MapFolder);
            number = MapPictureFiles::FreeCopyNumber(folder);
            if (number == 0) {
                reportFailure(QStringLiteral("The map folder %1 has no free map number left.")
                                  .arg(QDir::toNativeSeparators(folder)),
                              {});
                return;
            }
            proposed = MapText::DefaultName(MapText::TemplateCopyName(number));
        }
        QString name;
        if (!askNewMapName(proposed, &name))
            return;
        // The wait cursor lasts to the end of this branch.
        WaitCursor wait;
        if (option < 3) {
            // An empty path means the copy failed, and error says why.
            picturePath = MapPictureFiles::CopyTemplate(templatePath, folder, number, &error);
            if (picturePath.isEmpty()) {
                reportFailure(QStringLiteral("The new map was not made."), error);
                return;
            }
        }
        MapRecords::NewMap map;
        map.storedName = MapText::StoredName(name, s.CurrentSystemID);
        map.path = picturePath;
        // In "Map" mode the new map hangs from the shown map at the door coordinates; otherwise it
        // takes the shown map's parent and the last child-link point.
        map.parentID = asChild ? shown : m_shownParentID;
        map.parentX = asChild ? s.DoorCoordX : m_childLinkX;
        map.parentY = asChild ? s.DoorCoordY : m_childLinkY;
        map.systemNumber = s.MapFileSystemID.toInt();
        // "Above" makes the shown map the new map's floor below it, and "Below" makes it the floor
        // above.
        map.below = floorAbove ? shown : 0;
        map.above = floorBelow ? shown : 0;
        // Without a key-system database nothing is stored, and chosen stays 0, so the failure is
        // reported with an empty error.
        chosen = s.KeySystemDB ? MapRecords::Add(*s.MapDB, s.MapRS, *s.KeySystemDB, map, &error) : 0;
        if (chosen <= 0) {
            reportFailure(QStringLiteral("The new map was not stored."), error);
            showFileAgain(); // a parent or floor deleted meanwhile is no longer shown
            return;
        }
    } else {
        WaitCursor wait;
        bool linked = true;
        // The argument order of LinkFloors differs: in "Above" mode the chosen map follows the
        // shown one, in "Below" mode it comes first. In "New" mode, linked stays true and the
        // existing map is just shown.
        if (asChild)
            linked = MapRecords::SetParent(*s.MapDB, s.MapRS, chosen, shown, s.DoorCoordX, s.DoorCoordY, &error);
        else if (floorAbove && shown > 0)
            linked = MapRecords::LinkFloors(*s.MapDB, s.MapRS, shown, chosen, &error);
        else if (floorBelow && shown > 0)
            linked = MapRecords::LinkFloors(*s.MapDB, s.MapRS, chosen, shown, &error);
        if (!linked) {
            reportFailure(QStringLiteral("The maps were not linked."), error);
            showFileAgain();
            return;
        }
    }
    if (asChild) {
        // These coordinates become the child-link point given to later new maps that are not
        // linked as children.
        m_childLinkX = s.DoorCoordX;
        m_childLinkY = s.DoorCoordY;
    }
    // The map shown so far is recorded before showMap switches to the chosen one.
    m_previousMapID = shown;
    showMap(chosen);
}

void frmMap::cmdRemoveLink_Click() {
    SharedState& s = Shared();
    const int shown = shownMapID();
    if (!s.PermIssueKeys || shown <= 0 || !s.MapDB)
        return;
    QString error;
    if (!MapRecords::RemoveParent(*s.MapDB, s.MapRS, shown, &error)) {
        reportFailure(QStringLiteral("The link to the parent map was not removed."), error);
        return;
    }
    // Once the parent link is gone, the parent button, frame and label are cleared to match.
    m_shownParentID = 0;
    cmdParentMap->setEnabled(false);
    Frame1->hide();
    lblParent->clear();
}

void frmMap::DeleteMap() {
    SharedState& s = Shared();
    const int shown = shownMapID();
    if (!s.PermIssueKeys || shown <= 0 || !s.MapDB)
        return;
    // Two confirmations are asked, and a No to either cancels the deletion.
    if (Messages::askBeforeDeleting(QStringLiteral("Delete Map and all References?"),
                                    QStringLiteral("Delete Map Connections")) == Messages::Answer::No)
        return;
    if (Messages::askBeforeDeleting(QStringLiteral("Are you sure? This will delete the map and all references to it."),
                                    QStringLiteral("Delete Map Name")) == Messages::Answer::No)
        return;
    QString error;
    {
        // The wait cursor ends with this block, before the shown map is cleared and the lists
        // refreshed.
        WaitCursor wait;
        if (!MapRecords::Delete(*s.MapDB, s.MapRS, s.KeySystemDB.get(), s.DoorsRS, shown, &error)) {
            reportFailure(QStringLiteral("The map was not deleted."), error);
            // The lists are refreshed even after a failure, so they show what the file now holds.
            RefreshMapLists();
            return;
        }
    }
    clearShownMap();
    RefreshMapLists();
}
