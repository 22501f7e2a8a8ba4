// SPDX-License-Identifier: MIT
#include "RaisedBevel.h"

#include <QPainter>

namespace controls {

RaisedBevel::RaisedBevel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RaisedBevel::paintEvent(QPaintEvent*) {
    if (width() < 2 || height() < 2) {
        return;
    }
    QPainter painter(this);
    // A pen of width 1 outlines QRect(x, y, w, h) from x to x + w inclusive.
    const int w = width() - 2;
    const int h = height() - 2;
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(1, 1, w, h);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(0, 0, w, h);
}

}  // namespace controls
