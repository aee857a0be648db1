#pragma once

#include <QString>

// What the key panel's boxes hold of a key's stored record. The keyway box takes fewer characters than a file may
// hold (a keyway is stored in 8, an older version or another program may have filled them all), so a longer stored
// keyway shows only its start. The description box takes 250 places as the file holds them (a line break stored as
// CR LF takes two); a longer stored description (an older file's) is shown whole. A save compares what a box holds
// with what it showed: a box the user left alone is not written, and the stored value stays whole.
constexpr int KeyWayBoxLimit = 6;
constexpr int DescriptionBoxLimit = 250;

// The keyway box's text for a stored keyway: without trailing blanks, its first six characters.
QString PanelKeyWay(const QString& stored);
// The description box's text for a stored description: all of it, without trailing blanks, line breaks as the box
// shows them.
QString PanelDescription(const QString& stored);

// The key-ID box's text as the page takes it when the box is left and when the key is saved: upper case, without
// trailing blanks. A key ID the box showed and the user left as it was (trailing blanks aside) stays as the key carries
// it, so that a key stored by an older version in lower case ("cs-1" beside another key's "CS-1") stays itself: its
// save is no rename, and its doors and holders are its own.
QString KeyIDBoxText(const QString& boxText, const QString& shownKeyID);
