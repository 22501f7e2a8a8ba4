// SPDX-License-Identifier: MIT
#include "ApplicationIcon.h"

#include <QPixmap>

#include "mainicon.xpm"

namespace lifetime {

QIcon applicationIcon() { return QIcon(QPixmap(mainicon_xpm)); }

}  // namespace lifetime
