// SPDX-License-Identifier: MIT
#include "TaskbarEntry.h"

#include <emscripten/val.h>

namespace desktop {

struct TaskbarEntry::Native {};

// The browser lists the page by its document's title, in its tab: the application's title,
// while the window's caption stands in the window's own title bar.
TaskbarEntry::TaskbarEntry(QWidget&, const QString& applicationTitle) {
    emscripten::val::global("document").set("title", applicationTitle.toStdString());
}

TaskbarEntry::~TaskbarEntry() = default;

// The page minimises nothing.
bool TaskbarEntry::startMinimized() { return false; }

}  // namespace desktop
