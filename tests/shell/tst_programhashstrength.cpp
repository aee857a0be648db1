#include "BuiltHashFiles.h"
#include "SuppliedData.h"
#include "platform/Database.h"
#include "platform/PasswordHash.h"
#include "shell/ProgramUserLogon.h"
#include "shell/ProgramUserStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <sodium.h>

namespace {

// The strength a stored hash was made with, as its own text says it: "$argon2id$v=19$m=<KiB>,t=<passes>,p=<lanes>$...".
struct Strength {
    bool argon2id = false;
    qulonglong memoryKiB = 0;
    qulonglong passes = 0;
};

Strength strengthOf(const QString& hash) {
    static const QRegularExpression form(
        QStringLiteral("^\\$argon2id\\$v=19\\$m=(\\d+),t=(\\d+),p=1\\$[^$]+\\$[^$]+$"));
    const QRegularExpressionMatch match = form.match(hash);
    Strength strength;
    if (!match.hasMatch())
        return strength;
    strength.argon2id = true;
    strength.memoryKiB = match.captured(1).toULongLong();
    strength.passes = match.captured(2).toULongLong();
    return strength;
}

// libsodium's interactive limits: the full strength of a logon's hash.
void verifyFullStrength(const QString& hash, const char* what) {
    const Strength strength = strengthOf(hash);
    QVERIFY2(strength.argon2id, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(what), hash)));
    QCOMPARE(strength.memoryKiB, qulonglong(crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024));
    QCOMPARE(strength.passes, qulonglong(crypto_pwhash_OPSLIMIT_INTERACTIVE));
}

// The mark the hashing code writes into every program it is linked into, naming the limits it hashes with.
#define LIMIT_TEXT(limit) #limit
#define LIMIT(limit) LIMIT_TEXT(limit)
const QByteArray MarkStart("Keyloom password hash limits: ");
const QByteArray FullStrengthMark("Keyloom password hash limits: ops=" LIMIT(
    crypto_pwhash_OPSLIMIT_INTERACTIVE) " mem=" LIMIT(crypto_pwhash_MEMLIMIT_INTERACTIVE) ".");

// Every mark of the hashing code in a built file.
QList<QByteArray> hashMarksIn(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QList<QByteArray> marks;
    for (qsizetype at = bytes.indexOf(MarkStart); at >= 0; at = bytes.indexOf(MarkStart, at + 1)) {
        const qsizetype end = bytes.indexOf('\0', at);
        marks << bytes.mid(at, end < 0 ? -1 : end - at);
    }
    return marks;
}

} // namespace

// The program's own password hashing, linked as the program links it: without the test programs' light copy
// (tests/CMakeLists.txt). Whatever the program hashes, the supplied administrator's password and every user added or
// given a new password in the permissions window, is hashed at full strength: the limits written in each hash are
// libsodium's interactive ones, read from the hash itself and not from the program's own idea of its strength.
class TestProgramHashStrength : public QObject {
    Q_OBJECT

private slots:
    void theProgramHashesOnlyAtStandardStrength() {
        const QString hash = PasswordHash::hash(QStringLiteral("lanterns"));
        verifyFullStrength(hash, "a password hashed");
        QVERIFY(PasswordHash::isStandardStrength(hash));
        QVERIFY(PasswordHash::verify(QStringLiteral("lanterns"), hash));

        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const SuppliedData::Outcome supplied = SuppliedData::createMissing(folder.path(), QStringLiteral("lanterns"));
        QVERIFY2(supplied.error.isEmpty(), qPrintable(supplied.error));
        auto db = Database::open(folder.filePath(QStringLiteral("KeySystem.cy2")));
        QVERIFY(db);
        auto storedHash = [&](int id) {
            return db->scalar(QStringLiteral("SELECT Password FROM ProgramUsers WHERE ProgramUserID = ?"), {id})
                .toString();
        };
        verifyFullStrength(storedHash(AdministratorUserID), "the supplied administrator");
        QVERIFY(PasswordHash::isStandardStrength(storedHash(AdministratorUserID)));

        ProgramUserStore store(*db);
        int kim = 0;
        QCOMPARE(store.add({QStringLiteral("Kim"), QStringLiteral("tumbler"), QStringLiteral("tumbler"), {}}, &kim),
                 ProgramUserStore::SaveResult::Added);
        verifyFullStrength(storedHash(kim), "a user added");
        const std::optional<ProgramUserStore::Entry> shown = store.byId(kim);
        QVERIFY(shown);
        QCOMPARE(
            store.save(*shown, {QStringLiteral("Kim"), QStringLiteral("driver pin"), QStringLiteral("driver pin"), {}}),
            ProgramUserStore::SaveResult::Changed);
        verifyFullStrength(storedHash(kim), "a password changed");
        QVERIFY(ProgramUserLogon::find(*db, QStringLiteral("Kim"), QStringLiteral("driver pin")));
    }

    // The key-system file the build made beside the program, as an installation receives it: its administrator's
    // hash is at full strength.
    void theBuiltProgramsSuppliedFileHashesAtFullStrength() {
        const QString file = QDir(QStringLiteral(KEYLOOM_BIN_DIR)).filePath(QStringLiteral("KeySystem.cy2"));
        QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
        auto db = Database::open(file, nullptr, Database::Access::ReadOnly);
        QVERIFY(db);
        const QString hash = db->scalar(QStringLiteral("SELECT Password FROM ProgramUsers WHERE ProgramUserID = ?"),
                                        {AdministratorUserID})
                                 .toString();
        verifyFullStrength(hash, "the administrator of the built program's key-system file");
    }

    // The program a user runs, as the build made it: the hashing code linked into it hashes at full strength, and the
    // test programs' light copy is not linked into it (its mark, which the light copy's object carries, is not there).
    void theBuiltProgramHashesAtFullStrength() {
        const QString program = QStringLiteral(KEYLOOM_PROGRAM_FILE);
        QVERIFY2(QFileInfo(program).isFile(), qPrintable(program));
        // The mark may be there more than once (its debugging information names it too), always the same one.
        const QList<QByteArray> marks = hashMarksIn(program);
        QVERIFY(!marks.isEmpty());
        for (const QByteArray& mark : marks)
            QCOMPARE(mark, FullStrengthMark);
        QList<QByteArray> light;
        for (const QString& object : QStringLiteral(KEYLOOM_LIGHT_HASH_OBJECTS).split(QLatin1Char(';')))
            light << hashMarksIn(object);
        QVERIFY(!light.isEmpty());
        for (const QByteArray& mark : std::as_const(light))
            QVERIFY2(mark != FullStrengthMark, mark.constData());
    }

    // The light copy the other test programs link writes its lower limits into its hashes: the check above tells them
    // apart.
    void aLightHashIsNotFullStrength() {
        char light[crypto_pwhash_STRBYTES];
        QCOMPARE(crypto_pwhash_str(light, "lanterns", 8, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN), 0);
        const Strength strength = strengthOf(QString::fromLatin1(light));
        QVERIFY(strength.argon2id);
        QVERIFY(strength.memoryKiB != qulonglong(crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024) ||
                strength.passes != qulonglong(crypto_pwhash_OPSLIMIT_INTERACTIVE));
    }
};

QTEST_MAIN(TestProgramHashStrength)
#include "tst_programhashstrength.moc"
