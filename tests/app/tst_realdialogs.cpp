/*
 * Drives the program's real message and input boxes to check their answers. For each case,
 * openScene builds a Scene: the fixtures that own the database and shared state, an `ask` action
 * that raises the question, and a `stored` snapshot of the rows at stake. The test slots queue
 * keyboard or mouse answers on a RealDialogAnswers before calling `ask`, then check the boxes they
 * met (format, default, escape and focused button) and compare the snapshot with the one taken
 * before. All scenes share the global Shared() state and the WindowRegistry, so each fixture is
 * created inside the test function that uses it.
 */
#include "app/ProgramWindows.h"
#include "doors/DoorsFixture.h"
#include "fixtures/RealDialogAnswers.h"
#include "fixtures/WindowDriving.h"
#include "holders/HolderFixture.h"
#include "maps/MapFixture.h"
#include "platform/FieldNavigation.h"
#include "shell/ProgramUserStore.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// One question of the program asked for real: the window open on the row, the user's click that asks, and what the
// file holds of the row the question is about (it must not change when the question is declined).
struct Scene {
    // Set by openWorkedSystem for the door scene, and directly for the program user, key system
    // and lock brand scenes.
    std::unique_ptr<OpenedInstallation> installation;
    // Set only for the key user, unit and department scenes.
    std::unique_ptr<HolderFixture> holders;
    // Set only for the map scenes.
    std::unique_ptr<MapFixture> maps;
    // Raises the question under test, usually by clicking a Delete button; for the missing-picture
    // map it shows the window.
    std::function<void()> ask;
    // Returns the affected table as one string, so the state before and after compares with a
    // single QCOMPARE.
    std::function<QString()> stored;

    // Takes the holder fixture first, then the map fixture, then the installation, so the answers
    // go to the message source of whichever fixture openScene created.
    ScriptedMessages& messages() {
        if (holders)
            return holders->install->messages;
        if (maps)
            return maps->installation.messages;
        return installation->messages;
    }
};

QWidget* window(const char* name) {
    return WindowRegistry::instance().window(QLatin1String(name));
}

template <class T> T* control(const char* windowName, const char* name) {
    return WindowDriving::control<T>(windowName, name);
}

// The target's window is activated first, so the click and any box it opens belong to the active
// window.
void click(QWidget* target) {
    WindowDriving::activate(target->window());
    QTest::mouseClick(target, Qt::LeftButton);
}

void clickLine(QListWidget* list, const QString& start) {
    WindowDriving::activate(list->window());
    WindowDriving::clickLine(list, start);
}

// An item of a combo box's list chosen as the user chooses it: the list opened, the item clicked.
void chooseFromList(QComboBox* box, const QString& text) {
    // findText gives -1 when the text is absent, which fails here before the popup is opened.
    const int row = box->findText(text);
    QVERIFY2(row >= 0, qPrintable(text));
    WindowDriving::activate(box->window());
    box->showPopup();
    QAbstractItemView* view = box->view();
    // The index is built with the combo's own model column and root, so it points at the same row
    // the combo shows in its list.
    const QModelIndex index = view->model()->index(row, box->modelColumn(), box->rootModelIndex());
    // Scrolled into view first, so that the centre of visualRect lies inside the viewport when it
    // is clicked.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    QCOMPARE(box->currentText(), text);
}

// Paired with group_concat queries, the first value of the result turns a whole column into one
// comparable string.
QString number(Database& db, const QString& sql, const QVariantList& values = {}) {
    return db.scalar(sql, values).toString();
}

} // namespace

// The program's real message and input boxes, opened by the windows as the user opens them and answered with the
// keyboard and the mouse (no scripted answer): every question whose Yes deletes has No as its default and its escape
// button, so Enter and Escape keep the row; Cancel in every input box records nothing.
class TestRealDialogs : public QObject {
    Q_OBJECT

    // The window open on the row, ready for the click that asks.
    static void openScene(const QString& which, Scene& scene) {
        using namespace DoorsFixture;
        // Door D1 is added and its label typed, which must enable Delete; stored lists every door
        // label.
        if (which == QLatin1String("door")) {
            QVERIFY(openWorkedSystem(scene.installation) > 0);
            Database& db = *Shared().KeySystemDB;
            const int system = int(Shared().CurrentSystemID);
            QVERIFY(addDoor(db, system, 1, QStringLiteral("D1"), QStringLiteral("Office")));
            auto* doors = WindowDriving::showActive(QStringLiteral("frmDoors"));
            QVERIFY(doors);
            auto* label = doors->findChild<QComboBox*>(QStringLiteral("cmbDoorLabel"));
            WindowDriving::typeInto(label->lineEdit(), QStringLiteral("D1"));
            auto* del = doors->findChild<QPushButton*>(QStringLiteral("cmdDelete"));
            QVERIFY(del->isEnabled());
            scene.ask = [del] { click(del); };
            scene.stored = [&db] { return number(db, QStringLiteral("SELECT group_concat(DoorLabel) FROM Doors")); };
            return;
        }
        // The three holder scenes share one data set: key AA1, user 78 in department SALES, and
        // unit 6 on AA1.
        if (which == QLatin1String("key user") || which == QLatin1String("unit") ||
            which == QLatin1String("department")) {
            scene.holders = std::make_unique<HolderFixture>();
            HolderFixture& f = *scene.holders;
            QVERIFY2(f.ok(), qPrintable(f.error()));
            f.addKey(QStringLiteral("AA1"), QStringLiteral("OFFICE"));
            f.addUser(QStringLiteral("78"), QStringLiteral("Jones"), QStringLiteral("Ann"), QStringLiteral("SALES"));
            f.addUnit(QStringLiteral("AA1"), QStringLiteral("6"));
            QVERIFY(HolderFixture::db().exec(
                QStringLiteral("INSERT INTO Department (SystemNumber, Department) VALUES (?, 'SALES')"),
                {HolderFixture::System}));
            if (which == QLatin1String("department")) {
                QVERIFY(WindowDriving::showActive(QStringLiteral("frmDepartments")));
                clickLine(control<QListWidget>("frmDepartments", "lstDepartment"), QStringLiteral("SALES"));
                auto* del = control<QPushButton>("frmDepartments", "cmdDelete");
                scene.ask = [del] { click(del); };
                // Joins the department list and the departments of key users with '/', for example
                // "SALES/SALES", so a change to either table shows.
                scene.stored = [] {
                    return number(HolderFixture::db(),
                                  QStringLiteral("SELECT group_concat(Department) || '/' || (SELECT group_concat("
                                                 "Department) FROM KeyUsers) FROM Department"));
                };
                return;
            }
            QVERIFY(WindowDriving::showActive(QStringLiteral("frmKeyUsers")));
            if (which == QLatin1String("key user")) {
                clickLine(control<QListWidget>("frmKeyUsers", "lstKeyHolders"), QStringLiteral("78"));
                auto* del = control<QPushButton>("frmKeyUsers", "cmdDeleteUser");
                scene.ask = [del] { click(del); };
                scene.stored = [] {
                    return number(HolderFixture::db(),
                                  QStringLiteral("SELECT group_concat(UserIDNumber) FROM KeyUsers"));
                };
                return;
            }
            // The key is chosen before unit 6 in the unit list, and only then does Delete Unit
            // ask.
            clickLine(control<QListWidget>("frmKeyUsers", "lstKeyIDs"), QStringLiteral("AA1"));
            clickLine(control<QListWidget>("frmKeyUsers", "lstUnitID"), QStringLiteral("6"));
            auto* del = control<QPushButton>("frmKeyUsers", "cmdDeleteUnit");
            scene.ask = [del] { click(del); };
            scene.stored = [] {
                return number(HolderFixture::db(), QStringLiteral("SELECT group_concat(UnitID) FROM KeyUnit"));
            };
            return;
        }
        if (which.startsWith(QLatin1String("map"))) {
            scene.maps = std::make_unique<MapFixture>();
            MapFixture& f = *scene.maps;
            QVERIFY(f.ok());
            // The missing picture's path points into the map folder at a file that is never
            // created.
            const bool missing = which == QLatin1String("map whose picture is missing");
            const QString path = missing ? QDir(f.mapFolder()).filePath(QStringLiteral("gone.bmp"))
                                         : f.picture(QStringLiteral("d.bmp"), 500, 400);
            const int map = f.addMap(QStringLiteral("Doomed"), path);
            f.addDoor(30001, QStringLiteral("101"), QStringLiteral("AA1"), map, 10, 10);
            Shared().CurrentMapID = map;
            MapFixture* maps = &f;
            // Map count and the door's LinkMapID, joined by '/': deleting the map changes the
            // count, and unlinking door 30001 changes the second part.
            scene.stored = [maps] {
                return QString::number(maps->mapCount()) + QLatin1Char('/') +
                       maps->doorField(30001, QStringLiteral("LinkMapID")).toString();
            };
            if (missing) {
                // The question comes as the window shows the map.
                scene.ask = [] { WindowDriving::showActive(QStringLiteral("frmMap")); };
                return;
            }
            QVERIFY(WindowDriving::showActive(QStringLiteral("frmMap")));
            auto* del = control<QPushButton>("frmMap", "cmdDeleteMap");
            scene.ask = [del] { click(del); };
            return;
        }
        // The remaining scenes use a plain installation with every right granted, so the delete
        // buttons are open to the operator.
        scene.installation = std::make_unique<OpenedInstallation>();
        QVERIFY2(scene.installation->ok(), qPrintable(scene.installation->error()));
        OpenedInstallation::grantAllRights();
        Database& db = *Shared().KeySystemDB;
        if (which == QLatin1String("program user")) {
            ProgramUserStore store(db);
            QCOMPARE(store.add({QStringLiteral("Carol"), QStringLiteral("tumbler"), QStringLiteral("tumbler"), {}}),
                     ProgramUserStore::SaveResult::Added);
            QVERIFY(WindowDriving::showActive(QStringLiteral("frmPermissions")));
            chooseFromList(control<QComboBox>("frmPermissions", "cmbUser"), QStringLiteral("Carol"));
            auto* del = control<QPushButton>("frmPermissions", "cmdDelete");
            scene.ask = [del] { click(del); };
            // Name and password pairs, so a deleted user or a changed password both alter the
            // snapshot.
            scene.stored = [&db] {
                return number(db, QStringLiteral("SELECT group_concat(UserName || ':' || Password) FROM ProgramUsers"));
            };
            return;
        }
        if (which == QLatin1String("key system")) {
            // Two systems are added, so deleting Plant leaves "Annex" and the snapshot differs
            // from "Plant,Annex".
            QVERIFY(db.exec(QStringLiteral("INSERT INTO KeySystem (SystemID, SystemName) VALUES (1, 'Plant')")));
            QVERIFY(db.exec(QStringLiteral("INSERT INTO KeySystem (SystemID, SystemName) VALUES (2, 'Annex')")));
            QVERIFY(WindowDriving::showActive(QStringLiteral("frmOpenFile")));
            clickLine(control<QListWidget>("frmOpenFile", "lstSystemFiles"), QStringLiteral("Plant"));
            auto* del = control<QPushButton>("frmOpenFile", "cmdDelete");
            scene.ask = [del] { click(del); };
            scene.stored = [&db] {
                return number(db, QStringLiteral("SELECT group_concat(SystemName) FROM KeySystem"));
            };
            return;
        }
        if (which == QLatin1String("pin sizes of a lock brand")) {
            // The brand is put in the shared state before frmManufacturer is shown.
            Shared().CurrentLockBrand = QStringLiteral("Arrow");
            QVERIFY(WindowDriving::showActive(QStringLiteral("frmManufacturer")));
            auto* del = control<QPushButton>("frmManufacturer", "Command1");
            scene.ask = [del] { click(del); };
            scene.stored = [&db] { return number(db, QStringLiteral("SELECT group_concat(Name) FROM Manufacturer")); };
            return;
        }
        // An unknown scene name fails the test rather than running with no ask.
        QFAIL(qPrintable(QStringLiteral("no scene %1").arg(which)));
    }

private slots:
    void initTestCase() {
        RegisterProgramWindows();
        FieldNavigation::install();
        // Boxes take their title from the shared AppTitle at the moment they are shown.
        Messages::setTitleProvider([] { return Shared().AppTitle; });
    }

    // Enter or Escape on each delete question keeps the row; the box says No is its default and escape button and
    // has the focus on it. Where a delete asks more than once, Yes to the questions before and Enter or Escape on the
    // next. A click on Yes to every question deletes the row, so the questions are the ones that guard it.
    void deleteQuestionsKeepTheRow_data() {
        QTest::addColumn<QString>("which");
        QTest::addColumn<int>("yesBefore");  // questions answered Yes before the answer
        QTest::addColumn<QString>("answer"); // "Enter", "Escape" or "Yes"
        // Each scene with the number of questions its delete asks.
        const QList<std::pair<QString, int>> questions = {{QStringLiteral("door"), 1},
                                                          {QStringLiteral("key user"), 1},
                                                          {QStringLiteral("unit"), 1},
                                                          {QStringLiteral("department"), 1},
                                                          {QStringLiteral("map"), 2},
                                                          {QStringLiteral("map whose picture is missing"), 3},
                                                          {QStringLiteral("program user"), 1},
                                                          {QStringLiteral("key system"), 1},
                                                          {QStringLiteral("pin sizes of a lock brand"), 1}};
        // Example for map (2 questions): rows "map, Enter", "map, Escape", "map, Yes then Enter",
        // "map, Yes then Escape", and "map, Yes to all" with yesBefore 1 and answer Yes, so the
        // last question of that row is answered Yes too.
        for (const auto& [which, asked] : questions) {
            for (int yesBefore = 0; yesBefore < asked; ++yesBefore) {
                const QString before = QStringList(yesBefore, QStringLiteral("Yes")).join(QStringLiteral(", "));
                for (const char* answer : {"Enter", "Escape"})
                    QTest::addRow("%s, %s%s", qPrintable(which),
                                  qPrintable(before.isEmpty() ? before : before + QStringLiteral(" then ")), answer)
                        << which << yesBefore << QString::fromLatin1(answer);
            }
            QTest::addRow("%s, Yes to all", qPrintable(which)) << which << asked - 1 << QStringLiteral("Yes");
        }
    }
    void deleteQuestionsKeepTheRow() {
        QFETCH(QString, which);
        QFETCH(int, yesBefore);
        QFETCH(QString, answer);
        Scene scene;
        openScene(which, scene);
        // A QVERIFY failing inside openScene returns only from openScene, so the failure is
        // checked here before the scene's empty functions are called.
        if (QTest::currentTestFailed())
            return;
        const QString before = scene.stored();
        // A non-empty baseline keeps the later equality from passing on an empty table.
        QVERIFY(!before.isEmpty());

        // Answers are queued in the order the questions come and must be in place before `ask`,
        // which raises the first box.
        RealDialogAnswers user(scene.messages());
        for (int i = 0; i < yesBefore; ++i)
            user.click(QMessageBox::Yes);
        if (answer == QLatin1String("Yes"))
            user.click(QMessageBox::Yes);
        else
            user.press(answer == QLatin1String("Enter") ? Qt::Key_Return : Qt::Key_Escape);
        scene.ask();
        // Waits until every queued answer has been used; unanswered counts boxes that found no
        // answer left.
        QTRY_COMPARE(user.pending(), 0);
        QCOMPARE(user.unanswered, 0);
        // Exactly one box per queued answer: none extra and none skipped.
        QCOMPARE(user.seen.size(), yesBefore + 1);
        for (const RealDialogAnswers::Seen& box : std::as_const(user.seen)) {
            QVERIFY(box.messageBox);
            QCOMPARE(box.textFormat, Qt::PlainText);
            QCOMPARE(box.defaultButton, QStringLiteral("No"));
            QCOMPARE(box.escapeButton, QStringLiteral("No"));
            QCOMPARE(box.focused, QStringLiteral("No"));
        }
        // Answering Yes to every question must change the snapshot, which shows these questions
        // are the ones guarding the delete.
        if (answer == QLatin1String("Yes"))
            QVERIFY2(scene.stored() != before, qPrintable(before));
        else
            QCOMPARE(scene.stored(), before);
    }

    // Cancel (its button or Escape) in an input box records nothing; a name typed and OK records it, so the box is
    // the one that guards the write.
    void inputBoxCancelRecordsNothing_data() {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("answer"); // "Cancel", "Escape" or a name typed
        // Each input box is tried with Cancel, Escape, and the name "Floor 2" typed and accepted.
        for (const QString& which : {QStringLiteral("new folder"), QStringLiteral("new map name")}) {
            for (const char* answer : {"Cancel", "Escape", "Floor 2"})
                QTest::addRow("%s, %s", qPrintable(which), answer) << which << QString::fromLatin1(answer);
        }
    }
    void inputBoxCancelRecordsNothing() {
        QFETCH(QString, which);
        QFETCH(QString, answer);
        const bool cancelled = answer == QLatin1String("Cancel") || answer == QLatin1String("Escape");
        const auto answerIn = [&answer](RealDialogAnswers& user) {
            if (answer == QLatin1String("Cancel"))
                user.clickCancel();
            else if (answer == QLatin1String("Escape"))
                user.press(Qt::Key_Escape);
            else
                user.type(answer);
        };
        if (which == QLatin1String("new folder")) {
            OpenedInstallation installation;
            QVERIFY(installation.ok());
            QTemporaryDir scratch;
            const QString startFolder = QDir::currentPath();
            // frmDrive is shown while the scratch folder is current, and the folder is restored
            // straight after; the check below looks for the new folder inside scratch.
            QDir::setCurrent(scratch.path());
            QWidget* chooser = WindowDriving::showActive(QStringLiteral("frmDrive"));
            QDir::setCurrent(startFolder);
            QVERIFY(chooser);
            {
                RealDialogAnswers user(installation.messages);
                // The answer is queued before the New click that opens the input box.
                answerIn(user);
                click(control<QPushButton>("frmDrive", "cmdNew"));
                QTRY_COMPARE(user.pending(), 0);
                QCOMPARE(user.seen.size(), 1);
                QCOMPARE(user.seen.first().text, QStringLiteral("Type the New Folder Name"));
                QCOMPARE(user.seen.first().textFormat, Qt::PlainText);
            }
            // Only an accepted name creates an entry, and it is named exactly as typed.
            QCOMPARE(QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                     cancelled ? QStringList() : QStringList{answer});
            // The shared answer text holds the typed name, or stays empty after a cancel.
            QCOMPARE(Shared().MsgAnswerText, cancelled ? QString() : answer);
            // The prompt is the only text recorded, so no error or confirmation box followed.
            QCOMPARE(installation.messages.texts(), QStringList{QStringLiteral("Type the New Folder Name")});
            return;
        }
        MapFixture f;
        QVERIFY(f.ok());
        const QString path = f.picture(QStringLiteral("annex.bmp"), 600, 500);
        Shared().CurrentMapID = 0;
        QVERIFY(WindowDriving::showActive(QStringLiteral("frmMap")));
        // Snapshot of the map folder; it must be the same after the load, whether the name was
        // given or cancelled.
        const QStringList files = QDir(f.mapFolder()).entryList(QDir::Files);
        click(control<QPushButton>("frmMap", "cmdLoadMap"));
        // The map type option is chosen before Command2, which starts the load.
        click(window("frmMap")->findChild<QRadioButton*>(QStringLiteral("optMapType_3")));
        // The picture path is queued as the file dialog's answer ahead of the name box, because
        // the dialog comes first.
        f.installation.messages.text(path); // the picture chosen in the file dialog
        {
            RealDialogAnswers user(f.installation.messages);
            answerIn(user);
            click(control<QPushButton>("frmMap", "Command2"));
            QTRY_COMPARE(user.pending(), 0);
            QCOMPARE(user.seen.size(), 1);
            QCOMPARE(user.seen.first().text, QStringLiteral("Please enter a unique name to Identify this Map"));
            QCOMPARE(user.seen.first().textFormat, Qt::PlainText);
        }
        // Cancelling adds no map; a typed name adds exactly one.
        QCOMPARE(f.mapCount(), cancelled ? 0 : 1);
        if (!cancelled)
            QCOMPARE(MapText::ShownName(number(*Shared().MapDB, QStringLiteral("SELECT MapName FROM Map"))).trimmed(),
                     answer);
        QCOMPARE(QDir(f.mapFolder()).entryList(QDir::Files), files);
        QCOMPARE(f.installation.messages.texts(),
                 QStringList{QStringLiteral("Please enter a unique name to Identify this Map")});
    }
};

QTEST_MAIN(TestRealDialogs)
#include "tst_realdialogs.moc"
