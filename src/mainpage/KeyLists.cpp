/*
 * Builds the fixed-width lines of the key-ID, door and holder lists, and reads a clicked holder
 * line back by character position. It also holds the rules that decide which key IDs are blank or
 * equal, and the cut masks that tie a master to the keys it opens.
 */
#include "mainpage/KeyLists.h"

#include "common/FixedWidthText.h"
#include "common/PageCellModel.h"
#include "mainpage/KeyDescriptionText.h"
#include "platform/NameForm.h"
#include "platform/TextPlaces.h"

// Direction controls are stripped before trailing blanks are trimmed, so the width counts only
// shown characters. An empty list gives 0.
int KeyIDColumnWidth(const QStringList& labels) {
    int width = 0;
    for (const QString& label : labels)
        width = qMax(width, TrimTrailingBlanks(WithoutDirectionControls(label)).size());
    return width;
}

// The head is width + 1 + 6 characters long, whatever the lengths of the label and department.
QString KeyIDLineHead(const QString& label, const QString& department, int width) {
    return PadCut(WithoutDirectionControls(label), width) + QLatin1Char(' ') +
           PadCut(WithoutDirectionControls(department), 6);
}

ListLine KeyIDLine(const QString& label, const QString& department, const QString& description, int width) {
    return FieldsLine(KeyIDLineHead(label, department, width) + QStringLiteral("  "),
                      {OneLineDescription(description)});
}

// An empty label or one that starts with two blanks is never listed. Positions from
// FirstUnplacedPosition upwards are never listed either.
bool ListsKeyID(const QString& label, int position, const NameSearch& search) {
    const QString head = label.left(2);
    if (head.isEmpty() || head == QLatin1String("  ") || position >= FirstUnplacedPosition)
        return false;
    return search.matches(label);
}

bool ListsKeyID(const QString& label, int position, const QString& search) {
    return ListsKeyID(label, position, NameSearch(search));
}

// Four blanks are appended so that a one-character ID counts too: "A" gives "A " and is not blank,
// while " " gives two blanks and is blank.
bool IsBlankKeyID(const QString& keyID) {
    return keyID.isEmpty() || (keyID + QStringLiteral("    ")).left(2) == QLatin1String("  ");
}

ListLine DoorLine(const QString& doorLabel, const QString& description) {
    return FieldsLine(WithoutDirectionControls(doorLabel) + QLatin1String("     "), {description});
}

bool SameKeyID(const QString& a, const QString& b) {
    return TrimTrailingBlanks(a) == TrimTrailingBlanks(b);
}

// Example: "AA1" is padded to KeyIDWidth. An ID still longer than KeyIDWidth after trimming stays
// whole, so it never matches a cut-down form.
QString KeyIDMatchKey(const QString& keyID) {
    if (keyID.size() == KeyIDWidth)
        return keyID;
    const QString trimmed = TrimTrailingBlanks(keyID);
    return trimmed.size() <= KeyIDWidth ? PadCut(trimmed, KeyIDWidth) : trimmed;
}

// Masters are 4, 9, 14 and so on (position % 5 == 4), plus every position from 79 upwards; 10, for
// instance, is not a master.
bool IsMasterForDoors(int position) {
    return position >= 79 || (position >= 4 && position % 5 == 4);
}

QString CutMask(const QString& masterCuts, const QString& systemMaster, int numPins) {
    QString mask;
    for (int i = 0; i < numPins; ++i) {
        // Missing master cuts count as blanks, so a blank in the system master at that place also
        // becomes 'x'. Example: master "3572" against system "3172" gives "x5xx".
        const QChar cut = i < masterCuts.size() ? masterCuts.at(i) : QLatin1Char(' ');
        const bool same = i < systemMaster.size() && systemMaster.at(i) == cut;
        mask += same ? QLatin1Char('x') : cut;
    }
    return mask;
}

// "x5xx" fits "2534", because only place 1 is compared. Cuts shorter than a non-'x' place fail,
// and cuts beyond the mask's length are ignored.
bool FitsCutMask(const QString& mask, const QString& cuts) {
    for (int i = 0; i < mask.size(); ++i) {
        if (mask.at(i) == QLatin1Char('x'))
            continue;
        if (i >= cuts.size() || cuts.at(i) != mask.at(i))
            return false;
    }
    return true;
}

QString HoldersListLine(const QString& unitID, const QString& userID, const QString& lastName,
                        const QString& firstName) {
    return unitID + QStringLiteral(" - ") + WithoutDirectionControls(userID) + Blanks(3) +
           WithoutDirectionControls(lastName) + QLatin1Char(' ') + WithoutDirectionControls(firstName);
}

QString UserIDOfHolderLine(const QString& line) {
    QString userID;
    // Only separators that start at positions 0 to 11 are seen, and the last one wins. Example:
    // "U7 - AB12   X Y" finds one at 2, takes "AB12   X Y", and cuts it at the blank to give
    // "AB12".
    for (int i = 0; i < 12 && i < line.size(); ++i)
        if (line.mid(i, 3) == QLatin1String(" - "))
            userID = line.mid(i + 3, 12);
    const int blank = userID.left(12).indexOf(QLatin1Char(' '));
    return blank < 0 ? userID : userID.left(blank);
}
