#pragma once

#include <QString>

// The position-dependent character shift with which cut strings and master keys are stored.
//
// The text is taken as single-byte codes 0..255 (Latin-1 code units), positions numbered from 1. Encoding adds the
// position to the code at even positions and subtracts it at odd ones; decoding does the reverse. The result has the
// same length, and an empty text stays empty.
//
// A text that holds a character above code 255, or in which a shifted code would leave 0..255 (a blank at position
// 33, for example), cannot be stored this way: the function returns false and leaves the text exactly as it was.
// Printable texts of up to 32 characters always encode.
[[nodiscard]] bool EncodeText(QString& text);
[[nodiscard]] bool DecodeText(QString& text);
