#include "fixtures/ListPicks.h"
#include "platform/ListPick.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

// A combo box's pick (an item chosen from its list) against text typed into it that equals an item: only the pick
// reaches the window, however the typing ends.
class TestListPick : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;
    QComboBox* m_box = nullptr;
    QLineEdit* m_next = nullptr;
    QList<int> m_picks;

    void make(bool editable) {
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        m_box = new QComboBox;
        m_box->setEditable(editable);
        m_box->setInsertPolicy(QComboBox::NoInsert);
        m_box->addItems({QStringLiteral("Kim"), QStringLiteral("Lee"), QStringLiteral("Max")});
        m_box->setCurrentIndex(-1);
        m_next = new QLineEdit;
        layout->addWidget(m_box);
        layout->addWidget(m_next);
        m_picks.clear();
        OnListPick(m_box, m_window.get(), [this](int index) { m_picks << index; });
        m_window->show();
        m_window->activateWindow();
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_box->setFocus(Qt::TabFocusReason);
    }

private slots:
    void cleanup() { m_window.reset(); }

    void typedTextEqualToAnItemIsNoPick_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("end");
        QTest::newRow("Tab") << "Lee" << int(Qt::Key_Tab);
        QTest::newRow("Enter") << "Lee" << int(Qt::Key_Return);
        QTest::newRow("other letter case, Tab") << "LEE" << int(Qt::Key_Tab);
        QTest::newRow("completed, Enter") << "Le" << int(Qt::Key_Return);
        QTest::newRow("completed, Tab") << "Le" << int(Qt::Key_Tab);
        QTest::newRow("the list opened over it, Escape") << "Lee" << int(Qt::Key_F4);
    }
    void typedTextEqualToAnItemIsNoPick() {
        QFETCH(QString, typed);
        QFETCH(int, end);
        make(true);
        QTest::keyClicks(m_box, typed);
        QTest::keyClick(m_box, Qt::Key(end));
        if (end == Qt::Key_F4) {
            QVERIFY(m_box->view()->isVisible());
            QTest::keyClick(m_box->view(), Qt::Key_Escape);
            QVERIFY(!m_box->view()->isVisible());
            m_next->setFocus(Qt::TabFocusReason);
        }
        QCOMPARE(m_picks, QList<int>{});
    }

    void anItemChosenFromTheListIsAPick() {
        make(true);
        QTest::keyClicks(m_box, QStringLiteral("Lee"));
        QVERIFY(ListPicks::pickFromList(m_box, QStringLiteral("Max")));
        QCOMPARE(m_picks, QList<int>{2});
        // The list opened and an item taken with Enter.
        QTest::keyClick(m_box, Qt::Key_F4);
        QTest::keyClick(m_box->view(), Qt::Key_Up);
        QTest::keyClick(m_box->view(), Qt::Key_Return);
        QCOMPARE(m_picks, QList<int>({2, 1}));
        // The same item picked again is a pick too (the window shows it again).
        QVERIFY(ListPicks::pickFromList(m_box, QStringLiteral("Lee")));
        QCOMPARE(m_picks, QList<int>({2, 1, 1}));
        // The arrow keys and the wheel move through the closed list.
        QTest::keyClick(m_box, Qt::Key_Down);
        QCOMPARE(m_picks, QList<int>({2, 1, 1, 2}));
        QWheelEvent wheel(QPointF(5, 5), m_box->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_box, &wheel);
        QCOMPARE(m_picks, QList<int>({2, 1, 1, 2, 1}));
        // Typed over afterwards and left: no pick.
        m_box->lineEdit()->selectAll();
        QTest::keyClicks(m_box, QStringLiteral("Kim"));
        QTest::keyClick(m_box, Qt::Key_Tab);
        QCOMPARE(m_picks, QList<int>({2, 1, 1, 2, 1}));
    }

    // A box that cannot be typed into is moved through by letters too: every choice there is a pick.
    void everyChoiceInABoxWithoutTypingIsAPick() {
        make(false);
        QTest::keyClicks(m_box, QStringLiteral("M"));
        QCOMPARE(m_picks, QList<int>{2});
        QVERIFY(ListPicks::pickFromList(m_box, QStringLiteral("Kim")));
        QCOMPARE(m_picks, QList<int>({2, 0}));
    }
};

QTEST_MAIN(TestListPick)
#include "tst_listpick.moc"
