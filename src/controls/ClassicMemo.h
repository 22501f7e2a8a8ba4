// SPDX-License-Identifier: MIT
#pragma once

#include <QPlainTextEdit>

namespace controls {

// A plain multi-line text box. Pasting, by key, middle click or drop, inserts the text on
// offer, or nothing where none is: Qt 6.4's own paste reads the first format on offer without
// asking whether there is any, and crashes when the clipboard has no owner.
class ClassicMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ClassicMemo(QWidget* parent = nullptr);

protected:
    void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace controls
