#include "fixtures/WindowDriving.h"
#include "platform/BoxLimit.h"
#include "platform/FieldNavigation.h"
#include "platform/MultiLineBox.h"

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
const QString ComposedE = QStringLiteral("\u00E9");
const QString DottedQ = QStringLiteral("q\u0323"); // q and a dot below: no single character holds both

// A window with the kinds of one-line box the program has, each taking 12 places: a text box, the text of an
// editable combo box, and a text box in a window whose menu has Ctrl+V as a shortcut of its own (as the main page's
// Edit menu has), so that the box's context menu shows its Paste without the keys; a multi-line box of 20 places;
// and one of 20 places whose store holds a line break as CR LF (as a key's description is stored).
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
        txtNotes = new MultiLineBox(20, this);
        txtStoredCrLf = new MultiLineBox(
            20, [](const QString& text) { return text.size() + text.count(QLatin1Char('\n')); }, this);
        for (QWidget* field :
             {static_cast<QWidget*>(txtKeyID), static_cast<QWidget*>(cmbHardware), static_cast<QWidget*>(txtUnderMenu),
              static_cast<QWidget*>(txtNotes), static_cast<QWidget*>(txtStoredCrLf)})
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
    MultiLineBox* txtNotes;
    MultiLineBox* txtStoredCrLf;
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

// Text typed into a multi-line box: a line break is the Enter key.
void typeInto(QPlainTextEdit* box, const QString& text) {
    for (const QString& piece : wholeCharacters(text)) {
        if (piece == QLatin1String("\n") || piece == QLatin1String("\r\n") || piece == QLatin1String("\r"))
            QTest::keyClick(box, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, piece, Qt::NoModifier);
    }
}

void dropAt(QWidget* target, QPointF at, const QString& dragged) {
    QMimeData data;
    data.setText(dragged);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
}

void dropOn(QLineEdit* box, const QString& dragged) {
    dropAt(box, QPointF(box->width() - 4, box->height() / 2), dragged);
}

// Dropped where the box's cursor stands.
void dropOn(QPlainTextEdit* box, const QString& dragged) {
    dropAt(box->viewport(), box->cursorRect().center(), dragged);
}

template <class Box> void commitFromInputMethod(Box* box, const QString& text) {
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

    static QStringList routes() {
        return {QStringLiteral("typed"),        QStringLiteral("Ctrl+V"),       QStringLiteral("Shift+Insert"),
                QStringLiteral("menu Paste"),   QStringLiteral("middle click"), QStringLiteral("drop"),
                QStringLiteral("input method"), QStringLiteral("undo and redo")};
    }
    // A middle click pastes the selection where the platform has one (X11, Wayland); the offscreen platform has none.
    static bool routeAvailable(const QString& route) {
        return route != QLatin1String("middle click") || QGuiApplication::clipboard()->supportsSelection();
    }

    // `brought` brought into the box by one route, from the clipboard where the route takes it from there.
    template <class Box> static void bring(const QString& route, Box* box, const QString& brought) {
        QGuiApplication::clipboard()->setText(brought);
        if (route == QLatin1String("typed")) {
            typeInto(box, brought);
        } else if (route == QLatin1String("Ctrl+V")) {
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        } else if (route == QLatin1String("Shift+Insert")) {
            QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        } else if (route == QLatin1String("menu Paste")) {
            WindowDriving::pasteFromContextMenu(box);
        } else if (route == QLatin1String("middle click")) {
            QGuiApplication::clipboard()->setText(brought, QClipboard::Selection);
            // Where the cursor stands: the end of a one-line box, the cursor of a multi-line one.
            if constexpr (std::is_base_of_v<QPlainTextEdit, Box>)
                QTest::mouseClick(box->viewport(), Qt::MiddleButton, {}, box->cursorRect().center());
            else
                QTest::mouseClick(box, Qt::MiddleButton, {}, QPoint(box->width() - 4, box->height() / 2));
        } else if (route == QLatin1String("drop")) {
            dropOn(box, brought);
        } else if (route == QLatin1String("input method")) {
            commitFromInputMethod(box, brought);
        } else {
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        }
    }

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
            {"the limit inside an accented letter with no single character", QStringLiteral("ABCDEFGHIJK"), DottedQ,
             QStringLiteral("ABCDEFGHIJK")},
            {"a separate accent composed to fit", QString(), QStringLiteral("ABCDEFGHIJK") + AccentedE,
             QStringLiteral("ABCDEFGHIJK") + ComposedE},
            {"a separate accent at the limit composed to fit", QStringLiteral("ABCDEFGHIJK"), AccentedE,
             QStringLiteral("ABCDEFGHIJK") + ComposedE},
            {"a flag ending at the limit", QStringLiteral("ABCDEFGH"), Flag + QStringLiteral("XY"),
             QStringLiteral("ABCDEFGH") + Flag},
            {"a full box", QStringLiteral("ABCDEFGHIJKL"), QStringLiteral("M"), QStringLiteral("ABCDEFGHIJKL")},
        };
        for (const QString& route : routes())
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
        if (!routeAvailable(route))
            QSKIP("this platform has no selection to paste with a middle click");
        QLineEdit* box = m_form->box(kind);
        box->setText(QString());
        WindowDriving::clickOn(box);
        QTest::keyClicks(box, before);
        QCOMPARE(box->text(), before);
        QSignalSpy changed(box, &QLineEdit::textChanged);

        bring(route, box, brought);
        QCOMPARE(box->text(), after);
        // Nothing the box held on the way was cut through a character either (what was brought is taken as it
        // was, or composed).
        const QString whole = before + brought;
        const QString composed = before + brought.normalized(QString::NormalizationForm_C);
        for (const QList<QVariant>& signal : changed) {
            const QString held = signal.at(0).toString();
            QVERIFY2(whole.startsWith(held) || composed.startsWith(held), qPrintable(held));
            QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, whole.startsWith(held) ? whole : composed);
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
        m_form->cmbHardware->setEditText(QStringLiteral("ABCDEFGHIJK") + DottedQ);
        QCOMPARE(m_form->cmbHardware->currentText(), QStringLiteral("ABCDEFGHIJK"));
        m_form->cmbHardware->setEditText(QStringLiteral("ABCDEFGHIJK") + AccentedE);
        QCOMPARE(m_form->cmbHardware->currentText(), QStringLiteral("ABCDEFGHIJK") + ComposedE);
        QCOMPARE(BoxLimit(m_form->txtKeyID), 12);
    }

    // Every way text enters a multi-line box keeps the box's limit as a one-line box keeps it: what the change brings
    // is cut at whole characters to the room left, never what the box held; its line breaks and tabs stay, other
    // control characters are left out.
    void aMultiLineBoxTakesTextByTheSameRule_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("held");
        QTest::addColumn<bool>("atStart"); // brought at the start of what the box holds, else at its end
        QTest::addColumn<QString>("brought");
        QTest::addColumn<QString>("after");
        const QString nul(QChar(0));
        struct Text {
            const char* name;
            QString held;
            bool atStart;
            QString brought;
            QString after;
        };
        const QList<Text> texts{
            {"a full box keeps its end", QStringLiteral("Wing B door-061-ZZ\nX"), true, QStringLiteral("URGENT-"),
             QStringLiteral("Wing B door-061-ZZ\nX")},
            {"what fits of it at the start", QStringLiteral("Wing B2 -061-ZZ\nX"), true, QStringLiteral("URGENT-"),
             QStringLiteral("URGWing B2 -061-ZZ\nX")},
            {"control characters left out", QStringLiteral("Door"), false,
             QStringLiteral(" A") + nul + QStringLiteral("B\aC\x1B\x7F\u0080D"), QStringLiteral("Door ABCD")},
            {"line breaks and tabs kept", QString(), false, QStringLiteral("L1\r\nL2\rL3\tT"),
             QStringLiteral("L1\nL2\nL3\tT")},
            {"the limit inside a flag", QStringLiteral("ABCDEFGHIJKLMNOPQ"), false, Flags,
             QStringLiteral("ABCDEFGHIJKLMNOPQ")},
            {"a flag ending at the limit", QStringLiteral("ABCDEFGHIJKLMNOP"), false, Flags,
             QStringLiteral("ABCDEFGHIJKLMNOP") + Flag},
            {"the limit inside a family", QStringLiteral("ABCDEFGHIJKLMNO"), false, Family,
             QStringLiteral("ABCDEFGHIJKLMNO")},
            {"a separate accent composed to fit", QStringLiteral("ABCDEFGHIJKLMNOPQRS"), false, AccentedE,
             QStringLiteral("ABCDEFGHIJKLMNOPQRS") + ComposedE},
            {"the limit inside an accented letter with no single character", QStringLiteral("ABCDEFGHIJKLMNOPQRS"),
             false, DottedQ, QStringLiteral("ABCDEFGHIJKLMNOPQRS")},
            {"a line break into a full box", QStringLiteral("ABCDEFGHIJKLMNOPQRST"), false, QStringLiteral("\n"),
             QStringLiteral("ABCDEFGHIJKLMNOPQRST")},
        };
        for (const QString& route : routes())
            for (const Text& text : texts)
                QTest::addRow("%s, %s", qPrintable(route), text.name)
                    << route << text.held << text.atStart << text.brought << text.after;
    }
    void aMultiLineBoxTakesTextByTheSameRule() {
        QFETCH(QString, route);
        QFETCH(QString, held);
        QFETCH(bool, atStart);
        QFETCH(QString, brought);
        QFETCH(QString, after);
        if (!routeAvailable(route))
            QSKIP("this platform has no selection to paste with a middle click");
        MultiLineBox* box = m_form->txtNotes;
        box->setPlainText(held);
        WindowDriving::clickOn(box);
        QTest::keyClick(box, atStart ? Qt::Key_Home : Qt::Key_End, Qt::ControlModifier);
        QStringList shown; // every text the box reported on the way
        const QMetaObject::Connection watching =
            connect(box, &QPlainTextEdit::textChanged, this, [&] { shown << box->toPlainText(); });

        bring(route, box, brought);
        disconnect(watching);
        QCOMPARE(box->toPlainText(), after);
        // Nothing the box held was pushed out on the way, and it never held more than its limit.
        for (const QString& text : shown) {
            QVERIFY2(text.size() <= 20, qPrintable(text));
            QVERIFY2(atStart ? text.endsWith(held) : text.startsWith(held), qPrintable(text));
        }
        // A change refused leaves the text as it was all the way.
        if (after == held)
            QVERIFY2(std::all_of(shown.cbegin(), shown.cend(), [&](const QString& text) { return text == held; }),
                     qPrintable(shown.join(QLatin1Char('|'))));
    }

    // A key typed into a full multi-line box is refused: nothing changes, the window hears of no edit, and Ctrl+Z
    // still takes back what was typed. A longer text set by the program keeps its start in whole characters.
    void aKeyTypedIntoAFullMultiLineBoxIsRefused() {
        MultiLineBox* box = m_form->txtNotes;
        box->clear();
        WindowDriving::clickOn(box);
        QTest::keyClicks(box, QStringLiteral("ABCDEFGHIJ"));
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, QStringLiteral("KLMNOPQRS"));
        QCOMPARE(box->toPlainText(), QStringLiteral("ABCDEFGHIJ\nKLMNOPQRS"));
        QSignalSpy changed(box, &QPlainTextEdit::textChanged);
        QTest::keyClick(box, Qt::Key_T);
        QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_U);
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClick(box, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(box->toPlainText(), QStringLiteral("ABCDEFGHIJ\nKLMNOPQRS"));
        QCOMPARE(changed.count(), 0);
        // A selection typed over makes room.
        QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClicks(box, QStringLiteral("Z"));
        QCOMPARE(box->toPlainText(), QStringLiteral("ZBCDEFGHIJ\nKLMNOPQRS"));
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->toPlainText(), QStringLiteral("ABCDEFGHIJ\nKLMNOPQRS"));
        QCOMPARE(box->limit(), 20);
    }

    // A box whose store holds a line break as CR LF counts each line break as two places, on every route: what it
    // takes is what the file will hold, so nothing is cut when it is saved.
    void aBoxCountsLineBreaksAsItsStoreHoldsThem_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("brought");
        QTest::addColumn<QString>("after");
        struct Text {
            const char* name;
            QString held;
            QString brought;
            QString after;
        };
        const QList<Text> texts{
            {"lines pasted into an empty box", QString(), QStringLiteral("L1\r\nL2\r\nL3\r\nL4\r\nL5\r\nL6\r\nL7"),
             QStringLiteral("L1\nL2\nL3\nL4\nL5\n")},
            {"a line break into the last two places", QStringLiteral("ABCDEFGHIJ\nKLMNOP"), QStringLiteral("\nQ"),
             QStringLiteral("ABCDEFGHIJ\nKLMNOP\n")},
            {"a line break into the last place", QStringLiteral("ABCDEFGHIJKLMNOPQRS"), QStringLiteral("\n"),
             QStringLiteral("ABCDEFGHIJKLMNOPQRS")},
        };
        for (const QString& route : routes())
            for (const Text& text : texts)
                QTest::addRow("%s, %s", qPrintable(route), text.name)
                    << route << text.held << text.brought << text.after;
    }
    void aBoxCountsLineBreaksAsItsStoreHoldsThem() {
        QFETCH(QString, route);
        QFETCH(QString, held);
        QFETCH(QString, brought);
        QFETCH(QString, after);
        if (!routeAvailable(route))
            QSKIP("this platform has no selection to paste with a middle click");
        MultiLineBox* box = m_form->txtStoredCrLf;
        box->setPlainText(held);
        WindowDriving::clickOn(box);
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        bring(route, box, brought);
        QCOMPARE(box->text(), after);
    }

    // A text the program sets is shown whole, also beyond the box's limit (an older file's longer text): a change
    // never cuts what the box holds, and the box takes changes up to what that text took.
    void aLongerTextSetIsShownWholeAndKept() {
        MultiLineBox* box = m_form->txtNotes;
        const QString older = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        box->setPlainText(older);
        QCOMPARE(box->text(), older);
        WindowDriving::clickOn(box);
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), older.left(25));
        QTest::keyClicks(box, QStringLiteral("Z!"));
        QCOMPARE(box->text(), older);
        QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClicks(box, QStringLiteral("a"));
        QCOMPARE(box->text(), QStringLiteral("a") + older.mid(1));
        // All of it deleted and taken back: whole again.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QCOMPARE(box->text(), QString());
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->text(), QStringLiteral("a") + older.mid(1));
        // A text typed in its place takes the limit again.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QGuiApplication::clipboard()->setText(older.toLower());
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->text(), older.toLower().left(20));

        // Whole characters and line breaks of a longer text set are kept as they are.
        const QString lines = QStringLiteral("ABCDEFGHIJKLMNOPQR") + Flag + QStringLiteral("\n") + AccentedE;
        box->setPlainText(lines);
        QCOMPARE(box->text(), lines);
        m_form->txtStoredCrLf->setPlainText(lines);
        QCOMPARE(m_form->txtStoredCrLf->text(), lines);
    }

    // A no-break space and a zero-width no-break space come out of a multi-line box as they went in, by every route
    // (QPlainTextEdit's own plain text gives the no-break space as a blank).
    void spacesThatDoNotBreakAreKeptAsTyped_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("brought");
        for (const QString& route : routes()) {
            QTest::addRow("%s, no-break space", qPrintable(route)) << route << QStringLiteral("Jo\u00A0Ann 2");
            QTest::addRow("%s, zero-width no-break space", qPrintable(route))
                << route << QStringLiteral("Jo\uFEFFAnn 2");
        }
    }
    void spacesThatDoNotBreakAreKeptAsTyped() {
        QFETCH(QString, route);
        QFETCH(QString, brought);
        if (!routeAvailable(route))
            QSKIP("this platform has no selection to paste with a middle click");
        MultiLineBox* box = m_form->txtNotes;
        box->clear();
        WindowDriving::clickOn(box);
        QSignalSpy changed(box, &MultiLineBox::plainTextChanged);
        bring(route, box, brought);
        QCOMPARE(box->text(), brought);
        QCOMPARE(TypedText(box), brought);
        QVERIFY(changed.count() > 0);
    }
};

QTEST_MAIN(TestBoxRoutes)
#include "tst_boxroutes.moc"
