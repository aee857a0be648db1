#include "SuppliedData.h"
#include "platform/Database.h"
#include "platform/PasswordHash.h"
#include "shell/ProgramUserLogon.h"
#include "shell/ProgramUserStore.h"

#include <QTemporaryDir>
#include <QtTest>

// The program's own password hashing, linked as the program links it: without the test programs' light copy
// (tests/CMakeLists.txt). Whatever the program hashes, the supplied administrator's password and every user added or
// given a new password in the permissions window, is hashed at Standard strength.
class TestProgramHashStrength : public QObject {
    Q_OBJECT

private slots:
    void theProgramHashesOnlyAtStandardStrength() {
        const QString hash = PasswordHash::hash(QStringLiteral("lanterns"));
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
        QVERIFY(PasswordHash::isStandardStrength(storedHash(AdministratorUserID)));

        ProgramUserStore store(*db);
        int kim = 0;
        QCOMPARE(store.add({QStringLiteral("Kim"), QStringLiteral("tumbler"), QStringLiteral("tumbler"), {}}, &kim),
                 ProgramUserStore::SaveResult::Added);
        QVERIFY(PasswordHash::isStandardStrength(storedHash(kim)));
        const std::optional<ProgramUserStore::Entry> shown = store.byId(kim);
        QVERIFY(shown);
        QCOMPARE(
            store.save(*shown, {QStringLiteral("Kim"), QStringLiteral("driver pin"), QStringLiteral("driver pin"), {}}),
            ProgramUserStore::SaveResult::Changed);
        QVERIFY(PasswordHash::isStandardStrength(storedHash(kim)));
        QVERIFY(ProgramUserLogon::find(*db, QStringLiteral("Kim"), QStringLiteral("driver pin")));
    }
};

QTEST_MAIN(TestProgramHashStrength)
#include "tst_programhashstrength.moc"
