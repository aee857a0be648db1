/*
 * Finds which stored keys open a lock whose pins each accept a set of cuts. AccessKeyIndex maps
 * the first `pins` cuts of each key to one key. KeysWithAccess walks every combination of the
 * accepted cuts and looks each one up: a key found goes to the master or change lists as text, and
 * a combination no key has goes to the phantoms. The masters are then listed again, sorted by
 * serial.
 */
#include "doors/KeysWithAccess.h"

#include "common/FixedWidthText.h"
#include "platform/NameForm.h"

#include <algorithm>

// The serial is brought to 8 columns and followed by "- ", then the label without direction
// controls at the label's own length, then the description; AccessKeyLine joins these three.
QStringList AccessKeyFields(const AccessKey& key) {
    return {PadCut(QString::number(key.serial), 8) + QStringLiteral("- "),
            PadCut(WithoutDirectionControls(key.label), int(key.label.size())), key.description};
}

QString AccessKeyLine(const AccessKey& key) {
    return AccessKeyFields(key).join(QString());
}

// A key with fewer cuts than pins is skipped. When keys share the same leading cuts, the one with
// the lower serial is kept; on equal serials the first one read stays.
AccessKeyIndex::AccessKeyIndex(const std::vector<AccessKey>& keys, int pins) : m_keys(keys), m_pins(pins) {
    m_byCuts.reserve(int(m_keys.size()));
    for (int i = 0; i < int(m_keys.size()); ++i) {
        const AccessKey& key = m_keys[static_cast<size_t>(i)];
        if (key.cuts.size() < pins)
            continue;
        const QString cuts = key.cuts.left(pins);
        auto found = m_byCuts.find(cuts);
        if (found == m_byCuts.end())
            m_byCuts.insert(cuts, i);
        else if (key.serial < m_keys[static_cast<size_t>(found.value())].serial)
            found.value() = i;
    }
}

const AccessKey* AccessKeyIndex::find(const QString& combination) const {
    const auto found = m_byCuts.constFind(combination);
    return found == m_byCuts.constEnd() ? nullptr : &m_keys[static_cast<size_t>(found.value())];
}

// The product of the list lengths: {"12","345"} gives 2 × 3 = 6. A pin accepting nothing gives 0,
// and so does an empty vector.
qint64 CombinationCount(const std::vector<QString>& accepted) {
    if (accepted.empty())
        return 0;
    qint64 count = 1;
    for (const QString& list : accepted)
        count *= list.size();
    return count;
}

AccessResult KeysWithAccess(const std::vector<QString>& accepted, const AccessKeyIndex& index,
                            const std::function<void()>& progress) {
    AccessResult result;
    result.combinations = CombinationCount(accepted);
    if (result.combinations == 0)
        return result;
    const int pins = int(accepted.size());
    std::vector<int> choice(static_cast<size_t>(pins), 0);
    QString combination(pins, QLatin1Char('0'));
    std::vector<const AccessKey*> masterKeys;
    for (qint64 n = 0; n < result.combinations; ++n) {
        for (int p = 0; p < pins; ++p)
            combination[p] = accepted[static_cast<size_t>(p)].at(choice[static_cast<size_t>(p)]);
        if (progress)
            progress();
        if (const AccessKey* key = index.find(combination)) {
            if (key->master) {
                result.masters << AccessKeyLine(*key);
                masterKeys.push_back(key);
            } else {
                result.changeFields << AccessKeyFields(*key);
                result.changes << result.changeFields.last().join(QString());
            }
        } else {
            result.phantoms << combination;
        }
        // The next combination: the last position changes fastest.
        for (int p = pins - 1; p >= 0; --p) {
            int& c = choice[static_cast<size_t>(p)];
            // This works like an odometer: with list sizes 2 and 3, the choices run 00, 01, 02,
            // 10, 11, 12. After the last combination every position wraps to 0, and the count ends
            // the loop.
            if (++c < accepted[static_cast<size_t>(p)].size())
                break;
            c = 0;
        }
    }
    // A stable sort keeps masters of equal serial in the order their combinations were found.
    std::stable_sort(masterKeys.begin(), masterKeys.end(),
                     [](const AccessKey* a, const AccessKey* b) { return a->serial < b->serial; });
    for (const AccessKey* key : masterKeys) {
        result.masterSortFields << AccessKeyFields(*key);
        result.masterSort << result.masterSortFields.last().join(QString());
    }
    return result;
}
