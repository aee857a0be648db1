#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The places a text takes on a printed line of a monospaced font, counted by whole characters as a reader sees them
// (see WholeCharacters.h): most characters take one place; a wide East Asian character (ideographs, kana, Hangul,
// full-width forms) takes two; an emoji is one symbol of two places, whatever code points make it (a skin tone, joined
// emoji, a flag); a letter with its accents takes one; a format character standing alone (a zero-width space, a soft
// hyphen) takes none. The page printer draws every character in its places, so the columns after a text stay where
// its places end, whatever fonts draw it; a part written right to left is drawn whole in the places its characters
// take (VisualRuns()), so it reads in its own order.

// Whether every character of the text is a plain one of the Latin scripts that takes one place of its own (a blank, a
// letter, a digit or a sign below U+0300): such a text takes as many places as it has characters.
bool IsPlainNarrow(QStringView text);

// The places of one whole character.
int CharacterPlaces(QStringView character);
// The places of a text.
int TextPlaces(const QString& text);

// A whole character of a text: where it stands in the text and the places it takes.
struct PlacedCharacter {
    qsizetype start = 0;
    qsizetype length = 0;
    int places = 0;
};
QList<PlacedCharacter> PlacedCharacters(const QString& text);

// The text cut to at most `places` places, at the end of a whole character. A text that fits is returned as it is; a
// count below 1 gives an empty text.
QString LeftPlaces(const QString& text, int places);
// The text cut to at most its last `places` places, at the start of a whole character.
QString RightPlaces(const QString& text, int places);

// Whether the text holds a character written right to left (Hebrew, Arabic and the like) or a mark that starts a
// right-to-left part.
bool HasRightToLeft(QStringView text);

// A screen line of a list that shows free text (a description, a location) beside other fields: the line's `head`
// (read back from the line by its places: a key ID, a door label), then the `fields`. Where the line holds a character
// written right to left or a direction control, each field that holds more than blanks is isolated (FSI U+2068 before
// it, PDI U+2069 after it), so it takes its direction from its own first strong letter and neither moves nor is moved
// by what stands beside it. A line without either is the head and the fields joined, as they are.
QString IsolatedFields(const QString& head, const QStringList& fields);

// A part of a text that stands on the line in one direction: where it is in the text and whether it reads right to
// left.
struct DirectionRun {
    qsizetype start = 0;
    qsizetype length = 0;
    bool rightToLeft = false;
};
// The parts of a text in the order they stand on the line, from its left end, as the Unicode bidirectional algorithm
// lays the text out and as the screen shows it (a label or a text box taking its direction from the text): the text
// reads right to left when its first strong letter (isolates skipped) is written right to left, else left to right. A
// right-to-left part's characters stand within it in reverse order; numbers and Latin inside a right-to-left part are
// parts of their own. A text holding nothing written right to left is one part. "חדר 12 קומה 3 Room 12" reads right to
// left: "Room 12" stands at the left end, "חדר" at the right.
QList<DirectionRun> VisualRuns(const QString& text);
