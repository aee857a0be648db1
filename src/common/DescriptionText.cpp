/*
 * Converts a key's description between stored CR LF breaks, single LF breaks for the box, and two
 * blanks per break for one line.
 */
#include "common/DescriptionText.h"

QString ShownDescription(const QString& stored) {
    QString shown = stored;
    // CR LF is replaced first, so that it becomes one break and not two.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

QString StoredDescription(const QString& shown) {
    // Normalizing first keeps an existing CR LF from turning into CR CR LF.
    QString stored = ShownDescription(shown);
    stored.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return stored;
}

qsizetype StoredDescriptionLength(const QString& shown) {
    return StoredDescription(shown).size();
}

QString OneLineDescription(const QString& stored) {
    QString line = ShownDescription(stored);
    line.replace(QLatin1Char('\n'), QStringLiteral("  "));
    return line;
}
