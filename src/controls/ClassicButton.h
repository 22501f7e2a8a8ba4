// SPDX-License-Identifier: MIT
#pragma once

#include <QPushButton>

namespace controls {

// A push button that, like a classic desktop button, is also clicked by Enter while it has
// the focus (again at each auto-repeat while Enter is held), not only inside dialogs.
// Enter with Shift, Ctrl or Alt is left to the window.
class ClassicButton : public QPushButton {
    Q_OBJECT
public:
    explicit ClassicButton(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace controls
