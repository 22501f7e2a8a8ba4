// SPDX-License-Identifier: MIT
#include "KeyRepeat.h"

namespace desktop {

// Windows marks a held key's repeats as such, and Qt passes that on: nothing to change.
void repeatHeldKeysAsPresses() {}

}  // namespace desktop
