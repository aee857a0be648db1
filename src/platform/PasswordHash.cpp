#include "platform/PasswordHash.h"

#include <QByteArray>
#include <cstring>
#include <sodium.h>

namespace {
bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Interactive limits: about a tenth of a second and 64 MiB per logon on a workstation.
constexpr unsigned long long OpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t MemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;
} // namespace

QString PasswordHash::hash(const QString& password) {
    if (!sodiumReady())
        return {};
    QByteArray plain = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const int rc =
        crypto_pwhash_str(out, plain.constData(), static_cast<unsigned long long>(plain.size()), OpsLimit, MemLimit);
    sodium_memzero(plain.data(), static_cast<size_t>(plain.size()));
    if (rc != 0)
        return {};
    return QString::fromLatin1(out);
}

bool PasswordHash::verify(const QString& password, const QString& storedHash) {
    if (!sodiumReady() || storedHash.isEmpty())
        return false;
    const QByteArray stored = storedHash.toLatin1();
    if (stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    char hashText[crypto_pwhash_STRBYTES] = {};
    memcpy(hashText, stored.constData(), static_cast<size_t>(stored.size()));
    QByteArray plain = password.toUtf8();
    const int rc = crypto_pwhash_str_verify(hashText, plain.constData(), static_cast<unsigned long long>(plain.size()));
    sodium_memzero(plain.data(), static_cast<size_t>(plain.size()));
    return rc == 0;
}
