#include "LargeInstallation.h"

#include "SuppliedData.h"
#include "design/CreateKeySystem.h"
#include "fixtures/NewSystemDefinitions.h"
#include "platform/Database.h"

#include <QDir>
#include <QFile>

namespace {
const QString PristineName = QStringLiteral("pristine.cy2");
}

LargeInstallation::LargeInstallation() {
    const QString password = QStringLiteral("bench");
    const SuppliedData::Outcome supplied = SuppliedData::createMissing(m_dir.path(), password);
    if (!supplied.error.isEmpty()) {
        m_error = supplied.error;
        return;
    }
    if (!SuppliedData::createFile(QStringLiteral("KeySystem.cy2"), QDir(m_dir.path()).filePath(PristineName), password,
                                  &m_error))
        return;
    auto db = Database::open(keySystemPath(), &m_error);
    if (!db)
        return;
    const CreateOutcome created =
        CreateKeySystem(*db, StandardSystem(QStringLiteral("7"), QString::fromLatin1(MasterKey)));
    if (!created.created) {
        m_error = created.message;
        return;
    }
    m_systemID = created.systemID;
}

QString LargeInstallation::keySystemPath() const {
    return QDir(m_dir.path()).filePath(QStringLiteral("KeySystem.cy2"));
}

QString LargeInstallation::freshKeySystemCopy() {
    const QString path = QDir(m_dir.path()).filePath(QStringLiteral("copy%1.cy2").arg(++m_copies));
    QFile::remove(path);
    QFile::copy(QDir(m_dir.path()).filePath(PristineName), path);
    return path;
}
