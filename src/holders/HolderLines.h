#pragma once

#include "common/ListOrder.h"
#include "common/RowAsShown.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>

// The lines of the key users window's lists, built from fixed columns and read back by position, and the orders the
// window puts them in. Nothing here touches a window or the database.

// The three ways the key-user list is searched and shown, named by the caption of the search button.
enum class UserSearchMode { ByUserID, ByLastName, ByFirstName, Unknown };
UserSearchMode SearchModeOfCaption(const QString& caption);
QString SearchModeCaption(UserSearchMode mode);
// The caption after `caption`: by User ID, by Last Name, by First Name and round again; any other caption stays.
QString NextSearchCaption(const QString& caption);

// One key user as the window lists and edits it.
struct KeyUserRecord {
    qint64 userID = 0; // internal number, shown only in the hidden box
    QString userIDNumber;
    QString firstname;
    QString lastname;
    QString title;
    QString status;
    QString workPhone;
    QString extention;
    QString homePhone;
    QString department;
    // The department as stored, to be stored as it is: a listed department picked (the stored name its item
    // carries), or the shown user's left as shown (its value as read). Invalid for a department typed, which is stored
    // as a name (KeyUserRecords::save).
    QVariant departmentAsStored;
    bool employee = false;
    // The user's row as it was read (empty for a user being typed), its row number among its fields: what a save or
    // delete of the user rests on.
    RowAsShown asRead;
};

// Whether two reads of key users are of the same person's row: the same row number, internal number and user ID as
// stored, byte for byte. A user ID that reads like another's (a blank at its end, an invisible character, another
// form of an accent) is never the other's row.
bool SameKeyUserRow(const KeyUserRecord& a, const KeyUserRecord& b);

// The user's line in the layout of the mode; every layout begins with the user ID and a blank.
QString KeyUserLine(const KeyUserRecord& user, UserSearchMode mode);
// The lines of the users listed under the search text (the mode's field begins with it as a reader sees both, ignoring
// case: NameSearch), in the list's sorted order.
QStringList KeyUserListLines(const QList<KeyUserRecord>& users, UserSearchMode mode, const QString& search);

// The user list of one mode, sorted once and then filtered at each keystroke.
class KeyUserListing {
public:
    void build(const QList<KeyUserRecord>& users, UserSearchMode mode);
    UserSearchMode mode() const { return m_mode; }
    QStringList linesFor(const QString& search) const;
    // The listed users' places in the users `build` was given, in the order of linesFor(): each line's own user.
    QList<qsizetype> usersFor(const QString& search) const;

private:
    QList<qsizetype> listed(const QString& search) const;

    UserSearchMode m_mode = UserSearchMode::Unknown;
    QStringList m_lines;
    QList<qsizetype> m_users; // each line's place in the users given
    QStringList m_fields;     // each line's search field as searches compare it (SearchableName)
};

// The user ID at the start of a user line: the text before its first blank (all of it without a blank).
QString UserIDOfKeyUserLine(const QString& line);

// A key-ID line: the label (without direction controls: WithoutDirectionControls) padded to 12, "-  ", then the
// description on one line (each line break of any stored form as two blanks: OneLineDescription), a field of its own
// (ListLine). The line shows the key ID; the key it stands for is carried beside it, never read back from it.
ListLine KeyIDLine(const QString& label, const QString& description);
// The key text of a selected key-ID line: the line up to the last hyphen or double blank within its first 20
// characters.
QString KeyTextOfLine(const QString& line);
// The key ID a key-ID line, a key text or an issued-key line shows: its first 12 characters, padded.
QString KeyIDOfLine(const QString& line);

// The number at the start of a text (blanks before it ignored, an optional sign and decimal part), 0 without one.
double LeadingNumber(const QString& text);
// Whether the text is a non-empty run of the digits 0-9.
bool IsWholeNumberText(const QString& text);

// Unit-state suffixes at the end of a stored unit ID.
extern const QString ReturnedSuffix; // "***Returned!"
extern const QString LostSuffix;     // "***LOST!"
bool IsReturnedUnit(const QString& unit);
bool IsLostUnit(const QString& unit);
// The unit without a "***Returned!" suffix (a lost unit keeps its suffix).
QString WithoutReturnedSuffix(const QString& unit);
// The unit without either suffix: the unit number or label it was issued as.
QString BareUnit(const QString& unit);

// The units of a key in the unit list's order: the ones with a leading number in ascending order, the others placed
// among them as the list's exchange sort leaves them (entries are compared pairwise from the first position on): a
// label keeps its place among the numbered units, the labels in text order. Units of the same number keep their
// issue order. O(n log n).
QStringList SortedUnitEntries(const QStringList& entries);
// The same order for any lines, by the unit each line belongs to.
template <class T, class UnitOf> QList<T> SortedByUnit(const QList<T>& items, UnitOf unitOf);

// The highest unit of a key for "Last Issued ": the unit with the greatest leading number, or among units without
// one the last in text order. Empty for no units.
QString LastIssuedUnitOf(const QStringList& unitsInIssueOrder);

// A holder line: unit, " - ", user ID, blank, last name, blank, first name.
QString HolderLine(const QString& unit, const QString& userIDNumber, const QString& lastname, const QString& firstname);
// An issued-key line: key ID (12; without direction controls: WithoutDirectionControls), two blanks, unit, two blanks,
// " - mm/dd/yyyy " or 14 blanks without a date. The line shows the key ID; the key it stands for is carried beside it.
QString IssuedKeyLine(const QString& keyID, const QString& unit, qint64 issueDate);
// The key ID of an issued-key line (its first 12 characters), empty when the line holds no double blank.
QString KeyIDOfIssuedKeyLine(const QString& line);

// ------------------------------------------------------------------------------------------------------------------

template <class T, class UnitOf> QList<T> SortedByUnit(const QList<T>& items, UnitOf unitOf) {
    QList<T> sorted = items;
    QList<double> values;
    values.reserve(sorted.size());
    bool negative = false;
    for (const T& item : sorted) {
        values << LeadingNumber(unitOf(item));
        negative = negative || values.last() < 0;
    }
    const qsizetype count = sorted.size();
    if (negative) {
        // A negative unit number may change places with a label; the exchange sort itself places them.
        for (qsizetype i = 0; i < count; ++i) {
            for (qsizetype j = i + 1; j < count; ++j) {
                const bool byNumber = values[j] != 0 && values[j] < values[i];
                const bool byText = values[i] == 0 && values[j] == 0 && unitOf(sorted[j]) < unitOf(sorted[i]);
                if (byNumber || byText) {
                    sorted.swapItemsAt(i, j);
                    values.swapItemsAt(i, j);
                }
            }
        }
        return sorted;
    }
    // The exchange sort only ever swaps two numbered units or two labels, so the places of the numbered units and of
    // the labels stay as they were: each kind is put in order within its own places (numbers ascending, labels in
    // text order; equal ones keep their issue order).
    QList<qsizetype> numbered;
    QList<qsizetype> labels;
    for (qsizetype i = 0; i < count; ++i)
        (values[i] != 0 ? numbered : labels) << i;
    QList<qsizetype> byNumber = numbered;
    std::stable_sort(byNumber.begin(), byNumber.end(), [&](qsizetype a, qsizetype b) { return values[a] < values[b]; });
    QList<qsizetype> byText = labels;
    std::stable_sort(byText.begin(), byText.end(),
                     [&](qsizetype a, qsizetype b) { return unitOf(items[a]) < unitOf(items[b]); });
    for (qsizetype k = 0; k < numbered.size(); ++k)
        sorted[numbered[k]] = items[byNumber[k]];
    for (qsizetype k = 0; k < labels.size(); ++k)
        sorted[labels[k]] = items[byText[k]];
    return sorted;
}
