// SPDX-License-Identifier: MIT
#include "ApplicationTitle.h"

#include <QCoreApplication>
#include <QStringList>

namespace lifetime {

QString applicationTitle(const QString& programFilePath) {
    // Without a slash lastIndexOf gives -1, and mid(0) then keeps the whole path.
    QString name = programFilePath.mid(programFilePath.lastIndexOf(u'/') + 1);
    // The first full stop counts, not the last: "klikora.1.exe" gives "klikora", and ".klikora"
    // gives an empty title.
    name.truncate(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    if (name.isEmpty()) {
        return name;
    }
    return name.left(1) + name.mid(1).toLower();
}

QString programFilePath() {
    const QString file = QCoreApplication::applicationFilePath();
    return file.isEmpty() ? QCoreApplication::arguments().value(0) : file;
}

}  // namespace lifetime
