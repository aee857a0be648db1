#pragma once

#include <QString>

// How a search box finds the names it lists (key IDs, door labels, key user IDs, departments, hardware types, map
// names) and the other texts its list is searched by: the typed text and each stored text are compared as a reader
// sees them (OneLineName: one line, in the name form, without blanks at the ends), in any letter case. A name stored
// by an older version (an accent stored as a combining character, a zero-width space inside it, blanks around it) is
// found whichever form is typed; the stored text itself is only read, never rewritten.
//
// A search lists the names that begin with the typed text. Blanks typed after it ask for the name to end there or go
// on with as many blanks: "ABC " finds ABC and ABC 2, not ABCD, as a key ID stored padded with blanks always did. A
// name has no blank at its start, so a text typed with a blank first finds none; a text a reader sees nothing of (only
// invisible characters) lists every name, as an empty box does.

// A stored text as searches compare it: its name form, without blanks at its ends, upper case. A list searched at
// every keystroke takes each of its texts so once, when it is filled.
QString SearchableName(const QString& stored);

class NameSearch {
public:
    explicit NameSearch(const QString& typed);

    // Nothing typed (or nothing a reader sees): every name is listed.
    bool isEmpty() const { return m_empty; }
    // Whether the stored text is listed. A text of plain ASCII is compared in place, without a copy.
    bool matches(const QString& stored) const;
    // The same for a text already taken by SearchableName.
    bool matchesSearchable(const QString& searchable) const;

private:
    // The name (in its form, upper case unless the letter case is ignored) begins with what was typed.
    bool matchesName(QStringView name, Qt::CaseSensitivity letterCase) const;

    bool m_empty = true;
    bool m_findsNothing = false; // typed with a blank first
    QString m_start;             // the typed text as SearchableName takes it
    int m_blanksAfter = 0;       // the blanks typed after it
};

// Whether two stored or typed names are the same name, letter case included: their name forms without blanks at their
// ends are equal (a key user ID stored with a combining accent is the same ID typed with the accented letter).
bool SameName(const QString& a, const QString& b);
