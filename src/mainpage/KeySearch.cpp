/*
 * Finds a key's cell in a system by key ID, cut string, serial or description, and lists
 * descriptions for the description search. ReadSearchRows reads the system's Patterns rows once,
 * in page and position order, and each Find function scans that vector through firstMatch. So the
 * first matching row in that order wins, and a matching row without a valid cell ends the search.
 * The lines DescriptionIndex lists are the form FindByDescription compares with.
 */
#include "mainpage/KeySearch.h"

#include "common/DescriptionText.h"

#include "common/FixedWidthText.h"
#include "common/ListOrder.h"
#include "common/NameSearch.h"
#include "common/TableNames.h"
#include "common/TextEncoder.h"
#include "platform/Database.h"

#include <QLocale>
#include <algorithm>

namespace {

// The first matching row in vector order decides. An empty vector returns the hit as constructed,
// and a match outside 0 to CellCount−1 gives NoCell without looking further.
template <class Match> KeySearchHit firstMatch(const std::vector<PatternRow>& rows, int numPins, Match matches) {
    KeySearchHit hit;
    if (rows.empty())
        return hit;
    hit.outcome = KeySearchHit::Outcome::NotFound;
    for (const PatternRow& row : rows) {
        if (!matches(row))
            continue;
        if (row.position < 0 || row.position >= CellCount) {
            hit.outcome = KeySearchHit::Outcome::NoCell;
            return hit;
        }
        hit.outcome = KeySearchHit::Outcome::Found;
        hit.page = row.page;
        hit.position = row.position;
        hit.cuts = row.cuts.left(numPins);
        return hit;
    }
    return hit;
}

} // namespace

std::vector<PatternRow> ReadSearchRows(Database& keySystemDB, int systemNumber) {
    using P = PatternsTable;
    QSqlQuery query = keySystemDB.select(
        QStringLiteral("SELECT \"%1\", \"%2\", \"%3\", \"%4\", \"%5\", \"%6\" FROM \"%7\" WHERE \"%8\" = ? "
                       "ORDER BY \"%1\", \"%2\"")
            .arg(P::PageNumber, P::Position, P::Serial, P::Cuts, P::Label, P::Description, P::Table, P::SystemNumber),
        {systemNumber});
    std::vector<PatternRow> rows;
    // A failed query yields no rows; a row whose cuts DecodeText rejects is left out of every
    // search.
    while (query.next()) {
        PatternRow row;
        row.cuts = query.value(3).toString();
        if (!DecodeText(row.cuts))
            continue;
        row.page = query.value(0).toInt();
        row.position = query.value(1).toInt();
        row.serial = query.value(2).toDouble();
        row.label = query.value(4).toString();
        row.description = query.value(5).toString();
        rows.push_back(std::move(row));
    }
    return rows;
}

KeySearchHit FindByLabel(const std::vector<PatternRow>& rows, const QString& typed, int numPins) {
    if (SearchableName(typed).isEmpty()) {
        // Nothing a reader sees typed: the keys without a key ID, whose label begins with a blank.
        const QString wanted = typed + QLatin1Char(' ');
        return firstMatch(rows, numPins, [&](const PatternRow& row) {
            // The added blank lets an empty label match: with nothing typed, wanted is one blank,
            // so an empty label or any label beginning with a blank matches.
            return (row.label + QLatin1Char(' ')).left(wanted.size()) == wanted;
        });
    }
    // The key ID itself or its first word, as a reader sees both; a label that begins with a blank is no key ID.
    const NameSearch search(typed + QLatin1Char(' '));
    std::vector<const PatternRow*> matching;
    for (const PatternRow& row : rows) {
        if (!row.label.startsWith(QLatin1Char(' ')) && search.matches(row.label))
            matching.push_back(&row);
    }
    // Of those, the key stored exactly as typed first, then one stored as typed in another letter case: an older form
    // that reads the same never hides it.
    const QString wanted = TrimTrailingBlanks(typed);
    const auto storedAs = [&](const PatternRow* row, Qt::CaseSensitivity letterCase) {
        const QString label = TrimTrailingBlanks(row->label);
        const qsizetype blank = label.indexOf(QLatin1Char(' '));
        // The trimmed label equals the typed ID, or its part before the first blank does: typed
        // "CS" matches "CS" and "CS MAIN" but not "CSX".
        return label.compare(wanted, letterCase) == 0 ||
               (blank > 0 && QStringView(label).left(blank).compare(wanted, letterCase) == 0);
    };
    // A pass that finds nothing marks the next as OtherLetterCase. When neither pass finds a row,
    // the first row the NameSearch matched is taken as First.
    LabelMatch match = LabelMatch::Exactly;
    const PatternRow* chosen = nullptr;
    for (const Qt::CaseSensitivity letterCase : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        const auto found = std::find_if(matching.cbegin(), matching.cend(),
                                        [&](const PatternRow* row) { return storedAs(row, letterCase); });
        if (found != matching.cend()) {
            chosen = *found;
            break;
        }
        match = LabelMatch::OtherLetterCase;
    }
    if (!chosen && !matching.empty()) {
        chosen = matching.front();
        match = LabelMatch::First;
    }
    // The chosen row goes through firstMatch so its cell is checked like any search's. With
    // nothing chosen this gives NotFound, or the unfilled hit for no rows, and match stays unset.
    KeySearchHit hit = firstMatch(rows, numPins, [&](const PatternRow& row) { return &row == chosen; });
    if (!chosen)
        return hit;
    hit.match = match;
    const QString reads = SearchableName(chosen->label);
    const QString key = chosen->cuts.left(numPins);
    // Set when another key, one whose first numPins cuts differ, is among the name matches and
    // reads the same as the chosen label.
    hit.othersReadTheSame = std::any_of(matching.cbegin(), matching.cend(), [&](const PatternRow* row) {
        return row->cuts.left(numPins) != key && SearchableName(row->label) == reads;
    });
    return hit;
}

QString OthersReadTheSameMessage(const QString& typed, LabelMatch match) {
    const QString shown = match == LabelMatch::Exactly
                              ? QStringLiteral(". The key shown is the one stored exactly as typed.")
                          : match == LabelMatch::OtherLetterCase
                              ? QStringLiteral(". The key shown is the one stored as typed in another letter case.")
                              : QStringLiteral(". The key shown is the first in the system.");
    return QStringLiteral("Another key's ID reads the same as ") + TrimBlanks(typed) + shown;
}

KeySearchHit FindByCuts(const std::vector<PatternRow>& rows, const QString& typed, int numPins) {
    // Only the first numPins characters count on both sides: with 5 pins, typed "123456" finds a
    // row whose cuts begin "12345".
    const QString wanted = typed.left(numPins);
    return firstMatch(rows, numPins, [&](const PatternRow& row) { return row.cuts.left(numPins) == wanted; });
}

QString SerialText(double serial) {
    // The shortest form that reads back as the same number: 12.0 gives "12", so a serial typed as
    // "12.0" finds nothing.
    return QString::number(serial, 'g', QLocale::FloatingPointShortest);
}

KeySearchHit FindBySerial(const std::vector<PatternRow>& rows, const QString& typed, int numPins) {
    return firstMatch(rows, numPins, [&](const PatternRow& row) { return SerialText(row.serial) == typed; });
}

KeySearchHit FindByDescription(const std::vector<PatternRow>& rows, const QString& chosenEntry, int numPins) {
    // An empty choice matches no row: NoRows for an empty list, NotFound otherwise, without a
    // scan.
    if (chosenEntry.isEmpty()) {
        KeySearchHit none;
        none.outcome = rows.empty() ? KeySearchHit::Outcome::NoRows : KeySearchHit::Outcome::NotFound;
        return none;
    }
    return firstMatch(rows, numPins,
                      [&](const PatternRow& row) { return NormalisedDescription(row.description) == chosenEntry; });
}

QString NormalisedDescription(const QString& stored) {
    return OneLineDescription(TrimTrailingBlanks(stored));
}

// Splits at single blanks and stops at the first empty piece, so a leading blank gives no words
// and a double blank ends the list: "AB  CD" gives only "AB".
QStringList SearchWords(const QString& text) {
    QStringList words;
    for (const QString& word : text.split(QLatin1Char(' '))) {
        if (word.isEmpty())
            break;
        words << word;
    }
    return words;
}

QStringList ReadDescriptions(Database& keySystemDB, int systemNumber) {
    using P = PatternsTable;
    QSqlQuery query = keySystemDB.select(
        QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"%3\" = ?").arg(P::Description, P::Table, P::SystemNumber),
        {systemNumber});
    QStringList descriptions;
    while (query.next())
        descriptions << query.value(0).toString();
    return descriptions;
}

DescriptionIndex::DescriptionIndex(const QStringList& storedDescriptions) {
    m_entries.reserve(size_t(storedDescriptions.size()));
    for (const QString& stored : storedDescriptions) {
        Entry entry;
        entry.shown = NormalisedDescription(stored);
        if (entry.shown.isEmpty())
            continue; // nothing to show or to choose
        // Words are sought in the upper-cased stored text, line breaks and trailing blanks
        // included, while the list shows the normalised line.
        entry.upperStored = stored.toUpper();
        // A description stored with two leading blanks is listed only when words are typed.
        entry.listedWithoutWords = !stored.startsWith(QLatin1String("  "));
        m_entries.push_back(std::move(entry));
    }
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const Entry& a, const Entry& b) { return ListOrderLess(a.shown, b.shown); });
}

QStringList DescriptionIndex::lines(const QString& searchText) const {
    QStringList listed;
    const QStringList words = SearchWords(searchText.toUpper());
    // With no words, each entry so marked is listed as many times as it is stored.
    if (words.isEmpty()) {
        for (const Entry& entry : m_entries) {
            if (entry.listedWithoutWords)
                listed << entry.shown;
        }
        return listed;
    }
    // Equal descriptions lie next to each other in list order, so each is listed once by comparing with the last.
    for (const Entry& entry : m_entries) {
        if (!listed.isEmpty() && listed.constLast() == entry.shown)
            continue;
        // Any one word found is enough. A copy is skipped only after an equal listed line; a copy
        // following an unlisted one is still checked, since stored texts that show alike can
        // differ.
        for (const QString& word : words) {
            if (entry.upperStored.contains(word)) {
                listed << entry.shown;
                break;
            }
        }
    }
    return listed;
}
