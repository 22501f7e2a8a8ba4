// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace training {

// The classic 32-bit linear congruential generator. It starts at 0 and is never seeded,
// so every run of the program produces the same sequence of places.
class LcgRandom {
public:
    std::uint32_t below(std::uint32_t n) {
        state_ = state_ * 134775813u + 1u;
        return static_cast<std::uint32_t>((std::uint64_t{n} * state_) >> 32);
    }

private:
    std::uint32_t state_ = 0;
};

}  // namespace training
