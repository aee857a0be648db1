#pragma once

#include "common/ListOrder.h"
#include "common/NameSearch.h"

#include <QString>
#include <QStringList>

// The text forms of the doors window: the lines of its lists (built from fixed-width columns), the keyed caption and
// the door numbers. Nothing here reads the database or a window.

// Widths of the list columns.
constexpr int KeyLineLabelWidth = 12;  // key ID column of a key line
constexpr int DoorLineLabelWidth = 18; // door label column of a door line

// A line of the key-ID list: the key ID (shown without direction controls: NameForm.h) filled or cut to 12 characters,
// then its description on one line (each line break of any stored form as two blanks: OneLineDescription), a field of
// its own (ListLine).
ListLine KeyListLine(const QString& label, const QString& description);

// A key row is listed among the keyable keys when it is no master and its key ID is neither empty nor begins with a
// blank.
bool IsKeyableLabel(const QString& label, bool master);

// A line of the all-doors and assigned-doors lists: the label (without direction controls) filled or cut to 18
// characters, then the description, a field of its own (ListLine).
ListLine DoorListLine(const QString& label, const QString& description);

// How the two door lists share the width they have between them (`room`, in pixels): the all-doors list, where a door
// is chosen, gets what its whole lines need (`whole`) first, as long as the assigned-doors list keeps `kept`; beyond
// that, and below it, they share equally. The all-doors list's part.
int AllDoorsListShare(int room, int whole, int kept);

// A door is listed (label box, all-doors list) unless its label is empty or begins with two blanks.
bool IsListedDoorLabel(const QString& label);

// The door search: the label begins with the search text, letter case ignored, as a reader sees both (NameSearch: a
// label stored with a combining accent or with blanks around it is found as it shows); an empty search lists every
// door.
bool DoorLabelMatchesSearch(const QString& label, const NameSearch& search);
// The key search: the same rule on the key ID.
bool KeyLabelMatchesSearch(const QString& label, const NameSearch& search);

// The caption of the Keyed box for a stored keyed date (yyyymmdd): "Keyed - mm/dd/yyyy", or "Keyed" for 0.
QString KeyedCaption(qint64 keyedDate);

// Save finds the stored door whose label equals the typed one as a name (OneLineName: blanks, tabs and line breaks at
// the ends ignored on both); letter case counts.
bool SaveLabelMatches(const QString& typed, const QString& stored);

// A label Save acts on: anything but an empty text and a single blank.
bool IsSavableLabel(const QString& typed);

// Door numbers: DoorID = system number x 10000 + sequence.
constexpr qint64 DoorsPerSystem = 10000;
qint64 DoorSequenceOf(double doorID, int systemID);
double DoorIDOf(int systemID, qint64 sequence);
// A new door's sequence: one above the larger of the program-wide high-water mark and the system's highest stored
// sequence.
qint64 NextDoorSequence(double doorSequence, qint64 highestStoredSequence);
// A DoorID as text: plain digits ("12340001"), never an exponent or decimal form.
QString DoorIDText(double doorID);

// The empty key of a door: 8 blanks when it is created, 7 blanks when it is taken off its key.
QString NewDoorCutsLabel();
QString RemovedCutsLabel();
