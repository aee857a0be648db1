#pragma once

#include <QString>

class Database;

// A department of a system's department list as it is stored. Departments are the same department when their first 34
// characters agree, upper case, without blanks at their ends, as a reader sees them (NameForm): a department typed with
// an accented letter is the listed one stored by an older version with a combining accent.
struct ListedDepartment {
    bool read = false;  // false: the list could not be read (the file's lastError() says why)
    bool found = false; // the list holds the department
    QString stored;     // its name as the list holds it, trailing blanks removed
};

// Looks the department up in the system's list (first row in table order), inside the caller's transaction if any.
ListedDepartment FindListedDepartment(Database& db, int systemNumber, const QString& department);

// The department as departments are compared: name form, no blanks at its ends, upper case, 34 characters.
QString ComparableDepartment(const QString& department);
