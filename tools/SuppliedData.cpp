/*
 * Builds the program's starting data: three SQLite files from schemas compiled in as Qt resources,
 * plus three blank BMP map pictures. createMissing makes the folder, keeps each file already
 * present and creates the others in order, stopping at the first error. createFile checks the name
 * through schemaOf and refuses an existing path. It then builds the database under a ".partial"
 * name in one transaction and renames it into place. Only KeySystem.cy2 gets rows: the
 * Administrator with a hashed password and the lock brands read from a CSV resource.
 */
#include "SuppliedData.h"

#include <QImage>

#include "platform/Database.h"
#include "platform/PasswordHash.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QUuid>

// The schema and brand list are compiled into this static library; its resources need registering once.
static void initSuppliedResources() {
    // A function-local static is initialised only once, so Q_INIT_RESOURCE runs a single time
    // however often resources are read.
    static const bool done = [] {
        Q_INIT_RESOURCE(supplied_data);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

// Gives an empty string when the resource cannot be opened.
QString resourceText(const QString& name) {
    initSuppliedResources();
    QFile file(QStringLiteral(":/supplied/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Exact-case match from data file name to schema; any other name gives an empty string, which
// createFile uses to reject it.
QString schemaOf(const QString& fileName) {
    if (fileName == QLatin1String("KeySystem.cy2"))
        return resourceText(QStringLiteral("KeySystem.sql"));
    if (fileName == QLatin1String("Sysinfo.cyx"))
        return resourceText(QStringLiteral("Sysinfo.sql"));
    if (fileName == QLatin1String("MapSystem.mcy"))
        return resourceText(QStringLiteral("MapSystem.sql"));
    return {};
}

// Statements of a schema file: comments dropped, split at semicolons (the schema holds no quoted semicolons).
QStringList statementsOf(const QString& schema) {
    QString body;
    for (const QString& line : schema.split(QLatin1Char('\n'))) {
        // Only whole lines starting with "--" are dropped; a comment after SQL on the same line
        // stays in the statement.
        const QString trimmed = line.trimmed();
        if (!trimmed.startsWith(QLatin1String("--")))
            body += line + QLatin1Char('\n');
    }
    QStringList statements;
    // For example "CREATE TABLE A (x);\nCREATE TABLE B (y);\n" gives two statements; the blank
    // part after the last semicolon is skipped.
    for (const QString& part : body.split(QLatin1Char(';'))) {
        if (!part.trimmed().isEmpty())
            statements << part.trimmed();
    }
    return statements;
}

// One CSV line with double-quoted fields.
QStringList csvFields(const QString& line) {
    QStringList fields;
    QString field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote character, so "a""b" reads as
            // a"b, and commas there stay part of the field.
            if (c == QLatin1Char('"') && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field is added after the loop, so an empty line gives one empty field and a
    // trailing comma gives a final empty field.
    fields << field;
    return fields;
}

// Prepares, binds the values in order to the positional placeholders and executes. On failure it
// writes the driver's error text through error, which must not be null, adding the SQL for an exec
// failure.
bool run(QSqlQuery& query, const QString& sql, const QVariantList& values, QString* error) {
    if (!query.prepare(sql)) {
        *error = query.lastError().text();
        return false;
    }
    for (const QVariant& v : values)
        query.addBindValue(v);
    if (!query.exec()) {
        *error = query.lastError().text() + QStringLiteral(" in: ") + sql;
        return false;
    }
    return true;
}

bool addAdministrator(QSqlQuery& query, const QString& password, QString* error) {
    const QString hash = PasswordHash::hash(password);
    // An empty hash is treated as a failure rather than stored.
    if (hash.isEmpty()) {
        *error = QStringLiteral("The administrator's password could not be hashed.");
        return false;
    }
    // The user gets ID 1 and -1 in all seven permission columns.
    return run(query,
               QStringLiteral("INSERT INTO ProgramUsers (ProgramUserID, UserName, Password, CreateSystem, "
                              "ReadPrintPinning, IssueKeys, AddEditProgramUsers, AddEditKeyUsers, "
                              "AlterKeyInformation, RunReports) VALUES (1, 'Administrator', ?, -1, -1, -1, -1, -1, "
                              "-1, -1)"),
               {hash}, error);
}

bool addLockBrands(QSqlQuery& query, QString* error) {
    const QStringList lines = resourceText(QStringLiteral("lock-brands.csv")).split(QLatin1Char('\n'));
    if (lines.isEmpty()) {
        *error = QStringLiteral("The lock brands are missing from the program.");
        return false;
    }
    // The first line names the Manufacturer columns; every later line becomes one insert, each
    // value bound as a string.
    const QStringList header = csvFields(lines.first().trimmed());
    const QString sql = Database::insertStatement(QStringLiteral("Manufacturer"), header);
    for (int i = 1; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        // Blank lines, such as the one after a final newline, are skipped.
        if (line.isEmpty())
            continue;
        const QStringList fields = csvFields(line);
        if (fields.size() != header.size()) {
            *error = QStringLiteral("Lock brand line %1 has %2 fields, not %3.")
                         .arg(i + 1)
                         .arg(fields.size())
                         .arg(header.size());
            return false;
        }
        QVariantList values;
        for (const QString& f : fields)
            values << f;
        if (!run(query, sql, values, error))
            return false;
    }
    return true;
}

bool fillFile(const QString& fileName, const QString& path, const QString& adminPassword, QString* error) {
    // A unique connection name keeps repeated or parallel builds from clashing in QSqlDatabase's
    // connection list.
    const QString connectionName = QStringLiteral("supplied-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(path);
        if (!db.open()) {
            *error = db.lastError().text();
        } else {
            QSqlQuery query(db);
            // Every statement runs in one transaction. After the first failure the rest are
            // skipped, that error is kept and everything is rolled back.
            ok = db.transaction();
            for (const QString& statement : statementsOf(schemaOf(fileName))) {
                if (ok)
                    ok = run(query, statement, {}, error);
            }
            // Only the key-system file is given rows; the other two keep their empty tables.
            if (ok && fileName == QLatin1String("KeySystem.cy2"))
                ok = addAdministrator(query, adminPassword, error) && addLockBrands(query, error);
            if (ok)
                ok = db.commit();
            else
                db.rollback();
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
    return ok;
}

} // namespace

QStringList SuppliedData::fileNames() {
    return {QStringLiteral("Sysinfo.cyx"), QStringLiteral("KeySystem.cy2"), QStringLiteral("MapSystem.mcy")};
}

bool SuppliedData::createFile(const QString& fileName, const QString& path, const QString& adminPassword,
                              QString* error) {
    QString ignored;
    // error is optional here; without it the messages go to a local string.
    if (!error)
        error = &ignored;
    if (schemaOf(fileName).isEmpty()) {
        *error = QStringLiteral("%1 is not a data file of the program.").arg(fileName);
        return false;
    }
    if (QFileInfo::exists(path)) {
        *error = QStringLiteral("%1 exists already.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    // Built aside and moved into place, so an interrupted build never leaves half a file under the real name.
    const QString partial = path + QStringLiteral(".partial");
    // Clears a partial file left by an earlier interrupted build.
    QFile::remove(partial);
    if (!fillFile(fileName, partial, adminPassword, error)) {
        QFile::remove(partial);
        return false;
    }
    // Checked again because the path may have appeared while the file was being filled;
    // QFile::rename also does not overwrite an existing file.
    if (QFileInfo::exists(path) || !QFile::rename(partial, path)) {
        QFile::remove(partial);
        *error = QStringLiteral("%1 could not be put in place.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

QStringList SuppliedData::templateNames() {
    return {QStringLiteral("SmallBlankMap.bmp"), QStringLiteral("MediumBlankMap.bmp"),
            QStringLiteral("LargeBlankMap.bmp")};
}

// The text shown after a file name when it is made; any other name, Sysinfo.cyx included, is
// described as the settings file.
QString SuppliedData::newContents(const QString& fileName) {
    if (templateNames().contains(fileName))
        return QStringLiteral("a blank map picture");
    if (fileName == QLatin1String("KeySystem.cy2"))
        return QStringLiteral("the built-in Administrator and the lock brands, no key systems yet");
    if (fileName == QLatin1String("MapSystem.mcy"))
        return QStringLiteral("a new, empty map file");
    return QStringLiteral("a new, empty settings file");
}

bool SuppliedData::createTemplate(const QString& fileName, const QString& path, QString* error) {
    const int index = templateNames().indexOf(fileName);
    if (index < 0) {
        *error = QStringLiteral("%1 is not a blank map of the program.").arg(fileName);
        return false;
    }
    // The picture's place in the list sets its size: 500x400, 1000x800 and 1500x1200 pixels,
    // filled white in 24-bit colour.
    const int scale = index + 1;
    QImage blank(500 * scale, 400 * scale, QImage::Format_RGB888);
    blank.fill(Qt::white);
    const QString partial = path + QStringLiteral(".partial");
    QFile::remove(partial);
    // Saved under a partial name and then renamed, as data files are.
    if (!blank.save(partial, "BMP") || !QFile::rename(partial, path)) {
        QFile::remove(partial);
        *error = QStringLiteral("%1 could not be written.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

SuppliedData::Outcome SuppliedData::createMissing(const QString& folder, const QString& adminPassword) {
    Outcome outcome;
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        outcome.error = QStringLiteral("The folder %1 cannot be made.").arg(QDir::toNativeSeparators(folder));
        return outcome;
    }
    for (const QString& name : fileNames()) {
        // Existing files are found through Paths::dataFile, which the tests show also matches a
        // name spelled in other letters; new files are made under the exact name.
        if (QFileInfo::exists(Paths::dataFile(folder, name))) {
            outcome.kept << name;
            continue;
        }
        QString error;
        // Stops at the first failure; created and kept then list only what was done before it.
        if (!createFile(name, QDir(folder).filePath(name), adminPassword, &error)) {
            outcome.error = error;
            return outcome;
        }
        outcome.created << name;
    }
    for (const QString& name : templateNames()) {
        if (QFileInfo::exists(Paths::dataFile(folder, name))) {
            outcome.kept << name;
            continue;
        }
        QString error;
        if (!createTemplate(name, QDir(folder).filePath(name), &error)) {
            outcome.error = error;
            return outcome;
        }
        outcome.created << name;
    }
    return outcome;
}
