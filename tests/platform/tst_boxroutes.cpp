#include "fixtures/WindowDriving.h"
#include "platform/BoxLimit.h"
#include "platform/FieldNavigation.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>
#include <QtTest>

namespace {

const QString Flag = QString::fromUtf8("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"); // the regional letters D and E
const QString Flags = Flag + QString::fromUtf8("\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xAE\xF0\x9F\x87\xB9");
const QString Family = QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D"
                                         "\xF0\x9F\x91\xA7\xE2\x80\x8D\xF0\x9F\x91\xA6");
const QString ThumbsUp = QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"); // with a skin tone
const QString AccentedE = QStringLiteral("e\u0301");                            // e and a combining acute

// A window with the kinds of one-line box the program has, each taking 12 places: a text box, the text of an
// editable combo box, and a text box in a window whose menu has Ctrl+V as a shortcut of its own (as the main page's
// Edit menu has), so that the box's context menu shows its Paste without the keys.
class Form : public QWidget {
public:
    Form() {
        auto* layout = new QVBoxLayout(this);
        txtKeyID = new QLineEdit(this);
        SetBoxLimit(txtKeyID, 12);
        cmbHardware = new QComboBox(this);
        cmbHardware->setEditable(true);
        cmbHardware->addItem(QStringLiteral("Lever"));
        SetBoxLimit(cmbHardware, 12);
        txtUnderMenu = new QLineEdit(this);
        SetBoxLimit(txtUnderMenu, 12);
        auto* menuPaste = new QAction(QStringLiteral("&Paste"), this);
        menuPaste->setShortcut(QKeySequence::Paste);
        addAction(menuPaste);
        for (QWidget* field :
             {static_cast<QWidget*>(txtKeyID), static_cast<QWidget*>(cmbHardware), static_cast<QWidget*>(txtUnderMenu)})
            layout->addWidget(field);
    }

    QLineEdit* box(const QString& kind) const {
        if (kind == QLatin1String("combo box"))
            return cmbHardware->lineEdit();
        if (kind == QLatin1String("text box under a menu's Ctrl+V"))
            return txtUnderMenu;
        return txtKeyID;
    }

    QLineEdit* txtKeyID;
    QComboBox* cmbHardware;
    QLineEdit* txtUnderMenu;
};

// The whole characters of a text, each as one piece (what one key of a keyboard or an emoji picker brings).
QStringList wholeCharacters(const QString& text) {
    QStringList pieces;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        pieces << text.mid(start, finder.position() - start);
        start = finder.position();
    }
    return pieces;
}

void typeInto(QLineEdit* box, const QString& text) {
    for (const QString& piece : wholeCharacters(text))
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, piece, Qt::NoModifier);
}

void dropOn(QLineEdit* box, const QString& dragged) {
    QMimeData data;
    data.setText(dragged);
    const QPointF at(box->width() - 4, box->height() / 2);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &drop);
    QVERIFY(drop.isAccepted());
}

void commitFromInputMethod(QLineEdit* box, const QString& text) {
    QInputMethodEvent composing(text, {});
    QApplication::sendEvent(box, &composing);
    QInputMethodEvent committed;
    committed.setCommitString(text);
    QApplication::sendEvent(box, &committed);
}

} // namespace

// Every way text enters a one-line box keeps the box's limit in whole characters: a flag, a family, an emoji with
// its skin tone and a letter with its accent either fit whole or stay out.
class TestBoxRoutes : public QObject {
    Q_OBJECT

    Form* m_form = nullptr;

private slots:
    void initTestCase() { FieldNavigation::install(); }

    void init() {
        m_form = new Form;
        m_form->show();
        WindowDriving::activate(m_form);
    }
    void cleanup() { delete m_form; }

    void everyRouteKeepsWholeCharacters_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("before"); // typed first
        QTest::addColumn<QString>("brought");
        QTest::addColumn<QString>("after");
        const QStringList routes{QStringLiteral("typed"),        QStringLiteral("Ctrl+V"),
                                 QStringLiteral("menu Paste"),   QStringLiteral("drop"),
                                 QStringLiteral("input method"), QStringLiteral("undo and redo")};
        const QStringList kinds{QStringLiteral("text box"), QStringLiteral("combo box"),
                                QStringLiteral("text box under a menu's Ctrl+V")};
        struct Text {
            const char* name;
            QString before;
            QString brought;
            QString after;
        };
        const QList<Text> texts{
            {"the limit inside a flag", QStringLiteral("ABCDEFGHIJ"), Flags, QStringLiteral("ABCDEFGHIJ")},
            {"the limit inside a family", QStringLiteral("ABCDEFG"), Family, QStringLiteral("ABCDEFG")},
            {"the limit inside a skin-tone emoji", QStringLiteral("ABCDEFGHIJ"), ThumbsUp,
             QStringLiteral("ABCDEFGHIJ")},
            {"the limit inside an accented letter", QStringLiteral("ABCDEFGHIJK"), AccentedE,
             QStringLiteral("ABCDEFGHIJK")},
            {"a flag ending at the limit", QStringLiteral("ABCDEFGH"), Flag + QStringLiteral("XY"),
             QStringLiteral("ABCDEFGH") + Flag},
            {"a full box", QStringLiteral("ABCDEFGHIJKL"), QStringLiteral("M"), QStringLiteral("ABCDEFGHIJKL")},
        };
        for (const QString& route : routes)
            for (const QString& kind : kinds)
                for (const Text& text : texts)
                    QTest::addRow("%s, %s, %s", qPrintable(route), qPrintable(kind), text.name)
                        << route << kind << text.before << text.brought << text.after;
    }
    void everyRouteKeepsWholeCharacters() {
        QFETCH(QString, route);
        QFETCH(QString, kind);
        QFETCH(QString, before);
        QFETCH(QString, brought);
        QFETCH(QString, after);
        QLineEdit* box = m_form->box(kind);
        box->setText(QString());
        WindowDriving::clickOn(box);
        QTest::keyClicks(box, before);
        QCOMPARE(box->text(), before);
        QSignalSpy changed(box, &QLineEdit::textChanged);

        QGuiApplication::clipboard()->setText(brought);
        if (route == QLatin1String("typed")) {
            typeInto(box, brought);
        } else if (route == QLatin1String("Ctrl+V")) {
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        } else if (route == QLatin1String("menu Paste")) {
            WindowDriving::pasteFromContextMenu(box);
        } else if (route == QLatin1String("drop")) {
            dropOn(box, brought);
        } else if (route == QLatin1String("input method")) {
            commitFromInputMethod(box, brought);
        } else {
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        }
        QCOMPARE(box->text(), after);
        // Nothing the box held on the way was cut through a character either.
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, before + brought);
        for (const QList<QVariant>& signal : changed) {
            const QString held = signal.at(0).toString();
            QVERIFY2((before + brought).startsWith(held), qPrintable(held));
            characters.setPosition(held.size());
            QVERIFY2(characters.isAtBoundary(), qPrintable(held));
        }
    }

    // A key typed into a full box is refused as a box with a length refuses it: nothing changes, the window hears of
    // no edit, and Ctrl+Z still takes back what was typed.
    void aKeyTypedIntoAFullBoxIsRefused() {
        QLineEdit* box = m_form->txtKeyID;
        WindowDriving::clickOn(box);
        QTest::keyClicks(box, QStringLiteral("ABCDEFGHIJKL"));
        QSignalSpy edited(box, &QLineEdit::textEdited);
        QSignalSpy rejected(box, &QLineEdit::inputRejected);
        QTest::keyClick(box, Qt::Key_M);
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClick(box, Qt::Key_N);
        QCOMPARE(box->text(), QStringLiteral("ABCDEFGHIJKL"));
        QCOMPARE(edited.count(), 0);
        QCOMPARE(rejected.count(), 2);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->text(), QString());
    }

    // A text the program sets, longer than the box takes, keeps what fits in whole characters.
    void aSetTextKeepsWholeCharacters() {
        m_form->txtKeyID->setText(QStringLiteral("ABCDEFGHIJ") + Flags);
        QCOMPARE(m_form->txtKeyID->text(), QStringLiteral("ABCDEFGHIJ"));
        m_form->cmbHardware->setEditText(QStringLiteral("ABCDEFGHIJK") + AccentedE);
        QCOMPARE(m_form->cmbHardware->currentText(), QStringLiteral("ABCDEFGHIJK"));
        QCOMPARE(BoxLimit(m_form->txtKeyID), 12);
    }
};

QTEST_MAIN(TestBoxRoutes)
#include "tst_boxroutes.moc"
