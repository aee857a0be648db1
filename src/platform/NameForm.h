#pragma once

#include <QString>

// A name as a reader sees it, the form every name (a key ID, a door label, a hardware type, a department, a key user
// ID, a program user's name, a map's name, a system's name) is stored and compared in: two names that show the same
// characters are one name.
// - Its characters are taken in one Unicode normal form (NFC): an E with an acute accent typed as one character and
//   an E pasted with its combining accent are the same name.
// - The characters Unicode marks as ignorable by default (they show nothing: the zero-width space, the direction
//   marks, the word joiner and the invisible separators, the soft hyphen, the variation selectors, the combining
//   grapheme joiner, the Hangul fillers, the byte-order mark and the rest) are left out wherever they stand. They are
//   kept only where they change what is shown:
//   - inside an emoji: a zero-width joiner between two emoji (a family, a rainbow flag), the variation selector after
//     an emoji or in a keycap, the tags of a flag;
//   - where they change the shape of letters, as the rules for internationalized domain names (IDNA2008) keep them:
//     a zero-width joiner or non-joiner after a virama (in Devanagari, KA, virama, joiner, SSA shows the half form
//     of KA before SSA, not their conjunct), and a zero-width non-joiner between two letters that would join across
//     it, marks aside (the Persian MEEM, YEH, non-joiner, KHAH... keeps its first two letters apart from the rest).
//     A stray joiner or non-joiner anywhere else is left out, as older forms may hold it.
// - Unicode white space at its ends (blanks, the no-break space, the ideographic space and the rest) is left out;
//   white space inside is kept.
// The character facts are Unicode's (ICU). A name already in its form is returned as it is, and a name of plain
// ASCII without white space at its ends is known to be in its form without further work.
// Only names are taken so: a password is checked as typed, and cut strings (digits and a mark, stored encoded) never
// pass through it.
QString NameForm(const QString& text);

// The direction controls: the embeddings and overrides (U+202A-U+202E), the isolates (U+2066-U+2069) and the direction
// marks (left-to-right U+200E, right-to-left U+200F, Arabic letter U+061C). A name never holds one (the name form
// leaves them out with the other ignorable characters): in a list or a printed line one would carry the characters
// after it, and the fields beside it, into another order, or move where the name sorts.
bool IsDirectionControl(char32_t c);
// The one rule for showing a stored name of any kind (a key user's names, a user ID, a key ID, a door label, a
// department, a hardware type, a program user's name, a system's or a map's name) in a list, a box, a message or a
// print: without the direction controls an older version may have stored in it; otherwise as stored. A name without
// any is returned as it is. The stored name stays as it is while the user leaves it as shown: its name form is the
// same (NameForm leaves the controls out too).
QString WithoutDirectionControls(const QString& name);

// Whether the text may not be in its name form: false for a text that NameForm returns as it is without work.
bool MayNeedNameForm(const QString& text);
