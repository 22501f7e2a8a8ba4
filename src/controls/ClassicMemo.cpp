// SPDX-License-Identifier: MIT
#include "ClassicMemo.h"

#include <QMimeData>

namespace controls {

ClassicMemo::ClassicMemo(QWidget* parent) : QPlainTextEdit(parent) {}

void ClassicMemo::insertFromMimeData(const QMimeData* source) {
    if (source != nullptr && source->hasText() && !isReadOnly()) {
        // Replaces the selection, if there is one, and drops any formatting; the view then follows
        // the cursor.
        insertPlainText(source->text());
        ensureCursorVisible();
    }
}

}  // namespace controls
