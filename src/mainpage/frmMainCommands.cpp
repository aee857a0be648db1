// The main page's menu and buttons: every command tests its right when it runs, saves the pending key first where
// it leaves the key, and shows its window through the registry by name.
#include "mainpage/frmMain.h"

#include "common/SharedState.h"
#include "design/PinningWindows.h"
#include "design/WindowImagePrint.h"
#include "platform/CommandRegistry.h"
#include "platform/HelpAccess.h"
#include "platform/Messages.h"
#include "platform/WaitCursor.h"
#include "shell/CloseDown.h"
#include "shell/DataLocationRights.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>

namespace {

// Guard::Save saves the pending key through SaveBeforeLeaving before the window opens. Guard::None
// does not save it and only requeries the shared rows through RefreshSharedRows.
enum class Guard { Save, None };
// Hides takes effect only when the registry reports that the target window was shown. If showing
// fails, the main page stays on screen.
enum class MainWindow { Stays, Hides };

// The printer chosen with Printer Setup; every print of the program goes to it.
QPrinter& chosenPrinter() {
    // A function-local static is created on first use and is the same object on every call. Its
    // address is handed to WindowPrintTarget, so it must outlive every print, and a static does.
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

// Answers the message boxes in place of the operator while nobody is there: the question whether to save is answered
// Yes and every other box is closed as with OK, so nothing waits for a click.
class UnattendedAnswers : public MessageResponder {
public:
    // The constructor installs this object as the responder and remembers the one it replaced; the
    // destructor puts that one back. Instances must therefore end in the reverse order of their
    // creation, and copying is deleted so the old responder is restored only once.
    UnattendedAnswers() : m_previous(Messages::responder()) { Messages::setResponder(this); }
    ~UnattendedAnswers() override { Messages::setResponder(m_previous); }
    UnattendedAnswers(const UnattendedAnswers&) = delete;
    UnattendedAnswers& operator=(const UnattendedAnswers&) = delete;

    // A box with Yes/No or Yes/No/Cancel buttons counts as a question and gets Yes. Any other
    // button set gets Ok.
    Messages::Answer message(const ShownDialog& shown) override {
        const bool question =
            shown.buttons == Messages::Buttons::YesNo || shown.buttons == Messages::Buttons::YesNoCancel;
        return question ? Messages::Answer::Yes : Messages::Answer::Ok;
    }
    // An input box is answered as cancelled: accepted is false and the text is empty.
    QString input(const ShownDialog&, bool& accepted) override {
        accepted = false;
        return {};
    }
    QString path(const ShownDialog&) override { return {}; }
    // A file-path prompt gets an empty path, and a printer dialog is declined by returning false.
    bool printer(const ShownDialog&, QPrinter&) override { return false; }

private:
    // Not owned; only restored as the responder when this object is destroyed.
    MessageResponder* m_previous;
};

} // namespace

// A menu entry that shows a window: enabled while the window exists and the right allows it.
struct MenuRoute {
    const char* action;
    const char* window;
    Guard guard;
    MainWindow main;
    std::function<bool()> allowed;
};

void frmMain::buildMenu() {
    // The object name goes on both the menu and its menuAction. This lets gateMenu find a whole
    // submenu by name, for example "mnuFilePrint", and enable or disable it.
    auto menu = [this](const char* name, const QString& title, QMenu* parent = nullptr) {
        QMenu* created = parent ? parent->addMenu(title) : menuBar->addMenu(title);
        created->setObjectName(QLatin1String(name));
        created->menuAction()->setObjectName(QLatin1String(name));
        return created;
    };
    auto item = [this](QMenu* parent, const char* name, const QString& caption, const QKeySequence& shortcut,
                       std::function<void()> handler) {
        QAction* action = parent->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        // Adding the action to the window as well makes its WindowShortcut fire while the menu is
        // closed. It also puts the action in actions(), which menuHasShortcut searches.
        addAction(action);
        connect(action, &QAction::triggered, this, std::move(handler));
        return action;
    };
    const SharedState& s = Shared();
    // The returned handler checks the right again when it runs, then saves or refreshes according
    // to guard, then shows the window by name.
    auto routeTo = [this](const char* window, Guard guard, MainWindow main, std::function<bool()> allowed) {
        return [this, window, guard, main, allowed] {
            // An empty allowed, such as the value in always, means no right is checked.
            if (allowed && !allowed())
                return;
            if (guard == Guard::Save)
                SaveBeforeLeaving();
            else
                RefreshSharedRows();
            WindowRegistry& registry = WindowRegistry::instance();
            if (!registry.show(QLatin1String(window)))
                return;
            if (main == MainWindow::Hides)
                hide();
        };
    };
    // A default-constructed std::function is empty, so routeTo treats it as always permitted.
    auto always = std::function<bool()>();
    auto reports = [&s] { return s.PermRunReports; };
    auto create = [&s] { return s.PermCreateSystem; };
    auto editUsers = [&s] { return s.PermAddEditProgramUsers; };
    // Unlike routeTo, this calls allowed() without testing it for emptiness, so it must always be
    // given a callable. It neither saves the pending key nor refreshes rows before running the
    // command.
    auto runCommand = [this](const char* command, std::function<bool()> allowed) {
        return [command, allowed] {
            if (allowed())
                CommandRegistry::instance().run(QLatin1String(command));
        };
    };

    QMenu* file = menu("mnuFile", QStringLiteral("&File"));
    item(file, "mnuFileNew", QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N),
         [this] { SwitchSystem(true); });
    item(file, "mnuFileOpen", QStringLiteral("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O),
         [this] { SwitchSystem(false); });
    file->addSeparator()->setObjectName(QStringLiteral("mnuHyphen1"));
    QMenu* print = menu("mnuFilePrint", QStringLiteral("&Print"), file);
    // Complete System needs both the pinning and the reports rights, the same pair gateMenu tests
    // before enabling the entry.
    item(print, "mnuPrintAll", QStringLiteral("Complete &System"), QKeySequence(Qt::CTRL | Qt::Key_C),
         runCommand("PrintCompleteChart", [&s] { return s.PermReadPrintPinning && s.PermRunReports; }));
    // This entry has an empty handler and starts disabled. gateMenu never names it, so it stays
    // off.
    item(print, "mnuDoorsDep", QStringLiteral("Doors by Department"), QKeySequence(Qt::CTRL | Qt::Key_E), [] {
    })->setEnabled(false);
    item(print, "mnuPrintDoors", QStringLiteral("&Doors by Key"), QKeySequence(Qt::CTRL | Qt::Key_K),
         routeTo("frmDoorsList", Guard::Save, MainWindow::Stays, reports));
    // With Guard::None the pending key is not saved before the main page hides; only the shared
    // rows are requeried.
    item(print, "mnuHardware", QStringLiteral("&Hardware Totals"), QKeySequence(Qt::CTRL | Qt::Key_H),
         routeTo("frmPrintHardware", Guard::None, MainWindow::Hides, reports));
    item(print, "mnuKeysByDepartment", QStringLiteral("Keys &by Department"), QKeySequence(Qt::CTRL | Qt::Key_D),
         routeTo("frmKeysbyDepartment", Guard::Save, MainWindow::Hides, reports));
    item(print, "mnuKeysByUsers", QStringLiteral("Keys by &Users"), QKeySequence(Qt::CTRL | Qt::Key_U),
         routeTo("frmKeysbyUsers", Guard::Save, MainWindow::Stays, reports));
    item(print, "mnuPrintKeyChart", QStringLiteral("Key &Issue Chart"), QKeySequence(Qt::CTRL | Qt::Key_I),
         routeTo("frmPrintKeyPages", Guard::Save, MainWindow::Stays, reports));
    item(print, "mnuPrintKeys", QStringLiteral("Key &List Chart"), QKeySequence(Qt::CTRL | Qt::Key_L),
         runCommand("PrintKeyListChart", reports));
    item(print, "mnuPrintChart", QStringLiteral("&Pinning Charts"), QKeySequence(Qt::CTRL | Qt::Key_P),
         routeTo("frmPrintPinning", Guard::Save, MainWindow::Stays,
                 [&s] { return s.PermRunReports && s.PermReadPrintPinning; }));
    item(print, "mnuUnKeyed", QStringLiteral("&UnKeyed Doors"), QKeySequence(Qt::CTRL | Qt::Key_V),
         routeTo("frmUKDoorsList", Guard::Save, MainWindow::Stays, reports));
    // The pending key is saved first. The shared printer is passed to the print target only when
    // the dialog is accepted, and because the same static object is edited each time, earlier
    // settings carry over.
    item(file, "mnuFilePrinter", QStringLiteral("Printer Setup"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] {
        SaveBeforeLeaving();
        if (Messages::choosePrinter(chosenPrinter()))
            WindowPrintTarget::setPrinter(&chosenPrinter());
    });
    file->addSeparator()->setObjectName(QStringLiteral("mnuHyphen3"));
    // Goes through mnuFileExit_Click, which leaves the page visible behind the exit window.
    item(file, "mnuFileExit", QStringLiteral("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_X),
         [this] { mnuFileExit_Click(); });

    // The object name is "mnuUsers" although the title is Edit. gateMenu turns this whole menu off
    // by that name when PermAddEditProgramUsers is false.
    QMenu* edit = menu("mnuUsers", QStringLiteral("&Edit"));
    // This entry needs both the create and the edit-users rights. FirstRun is cleared before the
    // window is shown, and ReturnToMain is set after the show call returns, whatever show
    // reported.
    item(edit, "mnuCompanyInfo", QStringLiteral("&Company Info"), QKeySequence(Qt::CTRL | Qt::Key_F1), [this, &s] {
        if (!s.PermCreateSystem || !s.PermAddEditProgramUsers)
            return;
        SaveBeforeLeaving();
        Shared().FirstRun = false;
        WindowRegistry::instance().show(QStringLiteral("frmCompanyInfo"));
        Shared().ReturnToMain = true;
    });
    item(edit, "mnuEditDepartment", QStringLiteral("&Departments"), QKeySequence(Qt::CTRL | Qt::Key_F2),
         routeTo("frmDepartments", Guard::Save, MainWindow::Stays, editUsers));
    item(edit, "mnuEditHardware", QStringLiteral("&Hardware Descriptions"), QKeySequence(Qt::CTRL | Qt::Key_F3),
         routeTo("frmEditHardware", Guard::None, MainWindow::Hides, editUsers));
    // The pending key is saved before the right is tested, so a user without the right still has
    // the key saved. The answer to the message is kept in MsgAnswer.
    item(edit, "mnuUsersAdd", QStringLiteral("&Permissions"), QKeySequence(Qt::CTRL | Qt::Key_F4), [this, &s] {
        SaveBeforeLeaving();
        if (!s.PermAddEditProgramUsers) {
            Shared().MsgAnswer =
                static_cast<int>(Messages::show(QStringLiteral("You Do Not Have Permission to Set User Paramiters")));
            return;
        }
        WindowRegistry::instance().show(QStringLiteral("frmPermissions"));
    });
    // HasDataLocationRights is a plain function, so it is passed directly as the allowed callable.
    item(edit, "mnuNetwork", QStringLiteral("&Network Settings"), QKeySequence(Qt::CTRL | Qt::Key_F5),
         routeTo("frmNetwork", Guard::Save, MainWindow::Stays, HasDataLocationRights));

    QMenu* assign = menu("mnuAssign", QStringLiteral("&Assignments"));
    item(assign, "mnuAssignDoors", QStringLiteral("&Doors"), QKeySequence(Qt::CTRL | Qt::Key_F6),
         routeTo("frmDoors", Guard::Save, MainWindow::Hides, [&s] { return s.PermIssueKeys2; }));
    // always: no right is checked here; gateMenu enables the entry only when its window is
    // registered.
    item(assign, "mnuAssignUsers", QStringLiteral("&Key Users"), QKeySequence(Qt::CTRL | Qt::Key_F7),
         routeTo("frmKeyUsers", Guard::Save, MainWindow::Hides, always));
    item(assign, "mnuPinSizes", QStringLiteral("&Pin Sizes"), QKeySequence(Qt::CTRL | Qt::Key_F8),
         routeTo("frmManufacturer", Guard::Save, MainWindow::Stays, create));
    item(assign, "mnuMapFiles", QStringLiteral("Map Files"), QKeySequence(Qt::CTRL | Qt::Key_F9),
         routeTo("frmMapFiles", Guard::None, MainWindow::Hides, create));

    QMenu* find = menu("mnuFind", QStringLiteral("&Search"));
    item(find, "mnuCurrent", QStringLiteral("&Current Keys && Doors"), QKeySequence(Qt::SHIFT | Qt::Key_F1),
         routeTo("frmFindKey", Guard::Save, MainWindow::Hides, always));
    item(find, "mnuReturned", QStringLiteral("&Returned Keys"), QKeySequence(Qt::SHIFT | Qt::Key_F2),
         routeTo("frmDBReturnKey", Guard::Save, MainWindow::Hides, editUsers));
    item(find, "mnuLost", QStringLiteral("&Lost Keys"), QKeySequence(Qt::SHIFT | Qt::Key_F3),
         routeTo("frmDBLostKeys", Guard::Save, MainWindow::Hides, editUsers));

    QMenu* help = menu("mnuHelp", QStringLiteral("&Help"));
    // The help context of cmdHelp is set before the contents open. The cursor is restored
    // afterwards in case a wait cursor is still showing.
    item(help, "mnuHelpContents", QStringLiteral("&Contents"), QKeySequence(Qt::SHIFT | Qt::Key_F5), [this] {
        SaveBeforeLeaving();
        HelpAccess::setContext(cmdHelp, 10);
        HelpAccess::showContents();
        WaitCursor::restoreNormal();
    });
    item(help, "mnuHelpIndex", QStringLiteral("&Index"), QKeySequence(Qt::SHIFT | Qt::Key_F6), [this] {
        SaveBeforeLeaving();
        HelpAccess::setContext(cmdHelp, 10);
        HelpAccess::showIndex();
        WaitCursor::restoreNormal();
    });
    help->addSeparator()->setObjectName(QStringLiteral("mnuHelpHyphen"));
    item(help, "mnuLicense", QStringLiteral("&License Agreement"), QKeySequence(Qt::SHIFT | Qt::Key_F8),
         routeTo("frmLicense", Guard::Save, MainWindow::Stays, always));
    item(help, "mnuHelpAbout", QStringLiteral("&About Keyloom"), QKeySequence(Qt::SHIFT | Qt::Key_F9),
         routeTo("frmAbout", Guard::Save, MainWindow::Stays, always));
}

// Each entry is enabled when its rights hold and its target window or command is registered. A
// name that findChild cannot find is skipped silently. Handlers test their rights again when they
// run, so this only decides what can be clicked.
void frmMain::gateMenu() {
    const SharedState& s = Shared();
    const WindowRegistry& windows = WindowRegistry::instance();
    const CommandRegistry& commands = CommandRegistry::instance();
    auto enable = [this](const char* name, bool enabled) {
        if (auto* action = findChild<QAction*>(QLatin1String(name)))
            action->setEnabled(enabled);
    };
    auto window = [&windows](const char* name) { return windows.isRegistered(QLatin1String(name)); };
    // Turning off "mnuUsers" disables the Edit menu as a whole; its entries are still gated one by
    // one below.
    enable("mnuUsers", s.PermAddEditProgramUsers);
    enable("mnuFileNew", s.PermCreateSystem && window("frmCreateFile"));
    enable("mnuFileOpen", window("frmOpenFile"));
    enable("mnuCompanyInfo", s.PermCreateSystem && window("frmCompanyInfo"));
    enable("mnuMapFiles", s.PermCreateSystem && window("frmMapFiles"));
    enable("mnuPinSizes", s.PermCreateSystem && window("frmManufacturer"));
    enable("mnuNetwork", HasDataLocationRights() && window("frmNetwork"));
    enable("mnuFilePrint", s.PermRunReports);
    enable("mnuPrintAll", s.PermReadPrintPinning && s.PermRunReports && commands.isRegistered("PrintCompleteChart"));
    enable("mnuPrintKeys", s.PermRunReports && commands.isRegistered(QStringLiteral("PrintKeyListChart")));
    enable("mnuPrintChart", s.PermRunReports && s.PermReadPrintPinning && window("frmPrintPinning"));
    enable("mnuAssignDoors", s.PermIssueKeys2 && window("frmDoors"));
    // Each entry with the right it needs besides its window.
    for (const auto& [name, target, right] : std::initializer_list<std::tuple<const char*, const char*, bool>>{
             {"mnuPrintDoors", "frmDoorsList", s.PermRunReports},
             {"mnuHardware", "frmPrintHardware", s.PermRunReports},
             {"mnuKeysByDepartment", "frmKeysbyDepartment", s.PermRunReports},
             {"mnuKeysByUsers", "frmKeysbyUsers", s.PermRunReports},
             {"mnuPrintKeyChart", "frmPrintKeyPages", s.PermRunReports},
             {"mnuUnKeyed", "frmUKDoorsList", s.PermRunReports},
             {"mnuFileExit", "frmExit", true},
             {"mnuEditDepartment", "frmDepartments", s.PermAddEditProgramUsers},
             {"mnuEditHardware", "frmEditHardware", s.PermAddEditProgramUsers},
             {"mnuUsersAdd", "frmPermissions", true},
             {"mnuAssignUsers", "frmKeyUsers", true},
             {"mnuCurrent", "frmFindKey", true},
             {"mnuReturned", "frmDBReturnKey", s.PermAddEditProgramUsers},
             {"mnuLost", "frmDBLostKeys", s.PermAddEditProgramUsers},
             {"mnuLicense", "frmLicense", true},
             {"mnuHelpAbout", "frmAbout", true},
         })
        enable(name, right && window(target));
    // The pinning button needs only the pinning right. The print button also needs the reports
    // right and the registered command, and exit needs the frmExit window.
    cmdPinning->setEnabled(s.PermReadPrintPinning);
    cmdPrintPage->setEnabled(s.PermReadPrintPinning && s.PermRunReports &&
                             commands.isRegistered(QStringLiteral("cmdPrintPage")));
    cmdExit->setEnabled(window("frmExit"));
}

// A new system needs the create right. A refused save stops the switch and keeps the typed key.
// SwitchingSystem is set before unload, so Form_Unload loads frmOpenFile instead of showing
// frmExit, and eventFilter lets the Close event through.
void frmMain::SwitchSystem(bool newSystem) {
    const SharedState& s = Shared();
    if (newSystem && !s.PermCreateSystem)
        return;
    if (!SaveBeforeClosing())
        return;
    WindowRegistry& registry = WindowRegistry::instance();
    if (!registry.show(newSystem ? QStringLiteral("frmCreateFile") : QStringLiteral("frmOpenFile")))
        return;
    hide();
    SwitchingSystem = true;
    registry.unload(objectName());
}

// cancel is never set, so an unload is never refused here. The inactivity timer stops on every
// unload, even when the function returns early.
void frmMain::Form_Unload(bool& cancel) {
    Q_UNUSED(cancel);
    stopInactivityTimer();
    // A system the page could not show was never on screen: the window that chose it stays, nothing ends.
    if (CloseDown::running() || !m_systemShown)
        return;
    WindowRegistry& registry = WindowRegistry::instance();
    // While switching, frmOpenFile is loaded rather than shown; otherwise the exit window is
    // shown.
    if (SwitchingSystem)
        registry.load(QStringLiteral("frmOpenFile"));
    else
        registry.show(QStringLiteral("frmExit"));
}

void frmMain::cmdExit_Click() {
    // The pending key is saved first, as a click on another cell saves it, so Cancel in the exit window comes back to
    // it saved and OK ends with it in the file. A refused save has said why; the page stays, with the typed key.
    if (!SaveBeforeClosing())
        return;
    if (!WindowRegistry::instance().show(QStringLiteral("frmExit")))
        return;
    // The page hides only once the exit window is showing; if showing fails, the page stays.
    hide();
}

void frmMain::mnuFileExit_Click() {
    // As the Exit button, the page staying on screen behind the exit window.
    if (!SaveBeforeClosing())
        return;
    WindowRegistry::instance().show(QStringLiteral("frmExit"));
}

// eventFilter ignores the page's Close event and calls this instead, so the close box behaves
// exactly like the Exit button.
void frmMain::CloseBox_Click() {
    cmdExit_Click();
}

void frmMain::SaveBeforeLogoff() {
    // While this object lives, the "save changes" question is answered Yes and error boxes close
    // as OK, so the save finishes without a click. The previous responder comes back when the
    // function returns.
    const UnattendedAnswers unattended;
    SaveBeforeLeaving();
}

void frmMain::cmdHelp_Click() {
    // HelpAccess shows topic 210, after which the cursor is restored.
    HelpAccess::showTopic(210);
    WaitCursor::restoreNormal();
}

void frmMain::cmdPrintPage_Click() {
    const SharedState& s = Shared();
    // The button checks the same two rights as gateMenu, tested again at click time.
    if (!s.PermReadPrintPinning || !s.PermRunReports)
        return;
    CommandRegistry::instance().run(QStringLiteral("cmdPrintPage"));
}

void frmMain::cmdPinning_Click() {
    SharedState& s = Shared();
    if (!s.PermReadPrintPinning)
        return;
    WaitCursor::show();
    SaveBeforeLeaving();
    // The position is clamped to the cell range so that m_cells can be indexed. For example, -1
    // becomes 0 and CellCount becomes CellCount - 1.
    const int position = qBound(0, s.CurrentPosition, CellCount - 1);
    // The character just after the first m_pins characters of the tag is tested for "*". For a
    // shorter tag, mid returns an empty string, which counts as no marker.
    const QString tag = m_cells[position].tag;
    // The key ID is read after SaveBeforeLeaving, because a refused rename puts the old ID back
    // into the box.
    const QString keyID = txtKeyID->text();
    // A pattern that breaks the safety factor is charted only once it carries a key ID.
    if (tag.mid(m_pins, 1) == QLatin1String("*") && (keyID.isEmpty() || keyID.startsWith(QLatin1String("  ")))) {
        // The cursor is restored before the message so the box does not sit under a wait cursor.
        WaitCursor::restoreNormal();
        s.MsgAnswer = static_cast<int>(
            Messages::show(QStringLiteral("This Pattern is Not Recomended due to Safety Factor limitation")));
        return;
    }
    ShowPinningChart();
    WaitCursor::restoreNormal();
}
