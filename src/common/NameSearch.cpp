#include "common/NameSearch.h"

#include "platform/OneLineText.h"

QString SearchableName(const QString& stored) {
    return OneLineName(stored).toUpper();
}

NameSearch::NameSearch(const QString& typed) : m_start(SearchableName(typed)) {
    m_findsNothing = typed.startsWith(QLatin1Char(' '));
    m_empty = !m_findsNothing && m_start.isEmpty();
    for (qsizetype i = typed.size() - 1; i >= 0 && typed.at(i) == QLatin1Char(' '); --i)
        ++m_blanksAfter;
}

bool NameSearch::matchesSearchable(const QString& searchable) const {
    if (m_empty)
        return true;
    if (m_findsNothing || !searchable.startsWith(m_start))
        return false;
    const qsizetype end = qMin(searchable.size(), m_start.size() + m_blanksAfter);
    for (qsizetype i = m_start.size(); i < end; ++i) {
        if (searchable.at(i) != QLatin1Char(' '))
            return false;
    }
    return true;
}

bool SameName(const QString& a, const QString& b) {
    return a == b || OneLineName(a) == OneLineName(b);
}
