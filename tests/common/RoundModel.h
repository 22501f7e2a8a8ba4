// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QPoint>
#include <QString>

#include <cstdint>

// The tests' own model of the game, written from its rules and sharing no code with the
// program: a test that compared the program with the program's own code could not fail.
namespace model {

// The target's first eleven places from a fresh start, worked out by hand from the rules.
inline const QList<QPoint> kFirstPlaces{{16, 51},  {270, 69}, {96, 117}, {110, 64},
                                        {126, 92}, {40, 97},  {36, 135}, {33, 78},
                                        {287, 86}, {245, 82}, {222, 135}};

// The generator: a 32-bit state, 0 at start and never seeded. A draw below n first sets the
// state to state * 134775813 + 1 (mod 2^32), then gives floor(n * state / 2^32).
class Generator {
public:
    int below(int n) {
        state_ = static_cast<std::uint32_t>(state_ * std::uint64_t{134775813} + 1);
        return static_cast<int>((static_cast<std::uint64_t>(n) * state_) /
                                (std::uint64_t{1} << 32));
    }

private:
    std::uint32_t state_ = 0;
};

// A whole game as the user sees it: the target's place, the progress scale, the start time
// and the status line. The scale is the user's too, so a click acts on the value it finds.
class Round {
public:
    static constexpr QPoint kDesignedPlace{160, 144};

    // The start button.
    void start() { visible_ = true; }

    // One click on the target, at the time of day given as the program shows it.
    void targetClick(int progressFound, const QString& now) {
        if (progressFound == 0) {
            startTime_ = now;
        }
        if (progressFound == 10) {
            status_ = "Your Time is:" + startTime_ + "....." + now;
            progress_ = 0;
            return;
        }
        progress_ = progressFound + 1;
        const int left = 16 + generator_.below(296);
        const int top = 48 + generator_.below(104);
        place_ = QPoint(left, top);
    }

    int progress() const { return progress_; }
    void setProgress(int progress) { progress_ = progress; }
    QPoint place() const { return place_; }
    bool visible() const { return visible_; }
    QString startTime() const { return startTime_; }
    QString status() const { return status_; }

private:
    Generator generator_;
    bool visible_ = false;
    int progress_ = 0;
    QPoint place_ = kDesignedPlace;
    QString startTime_;
    QString status_;
};

// How many clicks a target that has moved `moves` times and shows `progress` took from a
// fresh start: every eleventh click reports instead of moving.
inline int clicksFrom(int moves, int progress) { return 11 * ((moves - progress) / 10) + progress; }

}  // namespace model
