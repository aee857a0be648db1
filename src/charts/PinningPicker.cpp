#include "charts/PinningPicker.h"

#include "common/FixedWidthText.h"
#include "common/PrintedPage.h"

#include <algorithm>

namespace {

constexpr int DescriptionWidth = 20;
const QString HiddenPrefix = QStringLiteral("\u00e9ZZ");

bool lessIgnoringCase(const QString& a, const QString& b) {
    const int order = QString::compare(a, b, Qt::CaseInsensitive);
    return order != 0 ? order < 0 : a < b;
}

} // namespace

bool IsKeyable(const PatternRow& row) {
    return !row.label.isEmpty() && row.label.front() != QLatin1Char(' ') && !row.master;
}

void PinningPicker::setRows(const std::vector<PatternRow>& rows, int pins) {
    m_keys.clear();
    for (const PatternRow& row : rows) {
        if (!IsKeyable(row))
            continue;
        PickableKey key;
        key.label = row.label;
        key.entry = KeyIDText(row.label) + OneLine(row.description).left(DescriptionWidth);
        key.pinning = PinningKey{PinningCutsEntry(row.label, row.cuts, pins), row.description};
        m_keys.push_back(std::move(key));
    }
    m_byEntry.resize(m_keys.size());
    for (size_t i = 0; i < m_keys.size(); ++i)
        m_byEntry[i] = int(i);
    std::stable_sort(m_byEntry.begin(), m_byEntry.end(), [this](int a, int b) {
        return lessIgnoringCase(m_keys[size_t(a)].entry, m_keys[size_t(b)].entry);
    });
}

std::vector<int> PinningPicker::available(const QString& search) const {
    std::vector<int> shown;
    shown.reserve(m_byEntry.size());
    for (int index : m_byEntry) {
        const QString& label = m_keys[size_t(index)].label;
        if (!search.isEmpty() && !label.startsWith(search, Qt::CaseInsensitive))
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
    const QString wanted = KeyIDText(m_keys[size_t(index)].label);
    const auto first = std::find_if(m_keys.begin(), m_keys.end(),
                                    [&](const PickableKey& key) { return KeyIDText(key.label) == wanted; });
    if (m_chosenLabels.contains(first->label))
        return false;
    m_chosenLabels << first->label;
    m_chosen.push_back(first->pinning);
    return true;
}

void PinningPicker::addAll() {
    clear();
    m_chosen.reserve(m_keys.size());
    for (const PickableKey& key : m_keys) {
        m_chosenLabels << key.label;
        m_chosen.push_back(key.pinning);
    }
}

bool PinningPicker::remove(const QString& label) {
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
    QStringList labels = m_chosenLabels;
    std::stable_sort(labels.begin(), labels.end(), lessIgnoringCase);
    return labels;
}
