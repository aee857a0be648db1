#pragma once

#include "common/NameSearch.h"

#include <QString>

// The text rules of the maps: stored names, default names, the list search, door-dot texts and map folders. A stored
// path may hold "/" or "\" as its separator (maps recorded on other systems); both count wherever a path is split.
namespace MapText {

// Only the first 45 characters of a map's name are shown or compared.
constexpr int NameWidth = 45;

// A new map's stored name: the name (OneLineName: one line, as a reader sees it, without blanks at its ends) cut or
// filled with blanks to 45 characters, a blank and the creating system's number ("Ground floor" in system 3: the 12
// characters, 33 blanks, " 3").
QString StoredName(const QString& typed, int systemID);
// The name as lists and the window show it: the first 45 characters of the stored name.
QString ShownName(const QString& stored);
// Whether two names agree in their first 45 characters as names (OneLineName), case ignored (a new name must differ
// from every map's, whatever form either was typed or stored in).
bool SameName(const QString& a, const QString& b);

// The name proposed for a new map: the file name of its picture without its extension, whatever its case.
QString DefaultName(const QString& picturePath);
// The file name of the template copy numbered n: "cy2map" and five digits, ".bmp".
QString TemplateCopyName(int number);

// A list's search: the name passes when the search is empty or the name begins with it, case ignored, as a reader sees
// both (NameSearch: a map name or door label stored by an older version in another form is found as it shows).
bool PassesSearch(const QString& name, const NameSearch& search);
bool PassesSearch(const QString& name, const QString& search);

// The tooltip of a door dot: label, description, key ID and hardware without their trailing blanks, joined by " - ",
// then " * CROSSKEYED" for a cross-keyed door and " Not Keyed" unless its keyed flag is 1.
QString DoorDotText(const QString& label, const QString& description, const QString& keyID, const QString& hardware,
                    bool crossKeyed, int keyedFlag);

// The folder of a stored picture path: the text up to and including its last "/" or "\"; empty when it has none.
QString FolderOf(const QString& path);
// A folder typed as the new place of moved pictures, ending in a separator ("/" appended when it has none).
QString FolderText(const QString& typed);
// The path with the folder `from` (compared exactly, case counted) replaced by `to`; empty when it is not in `from`.
QString MovedPath(const QString& path, const QString& from, const QString& to);

} // namespace MapText
