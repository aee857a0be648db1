/*
 * Builds and keeps the choice of keys for the pinning print. ReadPickableKeys or setRows supplies
 * the keyable patterns. setKeys stores them with their left-list lines and an index sorted by
 * those lines, and available filters that index by the search text. add, addAll and remove change
 * the choice, keeping m_chosen and m_chosenLabels parallel entry for entry, so one position names
 * the same key in both. setKeys must run before available or add, since both index into the stored
 * keys.
 */
#include "charts/PinningPicker.h"

#include "common/FixedWidthText.h"
#include "common/NameSearch.h"
#include "common/PrintedPage.h"
#include "common/TableNames.h"
#include "common/TextEncoder.h"
#include "platform/Database.h"
#include "platform/ShownName.h"
#include "platform/WholeCharacters.h"

#include <QSqlQuery>

#include <algorithm>

namespace {

constexpr int DescriptionWidth = 20;
// Key IDs beginning with this text are left out of the left list whatever is typed, even when the
// search itself would match them.
const QString HiddenPrefix = QStringLiteral("\u00e9ZZ");

} // namespace

// The same test the WHERE clause of ReadPickableKeys makes in SQL: a label that is not empty and
// does not begin with a blank, on a pattern that is not a master.
bool IsKeyable(const PatternRow& row) {
    return !row.label.isEmpty() && row.label.front() != QLatin1Char(' ') && !row.master;
}

PickableKeysRead ReadPickableKeys(Database& keySystemDB, int systemID) {
    using P = PatternsTable;
    PickableKeysRead read;
    QSqlQuery query = keySystemDB.select(
        QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ? AND %6 = 0 AND substr(%1, 1, 1) NOT IN ('', ' ') "
                       "ORDER BY %7, %8, %9")
            .arg(P::Label, P::Cuts, P::Description, P::Table, P::SystemNumber, P::Master, P::PageNumber, P::Position,
                 P::Serial),
        {systemID});
    // A failed query returns ok false with no keys and the database's failure message.
    if (!query.isActive()) {
        read.error = keySystemDB.failureMessage(QStringLiteral("The keys of the system could not be read"));
        return read;
    }
    // Undecodable cuts do not stop the loop, so the message can count every such pattern.
    int undecodable = 0;
    while (query.next()) {
        PickableKey key;
        key.cuts = query.value(1).toString();
        // A pattern whose cuts fail to decode is skipped here, but any such pattern fails the
        // whole read below.
        if (!DecodeText(key.cuts)) {
            ++undecodable;
            continue;
        }
        key.label = query.value(0).toString();
        key.description = query.value(2).toString();
        read.keys.push_back(std::move(key));
    }
    // One bad pattern fails the whole read. For example, 3 undecodable patterns give ok false, an
    // empty key list and a message naming 3 patterns, rather than a partial list.
    if (undecodable > 0) {
        read.error = QStringLiteral("The keys of the system could not be read.\n%1 patterns of the system hold cuts "
                                    "that cannot be read.")
                         .arg(undecodable);
        read.keys.clear();
        return read;
    }
    read.ok = true;
    return read;
}

// Filters with IsKeyable in code where ReadPickableKeys filters in SQL, and keeps the rows' order.
// Entry is left empty here because setKeys fills it.
void PinningPicker::setRows(const std::vector<PatternRow>& rows, int pins) {
    std::vector<PickableKey> keys;
    for (const PatternRow& row : rows) {
        if (IsKeyable(row))
            keys.push_back(PickableKey{row.label, row.cuts, row.description, QString()});
    }
    setKeys(std::move(keys), pins);
}

PinningKey PinningPicker::pinningOf(const PickableKey& key) const {
    // The cuts entry keeps only the first m_pins cuts, so it depends on the pin count given to
    // setKeys.
    return PinningKey{PinningCutsEntry(key.label, key.cuts, m_pins), key.description};
}

void PinningPicker::setKeys(std::vector<PickableKey> keys, int pins) {
    m_pins = pins;
    m_keys = std::move(keys);
    // Each line is the key ID field followed by the description. The description is cut to
    // DescriptionWidth + 2 whole characters, joined onto one line, then cut to DescriptionWidth,
    // so a multi-line description shows as one line of at most 20 characters.
    for (PickableKey& key : m_keys)
        key.entry = KeyIDText(ShownName(key.label).text()) +
                    LeftWhole(OneLine(LeftWhole(key.description, DescriptionWidth + 2)), DescriptionWidth);
    // Sorted once by the entries' case-folded text, then by the text itself.
    std::vector<QString> folded(m_keys.size());
    m_byEntry.resize(m_keys.size());
    for (size_t i = 0; i < m_keys.size(); ++i) {
        folded[i] = m_keys[i].entry.toCaseFolded();
        m_byEntry[i] = int(i);
    }
    // The stable sort leaves entries that are identical in both comparisons in page and position
    // order.
    std::stable_sort(m_byEntry.begin(), m_byEntry.end(), [&](int a, int b) {
        const int order = folded[size_t(a)].compare(folded[size_t(b)]);
        return order != 0 ? order < 0 : m_keys[size_t(a)].entry < m_keys[size_t(b)].entry;
    });
}

// An empty search text shows every key except the hidden ones. The result lists indexes into
// keys() in m_byEntry's order, so row n of the left list is keys()[shown[n]].
std::vector<int> PinningPicker::available(const QString& typed) const {
    const NameSearch search(typed);
    std::vector<int> shown;
    shown.reserve(m_byEntry.size());
    for (int index : m_byEntry) {
        const QString& label = m_keys[size_t(index)].label;
        if (!search.isEmpty() && !search.matches(label))
            continue;
        if (label.startsWith(HiddenPrefix))
            continue;
        shown.push_back(index);
    }
    return shown;
}

bool PinningPicker::add(int index) {
    if (index < 0 || index >= int(m_keys.size()))
        return false;
    // Patterns are compared by their key-ID text, so of several patterns sharing one key ID, only
    // the first in page and position order is ever chosen.
    const QString wanted = KeyIDText(m_keys[size_t(index)].label);
    // The search always finds a key, since keys()[index] itself matches, so first is never the end
    // iterator.
    const auto first = std::find_if(m_keys.begin(), m_keys.end(),
                                    [&](const PickableKey& key) { return KeyIDText(key.label) == wanted; });
    // The duplicate check uses the first pattern's stored label, the same one that is recorded
    // below.
    if (m_chosenLabels.contains(first->label))
        return false;
    m_chosenLabels << first->label;
    m_chosen.push_back(pinningOf(*first));
    return true;
}

void PinningPicker::addAll() {
    clear();
    // Replaces the choice with every stored key in page and position order, with no search filter
    // and no hidden prefix applied.
    m_chosen.reserve(m_keys.size());
    for (const PickableKey& key : m_keys) {
        m_chosenLabels << key.label;
        m_chosen.push_back(pinningOf(key));
    }
}

bool PinningPicker::remove(const QString& label) {
    // Both lists hold the same key at the same position, so one index removes it from both.
    const int at = int(m_chosenLabels.indexOf(label));
    if (at < 0)
        return false;
    m_chosenLabels.removeAt(at);
    m_chosen.erase(m_chosen.begin() + at);
    return true;
}

void PinningPicker::clear() {
    m_chosen.clear();
    m_chosenLabels.clear();
}

QStringList PinningPicker::sortedLabels() const {
    // By the key IDs as they are shown, never by a direction control stored in one.
    std::vector<std::pair<QString, int>> folded;
    folded.reserve(size_t(m_chosenLabels.size()));
    for (int i = 0; i < m_chosenLabels.size(); ++i)
        folded.emplace_back(ShownName(m_chosenLabels[i]).text().toCaseFolded(), i);
    // Shown names that fold to the same text are ordered by their stored labels, e.g. two IDs
    // differing only in case.
    std::stable_sort(folded.begin(), folded.end(), [this](const auto& a, const auto& b) {
        const int order = a.first.compare(b.first);
        return order != 0 ? order < 0 : m_chosenLabels[a.second] < m_chosenLabels[b.second];
    });
    QStringList labels;
    labels.reserve(m_chosenLabels.size());
    for (const auto& entry : folded)
        labels << m_chosenLabels[entry.second];
    return labels;
}
