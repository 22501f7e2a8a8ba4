// SPDX-License-Identifier: MIT
#include "KeyRepeat.h"

namespace desktop {

// The browser marks a held key's repeats as such, and Qt passes that on: nothing to change.
void repeatHeldKeysAsPresses() {}

}  // namespace desktop
