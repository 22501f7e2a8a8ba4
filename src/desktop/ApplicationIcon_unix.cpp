// SPDX-License-Identifier: MIT
#include "ApplicationIcon.h"

#include <QPixmap>

#include "mainicon.xpm"

namespace desktop {

QIcon applicationIcon() { return QIcon(QPixmap(mainicon_xpm)); }

}  // namespace desktop
