/*
 * Implements the text rules for map names, picture paths and door-dot tooltips. Names are padded
 * or cut to NameWidth and compared after the same normalising. Paths are split at whichever
 * separator, "/" or "\", comes last.
 */
#include "maps/MapText.h"

#include "common/FixedWidthText.h"
#include "platform/NameForm.h"
#include "platform/OneLineText.h"
#include "platform/WholeCharacters.h"

#include <algorithm>

namespace MapText {

QString StoredName(const QString& typed, int systemID) {
    return PadCut(OneLineName(typed), NameWidth) + QLatin1Char(' ') + QString::number(systemID);
}

QString ShownName(const QString& stored) {
    return WithoutDirectionControls(LeftWhole(stored, NameWidth));
}

bool SameName(const QString& a, const QString& b) {
    // Both sides pass through the same OneLineName and PadCut steps, so a stored padded name and a
    // freshly typed one compare on equal footing.
    return PadCut(OneLineName(a), NameWidth).compare(PadCut(OneLineName(b), NameWidth), Qt::CaseInsensitive) == 0;
}

namespace {

int lastSeparator(const QString& path) {
    // Gives -1 when the path has neither separator. DefaultName then takes the whole path, and
    // FolderOf returns empty.
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

} // namespace

QString DefaultName(const QString& picturePath) {
    QString name = picturePath.mid(lastSeparator(picturePath) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // Requiring dot > 0 keeps a name that only starts with a dot, such as ".bmp", whole.
    if (dot > 0)
        name.truncate(dot);
    return name;
}

QString TemplateCopyName(int number) {
    // 7 gives "cy2map00007.bmp". Width 5 is a minimum, so 123456 keeps all six digits.
    return QStringLiteral("cy2map%1.bmp").arg(number, 5, 10, QLatin1Char('0'));
}

bool PassesSearch(const QString& name, const NameSearch& search) {
    return search.matches(name);
}

bool PassesSearch(const QString& name, const QString& search) {
    return PassesSearch(name, NameSearch(search));
}

QString DoorDotText(const QString& label, const QString& description, const QString& keyID, const QString& hardware,
                    bool crossKeyed, int keyedFlag) {
    QString text = TrimTrailingBlanks(WithoutDirectionControls(label)) + QStringLiteral(" - ") +
                   TrimTrailingBlanks(description) + QStringLiteral(" - ") +
                   TrimTrailingBlanks(WithoutDirectionControls(keyID)) + QStringLiteral(" - ") +
                   TrimTrailingBlanks(WithoutDirectionControls(hardware));
    if (crossKeyed)
        text += QStringLiteral(" * CROSSKEYED");
    // Any value other than 1, including 0, adds the note.
    if (keyedFlag != 1)
        text += QStringLiteral(" Not Keyed");
    return text;
}

QString FolderOf(const QString& path) {
    const int separator = lastSeparator(path);
    return separator < 0 ? QString() : path.left(separator + 1);
}

QString FolderText(const QString& typed) {
    if (typed.endsWith(QLatin1Char('/')) || typed.endsWith(QLatin1Char('\\')))
        return typed;
    return typed + QLatin1Char('/');
}

QString MovedPath(const QString& path, const QString& from, const QString& to) {
    // Matching is a plain text prefix. Path "C:\maps\hall.bmp" with from "C:\maps\" and to
    // "D:/pics/" gives "D:/pics/hall.bmp".
    if (from.isEmpty() || !path.startsWith(from, Qt::CaseSensitive))
        return {};
    return to + path.mid(from.size());
}

} // namespace MapText
