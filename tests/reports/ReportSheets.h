#pragma once

#include "common/FixedWidthText.h"
#include "common/PrintedPage.h"

#include <QList>
#include <QStringList>

// The sheets a recorded print fills, each as its lines of text (trailing blanks removed), documents one after another.
inline QList<QStringList> Sheets(const PrintedPage& page) {
    QList<QStringList> sheets;
    int document = 0;
    int sheet = 0;
    for (const PrintedLine& line : page.lines()) {
        if (line.document != document || line.sheet != sheet) {
            document = line.document;
            sheet = line.sheet;
            sheets << QStringList();
        }
        sheets.last() << TrimTrailingBlanks(line.text());
    }
    return sheets;
}

// The recorded line that holds `text`, or nullptr.
inline const PrintedLine* LineWith(const std::vector<PrintedLine>& lines, const QString& text) {
    for (const PrintedLine& line : lines) {
        if (line.text().contains(text))
            return &line;
    }
    return nullptr;
}
