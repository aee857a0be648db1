#pragma once

#include <QString>
#include <QStringList>

class Database;
class Recordset;
class RowAsShown;

// The company information of the installation: the one row of CompanyInfo in the key-system file, and the values the
// program derives from it (the title of every message box, the key policy of the key receipts, the report logo).
struct CompanyDetails {
    QString name;
    QString address;
    QString slogan; // phones or slogan
    QString memo;
    QString keyPolicy; // one text, stored in four pieces
    QString logoPath;
};

// The longest company name, address, slogan and memo the window takes.
constexpr int CompanyFieldLength = 50;
// The key policy: one text of up to 1000 characters, stored as four consecutive pieces of up to 250.
constexpr int KeyPolicyLength = 1000;
constexpr int KeyPolicyPieceLength = 250;
constexpr int KeyPolicyPieces = 4;

// "Keyloom II for " followed by the company name (nothing trimmed: an empty name leaves the trailing blank).
QString CompanyAppTitle(const QString& companyName);

// The title of a message box that names the program: AppTitle once the company information is read, and "Keyloom II"
// before it is (the start-up data-location window comes up before the key-system file is found).
QString ProgramTitle();

// The four pieces KeyPolicy1 to KeyPolicy4 of a key policy, in order, each of at most 250 places (UTF-16 units) and
// ending at a whole character: characters 1-250, 251-500, 501-750 and 751-1000 of a policy of letters, while a
// character that does not fit whole at the end of a piece (an emoji, a flag, a letter with its accent, a CR LF)
// starts the next one. A piece beyond the end of the text is empty; what the four pieces do not hold is left out.
QStringList SplitKeyPolicy(const QString& policy);
// The places a key policy takes in its pieces: its length, and for every piece that ends early before a character
// that does not fit whole, the places that piece leaves empty. The key policy box counts its text so: a policy takes
// at most 1000.
qsizetype KeyPolicyPlaces(const QString& policy);

// The details in the current row of a CompanyInfo recordset; a missing value reads as empty text.
CompanyDetails ReadCompanyDetails(const Recordset& rs);

// Sets AppTitle, KeyPolicyText and LogoPath from the details.
void SetCompanyIdentity(const CompanyDetails& details);

// Reopens the shared CompanyInfoRS with CompanyInfoSQL. With a row: FirstRun becomes false and the identity is taken
// from the first row; without one it is a first run. False (with `error`) when the table cannot be read.
bool ReadCompanyIdentity(QString* error = nullptr);

// Writes the details into the one CompanyInfo row of `db` in one transaction, resting on the row as the window showed
// it (`shown`, read from the file; empty when the window showed none, in the first run): the row is rewritten only
// while the file still holds it exactly as shown, and added only while the table still has none. Otherwise nothing is
// written, `changedMeanwhile` is set and `error` holds the "changed at another workstation" message. The key policy
// (up to 1000 characters) goes into its four pieces. False (with `error`) when nothing was written.
bool WriteCompanyRow(Database& db, const CompanyDetails& details, const RowAsShown& shown, QString* error = nullptr,
                     bool* changedMeanwhile = nullptr);

// The window's save: WriteCompanyRow on the key-system file, then the shared CompanyInfoRS read again and, when the
// row was written, the identity set from the details.
bool SaveCompanyDetails(const CompanyDetails& details, const RowAsShown& shown, QString* error = nullptr,
                        bool* changedMeanwhile = nullptr);
