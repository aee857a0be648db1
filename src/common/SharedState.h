#pragma once

#include "platform/Database.h"
#include "platform/Recordset.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>

// The program-wide values through which the windows hand data to each other. They live for the whole run, start
// unset (0, false, empty text, no database or recordset open) and are never saved. All of them are touched only on
// the window thread.
//
// A shared recordset keeps the rows of its last opening in that opening's order; a window that scans it without
// reopening sees that order. Each is kept with the select text it was last opened with.
struct SharedState {
    // Databases and settings.
    std::unique_ptr<Database> SettingsDB; // Sysinfo.cyx
    Recordset SystemInfoRS;               // row 1 data file and personnel settings, row 2 map folder
    QString KeySystemPath;
    std::unique_ptr<Database> KeySystemDB;
    QString MapFolder;
    QString MapFilePath;
    std::unique_ptr<Database> MapDB;
    QString MapFileSystemID; // number of the system whose maps are shown, as text
    std::unique_ptr<Database> PersonnelDB;
    Recordset PersonnelRS;
    bool PersonnelOpen = false;

    // Identity of the installation.
    QString AppTitle; // "Keyloom II for " and the company name: title of every message box
    QString KeyPolicyText;
    QString LogoPath;
    Recordset CompanyInfoRS;
    QString CompanyInfoSQL;
    bool FirstRun = false;
    bool ReturnToMain = false;

    // Logged-on user and permissions.
    bool LoggedOn = false; // a program user has logged on (the start-up may open windows before any logon)
    QString LoggedUserName;
    bool PermCreateSystem = false;
    bool PermReadPrintPinning = false;
    bool PermIssueKeys = false;
    bool PermIssueKeys2 = false; // second copy of IssueKeys, set only on a successful logon
    bool PermAddEditProgramUsers = false;
    bool PermAddEditKeyUsers = false;
    bool PermAlterKeyInformation = false;
    bool PermRunReports = false;
    bool AutoLogoff = false;
    int InactivityTicks = 0;

    // A failed logon attempt: every permission flag but PermIssueKeys2 becomes false.
    void clearPermissionFlags();

    // Open system and position on the main page.
    int CurrentSystemID = 0;
    int CurrentPage = 0;
    int CurrentPosition = 0;
    int NumPins = 0;
    bool ICCoreSystem = false;
    QString ControlKeyCuts;
    QString DecodedMasterKey;
    QString CurrentLockBrand;
    std::array<QString, 110> CellDepartment; // department of each cell of the shown page, 34 characters
    std::array<double, 109> CellSerial{};    // Patterns.Serial of each cell of the shown page
    std::array<bool, 109> CellMaster{};      // Patterns.Master of each cell of the shown page
    bool MasterLevelKey = false;             // the key last shown on a pinning chart shares a cut with the master
    bool MapsUnavailable = false;
    bool SelectFirstKeyID = false;
    QString SelectedItemText; // key ID of the selected cell as loaded, without trailing blanks

    // Hand-over between the cell selection and the save of the edited key.
    bool PageJustLoaded = false;
    bool HadKeyID = false;
    QString ShownKeyID;
    bool KeyIDAccepted = false;

    // Main page lists, chooser and activity.
    bool ListExpanded = false;
    QString SelectedUnitID; // the user ID handed from the holders list to the key-users window
    bool ChooserHandOver = false;
    bool MouseActivity = false;

    // Doors and maps.
    double CurrentDoorID = 0;
    QString CurrentDoorLabel;
    qint32 TargetColor = 0;
    double CurrentMapID = 0;
    double DoorCoordX = 0;
    double DoorCoordY = 0;
    QString MapDoorLabel;
    QString MapDoorKeyID;

    // Doors and cross-keying.
    double DoorSequence = 0; // program-wide high-water mark of the door sequence numbers listed or given out
    int FocusedKeyBox = 0;   // key box (1..6) of a cross-keyed doors window that last had the focus; 0 none
    QString MasterCuts;      // the top master key's cut text, as the last window that compared against it read it
                             // (the cross-keyed doors and the report door lists)
    // Door maps: the target point of the current door in map pixels (0 and 0: none) and the legend rows.
    double TargetX = 0;
    double TargetY = 0;
    Recordset ActivityRS;
    QString ActivitySQL;
    // Key holders: the unit last issued in this run, the receipt kinds chosen lately (newest first, entry 9 always
    // the blank receipt) and whether the unit event being recorded is a return (true) or a loss (false).
    QString LastIssuedUnit;
    std::array<int, 12> ReceiptHistory{};
    bool RecordAsReturn = false;

    // Shared recordsets and their select texts.
    Recordset PatternsRS;
    QString PatternsSQL;
    Recordset DepartmentRS;
    QString DepartmentSQL;
    Recordset DoorsRS;
    QString DoorsSQL;
    Recordset KeyUsersRS;
    QString KeyUsersSQL;
    Recordset UsertoUnitRS;
    QString UsertoUnitSQL;
    Recordset AllKeysRS;
    QString AllKeysSQL;
    Recordset KeyUnitRS;
    QString KeyUnitSQL;
    Recordset KeySystemRS;
    QString KeySystemSQL;
    Recordset MapRS; // on MapDB
    QString MapSQL;
    Recordset SystemListRS;
    QString SystemListSQL;
    Recordset ReturnKeyRS;
    QString ReturnKeySQL;
    Recordset LostKeysRS;
    QString LostKeysSQL;
    Recordset CrossKeyedRS;
    QString CrossKeyedSQL;
    Recordset HardwareRS;
    QString HardwareSQL;

    // Lines of the report pickers' print lists.
    QStringList PickDescription;
    QStringList PickCuts;
    QStringList PickDepartment;

    // The last message-box answer.
    int MsgAnswer = 0;
    QString MsgAnswerText;

    // Closes every recordset and database and sets every value back to unset.
    void reset();
    // Closes every shared recordset (before the databases they read are closed).
    void closeRecordsets();
};

// The item role in which each line of the key-users window's user list carries its user's row (the KeyUsers row id
// as read): a window handing a picked user over selects that line, never a line found by its text.
inline constexpr int KeyUserRowRole = Qt::UserRole + 1;

// The one shared state of the program. The databases are closed when the application object ends.
SharedState& Shared();
