// SPDX-License-Identifier: MIT
#include "ErrorText.h"

namespace lifetime {

QString messageWithFullStop(const QString& message) {
    if (message.isEmpty()) {
        return message;
    }
    const char32_t last =
        message.back().isLowSurrogate() && message.size() > 1
            ? QChar::surrogateToUcs4(message.at(message.size() - 2), message.back())
            : message.back().unicode();
    return last > U'.' ? message + u'.' : message;
}

QString applicationTitle(const QString& programFilePath) {
    QString name = programFilePath.mid(programFilePath.lastIndexOf(u'/') + 1);
    name.truncate(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    if (name.isEmpty()) {
        return name;
    }
    return name.left(1) + name.mid(1).toLower();
}

}  // namespace lifetime
