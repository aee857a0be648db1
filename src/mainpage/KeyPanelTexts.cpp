/*
 * Turns stored key fields into the key panel's box texts, and reads a typed key ID as the page
 * takes it.
 */
#include "mainpage/KeyPanelTexts.h"

#include "common/FixedWidthText.h"
#include "mainpage/KeyDescriptionText.h"
#include "platform/WholeCharacters.h"

QString PanelKeyWay(const QString& stored) {
    return LeftWhole(TrimTrailingBlanks(stored), KeyWayBoxLimit);
}

QString PanelDescription(const QString& stored) {
    return ShownDescription(TrimTrailingBlanks(stored));
}

QString KeyIDBoxText(const QString& boxText, const QString& shownKeyID) {
    const QString typed = TrimTrailingBlanks(boxText);
    // Only an unchanged non-empty ID skips upper-casing: typed "cs-1" shown as "cs-1" stays, while
    // typed "cs-1" shown as "CS-1" gives "CS-1".
    if (!typed.isEmpty() && typed == TrimTrailingBlanks(shownKeyID))
        return typed;
    return TrimTrailingBlanks(typed.toUpper());
}
