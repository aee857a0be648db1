-- The map file: floor maps of the key systems, linked as parent and child maps and floors above and below.
CREATE TABLE Map (
    MapID INTEGER PRIMARY KEY AUTOINCREMENT,
    MapName TEXT,
    MapPath TEXT,
    MapParentID INTEGER DEFAULT 0,
    ParentX REAL DEFAULT 0,
    ParentY REAL DEFAULT 0,
    MapAbove INTEGER DEFAULT 0,
    MapBelow INTEGER DEFAULT 0,
    SystemNumber INTEGER,
    Int1 INTEGER DEFAULT 0,
    Int2 INTEGER DEFAULT 0,
    Sng1 REAL DEFAULT 0,
    Sng2 REAL DEFAULT 0,
    Lng1 INTEGER DEFAULT 0,
    Lng2 INTEGER DEFAULT 0,
    Text1 TEXT DEFAULT ' ',
    Text2 TEXT DEFAULT ' '
);
CREATE INDEX MapSystemNumber ON Map (SystemNumber);
CREATE INDEX MapParent ON Map (MapParentID);
