/*
 * Builds and trims the blank-padded fixed-width forms of stored key fields. PadCut cuts with
 * LeftWhole and then pads, the width constants choose each field's size, and the Cleared helpers
 * give the blank fields of a cleared record.
 */
#include "common/FixedWidthText.h"

#include "platform/WholeCharacters.h"

QString PadCut(const QString& text, int width) {
    if (width < 1)
        return QString();
    const QString kept = LeftWhole(text, width);
    // LeftWhole can return fewer than width characters, either for a short text or for a character
    // that does not fit whole; the padding below fills the rest.
    if (kept.size() == width)
        return kept;
    return kept + QString(width - kept.size(), QLatin1Char(' '));
}

QString Blanks(int count) {
    return count < 1 ? QString() : QString(count, QLatin1Char(' '));
}

QStringView WithoutTrailingBlanks(QStringView text) {
    qsizetype end = text.size();
    // Only the space character counts here, so a trailing tab or line break stops the scan.
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

QString TrimTrailingBlanks(const QString& text) {
    return text.left(WithoutTrailingBlanks(text).size());
}

QString TrimBlanks(const QString& text) {
    const QString right = TrimTrailingBlanks(text);
    qsizetype start = 0;
    // Leading blanks are skipped after the trailing ones are gone, so an all-blank text ends up
    // empty.
    while (start < right.size() && right.at(start) == QLatin1Char(' '))
        ++start;
    return right.mid(start);
}

QString KeyIDText(const QString& keyID) {
    return PadCut(keyID, KeyIDWidth);
}

QString KeyWayText(const QString& keyWay) {
    return PadCut(keyWay, KeyWayWidth);
}

QString DepartmentText(const QString& department) {
    return PadCut(department, DepartmentWidth);
}

QString CellDescriptionText(const QString& description) {
    // Only a shorter text is padded; a text of 250 or more characters comes back unchanged and is
    // never cut.
    return description.size() >= CellDescriptionWidth ? description : PadCut(description, CellDescriptionWidth);
}

QString ClearedLabel() {
    return Blanks(19);
}

QString ClearedKeyWay() {
    return Blanks(8);
}

QString ClearedDepartment() {
    return Blanks(7);
}

QString ClearedDescription() {
    return Blanks(16);
}

QString ClearedAlphaCode() {
    // An empty text, not a null one: a null text would be stored as no value at all.
    return QStringLiteral("");
}
