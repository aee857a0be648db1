#pragma once

#include "charts/PinningPrint.h"
#include "common/PageCellModel.h"

#include <QString>
#include <QStringList>
#include <vector>

// The choice of keys for the pinning print: the keyable patterns of the system (a key ID that does not begin with a
// blank, not a master), the left list's entries under a key-ID prefix, and the chosen keys in the order they were
// added (the print order), each key once.
struct PickableKey {
    QString label;       // as stored
    QString cuts;        // decoded, the mark after the cuts included
    QString description; // as stored
    QString entry;       // the left list's line: key ID field of 12 (as names are shown) and the first 20 characters of
                         // the description
};

bool IsKeyable(const PatternRow& row);

class Database;
struct PickableKeysRead {
    bool ok = false;
    QString error; // the message for the operator: the file's failure in the program's wording
    std::vector<PickableKey> keys;
};
// The keyable patterns of the system in page and position order, read with only the fields the choice needs.
PickableKeysRead ReadPickableKeys(Database& keySystemDB, int systemID);

class PinningPicker {
public:
    // The system's rows in page and position order.
    void setRows(const std::vector<PatternRow>& rows, int pins);
    // The keyable patterns in page and position order (ReadPickableKeys).
    void setKeys(std::vector<PickableKey> keys, int pins);

    // The keyable patterns in page and position order.
    const std::vector<PickableKey>& keys() const { return m_keys; }
    // The keys the left list shows for the search text (key IDs beginning with it, ignoring case, as a reader sees
    // both: NameSearch; none beginning with "éZZ"), as indexes into keys(), sorted by their entries ignoring case.
    std::vector<int> available(const QString& typed) const;

    // Chooses the first keyable pattern carrying the key ID of keys()[index]; false when it is chosen already.
    bool add(int index);
    // Chooses every keyable pattern, in page and position order, in place of the choice so far.
    void addAll();
    // Drops the chosen key of that key ID; false when it is not chosen.
    bool remove(const QString& label);
    void clear();

    // The chosen keys in adding order.
    const std::vector<PinningKey>& chosen() const { return m_chosen; }
    // Their key IDs as stored, in adding order.
    const QStringList& chosenLabels() const { return m_chosenLabels; }
    // The chosen key IDs as stored, in the print list's order: sorted as they are shown (ShownName), ignoring case.
    QStringList sortedLabels() const;

private:
    PinningKey pinningOf(const PickableKey& key) const;

    int m_pins = 0;
    std::vector<PickableKey> m_keys;
    std::vector<int> m_byEntry; // indexes of m_keys sorted by entry
    std::vector<PinningKey> m_chosen;
    QStringList m_chosenLabels;
};
