#pragma once

#include <QString>

class QFontMetrics;

// A key's description is stored with its line breaks as CR LF. The description box shows them as line breaks; a
// one-line label shows each as two blanks.
QString ShownDescription(const QString& stored);
QString StoredDescription(const QString& shown);
QString OneLineDescription(const QString& stored);
// The places a description as the box shows it takes in the file: each line break two (CR LF). The description box
// counts its text so.
qsizetype StoredDescriptionLength(const QString& shown);

// A one-line text as a label `width` pixels wide shows it in `metrics`: whole when it fits, else its longest start
// that fits followed by "...", never cut within a letter.
QString CutToWidth(const QString& text, const QFontMetrics& metrics, int width);
