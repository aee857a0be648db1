#pragma once

#include "holders/ReceiptChoice.h"

#include <QDate>
#include <QImage>
#include <QString>
#include <QStringList>

class PrintedPage;

// The key receipt a holder signs: company title, key system, holder, key policy, a table of keys and units with a
// column for the holder's initials, and the signature lines. One receipt fills one sheet.
struct KeyReceiptSheet {
    ReceiptKind kind = ReceiptKind::Blank;
    QString appTitle;
    QString systemName;
    QString keyPolicy; // line breaks as typed
    QDate date;        // not printed on a blank receipt
    QImage logo;
    // The holder, on a user receipt only (other receipts print 22 blanks for each).
    QString firstName;
    QString lastName;
    QString userID;
    QString title;
    QString department;
    // The table rows: the issued-key lines of a user receipt, else the one key-and-unit text.
    QStringList rows;
};

// The last row number of a receipt's table: 18 - Int((f - 1) / 2) for a key policy of f line feeds (19 for none).
int ReceiptLastRow(const QString& keyPolicy);

// The lines of the key policy as a receipt prints them: its own line breaks kept, each line wrapped at `columns`.
QStringList ReceiptPolicyLines(const QString& keyPolicy, int columns);

// The key-and-unit text of a receipt's row: for a unit or issue receipt the key ID (12), four blanks and the unit; for
// a key receipt the key ID, two blanks and the unit in 16 characters.
QString UnitReceiptRow(const QString& keyID, const QString& unit);
QString KeyReceiptRow(const QString& keyID, const QString& unit);

// The fields of a table row as the receipt prints them side by side, each read in its own order: the key ID (its
// first 12 places), the unit with the blanks around it, and an issued-key line's date (" - mm/dd/yyyy ", empty in
// other rows).
QStringList ReceiptRowFields(const QString& row);

// Prints one receipt, ending with a new page.
void PrintKeyReceiptSheet(PrintedPage& page, const KeyReceiptSheet& sheet);
