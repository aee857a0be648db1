#pragma once

#include "common/DescriptionText.h"

#include <QString>

class QFontMetrics;

// A one-line text as a label `width` pixels wide shows it in `metrics`: whole when it fits, else its longest start
// that fits followed by "...", never cut within a letter.
QString CutToWidth(const QString& text, const QFontMetrics& metrics, int width);
