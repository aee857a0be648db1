#pragma once

#include <QString>

// Program-user passwords are kept only as Argon2id hashes (salted, self-describing text); the typed password is
// never stored, shown or logged.
class PasswordHash {
public:
    // How much work and memory a new hash takes. The program always hashes at Standard strength (about a tenth of a
    // second and 64 MiB on a workstation). Light is for test runs only, which make hundreds of hashes: a hash made
    // so is as valid, only quicker to guess. A stored hash keeps the strength it was made with, whatever is set when
    // it is verified.
    enum class Strength { Standard, Light };
    static void setStrength(Strength strength);
    static Strength strength();

    // The hash text to store for a password; empty when hashing failed (out of memory).
    static QString hash(const QString& password);
    // True when the typed password is the one the stored hash was made from. An empty or damaged hash never verifies.
    static bool verify(const QString& password, const QString& storedHash);
    // True when the stored hash was made at Standard strength.
    static bool isStandardStrength(const QString& storedHash);
};
