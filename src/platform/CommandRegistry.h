#pragma once

#include <QString>
#include <functional>
#include <map>

// Commands of the program that are not windows (the page chart, the complete system chart, the key list chart),
// reached by name. A later library registers each command it builds; a window that offers the command runs it by
// name and shows its control disabled while no library has registered it.
class CommandRegistry {
public:
    using Command = std::function<void()>;

    static CommandRegistry& instance();

    void registerCommand(const QString& name, Command command);
    bool isRegistered(const QString& name) const;
    // Runs the command; false when no command of that name is registered.
    bool run(const QString& name) const;

private:
    std::map<QString, Command> m_commands;
};
