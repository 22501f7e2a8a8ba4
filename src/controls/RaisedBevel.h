// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

namespace controls {

// A raised frame: a one-pixel shadow outline shifted one pixel right and down, under a
// one-pixel highlight outline. It takes no input; clicks fall through to what lies below.
class RaisedBevel : public QWidget {
    Q_OBJECT
public:
    explicit RaisedBevel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace controls
