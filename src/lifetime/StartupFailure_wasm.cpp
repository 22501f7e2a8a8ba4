// SPDX-License-Identifier: MIT
#include "StartupFailure.h"

#include <QString>

#include <emscripten/val.h>

#include <cstdio>

#include "ErrorText.h"

namespace lifetime {

void tellStartFailure(const QString& reason, const QString&) {
    // The browser's console, for whoever looks there.
    std::fprintf(stderr, "klikora: cannot start: %s\n", reason.toUtf8().constData());
    std::fflush(stderr);
    // And the page itself, in place of the window: its status line is there for that.
    const emscripten::val document = emscripten::val::global("document");
    emscripten::val status =
        document.call<emscripten::val>("getElementById", std::string("klikora-status"));
    if (status.isNull() || status.isUndefined()) {
        return;
    }
    status.set(
        "textContent",
        messageWithFullStop(QStringLiteral("Klikora cannot start: %1").arg(reason)).toStdString());
    document.call<emscripten::val>("getElementById", std::string("klikora-page"))
        .call<void>("setAttribute", std::string("data-state"), std::string("failed"));
}

}  // namespace lifetime
