#include "platform/NameFormSql.h"

#include <QtTest>
#include <sqlite3.h>

// upper_case() in SQL puts a text in upper case as the program does in C++ (QString::toUpper), where SQLite's own
// upper() knows only the ASCII letters.
class TestUpperCaseSql : public QObject {
    Q_OBJECT

    sqlite3* m_db = nullptr;

    // upper_case() of a text given as its bytes (bound as a text, valid UTF-8 or not): the result's type and bytes.
    QByteArray sqlUpperCase(const QByteArray& bytes, QByteArray* type = nullptr) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(m_db,
                               qPrintable(QStringLiteral("SELECT typeof(x), CAST(x AS BLOB) FROM (SELECT %1 AS x)")
                                              .arg(UpperCaseSql(QStringLiteral("?")))),
                               -1, &select, nullptr) != SQLITE_OK)
            return "<no statement>";
        sqlite3_bind_text(select, 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        QByteArray result = "<no row>";
        if (sqlite3_step(select) == SQLITE_ROW) {
            if (type)
                *type = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
            result =
                QByteArray(static_cast<const char*>(sqlite3_column_blob(select, 1)), sqlite3_column_bytes(select, 1));
        }
        sqlite3_finalize(select);
        return result;
    }

private slots:
    void initTestCase() {
        QCOMPARE(sqlite3_open(":memory:", &m_db), SQLITE_OK);
        QVERIFY(RegisterUpperCase(m_db));
    }
    void cleanupTestCase() { sqlite3_close(m_db); }

    void theProgramsOwnUpperCase_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII") << QStringLiteral("Sales dept 2");
        QTest::newRow("upper case already") << QStringLiteral("SALES");
        QTest::newRow("small accented letters") << QStringLiteral("S\u00e9curit\u00e9");
        QTest::newRow("combining accents") << QStringLiteral("se\u0301curite\u0301");
        QTest::newRow("Greek and Cyrillic") << QStringLiteral("\u03b1\u03b2\u03b3 \u0438\u0432\u0430\u043d");
        QTest::newRow("sharp s") << QStringLiteral("Stra\u00dfe");
        QTest::newRow("empty") << QString();
    }
    void theProgramsOwnUpperCase() {
        QFETCH(QString, text);
        QByteArray type;
        QCOMPARE(sqlUpperCase(text.toUtf8(), &type), text.toUpper().toUtf8());
        QCOMPARE(type, QByteArray("text"));
    }

    // Bytes that are not valid UTF-8 keep every byte but their ASCII letters, as SQLite's upper() treats them; a
    // value that is no text is returned as it is.
    void otherValues() {
        QCOMPARE(sqlUpperCase(QByteArray("se\x80q\xc3")), QByteArray("SE\x80Q\xc3"));
        sqlite3_stmt* select = nullptr;
        QCOMPARE(sqlite3_prepare_v2(m_db,
                                    "SELECT typeof(upper_case(NULL)), upper_case(12), typeof(upper_case(x'6162'))", -1,
                                    &select, nullptr),
                 SQLITE_OK);
        QCOMPARE(sqlite3_step(select), SQLITE_ROW);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(select, 0))), QByteArray("null"));
        QCOMPARE(sqlite3_column_type(select, 1), SQLITE_INTEGER);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(select, 2))), QByteArray("blob"));
        sqlite3_finalize(select);
    }
};

QTEST_GUILESS_MAIN(TestUpperCaseSql)
#include "tst_uppercasesql.moc"
