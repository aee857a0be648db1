#pragma once

#include <QString>
#include <QStringList>

// The helper programs of the machine the program starts (a system information tool, a paint program). The settings
// file "Keyloom II.ini" of the program folder may name one under a key of its own (a name found on PATH, or a full
// path); otherwise the first of a short list of programs found on PATH is used. They are always started with an
// argument list, never through a shell.
namespace ProgramLookup {

// The program the settings file names under `key`, empty when none.
QString configured(const QString& key);

// The executable to start: `configured` when it names an executable (by name on `searchPaths`, or by path), else the
// first of `candidates` found on `searchPaths`; empty when none is found. Empty search paths mean PATH.
QString locate(const QString& configured, const QStringList& candidates, const QStringList& searchPaths = {});

} // namespace ProgramLookup
