// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "LcgRandom.h"

namespace training {

// What a game keeps between clicks besides the window: the start time text and the
// generator. One lives for the whole program; tests make fresh ones.
struct TrainingState {
    std::string startTimeText;
    LcgRandom random;
};

}  // namespace training
