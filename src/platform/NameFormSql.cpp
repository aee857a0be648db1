#include "platform/NameFormSql.h"

#include "platform/OneLineText.h"

#include <sqlite3.h>

namespace {

void nameForm(sqlite3_context* context, int, sqlite3_value** values) {
    sqlite3_value* value = values[0];
    if (sqlite3_value_type(value) != SQLITE_TEXT) {
        sqlite3_result_value(context, value);
        return;
    }
    const auto* bytes = sqlite3_value_text(value);
    const int size = sqlite3_value_bytes(value);
    bool plain = true;
    for (int i = 0; i < size && plain; ++i)
        plain = bytes[i] < 0x80;
    if (plain) {
        sqlite3_result_value(context, value);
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

} // namespace

QString NameFormSql(const QString& expression) {
    return QStringLiteral("name_form(%1)").arg(expression);
}

bool RegisterNameForm(sqlite3* connection) {
    return connection &&
           sqlite3_create_function_v2(connection, "name_form", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                      nullptr, nameForm, nullptr, nullptr, nullptr) == SQLITE_OK;
}
