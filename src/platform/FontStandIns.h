#pragma once

namespace platform {

// Maps the layout's Windows font names to packaged fonts of the same kind. Where a stand-in
// is not installed either, the system's default font is used.
void installFontStandIns();

}  // namespace platform
