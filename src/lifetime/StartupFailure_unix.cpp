// SPDX-License-Identifier: MIT
#include "StartupFailure.h"

#include <QString>

#include <cstdio>

namespace lifetime {

void tellStartFailure(const QString& reason, const QString&) {
    std::fprintf(stderr, "klikora: cannot start: %s\n", reason.toLocal8Bit().constData());
    // StartupGuard.cpp ends the process with std::_Exit right after this call, which need not
    // flush streams.
    std::fflush(stderr);
}

}  // namespace lifetime
