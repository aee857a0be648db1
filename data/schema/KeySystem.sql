-- The key-system file: every key system of an installation with its keys, doors, key holders and logs.
-- Booleans hold -1 (true) or 0 (false). Dates of issue and keying are numbers yyyymmdd.

CREATE TABLE KeySystem (
    SystemID INTEGER NOT NULL UNIQUE,
    SystemName TEXT NOT NULL DEFAULT '',
    Address TEXT NOT NULL DEFAULT '',
    LockBrand TEXT NOT NULL DEFAULT '',
    NumberOfPins INTEGER NOT NULL DEFAULT 0,
    PinIncrement INTEGER NOT NULL DEFAULT 0,
    SafetyFactor INTEGER NOT NULL DEFAULT 0,
    MasterKey TEXT NOT NULL DEFAULT '',
    Notes TEXT,
    MapFile TEXT,
    MapFileID INTEGER DEFAULT 0
);
CREATE INDEX KeySystemName ON KeySystem (SystemName);

CREATE TABLE Patterns (
    SystemNumber INTEGER NOT NULL,
    PageNumber INTEGER NOT NULL,
    Position INTEGER NOT NULL,
    Serial INTEGER NOT NULL,
    Cuts TEXT NOT NULL,
    Label TEXT,
    KeyWay TEXT,
    Department TEXT,
    Description TEXT,
    AlphaCode TEXT,
    Master INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX PatternsPage ON Patterns (SystemNumber, PageNumber, Position);
CREATE INDEX PatternsSerial ON Patterns (SystemNumber, Serial);
CREATE INDEX PatternsCuts ON Patterns (SystemNumber, Cuts);
CREATE INDEX PatternsLabel ON Patterns (SystemNumber, Label);

CREATE TABLE AllKeys (
    SystemNumber INTEGER NOT NULL,
    KeyID TEXT NOT NULL,
    Cuts TEXT NOT NULL,
    Position INTEGER,
    PageNumber INTEGER,
    KeyWay TEXT,
    CustomCuts TEXT
);
CREATE INDEX AllKeysKeyID ON AllKeys (SystemNumber, KeyID);
CREATE INDEX AllKeysCuts ON AllKeys (SystemNumber, Cuts);
CREATE INDEX AllKeysPage ON AllKeys (SystemNumber, PageNumber);

CREATE TABLE Department (
    SystemNumber INTEGER NOT NULL,
    Department TEXT NOT NULL
);
CREATE INDEX DepartmentName ON Department (SystemNumber, Department);

CREATE TABLE KeyUsers (
    SystemNumber INTEGER NOT NULL,
    UserID INTEGER,
    UserIDNumber TEXT,
    UserIDDouble REAL,
    Firstname TEXT,
    Lastname TEXT,
    Title TEXT,
    Status TEXT,
    WorkPhone TEXT,
    Extention TEXT,
    HomePhone TEXT,
    Department TEXT,
    Employee INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX KeyUsersUserIDNumber ON KeyUsers (SystemNumber, UserIDNumber);
CREATE INDEX KeyUsersLastname ON KeyUsers (SystemNumber, Lastname);

CREATE TABLE KeyUnit (
    SystemNumber INTEGER NOT NULL,
    UnitIDNumber INTEGER,
    UnitID TEXT,
    KeyID TEXT
);
CREATE INDEX KeyUnitNumber ON KeyUnit (SystemNumber, UnitIDNumber);
CREATE INDEX KeyUnitKeyID ON KeyUnit (SystemNumber, KeyID);

CREATE TABLE UsertoUnit (
    SystemNumber INTEGER NOT NULL,
    UTUID INTEGER,
    KeyID TEXT,
    UnitID TEXT,
    UserID TEXT,
    UserIDDouble REAL,
    KeyUsersID INTEGER
);
CREATE INDEX UsertoUnitKeyID ON UsertoUnit (SystemNumber, KeyID);
CREATE INDEX UsertoUnitUserID ON UsertoUnit (SystemNumber, UserID);
CREATE INDEX UsertoUnitNumber ON UsertoUnit (SystemNumber, UTUID);

CREATE TABLE ReturnKey (
    ReturnID INTEGER PRIMARY KEY AUTOINCREMENT,
    SystemNumber INTEGER,
    "Date" TEXT,
    "Time" TEXT,
    KeyID TEXT,
    UnitID TEXT,
    UserName TEXT,
    UserDepartment TEXT,
    "Report" TEXT,
    LoggedUser TEXT
);
CREATE INDEX ReturnKeySystem ON ReturnKey (SystemNumber);

CREATE TABLE LostKeys (
    LostID INTEGER PRIMARY KEY AUTOINCREMENT,
    SystemNumber INTEGER,
    "Date" TEXT,
    "Time" TEXT,
    KeyID TEXT,
    UnitID TEXT,
    UserName TEXT,
    UserDepartment TEXT,
    "Report" TEXT,
    LoggedUser TEXT
);
CREATE INDEX LostKeysSystem ON LostKeys (SystemNumber);

CREATE TABLE Doors (
    SystemNumber INTEGER NOT NULL,
    DoorID REAL,
    DoorLabel TEXT,
    DoorDescription TEXT,
    DoorLocation TEXT,
    CutsLabel TEXT,
    Text1 TEXT,
    Text2 TEXT,
    Sing1 INTEGER,
    Sing2 INTEGER,
    Long1 INTEGER,
    Crosskeyed INTEGER NOT NULL DEFAULT 0,
    Coordx REAL,
    CoordY REAL,
    LinkMapID REAL
);
CREATE INDEX DoorsLabel ON Doors (SystemNumber, DoorLabel);
CREATE INDEX DoorsCutsLabel ON Doors (SystemNumber, CutsLabel);
CREATE INDEX DoorsDoorID ON Doors (DoorID);
CREATE INDEX DoorsHardware ON Doors (Text1, SystemNumber);

CREATE TABLE CrossKeyed (
    SystemNumber INTEGER NOT NULL,
    DoorID TEXT,
    KeyID1 TEXT,
    KeyID2 TEXT,
    KeyID3 TEXT,
    KeyID4 TEXT,
    KeyID5 TEXT,
    KeyID6 TEXT
);
CREATE INDEX CrossKeyedDoor ON CrossKeyed (SystemNumber, DoorID);

CREATE TABLE Activity (
    SystemNumber INTEGER NOT NULL,
    Form TEXT,
    Value1 TEXT,
    Value2 TEXT,
    Value3 TEXT,
    Value4 TEXT,
    Value5 TEXT,
    Value6 TEXT,
    LoggedUser TEXT
);
CREATE INDEX ActivitySystem ON Activity (SystemNumber);

-- Program users: Password holds an Argon2id hash, never the password itself.
CREATE TABLE ProgramUsers (
    ProgramUserID INTEGER NOT NULL UNIQUE,
    UserName TEXT NOT NULL,
    Password TEXT NOT NULL,
    CreateSystem INTEGER NOT NULL DEFAULT 0,
    ReadPrintPinning INTEGER NOT NULL DEFAULT 0,
    IssueKeys INTEGER NOT NULL DEFAULT 0,
    AddEditProgramUsers INTEGER NOT NULL DEFAULT 0,
    AddEditKeyUsers INTEGER NOT NULL DEFAULT 0,
    AlterKeyInformation INTEGER NOT NULL DEFAULT 0,
    RunReports INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE CompanyInfo (
    CompanyName TEXT,
    CompanyAddress TEXT,
    CompanySlogan TEXT,
    CompanyMemo TEXT,
    KeyPolicy1 TEXT,
    KeyPolicy2 TEXT,
    KeyPolicy3 TEXT,
    KeyPolicy4 TEXT,
    CompanyLogo TEXT
);

CREATE TABLE Manufacturer (
    Name TEXT NOT NULL,
    Bottom0 TEXT, Bottom1 TEXT, Bottom2 TEXT, Bottom3 TEXT, Bottom4 TEXT,
    Bottom5 TEXT, Bottom6 TEXT, Bottom7 TEXT, Bottom8 TEXT, Bottom9 TEXT,
    Top0 TEXT, Top1 TEXT, Top2 TEXT, Top3 TEXT, Top4 TEXT,
    Top5 TEXT, Top6 TEXT, Top7 TEXT, Top8 TEXT, Top9 TEXT
);
