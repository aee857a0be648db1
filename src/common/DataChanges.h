#pragma once

#include <QFlags>
#include <QObject>
#include <array>

// The kinds of shared rows a write can change. A window that shows or writes rows of a kind listens for changes of
// that kind, so that it never acts on a copy another window has changed since it read it.
enum class ChangedRow : unsigned {
    KeyRecords = 1u << 0,   // Patterns rows of keys (key ID, keyway, department, description) and the key-ID register
    Departments = 1u << 1,  // the department list (a rename or delete also changes KeyRecords and KeyUsers)
    KeyUsers = 1u << 2,     // key holders
    KeyUnits = 1u << 3,     // units issued, assigned, returned or lost, and their logs
    Doors = 1u << 4,        // doors, the key each is keyed to, cross-keying, map targets
    Hardware = 1u << 5,     // hardware descriptions
    Systems = 1u << 6,      // key systems created or deleted
    Maps = 1u << 7,         // maps and their links
    ProgramUsers = 1u << 8, // program users and their rights
};
Q_DECLARE_FLAGS(ChangedRows, ChangedRow)
Q_DECLARE_OPERATORS_FOR_FLAGS(ChangedRows)

// The program's change notices. Every write path calls changed() after its commit (never for a write that was rolled
// back); open windows connect to rowsChanged() and refill what they show (keeping their selection where it still
// exists), or compare generation() with the one they last read and refill before their next action. Opening another
// key system (File - New, File - Open, the chooser) calls systemOpened(), and so does deleting the open one in the
// chooser: every window that shows the former system's rows closes or reloads.
//
// Notices reach only the windows of this program on this workstation; a write that depends on rows another
// workstation may change checks them again inside its own transaction.
class DataChanges : public QObject {
    Q_OBJECT
public:
    static DataChanges& instance();

    // After a commit that changed rows of these kinds in that key system (0: rows of no one system, such as program
    // users or the list of systems).
    static void changed(ChangedRows rows, int system);
    // After another key system became the open one (0: none, the open one was deleted).
    static void systemOpened(int system);

    // Counts the notices of a kind (and of system switches, which change every kind): a window that remembers the
    // figure of its last reading refills only when it moved.
    static quint64 generation(ChangedRow row);

signals:
    void rowsChanged(ChangedRows rows, int system);
    void systemSwitched(int system);

private:
    DataChanges() = default;
    std::array<quint64, 9> m_generation{};
};
