// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace layout {

// The family to ask for in place of one the layout names: that family where it is installed,
// else a packaged font of the same kind where that is installed, else the name as it is (the
// system's fallback font then stands in). Asking for an installed family directly spares Qt
// its costly search for a fallback of a missing one.
QString installedFamily(const QString& family);

}  // namespace layout
