/*
 * Keeps one process-wide notifier. Each change notice raises the counters of the kinds it names
 * and then emits rowsChanged; a system switch raises every counter and then emits systemSwitched.
 */
#include "common/DataChanges.h"

namespace {

// Returns the bit position of a single-bit kind: KeyUsers (4) shifts down twice, so its index is
// 2.
int indexOf(ChangedRow row) {
    int index = 0;
    for (unsigned bits = static_cast<unsigned>(row); bits > 1; bits >>= 1)
        ++index;
    return index;
}

} // namespace

DataChanges& DataChanges::instance() {
    static DataChanges notices;
    return notices;
}

void DataChanges::changed(ChangedRows rows, int system) {
    DataChanges& self = instance();
    // Bit i of the flags belongs to counter i, so every kind set in the flags is counted once.
    for (std::size_t i = 0; i < self.m_generation.size(); ++i) {
        if (rows.testFlag(static_cast<ChangedRow>(1u << i)))
            ++self.m_generation[i];
    }
    emit self.rowsChanged(rows, system);
}

void DataChanges::systemOpened(int system) {
    DataChanges& self = instance();
    for (quint64& figure : self.m_generation)
        ++figure;
    emit self.systemSwitched(system);
}

quint64 DataChanges::generation(ChangedRow row) {
    return instance().m_generation[static_cast<std::size_t>(indexOf(row))];
}
