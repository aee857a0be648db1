#include "platform/WaitCursor.h"

#include <QApplication>
#include <QtTest>

namespace {
bool hourglass() {
    return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
}
} // namespace

class TestWaitCursor : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        WaitCursor::restoreNormal();
        QVERIFY(!QApplication::overrideCursor());
    }

    void guardShowsTheHourglassForItsLifetime() {
        {
            WaitCursor wait;
            QVERIFY(hourglass());
            {
                WaitCursor inner;
                QVERIFY(hourglass());
            }
            // The inner guard found the hourglass showing and leaves it.
            QVERIFY(hourglass());
        }
        QVERIFY(!QApplication::overrideCursor());
    }

    // Long operations restore the normal pointer on their own ways out, inside a guard or not, often more than once.
    void normalPointerIsOneCallAway() {
        WaitCursor::show();
        WaitCursor::show();
        WaitCursor::restoreNormal();
        QVERIFY(!QApplication::overrideCursor());
        {
            WaitCursor wait;
            WaitCursor::restoreNormal();
            QVERIFY(!QApplication::overrideCursor());
            // A pointer set by someone else after that is not the guard's to take away.
            QApplication::setOverrideCursor(Qt::CrossCursor);
        }
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
        QApplication::restoreOverrideCursor();
    }
};

QTEST_MAIN(TestWaitCursor)
#include "tst_waitcursor.moc"
