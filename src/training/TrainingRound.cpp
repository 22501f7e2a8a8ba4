// SPDX-License-Identifier: MIT
#include "TrainingRound.h"

namespace training {

void revealTarget(TrainingWindow& window) { window.showTarget(); }

void stepRound(TrainingWindow& window, RoundServices& services, std::string& startTimeText) {
    // The progress is read afresh each time: it is the user's control as much as ours.
    if (window.progress() == kEmptyProgress) {
        // Taken only at 0, so a click at another position keeps the earlier text.
        startTimeText = services.timeOfDayText();
    }
    const int progress = window.progress();
    // Ten clicks from an empty scale fill it; the eleventh lands here and draws no random numbers,
    // so the sequence of places does not advance.
    if (progress == kFullProgress) {
        const std::string endTime = services.timeOfDayText();
        window.setStatusText(resultLine(startTimeText, endTime));
        window.setProgress(kEmptyProgress);
        return;
    }
    window.setProgress(progress + 1);
    // Left is drawn before top, and swapping them would change the places: a fresh LcgRandom gives
    // 0, then 3, hence (16, 51).
    window.setTargetLeft(kTargetLeftMin + static_cast<int>(services.randomBelow(kTargetLeftRange)));
    window.setTargetTop(kTargetTopMin + static_cast<int>(services.randomBelow(kTargetTopRange)));
}

std::string resultLine(std::string_view startTime, std::string_view endTime) {
    std::string line = "Your Time is:";
    line.append(startTime).append(".....").append(endTime);
    return line;
}

}  // namespace training
