#include "platform/NameFormSql.h"

#include "platform/NameForm.h"

#include <sqlite3.h>

namespace {

// Whether the UTF-8 text holds only characters below U+0300 (plain ASCII, the Latin-1 and Latin Extended letters)
// and no soft hyphen: its name form is then the text without the white space at its ends.
bool belowCombiningMarks(const unsigned char* bytes, int size) {
    for (int i = 0; i < size; ++i) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80)
            continue;
        if (lead < 0xC2 || lead > 0xCB || i + 1 >= size || (bytes[i + 1] & 0xC0) != 0x80 ||
            (lead == 0xC2 && bytes[i + 1] == 0xAD))
            return false;
        ++i;
    }
    return true;
}

bool asciiWhiteSpace(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The no-break space and the next-line character, the white space of Latin-1, as UTF-8: 0xC2 and this byte.
bool latinWhiteSpace(unsigned char second) {
    return second == 0xA0 || second == 0x85;
}

void nameForm(sqlite3_context* context, int, sqlite3_value** values) {
    sqlite3_value* value = values[0];
    if (sqlite3_value_type(value) != SQLITE_TEXT) {
        sqlite3_result_value(context, value);
        return;
    }
    const auto* bytes = sqlite3_value_text(value);
    const int size = sqlite3_value_bytes(value);
    if (belowCombiningMarks(bytes, size)) {
        // Plain ASCII and the Latin letters are their own name form but for the white space at their ends; a text
        // without it is returned as it is without work.
        int start = 0;
        int end = size;
        while (start < end) {
            if (asciiWhiteSpace(bytes[start]))
                ++start;
            else if (start + 1 < end && bytes[start] == 0xC2 && latinWhiteSpace(bytes[start + 1]))
                start += 2;
            else
                break;
        }
        while (end > start) {
            if (asciiWhiteSpace(bytes[end - 1]))
                --end;
            else if (end - 2 >= start && bytes[end - 2] == 0xC2 && latinWhiteSpace(bytes[end - 1]))
                end -= 2;
            else
                break;
        }
        if (start == 0 && end == size)
            sqlite3_result_value(context, value);
        else
            sqlite3_result_text(context, reinterpret_cast<const char*>(bytes) + start, end - start, SQLITE_TRANSIENT);
        return;
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(bytes), size);
    const QString form = NameForm(text);
    if (form == text) {
        sqlite3_result_value(context, value);
        return;
    }
    const QByteArray utf8 = form.toUtf8();
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// upper_case(): see RegisterUpperCase.
void upperCase(sqlite3_context* context, int, sqlite3_value** values) {
    sqlite3_value* value = values[0];
    if (sqlite3_value_type(value) != SQLITE_TEXT) {
        sqlite3_result_value(context, value);
        return;
    }
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
    const QByteArray text = QByteArray::fromRawData(bytes, sqlite3_value_bytes(value));
    bool ascii = true;
    bool lower = false;
    for (const char c : text) {
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        lower = lower || (c >= 'a' && c <= 'z');
    }
    QByteArray upper;
    if (!ascii) {
        const QString decoded = QString::fromUtf8(text);
        // Bytes that are not valid UTF-8 do not come back as they were: only their ASCII letters change.
        upper = decoded.toUtf8() == text ? decoded.toUpper().toUtf8() : text.toUpper();
    } else if (lower) {
        upper = text.toUpper();
    } else {
        sqlite3_result_value(context, value);
        return;
    }
    sqlite3_result_text(context, upper.constData(), int(upper.size()), SQLITE_TRANSIENT);
}

} // namespace

QString NameFormSql(const QString& expression) {
    return QStringLiteral("name_form(%1)").arg(expression);
}

bool RegisterNameForm(sqlite3* connection) {
    return connection &&
           sqlite3_create_function_v2(connection, "name_form", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                      nullptr, nameForm, nullptr, nullptr, nullptr) == SQLITE_OK;
}

QString UpperCaseSql(const QString& expression) {
    return QStringLiteral("upper_case(%1)").arg(expression);
}

bool RegisterUpperCase(sqlite3* connection) {
    return connection && sqlite3_create_function_v2(connection, "upper_case", 1,
                                                    SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                                    upperCase, nullptr, nullptr, nullptr) == SQLITE_OK;
}
