#pragma once

#include <QString>
#include <QVariant>

// Values as the data file stores them. A text whose stored bytes are not valid UTF-8 (half a character written by an
// older version, a byte written by another program) is read as a QByteArray of exactly those bytes, so that a write
// resting on what a window showed can compare it with the file byte for byte; on screen it reads with a replacement
// character where the broken bytes stand. Everything that keeps a row as a window showed it keeps these values as
// read (QVariant), never their text, and compares them through sameAs().
namespace StoredValue {
// The condition that the column `field` (a name as the file spells it, unquoted) still holds `asRead` exactly as it
// was read, missing values included; `asRead` is bound to its one '?'. A QByteArray is compared with the stored bytes.
QString sameAs(const QString& field, const QVariant& asRead);
// The text a value as read shows: a missing value is empty text, stored bytes read as UTF-8.
QString shownText(const QVariant& asRead);
} // namespace StoredValue
