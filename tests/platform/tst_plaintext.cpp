#include "platform/FieldNavigation.h"
#include "platform/PlainText.h"

#include <QDialog>
#include <QLabel>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

// Stored and typed text is shown as the text it is, in labels, tooltips and window titles.
class TestPlainText : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FieldNavigation::install(); }

    void aToolTipShowsTheTextAsItIs_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("asGiven"); // a text Qt shows as it is anyway is left alone
        QTest::newRow("a tag inside") << QStringLiteral("Wing <B> 2") << false;
        QTest::newRow("tags around") << QStringLiteral("<h1>Campus</h1> <s>North</s>") << false;
        QTest::newRow("an escaped character") << QStringLiteral("A &lt; B & C") << false;
        QTest::newRow("a tag on the second line") << QStringLiteral("<b>Notes</b>\n  second  line") << false;
        QTest::newRow("plain text") << QStringLiteral("Front door") << true;
        QTest::newRow("a lone angle bracket") << QStringLiteral("Wing < 2") << true;
        QTest::newRow("empty") << QString() << true;
    }
    void aToolTipShowsTheTextAsItIs() {
        QFETCH(QString, text);
        QFETCH(bool, asGiven);
        const QString tip = PlainToolTip(text);
        if (asGiven) {
            QCOMPARE(tip, text);
            QVERIFY(!Qt::mightBeRichText(tip));
            return;
        }
        // Qt takes the tooltip as HTML; what it shows of it is the text (and word joiners, which show nothing).
        QVERIFY(Qt::mightBeRichText(tip));
        QTextDocument shown;
        shown.setHtml(tip);
        QCOMPARE(shown.toPlainText().remove(QChar(0x2060)), text);
    }

    // A tooltip taken as HTML wraps its lines at blanks only, never inside the text it shows ("Found <b>Z9</" and
    // "b>"), whatever the width Qt gives it.
    void aToolTipWrapsAtBlanksOnly_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("highest unit") << QStringLiteral("Highest Unit Found <b>Z9</b>");
        QTest::newRow("slashes and hyphens") << QStringLiteral("Wing-B/North <i>stair</i> east-west 12/4 door");
        QTest::newRow("two lines") << QStringLiteral("<b>Notes</b> for/the\nsecond-line of/text");
    }
    void aToolTipWrapsAtBlanksOnly() {
        QFETCH(QString, text);
        // Laid out as a tooltip's label lays out a text it wraps: at word boundaries.
        QTextDocument shown;
        QTextOption wrapped = shown.defaultTextOption();
        wrapped.setWrapMode(QTextOption::WordWrap);
        shown.setDefaultTextOption(wrapped);
        shown.setHtml(PlainToolTip(text));
        const qreal widest = shown.idealWidth();
        for (qreal width = 10; width <= widest + 10; width += 3) {
            shown.setTextWidth(width);
            shown.size(); // lays the document out at that width
            for (QTextBlock block = shown.begin(); block.isValid(); block = block.next()) {
                const QString line = block.text();
                const QTextLayout* layout = block.layout();
                for (int i = 1; i < layout->lineCount(); ++i) {
                    const int start = layout->lineAt(i).textStart();
                    QVERIFY2(line.at(start - 1) == QLatin1Char(' '),
                             qPrintable(QStringLiteral("at %1 pixels: \"%2\" | \"%3\"")
                                            .arg(width)
                                            .arg(line.left(start).remove(QChar(0x2060)),
                                                 line.mid(start).remove(QChar(0x2060)))));
                }
            }
        }
    }

    // A label of a window shows what looks like markup as it is; a label of a dialog of Qt's own keeps its format.
    void aLabelShowsTheTextAsItIs() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* lblSystem = new QLabel(QStringLiteral("<h1>Campus</h1> <s>North</s>"), &window);
        layout->addWidget(lblSystem);
        auto* lblOwn = new QLabel(&window);
        lblOwn->setTextFormat(Qt::RichText);
        layout->addWidget(lblOwn);
        window.show();
        QCOMPARE(lblSystem->textFormat(), Qt::PlainText);
        QCOMPARE(lblSystem->text(), QStringLiteral("<h1>Campus</h1> <s>North</s>"));
        QCOMPARE(lblOwn->textFormat(), Qt::RichText);
        auto* later = new QLabel(QStringLiteral("Wing <B> 2"), &window);
        layout->addWidget(later);
        later->show();
        QCOMPARE(later->textFormat(), Qt::PlainText);

        QDialog dialog;
        auto* dialogLabel = new QLabel(QStringLiteral("<b>Qt's own</b>"), &dialog);
        dialog.show();
        QCOMPARE(dialogLabel->textFormat(), Qt::AutoText);
    }

    void aTitleShowsTheTextAsItIs_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("a mark inside") << QStringLiteral("Campus [*] North");
        QTest::newRow("two marks") << QStringLiteral("[*][*] Campus");
        QTest::newRow("plain") << QStringLiteral("Keyloom II for Test Locks");
    }
    void aTitleShowsTheTextAsItIs() {
        QFETCH(QString, text);
        QWidget window;
        window.setWindowTitle(PlainTitle(text));
        window.setWindowModified(true);
        window.show();
        QVERIFY(window.windowHandle());
        QCOMPARE(window.windowHandle()->title(), text);
    }
};

QTEST_MAIN(TestPlainText)
#include "tst_plaintext.moc"
