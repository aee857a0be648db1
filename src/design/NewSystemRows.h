#pragma once

#include <QString>
#include <vector>

// What the Create button of the new-system window writes: the KeySystem row and every Patterns row of the new
// system, worked out from the window's entries without touching the database. The caller writes them in one
// transaction, the rows in the order given here.

enum class SystemType { Standard, AngledCut, ICCore23 };

// The entries of the new-system window, as the operator typed them.
struct NewSystemDefinition {
    bool permCreateSystem = false; // the program user's right to create a key system
    QString systemName;
    QString systemAddress;
    QString lockBrand;
    QString notes;
    QString minimumPin;   // smallest cut, 0..4
    QString maximumPin;   // largest cut, 5..9
    QString increment;    // 1..4
    QString numberOfPins; // 4..7
    QString safetyFactor; // 2..9
    QString masterKey;    // one digit per pin
    SystemType type = SystemType::Standard;
    QString angleValues; // an angled-cut system's angle cuts
    QString controlKey;  // an interchangeable-core system's control key, one digit per pin
};

// The KeySystem row of the new system, less its SystemID: the writer gives it the next free number (at least 1).
// MapFile is empty.
struct NewKeySystemRow {
    QString systemName;
    QString address;
    QString lockBrand;
    int numberOfPins = 0;
    int pinIncrement = 0;
    int safetyFactor = 0;
    QString masterKey; // the master's cut digits without a mark; stored encoded
    QString notes;
    int mapFileID = 0;
};

// One Patterns row of the new system. Label, KeyWay, Department, Description and AlphaCode take the cleared forms of
// a key without key ID (ClearedLabel() and the others in common/FixedWidthText.h); no AllKeys row is written.
struct NewPatternRow {
    int pageNumber = 0;
    int position = 0; // cell 0..108 of the page, or 190 (angle cuts) or 200 (control key)
    int serial = 0;   // 1, 2, ... in writing order
    QString cuts;     // decoded: the cut digits followed by the mark ("*" breaks the safety factor); stored encoded
    bool master = false;
};

// Whether the entries may be created. A refusal names the first check that failed; its message is empty only when
// the user has no right to create a system (the command then does nothing).
struct NewSystemVerdict {
    bool accepted = false;
    QString message;
    QString title;      // empty: the program's title
    QString focusField; // the window's field to correct
};

struct NewSystemRows {
    NewSystemVerdict verdict;
    NewKeySystemRow system;          // filled when accepted
    std::vector<NewPatternRow> rows; // filled when accepted, in writing order
    int pageCount = 0;
};

// Checks every entry first and lays out the rows only when all checks pass:
// - on each page (numbered 1, 2, ... in the change-key preview's enumeration order) one row per combination the
//   preview places on it, Position = its cell 0..103, in enumeration order, then the page's page master (104);
// - each higher master level (105 up to 101 + pins) once in the system, after the page master of the lowest page
//   whose derived key it is, on that page; the top level is the system master key;
// - last, for an angled-cut system the angle-cuts row (190), for an interchangeable core the control-key row (200),
//   on page 1 with a blank mark and no master flag.
// Refused besides the field checks: entries that give no page, more than 300 pages, two keys in one cell of a page,
// or a page without a key in its first cell.
NewSystemRows BuildNewSystemRows(const NewSystemDefinition& definition);
