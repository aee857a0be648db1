/*
 * Matches stored names against a typed search text. The constructor reduces the typed text to a
 * searchable start plus a count of the blanks typed after it. Each match checks that a name begins
 * with the start and then that the counted blanks follow, as far as the name goes. Plain ASCII
 * names are compared in place without case; others are compared after SearchableName.
 */
#include "common/NameSearch.h"

#include "platform/OneLineText.h"

#include <algorithm>

namespace {

// Printable ASCII and blanks only: such a text is in its name form once the blanks at its ends are left out, so a
// search compares it in place.
bool plainAscii(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
}

QStringView withoutBlanksAtEnds(QStringView text) {
    while (!text.isEmpty() && text.front() == QLatin1Char(' '))
        text = text.mid(1);
    while (!text.isEmpty() && text.back() == QLatin1Char(' '))
        text.chop(1);
    return text;
}

} // namespace

QString SearchableName(const QString& stored) {
    return OneLineName(stored).toUpper();
}

NameSearch::NameSearch(const QString& typed) : m_start(SearchableName(typed)) {
    // The leading blank is tested on the raw typed text, because SearchableName drops it.
    m_findsNothing = typed.startsWith(QLatin1Char(' '));
    // A text that reduces to nothing, such as invisible characters only, lists every name unless
    // it began with a blank.
    m_empty = !m_findsNothing && m_start.isEmpty();
    // Counts the raw blanks at the end of the typed text: "ABC  " gives 2.
    for (qsizetype i = typed.size() - 1; i >= 0 && typed.at(i) == QLatin1Char(' '); --i)
        ++m_blanksAfter;
}

bool NameSearch::matches(const QString& stored) const {
    if (m_empty)
        return true;
    if (m_findsNothing)
        return false;
    if (!plainAscii(stored))
        return matchesSearchable(SearchableName(stored));
    // A plain ASCII name needs only its outer blanks dropped; case is ignored here because the
    // stored text was not upper-cased.
    return matchesName(withoutBlanksAtEnds(stored), Qt::CaseInsensitive);
}

bool NameSearch::matchesSearchable(const QString& searchable) const {
    if (m_empty)
        return true;
    return !m_findsNothing && matchesName(searchable, Qt::CaseSensitive);
}

bool NameSearch::matchesName(QStringView name, Qt::CaseSensitivity letterCase) const {
    if (!name.startsWith(m_start, letterCase))
        return false;
    // Only the characters the name has are checked. With "ABC " typed, ABC passes, "ABC 2" passes
    // because position 3 is a blank, and ABCD fails.
    const qsizetype end = qMin(name.size(), m_start.size() + m_blanksAfter);
    for (qsizetype i = m_start.size(); i < end; ++i) {
        if (name.at(i) != QLatin1Char(' '))
            return false;
    }
    return true;
}

bool SameName(const QString& a, const QString& b) {
    // Exact equality answers first, before any name form is computed.
    return a == b || OneLineName(a) == OneLineName(b);
}
