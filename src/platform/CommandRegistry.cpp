/*
 * One process-wide map from name to callback. Registering a name again replaces its command, and
 * run() refuses both unknown names and names bound to an empty function.
 */
#include "platform/CommandRegistry.h"

CommandRegistry& CommandRegistry::instance() {
    static CommandRegistry registry;
    return registry;
}

void CommandRegistry::registerCommand(const QString& name, Command command) {
    m_commands[name] = std::move(command);
}

bool CommandRegistry::isRegistered(const QString& name) const {
    return m_commands.count(name) != 0;
}

bool CommandRegistry::run(const QString& name) const {
    const auto found = m_commands.find(name);
    if (found == m_commands.end() || !found->second)
        return false;
    found->second();
    return true;
}
