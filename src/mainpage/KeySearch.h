#pragma once

#include "common/PageCellModel.h"

#include <QString>
#include <QStringList>
#include <vector>

class Database;

// The four key searches of the search window and its description list. Each search scans the system's rows in page
// and position order from the first and stops at the first row that matches.

// How the key found by its key ID stands to the text typed: its key ID is stored exactly as typed, as typed but in
// another letter case, or neither (the first key of the system whose key ID reads as typed).
enum class LabelMatch { First, OtherLetterCase, Exactly };

struct KeySearchHit {
    enum class Outcome {
        NoRows,   // the system has no rows: the search ends without a message
        NotFound, // no row matches
        NoCell,   // the first match has no cell on a page (the angle-cuts or control-key row): ends without a message
        Found,
    };
    Outcome outcome = Outcome::NoRows;
    int page = 0;
    int position = 0;
    QString cuts; // the found key's first NumPins characters of its decoded cuts
    // Key ID search: how the found key's ID stands to the text typed, and whether another key's ID reads the same as
    // it (stored so by an older version: "GM" and "GM" with a zero-width space, "gm" beside "GM").
    LabelMatch match = LabelMatch::First;
    bool othersReadTheSame = false;

    bool found() const { return outcome == Outcome::Found; }
    // The found key stands above the page master (cells 105 to 108): the pages it stands on are reported first.
    bool isUpperMaster() const { return found() && position > FirstLevelCell; }
};

// The system's keys in the order every key search scans them: by page, then by position. Keys whose stored cuts do
// not decode are left out.
std::vector<PatternRow> ReadSearchRows(Database& keySystemDB, int systemNumber);

// Key ID: the typed text matches a label that is the text itself or whose first word is the text, in any letter case,
// as a reader sees both (NameSearch: "abc" finds ABC and ABC 2, not ABCD; a label stored by an older version with a
// combining accent or a zero-width space is found as it shows). The key whose label is stored exactly as typed is found
// first, then one stored as typed in another letter case; otherwise the first that matches. An empty text finds the
// first key without a key ID.
KeySearchHit FindByLabel(const std::vector<PatternRow>& rows, const QString& typed, int numPins);
// What the search window says when the key ID found reads the same as another key's: how the key shown was chosen.
QString OthersReadTheSameMessage(const QString& typed, LabelMatch match);
// Cuts: the first NumPins characters typed equal the key's first NumPins cuts exactly (fewer typed: no match).
KeySearchHit FindByCuts(const std::vector<PatternRow>& rows, const QString& typed, int numPins);
// Serial number: the typed text equals the serial in its shortest decimal form ("12" finds 12; "012", "12.0" do not).
KeySearchHit FindBySerial(const std::vector<PatternRow>& rows, const QString& typed, int numPins);
// Description: the key whose normalised description is the chosen entry. No entry chosen: nothing is found.
KeySearchHit FindByDescription(const std::vector<PatternRow>& rows, const QString& chosenEntry, int numPins);

// A serial number as the serial search compares it: its shortest decimal form.
QString SerialText(double serial);

// A description as the list shows it: trailing blanks removed and each line break, of any stored form (CR LF, LF or CR
// alone), shown as two blanks (OneLineDescription), so that no line of the list grows into a block.
QString NormalisedDescription(const QString& stored);

// The words of a description search text: the text cut at each blank, up to the first empty word (so two blanks in a
// row, a leading blank or a trailing blank end the list). Any number of words.
QStringList SearchWords(const QString& text);

// The stored descriptions of every key of a system (a missing description reads as empty text).
QStringList ReadDescriptions(Database& keySystemDB, int systemNumber);

// The descriptions of a system, kept in list order so that each keystroke of the description search only filters.
class DescriptionIndex {
public:
    DescriptionIndex() = default;
    // From the stored descriptions of the system's keys (ReadDescriptions).
    explicit DescriptionIndex(const QStringList& storedDescriptions);

    // The lines of the description list for the search text, sorted. No words: every description that is neither
    // blank nor begins with two blanks, duplicates included. Words: each description containing at least one of the
    // words (in any letter case) once.
    QStringList lines(const QString& searchText) const;
    int size() const { return int(m_entries.size()); }

private:
    struct Entry {
        QString shown;       // the normalised description
        QString upperStored; // the stored description in upper case, searched for the words
        bool listedWithoutWords = false;
    };
    std::vector<Entry> m_entries; // sorted by `shown` in list order
};
