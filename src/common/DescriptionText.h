#pragma once

#include <QString>

// A key's description is stored with its line breaks as CR LF; an older file may hold a line break as LF alone or CR
// alone. The description box and a tooltip show each line break of any form as one line break; a line of a list or a
// one-line label shows each as two blanks, so a description never makes a line grow into a block.
QString ShownDescription(const QString& stored);
QString StoredDescription(const QString& shown);
QString OneLineDescription(const QString& stored);
// The places a description as the box shows it takes in the file: each line break two (CR LF). The description box
// counts its text so.
qsizetype StoredDescriptionLength(const QString& shown);
