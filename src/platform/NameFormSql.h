#pragma once

#include <QString>

struct sqlite3;

// The name form of a text (NameForm.h) inside SQL. Every data file's connection knows the function name_form(text),
// so that a select finds a name stored in another form (written by an older version or another program: an accent
// stored as a combining character, a zero-width space or a blank at its end) whichever form is typed. A value that is
// no text, or a text of plain ASCII without white space at its ends, is returned as it is without work.
//
// Names the program writes are in their name form already, so a look-up compares with "=" first (on the column's
// index) and asks name_form() only for the rows that "=" did not find.

// "name_form(expression)".
QString NameFormSql(const QString& expression);

// Makes name_form() known to a connection; false when SQLite refused it.
bool RegisterNameForm(sqlite3* connection);

// A text in upper case by the program's own rule inside SQL: upper_case(text) is QString::toUpper, which knows every
// letter Unicode knows, where SQLite's own upper() knows only the ASCII letters ("Sécurité" would become "SéCURITé").
// A stored name and a typed one are put in upper case alike. A value that is no text is returned as it is; a text
// that is not valid UTF-8 has only its ASCII letters put in upper case, byte for byte as SQLite's upper() does.

// "upper_case(expression)".
QString UpperCaseSql(const QString& expression);

// Makes upper_case() known to a connection; false when SQLite refused it.
bool RegisterUpperCase(sqlite3* connection);
