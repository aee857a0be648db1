/*
 * Builds the doors window's text forms: fixed-width list lines, the tests for which labels are
 * listed, keyable or savable, the keyed caption, and the arithmetic between a DoorID and its
 * per-system sequence. Each function is pure, working only on the values passed in.
 */
#include "doors/DoorLines.h"

#include "common/DescriptionText.h"
#include "common/FixedWidthText.h"
#include "platform/NameForm.h"
#include "platform/OneLineText.h"
#include "platform/TextPlaces.h"

#include <algorithm>
#include <cmath>

ListLine KeyListLine(const QString& label, const QString& description) {
    return FieldsLine(PadCut(WithoutDirectionControls(label), KeyLineLabelWidth), {OneLineDescription(description)});
}

bool IsKeyableLabel(const QString& label, bool master) {
    return !master && !label.isEmpty() && !label.startsWith(QLatin1Char(' '));
}

ListLine DoorListLine(const QString& label, const QString& description) {
    return FieldsLine(PadCut(WithoutDirectionControls(label), DoorLineLabelWidth), {description});
}

bool IsListedDoorLabel(const QString& label) {
    return !label.isEmpty() && !label.startsWith(QLatin1String("  "));
}

bool DoorLabelMatchesSearch(const QString& label, const NameSearch& search) {
    return search.matches(label);
}

bool KeyLabelMatchesSearch(const QString& label, const NameSearch& search) {
    return search.matches(label);
}

QString KeyedCaption(qint64 keyedDate) {
    if (keyedDate == 0)
        return QStringLiteral("Keyed");
    // The number with one leading blank: " yyyymmdd".
    const QString s = QLatin1Char(' ') + QString::number(keyedDate);
    // The leading blank shifts every digit one place on, so mid(5,2) takes the month, right(2) the
    // day and mid(1,4) the year.
    return QStringLiteral("Keyed - ") + s.mid(5, 2) + QLatin1Char('/') + s.right(2) + QLatin1Char('/') + s.mid(1, 4);
}

bool SaveLabelMatches(const QString& typed, const QString& stored) {
    return OneLineName(typed) == OneLineName(stored);
}

bool IsSavableLabel(const QString& typed) {
    return !typed.isEmpty() && typed != QLatin1String(" ");
}

// llround absorbs a double that is not exact; for system 1234, DoorID 12340007 gives 12340007 -
// 12340000 = 7.
qint64 DoorSequenceOf(double doorID, int systemID) {
    return qint64(std::llround(doorID)) - qint64(systemID) * DoorsPerSystem;
}

double DoorIDOf(int systemID, qint64 sequence) {
    return double(qint64(systemID) * DoorsPerSystem + sequence);
}

// For example, a high-water mark of 5 and a stored highest of 9 give 10.
qint64 NextDoorSequence(double doorSequence, qint64 highestStoredSequence) {
    return std::max(qint64(std::llround(doorSequence)), highestStoredSequence) + 1;
}

QString DoorIDText(double doorID) {
    return QString::number(qint64(std::llround(doorID)));
}

QString NewDoorCutsLabel() {
    return Blanks(8);
}

QString RemovedCutsLabel() {
    return Blanks(7);
}

// For example, room 600, whole 250 and kept 100 give max(300, min(250, 500)) = 300, so the
// all-doors list never gets less than half.
int AllDoorsListShare(int room, int whole, int kept) {
    return std::max(room / 2, std::min(whole, room - kept));
}
