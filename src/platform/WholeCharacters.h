#pragma once

#include <QString>

// A text cut to a length keeps its characters whole. What a reader sees as one character (a letter with its accents,
// an emoji with its skin tone or the emoji it is joined to) may take several places of a text; a cut keeps such a
// character whole or leaves it out, never half of it. Lengths are counted in the places of a QString, as every field
// width and box limit of the program is.

// The text cut to at most `length` places, at the end of a whole character: "ABCDEFGHIJK" followed by an emoji, cut
// to 12, is "ABCDEFGHIJK". A text that fits is returned as it is; a length below 1 gives an empty text.
QString LeftWhole(const QString& text, qsizetype length);
// The text cut to at most its last `length` places, at the start of a whole character: an emoji followed by
// "BCDEFGHIJKL", cut to 12, is "BCDEFGHIJKL". A text that fits is returned as it is; a length below 1 gives an empty
// text.
QString RightWhole(const QString& text, qsizetype length);

// Whether the text holds half a character: a surrogate without its partner, which no file encoding can store.
bool HasHalfCharacters(const QString& text);

// The text without its halves of characters (see HasHalfCharacters); whole characters are left as they are.
QString WithoutHalfCharacters(const QString& text);
