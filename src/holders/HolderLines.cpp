/*
 * Builds the lines of the key users window's lists and reads values back out of them by position.
 * User lines take one of three layouts, chosen by the caption of the search button. KeyUserListing
 * sorts a mode's lines once in build() and keeps three parallel lists: the line, its searchable
 * field and the user's index. listed() filters by index, so linesFor() and usersFor() return
 * matching lines and users in the same order. The unit helpers read a unit's leading number and
 * its state suffixes, which are used to order units and to pick the last one issued.
 */
#include "holders/HolderLines.h"

#include "common/DateForms.h"
#include "common/DescriptionText.h"
#include "common/FixedWidthText.h"
#include "common/NameSearch.h"
#include "platform/NameForm.h"
#include "platform/TextPlaces.h"

#include <algorithm>

const QString ReturnedSuffix = QStringLiteral("***Returned!");
const QString LostSuffix = QStringLiteral("***LOST!");

namespace {

const QString ByUserID = QStringLiteral("by User ID");
const QString ByLastName = QStringLiteral("by Last Name");
const QString ByFirstName = QStringLiteral("by First Name");

// A reference is returned, so Unknown gets a static empty string rather than a temporary that
// would dangle.
const QString& searchFieldOf(const KeyUserRecord& user, UserSearchMode mode) {
    static const QString none;
    switch (mode) {
    case UserSearchMode::ByUserID:
        return user.userIDNumber;
    case UserSearchMode::ByLastName:
        return user.lastname;
    case UserSearchMode::ByFirstName:
        return user.firstname;
    case UserSearchMode::Unknown:
        break;
    }
    return none;
}

} // namespace

UserSearchMode SearchModeOfCaption(const QString& caption) {
    if (caption == ByUserID)
        return UserSearchMode::ByUserID;
    if (caption == ByLastName)
        return UserSearchMode::ByLastName;
    if (caption == ByFirstName)
        return UserSearchMode::ByFirstName;
    return UserSearchMode::Unknown;
}

QString SearchModeCaption(UserSearchMode mode) {
    switch (mode) {
    case UserSearchMode::ByUserID:
        return ByUserID;
    case UserSearchMode::ByLastName:
        return ByLastName;
    case UserSearchMode::ByFirstName:
        return ByFirstName;
    case UserSearchMode::Unknown:
        break;
    }
    return QString();
}

// Any caption that names no mode is returned unchanged, so an unknown caption never starts the
// cycle.
QString NextSearchCaption(const QString& caption) {
    switch (SearchModeOfCaption(caption)) {
    case UserSearchMode::ByUserID:
        return ByLastName;
    case UserSearchMode::ByLastName:
        return ByFirstName;
    case UserSearchMode::ByFirstName:
        return ByUserID;
    case UserSearchMode::Unknown:
        break;
    }
    return caption;
}

QString KeyUserLine(const KeyUserRecord& user, UserSearchMode mode) {
    // Names stored by an older version with a direction control show without it: it would move the fields after it.
    const QString id = WithoutDirectionControls(user.userIDNumber);
    const QString lastname = WithoutDirectionControls(user.lastname);
    const QString firstname = WithoutDirectionControls(user.firstname);
    const QString department = WithoutDirectionControls(user.department);
    // ByUserID and Unknown both fall through to the plain layout below, the one without
    // parentheses.
    switch (mode) {
    case UserSearchMode::ByLastName:
        return id + QStringLiteral("   (") + lastname + QStringLiteral(")   ") + firstname + QStringLiteral(" - ") +
               department;
    case UserSearchMode::ByFirstName:
        return id + QLatin1Char(' ') + lastname + QStringLiteral("   (") + firstname + QStringLiteral(")   - ") +
               department;
    case UserSearchMode::ByUserID:
    case UserSearchMode::Unknown:
        break;
    }
    return id + QLatin1Char(' ') + lastname + QLatin1Char(' ') + firstname + QStringLiteral(" - ") + department;
}

QStringList KeyUserListLines(const QList<KeyUserRecord>& users, UserSearchMode mode, const QString& search) {
    KeyUserListing listing;
    listing.build(users, mode);
    return listing.linesFor(search);
}

void KeyUserListing::build(const QList<KeyUserRecord>& users, UserSearchMode mode) {
    m_mode = mode;
    m_lines.clear();
    m_fields.clear();
    m_users.clear();
    // With Unknown the lists stay empty, so linesFor() and usersFor() return nothing for any
    // search.
    if (mode == UserSearchMode::Unknown)
        return;
    struct Listed {
        QString line;
        QString field;
        qsizetype user;
    };
    QList<Listed> sorted;
    sorted.reserve(users.size());
    // Each entry carries its user's index i so that it still points at its own user after the
    // sort. Users whose lines compare equal keep the order they were given in.
    for (qsizetype i = 0; i < users.size(); ++i)
        sorted.append({KeyUserLine(users[i], mode), searchFieldOf(users[i], mode), i});
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Listed& a, const Listed& b) { return ListOrderLess(a.line, b.line); });
    // The three lists are appended together, so position k in each of them describes the same
    // line.
    for (const Listed& one : std::as_const(sorted)) {
        m_lines << one.line;
        m_fields << SearchableName(one.field);
        m_users << one.user;
    }
}

QList<qsizetype> KeyUserListing::listed(const QString& search) const {
    const NameSearch wanted(search);
    QList<qsizetype> lines;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        // An empty search lists every line; otherwise only the mode's field is matched, never the
        // whole line.
        if (wanted.isEmpty() || wanted.matchesSearchable(m_fields[i]))
            lines << i;
    }
    return lines;
}

QStringList KeyUserListing::linesFor(const QString& search) const {
    QStringList lines;
    for (qsizetype i : listed(search))
        lines << m_lines[i];
    return lines;
}

QList<qsizetype> KeyUserListing::usersFor(const QString& search) const {
    QList<qsizetype> users;
    for (qsizetype i : listed(search))
        users << m_users[i];
    return users;
}

bool SameKeyUserRow(const KeyUserRecord& a, const KeyUserRecord& b) {
    const QString row = QStringLiteral("rowid");
    const QString id = QStringLiteral("UserIDNumber");
    // An empty asRead never matches, not even itself. The user ID must agree in its stored type as
    // well as its value, so an ID read as bytes is not the same row as one read as text.
    return !a.asRead.isEmpty() && !b.asRead.isEmpty() && a.userID == b.userID &&
           a.asRead.value(row) == b.asRead.value(row) && a.asRead.value(id) == b.asRead.value(id) &&
           a.asRead.value(id).typeId() == b.asRead.value(id).typeId();
}

QString UserIDOfKeyUserLine(const QString& line) {
    // For example, "1234   (SMITH)   JOHN - SALES" gives "1234".
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    return blank < 0 ? line : line.left(blank);
}

ListLine KeyIDLine(const QString& label, const QString& description) {
    return FieldsLine(KeyIDText(WithoutDirectionControls(label)) + QStringLiteral("-  "),
                      {OneLineDescription(description)});
}

QString KeyTextOfLine(const QString& line) {
    QString key;
    const qsizetype last = std::min<qsizetype>(20, line.size());
    // Each hyphen or double blank before position 20 moves the cut, so the last one wins. For
    // "K12-  LOCK", the hyphen at 3 gives "K12" and the double blank at 4 gives "K12-", which is
    // the result. A line with neither gives an empty text.
    for (qsizetype p = 0; p < last; ++p) {
        if (line.at(p) == QLatin1Char('-') || line.mid(p, 2) == QLatin1String("  "))
            key = line.left(p);
    }
    return key;
}

QString KeyIDOfLine(const QString& line) {
    return KeyIDText(line.left(KeyIDWidth));
}

// For example, "  -3.5x" skips two blanks, reads the sign, "3", "." and "5", then stops at "x",
// giving -3.5. A sign or point with no digits gives 0.
double LeadingNumber(const QString& text) {
    qsizetype p = 0;
    while (p < text.size() && text.at(p) == QLatin1Char(' '))
        ++p;
    const qsizetype start = p;
    if (p < text.size() && (text.at(p) == QLatin1Char('-') || text.at(p) == QLatin1Char('+')))
        ++p;
    const qsizetype digitsStart = p;
    while (p < text.size() && text.at(p).isDigit() && text.at(p).unicode() < 128)
        ++p;
    bool anyDigit = p > digitsStart;
    if (p < text.size() && text.at(p) == QLatin1Char('.')) {
        qsizetype q = p + 1;
        while (q < text.size() && text.at(q).isDigit() && text.at(q).unicode() < 128)
            ++q;
        if (q > p + 1)
            anyDigit = true;
        p = q;
    }
    if (!anyDigit)
        return 0;
    bool ok = false;
    const double value = QStringView(text).mid(start, p - start).toDouble(&ok);
    return ok ? value : 0;
}

bool IsWholeNumberText(const QString& text) {
    if (text.isEmpty())
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

bool IsReturnedUnit(const QString& unit) {
    return unit.endsWith(ReturnedSuffix);
}

bool IsLostUnit(const QString& unit) {
    return unit.endsWith(QLatin1String("LOST!"));
}

QString WithoutReturnedSuffix(const QString& unit) {
    return IsReturnedUnit(unit) ? unit.left(unit.size() - ReturnedSuffix.size()) : unit;
}

QString BareUnit(const QString& unit) {
    // The lost suffix is tried first; a unit without it loses a returned suffix instead, if it has
    // one.
    if (unit.endsWith(LostSuffix))
        return unit.left(unit.size() - LostSuffix.size());
    return WithoutReturnedSuffix(unit);
}

QStringList SortedUnitEntries(const QStringList& entries) {
    return SortedByUnit(QList<QString>(entries), [](const QString& entry) { return entry; });
}

QString LastIssuedUnitOf(const QStringList& unitsInIssueOrder) {
    QString highest;
    // highest starts empty, so top starts at 0, the value for a unit without a number.
    double top = LeadingNumber(highest);
    for (const QString& unit : unitsInIssueOrder) {
        const double number = LeadingNumber(unit);
        // A unit with a greater number always replaces the current one. While no numbered unit has
        // been seen (top is 0), the later text wins. For "A", "3", "B": "A" takes over from the
        // empty text, "3" beats 0, and "B" cannot replace a unit with a number, so the result is
        // "3".
        if (number > top || (top == 0 && highest < unit)) {
            highest = unit;
            top = number;
        }
    }
    return highest;
}

QString HolderLine(const QString& unit, const QString& userIDNumber, const QString& lastname,
                   const QString& firstname) {
    return unit + QStringLiteral(" - ") + WithoutDirectionControls(userIDNumber) + QLatin1Char(' ') +
           WithoutDirectionControls(lastname) + QLatin1Char(' ') + WithoutDirectionControls(firstname);
}

QString IssuedKeyLine(const QString& keyID, const QString& unit, qint64 issueDate) {
    const QString date = DateNumberText(issueDate);
    // Without a date, the 14 blanks keep the line as wide as the dated " - mm/dd/yyyy " field, so
    // the columns still line up.
    const QString dateField = date.isEmpty() ? Blanks(14) : QStringLiteral(" - ") + date + QLatin1Char(' ');
    return KeyIDText(WithoutDirectionControls(keyID)) + QStringLiteral("  ") + unit + QStringLiteral("  ") + dateField;
}

QString KeyIDOfIssuedKeyLine(const QString& line) {
    // A line without a double blank, such as an empty line, gives an empty key ID instead of
    // padded text.
    if (!line.contains(QLatin1String("  ")))
        return QString();
    return KeyIDOfLine(line);
}
