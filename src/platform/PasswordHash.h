#pragma once

#include <QString>

// Program-user passwords are kept only as Argon2id hashes (salted, self-describing text); the typed password is
// never stored, shown or logged.
//
// The program hashes at one strength, Standard: about a tenth of a second and 64 MiB on a workstation. It has no
// setting or call that lowers it. Only the test programs are built with a lighter one (they make hundreds of hashes):
// their copy of this code is compiled on its own with a build switch that no target of the program gets.
class PasswordHash {
public:
    // The hash text to store for a password; empty when hashing failed (out of memory).
    static QString hash(const QString& password);
    // True when the typed password is the one the stored hash was made from. An empty or damaged hash never verifies.
    // A hash verifies whatever strength it was made with.
    static bool verify(const QString& password, const QString& storedHash);
    // True when the stored hash was made at Standard strength.
    static bool isStandardStrength(const QString& storedHash);
};
