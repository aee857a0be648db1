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
constexpr unsigned long long StandardOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t StandardMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

// The limits new hashes are made with. The light ones exist only in the test programs' own copy of this file, built
// with KEYLOOM_LIGHT_PASSWORD_HASHES (tests/CMakeLists.txt); the program's libraries are never built with it.
#ifdef KEYLOOM_LIGHT_PASSWORD_HASHES
#define KEYLOOM_HASH_OPS_LIMIT crypto_pwhash_OPSLIMIT_MIN
#define KEYLOOM_HASH_MEM_LIMIT crypto_pwhash_MEMLIMIT_MIN
#else
#define KEYLOOM_HASH_OPS_LIMIT crypto_pwhash_OPSLIMIT_INTERACTIVE
#define KEYLOOM_HASH_MEM_LIMIT crypto_pwhash_MEMLIMIT_INTERACTIVE
#endif
constexpr unsigned long long HashOpsLimit = KEYLOOM_HASH_OPS_LIMIT;
constexpr size_t HashMemLimit = KEYLOOM_HASH_MEM_LIMIT;

// The limits new hashes are made with, written as text into every program this code is linked into, so that the
// built program's own file says how it hashes (tst_programhashstrength reads it there): "ops=2U mem=67108864U".
#define KEYLOOM_HASH_LIMIT_TEXT(limit) #limit
#define KEYLOOM_HASH_LIMIT(limit) KEYLOOM_HASH_LIMIT_TEXT(limit)
[[gnu::used]] const char HashLimitsMark[] = "Keyloom password hash limits: ops=" KEYLOOM_HASH_LIMIT(
    KEYLOOM_HASH_OPS_LIMIT) " mem=" KEYLOOM_HASH_LIMIT(KEYLOOM_HASH_MEM_LIMIT) ".";

// The stored hash as the NUL-terminated text libsodium reads; false when it cannot be one.
bool hashTextOf(const QString& storedHash, char (&hashText)[crypto_pwhash_STRBYTES]) {
    if (!sodiumReady() || storedHash.isEmpty())
        return false;
    const QByteArray stored = storedHash.toLatin1();
    if (stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    memset(hashText, 0, sizeof hashText);
    memcpy(hashText, stored.constData(), static_cast<size_t>(stored.size()));
    return true;
}
} // namespace

QString PasswordHash::hash(const QString& password) {
    if (!sodiumReady())
        return {};
    QByteArray plain = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const int rc = crypto_pwhash_str(out, plain.constData(), static_cast<unsigned long long>(plain.size()),
                                     HashOpsLimit, HashMemLimit);
    sodium_memzero(plain.data(), static_cast<size_t>(plain.size()));
    if (rc != 0)
        return {};
    return QString::fromLatin1(out);
}

bool PasswordHash::verify(const QString& password, const QString& storedHash) {
    char hashText[crypto_pwhash_STRBYTES];
    if (!hashTextOf(storedHash, hashText))
        return false;
    QByteArray plain = password.toUtf8();
    const int rc = crypto_pwhash_str_verify(hashText, plain.constData(), static_cast<unsigned long long>(plain.size()));
    sodium_memzero(plain.data(), static_cast<size_t>(plain.size()));
    return rc == 0;
}

bool PasswordHash::isStandardStrength(const QString& storedHash) {
    char hashText[crypto_pwhash_STRBYTES];
    // 0: made with exactly the standard limits; 1: other limits; -1: not a hash of this kind.
    return hashTextOf(storedHash, hashText) &&
           crypto_pwhash_str_needs_rehash(hashText, StandardOpsLimit, StandardMemLimit) == 0;
}
