/*
 * Keeps the rules of the six key boxes: the text a box holds once left, which box Add To fills,
 * and how Remove closes the gap a removed key leaves.
 */
#include "doors/CrossKeyBoxes.h"

#include "common/FixedWidthText.h"

QString KeyBoxTextOnLeave(const QString& typed) {
    // Blanks alone count as nothing, so a box holding only spaces becomes empty rather than a
    // padded blank key.
    if (TrimBlanks(typed).isEmpty())
        return QString();
    return KeyIDText(typed.toUpper());
}

int AddKeyTargetBox(const KeyBoxes& boxes, const QString& keyID) {
    for (int i = 0; i < CrossKeyBoxes; ++i) {
        const QString& box = boxes[static_cast<size_t>(i)];
        // A box matches when its text is the key ID's prefix of equal length. A box holding the
        // padded 12-character ID matches that key's first 12 characters, so adding it again
        // refills the same box.
        if (box.isEmpty() || box == keyID.left(box.size()))
            return i;
    }
    // All six boxes hold other keys, so the last one is overwritten.
    return CrossKeyBoxes - 1;
}

void RemoveKeyFromBoxes(KeyBoxes& boxes, int focused) {
    // Box numbers are 1-based, as eventFilter records them; 0 means no box has had focus.
    if (focused < 1 || focused > CrossKeyBoxes)
        return;
    boxes[static_cast<size_t>(focused - 1)].clear();
    // Each pass pulls the next box's key into an empty box. For A,B,C,D,_,_ with box 2 removed,
    // this gives A,C,D,_,_,_. The loop stops at the first box still empty after the pull.
    for (int i = 0; i < CrossKeyBoxes - 1; ++i) {
        QString& box = boxes[static_cast<size_t>(i)];
        if (box.isEmpty()) {
            box = boxes[static_cast<size_t>(i + 1)];
            boxes[static_cast<size_t>(i + 1)].clear();
        }
        if (box.isEmpty())
            break;
    }
}
