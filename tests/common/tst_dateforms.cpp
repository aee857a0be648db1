/*
 * Checks conversions between dates, their stored yyyymmdd numbers and the fixed MM/dd/yyyy text.
 * Impossible dates, zero and negatives give a null date and empty text, and a null date stores as
 * 0. The shown text ignores the workstation locale, and reading shown text accepts only month
 * first with a four-digit year.
 */
#include "common/DateForms.h"

#include <QLocale>
#include <QtTest>

class TestDateForms : public QObject {
    Q_OBJECT

private slots:
    void storedNumbers_data() {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("shown");
        // Each number reads as year, month, day: 20240229 is 2024, 2, 29 and shows "02/29/2024";
        // 20230229 names a day 2023 lacks, so it gives a null date.
        QTest::newRow("leap day") << qint64(20240229) << QDate(2024, 2, 29) << "02/29/2024";
        QTest::newRow("leading zeros") << qint64(19990105) << QDate(1999, 1, 5) << "01/05/1999";
        QTest::newRow("year end") << qint64(20231231) << QDate(2023, 12, 31) << "12/31/2023";
        QTest::newRow("no leap day") << qint64(20230229) << QDate() << "";
        QTest::newRow("month 13") << qint64(20241301) << QDate() << "";
        QTest::newRow("day 0") << qint64(20240100) << QDate() << "";
        QTest::newRow("unset") << qint64(0) << QDate() << "";
        QTest::newRow("negative") << qint64(-20240101) << QDate() << "";
    }
    void storedNumbers() {
        QFETCH(qint64, number);
        QFETCH(QDate, date);
        QFETCH(QString, shown);

        QCOMPARE(DateFromNumber(number), date);
        QCOMPARE(DateNumberText(number), shown);
        // Only valid dates round-trip; an invalid one stores as 0, not as the number it came from,
        // which is why 20230229 is not compared back.
        if (date.isValid())
            QCOMPARE(qint64(DateNumber(date)), number);
        else
            QCOMPARE(DateNumber(date), 0);
    }

    // The shown form is fixed, whatever the locale of the workstation.
    void shortDateIgnoresTheLocale() {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString text = ShortDateText(QDate(2024, 3, 7));
        const QString today = TodayShortDate();
        // The default locale is put back before any check, since a failing QCOMPARE returns at
        // once and would leave German as the default for the tests that follow.
        QLocale::setDefault(before);
        QCOMPARE(text, QStringLiteral("03/07/2024"));
        QCOMPARE(today, QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
    }

    void readingShownDates_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("full") << "03/07/2024" << QDate(2024, 3, 7);
        QTest::newRow("short parts") << "3/7/2024" << QDate(2024, 3, 7);
        QTest::newRow("blanks around") << " 12/31/2023 " << QDate(2023, 12, 31);
        QTest::newRow("day first is no date") << "31/12/2023" << QDate();
        // A year must have four digits, so "3/7/24" is rejected rather than read as some year.
        QTest::newRow("two-digit year") << "3/7/24" << QDate();
        QTest::newRow("iso form") << "2024-03-07" << QDate();
        QTest::newRow("sign") << "+3/7/2024" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void readingShownDates() {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(DateFromShortText(text), date);
    }
};

QTEST_GUILESS_MAIN(TestDateForms)
#include "tst_dateforms.moc"
