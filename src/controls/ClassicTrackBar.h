// SPDX-License-Identifier: MIT
#pragma once

#include <QSlider>

namespace controls {

// A trackbar: a slider whose keys follow the habit of the system's own trackbar where that
// differs from Qt's slider (trackBarKeyAction()).
class ClassicTrackBar : public QSlider {
    Q_OBJECT
public:
    explicit ClassicTrackBar(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// What a key without modifiers does to a horizontal trackbar where the system's trackbar has
// a habit of its own; SliderNoAction leaves the key to Qt's slider.
QAbstractSlider::SliderAction trackBarKeyAction(int key);

}  // namespace controls
