/*
 * Builds SQL conditions and display text for values as read, treating a QByteArray as raw stored
 * bytes.
 */
#include "platform/StoredValue.h"

#include <QByteArray>

namespace StoredValue {

QString sameAs(const QString& field, const QVariant& asRead) {
    // IS matches a NULL binding where = would not, and the CAST compares bytes.
    if (asRead.typeId() == QMetaType::QByteArray)
        return QStringLiteral("CAST(\"%1\" AS BLOB) IS ?").arg(field);
    return QStringLiteral("\"%1\" IS ?").arg(field);
}

QString shownText(const QVariant& asRead) {
    if (asRead.isNull())
        return QString();
    if (asRead.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(asRead.toByteArray());
    return asRead.toString();
}

} // namespace StoredValue
