#pragma once

#include <QString>

// Program-user passwords are kept only as Argon2id hashes (salted, self-describing text); the typed password is
// never stored, shown or logged.
class PasswordHash {
public:
    // The hash text to store for a password; empty when hashing failed (out of memory).
    static QString hash(const QString& password);
    // True when the typed password is the one the stored hash was made from. An empty or damaged hash never verifies.
    static bool verify(const QString& password, const QString& storedHash);
};
