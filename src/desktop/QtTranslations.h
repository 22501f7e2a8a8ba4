// SPDX-License-Identifier: MIT
#pragma once

namespace desktop {

// Makes the texts of Qt's own that the program shows (the memo's context menu, the scroll
// bars' menus, the error box's button) speak the system's user-interface language, as the
// system's own controls do; the program's own texts stay as they are, and the window's layout
// stays left to right whatever the language. Qt's translations come from the system where
// Qt is, and from inside the program where Qt is linked in. After the application object.
void installQtTranslations();

}  // namespace desktop
