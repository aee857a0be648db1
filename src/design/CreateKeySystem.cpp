#include "design/CreateKeySystem.h"

#include "common/DataChanges.h"
#include "common/FixedWidthText.h"
#include "common/TableNames.h"
#include "common/TextEncoder.h"
#include "common/WriteChecks.h"
#include "platform/BulkInsert.h"
#include "platform/Database.h"
#include "platform/OneLineText.h"
#include "platform/WholeCharacters.h"

#include <QSqlQuery>

namespace {

CreateOutcome failure(const QString& message) {
    CreateOutcome outcome;
    outcome.message = message;
    return outcome;
}

// A text field always holds a value, if only an empty text (a null text would be stored as no value at all).
QString stored(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}

QString encoded(QString text, bool* ok) {
    *ok = EncodeText(text);
    return text;
}

} // namespace

bool SameSystemName(const QString& a, const QString& b) {
    return OneLineName(a).compare(OneLineName(b), Qt::CaseInsensitive) == 0;
}

CreateOutcome CreateKeySystem(Database& keySystemDB, const NewSystemDefinition& definition) {
    const NewSystemRows layout = BuildNewSystemRows(definition);
    if (!layout.verdict.accepted) {
        CreateOutcome outcome;
        outcome.message = layout.verdict.message;
        outcome.title = layout.verdict.title;
        outcome.focusField = layout.verdict.focusField;
        return outcome;
    }
    return WriteNewSystem(keySystemDB, layout);
}

CreateOutcome WriteNewSystem(Database& db, const NewSystemRows& layout) {
    using K = KeySystemTable;
    using P = PatternsTable;
    const QString notWritten = QStringLiteral("The key system was not created: %1");
    const auto fileFailed = [&db] {
        return failure(db.failureMessage(QStringLiteral("The key system was not created")));
    };

    bool ok = true;
    const QString masterKey = encoded(layout.system.masterKey, &ok);
    if (!ok)
        return failure(notWritten.arg(QStringLiteral("the master key cannot be stored.")));

    Transaction transaction(db);
    if (!transaction.started())
        return fileFailed();

    // The chooser lists systems by name: two names that differ only in letter case, in their form or in the white
    // space around them would look the same there.
    QSqlQuery names = db.select(QStringLiteral("SELECT %1 FROM %2").arg(K::SystemName, K::Table));
    if (!names.isActive())
        return fileFailed();
    QString sameName;
    while (sameName.isNull() && names.next()) {
        if (SameSystemName(names.value(0).toString(), layout.system.systemName))
            sameName = names.value(0).toString();
    }
    names.finish();
    if (!sameName.isNull()) {
        CreateOutcome outcome =
            failure(QStringLiteral("A key system named %1 exists already. Choose another name.").arg(sameName));
        outcome.focusField = QStringLiteral("txtSystemName");
        return outcome;
    }

    // The number is taken inside the write transaction, so two workstations cannot both take it. It was never given
    // before: a window still showing a deleted system names it by its number, and a system deleted by an older version
    // could have left rows behind. The file keeps it as given in the same transaction.
    const int systemID = UnusedSystemNumber(db);
    if (systemID == 0 || !KeepSystemNumberGiven(db, systemID))
        return fileFailed();
    const bool systemWritten = db.exec(
        QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(K::Table, K::SystemID, K::SystemName, K::Address, K::LockBrand, K::NumberOfPins, K::PinIncrement,
                 K::SafetyFactor, K::MasterKey, K::Notes)
            .arg(K::MapFile, K::MapFileID),
        {systemID, stored(layout.system.systemName), stored(layout.system.address), stored(layout.system.lockBrand),
         layout.system.numberOfPins, layout.system.pinIncrement, layout.system.safetyFactor, masterKey,
         stored(layout.system.notes), stored(QString()), layout.system.mapFileID});
    if (!systemWritten)
        return fileFailed();

    BulkInsert insert(db, P::Table,
                      {P::SystemNumber, P::PageNumber, P::Position, P::Serial, P::Cuts, P::Label, P::KeyWay,
                       P::Department, P::Description, P::AlphaCode, P::Master});
    if (!insert.isReady())
        return failure(notWritten.arg(insert.error()));

    // The texts every row shares are made whole and turned into UTF-8 once, here; the cuts come from the encoder,
    // whose codes 0..255 are whole characters by construction.
    const QByteArray label = WithoutHalfCharacters(ClearedLabel()).toUtf8();
    const QByteArray keyWay = WithoutHalfCharacters(ClearedKeyWay()).toUtf8();
    const QByteArray department = WithoutHalfCharacters(ClearedDepartment()).toUtf8();
    const QByteArray description = WithoutHalfCharacters(ClearedDescription()).toUtf8();
    const QByteArray alphaCode = WithoutHalfCharacters(stored(ClearedAlphaCode())).toUtf8();
    for (const NewPatternRow& row : layout.rows) {
        const QString cuts = encoded(row.cuts, &ok);
        if (!ok)
            return failure(notWritten.arg(QStringLiteral("the cuts %1 cannot be stored.").arg(row.cuts)));
        insert.bind(0, systemID);
        insert.bind(1, row.pageNumber);
        insert.bind(2, row.position);
        insert.bind(3, row.serial);
        insert.bindUtf8(4, cuts.toUtf8());
        insert.bindUtf8(5, label);
        insert.bindUtf8(6, keyWay);
        insert.bindUtf8(7, department);
        insert.bindUtf8(8, description);
        insert.bindUtf8(9, alphaCode);
        insert.bind(10, row.master ? -1 : 0);
        if (!insert.insertRow())
            return failure(notWritten.arg(insert.error()));
    }
    if (!transaction.commit())
        return fileFailed();
    DataChanges::changed(ChangedRow::Systems, systemID);

    CreateOutcome outcome;
    outcome.created = true;
    outcome.systemID = systemID;
    outcome.patternRows = int(layout.rows.size());
    return outcome;
}
