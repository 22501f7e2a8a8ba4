// SPDX-License-Identifier: MIT
#include "ErrorText.h"

namespace lifetime {

QString messageWithFullStop(const QString& message) {
    if (message.isEmpty()) {
        return message;
    }
    // An emoji fills two QChars, so its surrogate pair is joined into one code point before the
    // comparison.
    const char32_t last =
        message.back().isLowSurrogate() && message.size() > 1
            ? QChar::surrogateToUcs4(message.at(message.size() - 2), message.back())
            : message.back().unicode();
    // ")" (0x29) comes before "." (0x2E), so "(5)" gets no full stop.
    return last > U'.' ? message + u'.' : message;
}

}  // namespace lifetime
