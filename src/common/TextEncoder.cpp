/*
 * One loop runs both directions of the stored-text shift, with direction flipping only the sign of
 * each position's offset. Results go into a separate buffer that replaces text only on success.
 */
#include "common/TextEncoder.h"

namespace {

// direction +1 encodes, -1 decodes.
bool shiftText(QString& text, int direction) {
    QString shifted(text.size(), Qt::Uninitialized);
    for (qsizetype index = 0; index < text.size(); ++index) {
        const int code = text.at(index).unicode();
        if (code > 255)
            return false;
        const int position = static_cast<int>(index) + 1;
        const bool even = position % 2 == 0;
        // Encoding "AB" turns 65 at position 1 into 64 and 66 at position 2 into 68.
        const int result = code + (even ? position : -position) * direction;
        if (result < 0 || result > 255)
            return false;
        shifted[index] = QChar(static_cast<char16_t>(result));
    }
    text = shifted;
    return true;
}

} // namespace

bool EncodeText(QString& text) {
    return shiftText(text, +1);
}

bool DecodeText(QString& text) {
    return shiftText(text, -1);
}
