-- The settings file in the program folder. Row 1 (first in stored order): the key-system file and the external
-- personnel lookup; row 2: the map folder. The program adds the rows on its first start.
CREATE TABLE SystemInfo (
    NetworkPath TEXT,
    PersonelFile TEXT,
    PersonelTable TEXT,
    Networked INTEGER NOT NULL DEFAULT 0,
    personel INTEGER NOT NULL DEFAULT 0,
    Department TEXT,
    Lastname TEXT,
    Firstname TEXT
);
