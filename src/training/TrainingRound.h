// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The game's rules. They know nothing of any toolkit: they reach the window and the
// platform only through the two interfaces below.
namespace training {

constexpr int kEmptyProgress = 0;
constexpr int kFullProgress = 10;

// The target lands at (kTargetLeftMin + r1, kTargetTopMin + r2), r1 < kTargetLeftRange,
// r2 < kTargetTopRange, relative to the trainer page, whatever the layout's scale.
constexpr int kTargetLeftMin = 16;
constexpr std::uint32_t kTargetLeftRange = 296;
constexpr int kTargetTopMin = 48;
constexpr std::uint32_t kTargetTopRange = 104;

// What the rules need of the window. The progress lives only in the window's scale,
// where the user can move it at any time.
class TrainingWindow {
public:
    virtual int progress() const = 0;
    virtual void setProgress(int position) = 0;
    virtual void showTarget() = 0;
    virtual void setTargetLeft(int left) = 0;
    virtual void setTargetTop(int top) = 0;
    virtual void setStatusText(const std::string& text) = 0;

protected:
    ~TrainingWindow() = default;
};

// What the rules need of the platform.
class RoundServices {
public:
    // Current local time of day in the user's format, whole seconds (UTF-8).
    virtual std::string timeOfDayText() = 0;
    // An integer from 0 to n - 1 from the program-wide generator.
    virtual std::uint32_t randomBelow(std::uint32_t n) = 0;

protected:
    ~RoundServices() = default;
};

// The start button: reveals the target and touches nothing else.
void revealTarget(TrainingWindow& window);

// One click on the target. startTimeText is the program-wide start time text.
void stepRound(TrainingWindow& window, RoundServices& services, std::string& startTimeText);

std::string resultLine(std::string_view startTime, std::string_view endTime);

}  // namespace training
