// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

namespace controls {

// A label that takes the size of its text in its font, keeping its left and top. It measures
// itself when first shown (and again when its font changes later), so a label on a page not
// yet opened costs nothing, not even the loading of its font, at start.
class AutoSizeLabel : public QLabel {
    Q_OBJECT
public:
    explicit AutoSizeLabel(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;

private:
    bool measured_ = false;
};

}  // namespace controls
