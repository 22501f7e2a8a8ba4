// SPDX-License-Identifier: MIT
#include "ApplicationIcon.h"

#include <QImage>
#include <QPixmap>

#include <windows.h>

#include "mainicon.xpm"

namespace desktop {

QIcon applicationIcon() {
    if (HICON icon = static_cast<HICON>(
            LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, 32, 32, 0))) {
        const QIcon resourceIcon(QPixmap::fromImage(QImage::fromHICON(icon)));
        DestroyIcon(icon);
        return resourceIcon;
    }
    // A program file whose resources were stripped still has the picture.
    return QIcon(QPixmap(mainicon_xpm));
}

}  // namespace desktop
