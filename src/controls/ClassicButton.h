// SPDX-License-Identifier: MIT
#pragma once

#include <QPushButton>

namespace controls {

// A push button that, like a classic desktop button, is also clicked by Enter while it has
// the focus (again at each auto-repeat while Enter is held), not only inside dialogs.
// Enter with Shift, Ctrl or Alt is left to the window.
//
// A released button is painted raised in the next paint pass, with whatever its click
// changed, not at once where it stood before the click's handler had its say.
class ClassicButton : public QPushButton {
    Q_OBJECT
public:
    explicit ClassicButton(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace controls
