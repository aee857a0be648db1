/*
 * Gives every table and field name used in SQL one constant, so queries are built from these texts
 * with QString::arg and never spell a name twice. Each text must match the stored name exactly,
 * spelling and case included, because it goes into the SQL as it stands. The rows of one key
 * system carry a SystemNumber field, while KeySystem numbers its own rows with SystemID, and the
 * two are matched by value. Several structs share field texts such as SystemNumber, Cuts or KeyID,
 * so a constant names a column only together with its own struct's Table.
 */
#pragma once

#include <QLatin1String>

// The tables and fields of the data files, named once. Each struct is one table: `Table` is its name, the other
// members its fields.

// --- key-system file KeySystem.cy2
struct KeySystemTable {
    // The key system's number. Every other table refers to a system by holding this value in
    // SystemNumber, and UnusedSystemNumber picks a new number above the highest value of either.
    static constexpr QLatin1String Table{"KeySystem"};
    static constexpr QLatin1String SystemID{"SystemID"};
    // SystemAsShown reads SystemName with SystemID, so systemAsShown can tell the system a window
    // opened from one made later under the same number with another name.
    static constexpr QLatin1String SystemName{"SystemName"};
    static constexpr QLatin1String Address{"Address"};
    static constexpr QLatin1String LockBrand{"LockBrand"};
    static constexpr QLatin1String NumberOfPins{"NumberOfPins"};
    static constexpr QLatin1String PinIncrement{"PinIncrement"};
    static constexpr QLatin1String SafetyFactor{"SafetyFactor"};
    // Stored in the shifted form of EncodeText, so the raw field text is not the key as shown.
    static constexpr QLatin1String MasterKey{"MasterKey"};
    static constexpr QLatin1String Notes{"Notes"};
    static constexpr QLatin1String MapFile{"MapFile"};
    static constexpr QLatin1String MapFileID{"MapFileID"};
};

// Every table from here through ActivityTable is listed in SystemScopedTables. The highest
// SystemNumber of each, including rows a deleted system left behind, keeps that number from being
// given again. keyIDExists looks a key ID up in Label, not in a KeyID field.
struct PatternsTable {
    static constexpr QLatin1String Table{"Patterns"};
    static constexpr QLatin1String SystemNumber{"SystemNumber"};
    static constexpr QLatin1String PageNumber{"PageNumber"};
    static constexpr QLatin1String Position{"Position"};
    static constexpr QLatin1String Serial{"Serial"};
    static constexpr QLatin1String Cuts{"Cuts"};
    static constexpr QLatin1String Label{"Label"};
    static constexpr QLatin1String KeyWay{"KeyWay"};
    static constexpr QLatin1String Department{"Department"};
    static constexpr QLatin1String Description{"Description"};
    static constexpr QLatin1String AlphaCode{"AlphaCode"};
    static constexpr QLatin1String Master{"Master"};
};

struct AllKeysTable {
    static constexpr QLatin1String Table{"AllKeys"};
    static constexpr QLatin1String SystemNumber{"SystemNumber"};
    static constexpr QLatin1String KeyID{"KeyID"};
    static constexpr QLatin1String Cuts{"Cuts"};
    static constexpr QLatin1String Position{"Position"};
    static constexpr QLatin1String PageNumber{"PageNumber"};
    static constexpr QLatin1String KeyWay{"KeyWay"};
    static constexpr QLatin1String CustomCuts{"CustomCuts"};
};

// The field's text equals the table's name, so the member is called DepartmentField: Table and
// DepartmentField hold the same string, one naming the table and the other the column.
struct DepartmentTable {
    static constexpr QLatin1String Table{"Department"};
    static constexpr QLatin1String SystemNumber{"SystemNumber"};
    static constexpr QLatin1String DepartmentField{"Department"};
};

// keyUserExists finds a key user by UserIDNumber within a system, through StoredValue::sameAs,
// because the field may hold text or bytes as read.
struct KeyUsersTable {
    static constexpr QLatin1String Table{"KeyUsers"};
    static constexpr QLatin1String SystemNumber{"SystemNumber"};
    static constexpr QLatin1String UserID{"UserID"};
    static constexpr QLatin1String UserIDNumber{"UserIDNumber"};
    static constexpr QLatin1String UserIDDouble{"UserIDDouble"};
    static constexpr QLatin1String Firstname{"Firstname"};
    static constexpr QLatin1String Lastname{"Lastname"};
    static constexpr QLatin1String Title{"Title"};
    static constexpr QLatin1String Status{"Status"};
    static constexpr QLatin1String WorkPhone{"WorkPhone"};
    // Spelled as the stored field is. Changing the text would make queries name a different
    // column.
    static constexpr QLatin1String Extention{"Extention"};
    static constexpr QLatin1String HomePhone{"HomePhone"};
    static constexpr QLatin1String Department{"Department"};
    static constexpr QLatin1String Employee{"Employee"};
};

// unitExists matches all three of SystemNumber, KeyID and UnitID, with UnitID compared exactly as
// listed.
struct KeyUnitTable {
    static constexpr QLatin1String Table{"KeyUnit"};
    static constexpr QLatin1String SystemNumber{"SystemNumber"};
    static constexpr QLatin1String UnitIDNumber{"UnitIDNumber"};
    static constexpr QLatin1String UnitID{"UnitID"};
    static constexpr QLatin1String KeyID{"KeyID"};
};

struct UsertoUnitTable {
    static constexpr QLatin1String Table{"UsertoUnit"};
    static constexpr QLatin1String SystemNumber{"SystemNumber"};
    static constexpr QLatin1String UTUID{"UTUID"};
    static constexpr QLatin1String KeyID{"KeyID"};
    static constexpr QLatin1String UnitID{"UnitID"};
    static constexpr QLatin1String UserID{"UserID"};
    static constexpr QLatin1String UserIDDouble{"UserIDDouble"};
    static constexpr QLatin1String KeyUsersID{"KeyUsersID"};
};

// Has the same fields as LostKeysTable apart from its own ReturnID. A query must take Table and
// the ID field from the struct it means.
struct ReturnKeyTable {
    static constexpr QLatin1String Table{"ReturnKey"};
    static constexpr QLatin1String ReturnID{"ReturnID"};
    static constexpr QLatin1String SystemNumber{"SystemNumber"};
    static constexpr QLatin1String Date{"Date"};
    static constexpr QLatin1String Time{"Time"};
    static constexpr QLatin1String KeyID{"KeyID"};
    static constexpr QLatin1String UnitID{"UnitID"};
    static constexpr QLatin1String UserName{"UserName"};
    static constexpr QLatin1String UserDepartment{"UserDepartment"};
    static constexpr QLatin1String Report{"Report"};
    static constexpr QLatin1String LoggedUser{"LoggedUser"};
};

struct LostKeysTable {
    static constexpr QLatin1String Table{"LostKeys"};
    static constexpr QLatin1String LostID{"LostID"};
    static constexpr QLatin1String SystemNumber{"SystemNumber"};
    static constexpr QLatin1String Date{"Date"};
    static constexpr QLatin1String Time{"Time"};
    static constexpr QLatin1String KeyID{"KeyID"};
    static constexpr QLatin1String UnitID{"UnitID"};
    static constexpr QLatin1String UserName{"UserName"};
    static constexpr QLatin1String UserDepartment{"UserDepartment"};
    static constexpr QLatin1String Report{"Report"};
    static constexpr QLatin1String LoggedUser{"LoggedUser"};
};

// DoorKeyFields compares SystemNumber, DoorID and DoorLabel together for writes through rows read
// earlier, while doorExists looks a door up by SystemNumber and DoorID only.
struct DoorsTable {
    static constexpr QLatin1String Table{"Doors"};
    static constexpr QLatin1String SystemNumber{"SystemNumber"};
    static constexpr QLatin1String DoorID{"DoorID"};
    static constexpr QLatin1String DoorLabel{"DoorLabel"};
    static constexpr QLatin1String DoorDescription{"DoorDescription"};
    static constexpr QLatin1String DoorLocation{"DoorLocation"};
    static constexpr QLatin1String CutsLabel{"CutsLabel"};
    static constexpr QLatin1String Text1{"Text1"};
    static constexpr QLatin1String Text2{"Text2"};
    static constexpr QLatin1String Sing1{"Sing1"};
    static constexpr QLatin1String Sing2{"Sing2"};
    static constexpr QLatin1String Long1{"Long1"};
    static constexpr QLatin1String Crosskeyed{"Crosskeyed"};
    static constexpr QLatin1String Coordx{"Coordx"};
    static constexpr QLatin1String CoordY{"CoordY"};
    static constexpr QLatin1String LinkMapID{"LinkMapID"};
};

// A row holds at most six key IDs, in the fixed columns KeyID1 to KeyID6.
struct CrossKeyedTable {
    static constexpr QLatin1String Table{"CrossKeyed"};
    static constexpr QLatin1String SystemNumber{"SystemNumber"};
    static constexpr QLatin1String DoorID{"DoorID"};
    static constexpr QLatin1String KeyID1{"KeyID1"};
    static constexpr QLatin1String KeyID2{"KeyID2"};
    static constexpr QLatin1String KeyID3{"KeyID3"};
    static constexpr QLatin1String KeyID4{"KeyID4"};
    static constexpr QLatin1String KeyID5{"KeyID5"};
    static constexpr QLatin1String KeyID6{"KeyID6"};
};

struct ActivityTable {
    static constexpr QLatin1String Table{"Activity"};
    static constexpr QLatin1String SystemNumber{"SystemNumber"};
    static constexpr QLatin1String Form{"Form"};
    static constexpr QLatin1String Value1{"Value1"};
    static constexpr QLatin1String Value2{"Value2"};
    static constexpr QLatin1String Value3{"Value3"};
    static constexpr QLatin1String Value4{"Value4"};
    static constexpr QLatin1String Value5{"Value5"};
    static constexpr QLatin1String Value6{"Value6"};
    static constexpr QLatin1String LoggedUser{"LoggedUser"};
};

// Carries no SystemNumber and is not in SystemScopedTables, so its rows are not tied to any key
// system.
struct ProgramUsersTable {
    static constexpr QLatin1String Table{"ProgramUsers"};
    static constexpr QLatin1String ProgramUserID{"ProgramUserID"};
    static constexpr QLatin1String UserName{"UserName"};
    static constexpr QLatin1String Password{"Password"};
    static constexpr QLatin1String CreateSystem{"CreateSystem"};
    static constexpr QLatin1String ReadPrintPinning{"ReadPrintPinning"};
    static constexpr QLatin1String IssueKeys{"IssueKeys"};
    static constexpr QLatin1String AddEditProgramUsers{"AddEditProgramUsers"};
    static constexpr QLatin1String AddEditKeyUsers{"AddEditKeyUsers"};
    static constexpr QLatin1String AlterKeyInformation{"AlterKeyInformation"};
    static constexpr QLatin1String RunReports{"RunReports"};
};

// Like ProgramUsers, this table carries no SystemNumber.
struct CompanyInfoTable {
    static constexpr QLatin1String Table{"CompanyInfo"};
    static constexpr QLatin1String CompanyName{"CompanyName"};
    static constexpr QLatin1String CompanyAddress{"CompanyAddress"};
    static constexpr QLatin1String CompanySlogan{"CompanySlogan"};
    static constexpr QLatin1String CompanyMemo{"CompanyMemo"};
    static constexpr QLatin1String KeyPolicy1{"KeyPolicy1"};
    static constexpr QLatin1String KeyPolicy2{"KeyPolicy2"};
    static constexpr QLatin1String KeyPolicy3{"KeyPolicy3"};
    static constexpr QLatin1String KeyPolicy4{"KeyPolicy4"};
    static constexpr QLatin1String CompanyLogo{"CompanyLogo"};
};

// Ten Bottom and ten Top fields, each suffixed with a digit 0 through 9.
struct ManufacturerTable {
    static constexpr QLatin1String Table{"Manufacturer"};
    static constexpr QLatin1String Name{"Name"};
    static constexpr QLatin1String Bottom0{"Bottom0"};
    static constexpr QLatin1String Bottom1{"Bottom1"};
    static constexpr QLatin1String Bottom2{"Bottom2"};
    static constexpr QLatin1String Bottom3{"Bottom3"};
    static constexpr QLatin1String Bottom4{"Bottom4"};
    static constexpr QLatin1String Bottom5{"Bottom5"};
    static constexpr QLatin1String Bottom6{"Bottom6"};
    static constexpr QLatin1String Bottom7{"Bottom7"};
    static constexpr QLatin1String Bottom8{"Bottom8"};
    static constexpr QLatin1String Bottom9{"Bottom9"};
    static constexpr QLatin1String Top0{"Top0"};
    static constexpr QLatin1String Top1{"Top1"};
    static constexpr QLatin1String Top2{"Top2"};
    static constexpr QLatin1String Top3{"Top3"};
    static constexpr QLatin1String Top4{"Top4"};
    static constexpr QLatin1String Top5{"Top5"};
    static constexpr QLatin1String Top6{"Top6"};
    static constexpr QLatin1String Top7{"Top7"};
    static constexpr QLatin1String Top8{"Top8"};
    static constexpr QLatin1String Top9{"Top9"};
};

// --- settings file Sysinfo.cyx
struct SystemInfoTable {
    // personel is lowercase, as the stored field is, and it is a field separate from PersonelFile
    // and PersonelTable.
    static constexpr QLatin1String Table{"SystemInfo"};
    static constexpr QLatin1String NetworkPath{"NetworkPath"};
    static constexpr QLatin1String PersonelFile{"PersonelFile"};
    static constexpr QLatin1String PersonelTable{"PersonelTable"};
    static constexpr QLatin1String Networked{"Networked"};
    static constexpr QLatin1String personel{"personel"};
    static constexpr QLatin1String Department{"Department"};
    static constexpr QLatin1String Lastname{"Lastname"};
    static constexpr QLatin1String Firstname{"Firstname"};
};

// --- map file MapSystem.mcy
struct MapTable {
    // Has a SystemNumber field but lives in the map file, so SystemScopedTables leaves it out and
    // UnusedSystemNumber never reads it. MapKeyFields identifies a map by MapID and MapName.
    static constexpr QLatin1String Table{"Map"};
    static constexpr QLatin1String MapID{"MapID"};
    static constexpr QLatin1String MapName{"MapName"};
    static constexpr QLatin1String MapPath{"MapPath"};
    static constexpr QLatin1String MapParentID{"MapParentID"};
    static constexpr QLatin1String ParentX{"ParentX"};
    static constexpr QLatin1String ParentY{"ParentY"};
    static constexpr QLatin1String MapAbove{"MapAbove"};
    static constexpr QLatin1String MapBelow{"MapBelow"};
    static constexpr QLatin1String SystemNumber{"SystemNumber"};
    static constexpr QLatin1String Int1{"Int1"};
    static constexpr QLatin1String Int2{"Int2"};
    static constexpr QLatin1String Sng1{"Sng1"};
    static constexpr QLatin1String Sng2{"Sng2"};
    static constexpr QLatin1String Lng1{"Lng1"};
    static constexpr QLatin1String Lng2{"Lng2"};
    static constexpr QLatin1String Text1{"Text1"};
    static constexpr QLatin1String Text2{"Text2"};
};
