// SPDX-License-Identifier: MIT
#pragma once

#include <QScrollArea>
#include <QSize>

class QStatusBar;

namespace controls {

// The client area of a window that scrolls its content rather than clip it. While the
// viewport holds the content's extent, a status bar is docked along its bottom, as wide as
// the viewport, with its size grip in the window's corner. Below that extent in either
// direction scroll bars appear, and the bar lies at the bottom of the extent, right below
// the content, and scrolls with it, without a grip.
class AutoScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit AutoScrollArea(QWidget* parent = nullptr);

    // extent: the content's right and bottom edge, the bar's height included.
    void dockStatusBar(QStatusBar* bar, QSize extent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeStatusBar();

    QStatusBar* bar_ = nullptr;
    QSize extent_;
};

}  // namespace controls
