#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Every key that opens a pinned cross-keyed cylinder: each combination of the cuts its positions accept is looked up
// among the system's keys. A combination that is the cuts of a key lists that key (the one of lowest serial when
// several share the cuts) as a master or a change key; one that is no key's cuts is a phantom key.

// A key of the system as the lookup needs it.
struct AccessKey {
    qint64 serial = 0;
    QString label; // as stored, 12 characters
    QString description;
    bool master = false;
    QString cuts; // decoded cut digits (the safety mark may follow)
};

// The fields of a key with access, as its line shows them and a print hands them over one by one: the serial filled or
// cut to 8 characters with "- ", the key ID in its stored width (shown without direction controls: NameForm.h), the
// description.
QStringList AccessKeyFields(const AccessKey& key);
// The line of a key with access: its fields side by side.
QString AccessKeyLine(const AccessKey& key);

// The keys of a system by their first `pins` cuts: the lowest serial wins.
class AccessKeyIndex {
public:
    AccessKeyIndex() = default;
    AccessKeyIndex(const std::vector<AccessKey>& keys, int pins);
    const AccessKey* find(const QString& combination) const;
    int pins() const { return m_pins; }

private:
    std::vector<AccessKey> m_keys;
    QHash<QString, int> m_byCuts;
    int m_pins = 0;
};

struct AccessResult {
    qint64 combinations = 0;
    QStringList masters;    // in ascending order of their cuts
    QStringList masterSort; // the same lines in ascending serial order
    QStringList changes;    // in ascending order of their cuts
    QStringList phantoms;   // ascending

    // The fields of each line of masterSort and of changes (AccessKeyFields()), as a print hands them over.
    QList<QStringList> masterSortFields;
    QList<QStringList> changeFields;
};

// The number of combinations of the accepted cuts (the product of the list sizes).
qint64 CombinationCount(const std::vector<QString>& accepted);

// Builds every combination of the accepted cuts (position 1 the slowest to change, so they come in ascending order)
// and sorts each into masters, change keys or phantoms. `progress` (when given) is called once per combination.
AccessResult KeysWithAccess(const std::vector<QString>& accepted, const AccessKeyIndex& index,
                            const std::function<void()>& progress = {});
