// SPDX-License-Identifier: MIT
#include "ClassicTrackBar.h"

namespace controls {

// Qt's slider has the habit of the desktop's own (GTK's too): Up and Page Up raise the value.
QAbstractSlider::SliderAction trackBarKeyAction(int) { return QAbstractSlider::SliderNoAction; }

}  // namespace controls
