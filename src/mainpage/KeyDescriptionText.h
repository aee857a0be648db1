#pragma once

#include <QString>

// A key's description is stored with its line breaks as CR LF. The description box shows them as line breaks; a
// one-line label shows each as two blanks.
QString ShownDescription(const QString& stored);
QString StoredDescription(const QString& shown);
QString OneLineDescription(const QString& stored);
