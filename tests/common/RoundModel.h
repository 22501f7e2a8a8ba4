// SPDX-License-Identifier: MIT
#pragma once

#include <QtCore/qnamespace.h>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <algorithm>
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

// Whose habit the scale's keys follow: Qt's slider (and GTK's) on Linux, where Up and Page Up
// raise the value; the Windows common trackbar on Windows, where Up, Left and Page Up lower
// it ("line up", "page up") and Down, Right and Page Down raise it.
enum class KeyHabit { Qt, WindowsTrackbar };

// What each key does to the scale, one row per key and platform: a step (towards 10 when
// positive), or one of the ends.
struct KeyOnScale {
    static constexpr int kToMinimum = -100;
    static constexpr int kToMaximum = 100;
    Qt::Key key;
    int qt;
    int windowsTrackbar;
};
inline const QList<KeyOnScale> kKeysOnScale{
    {Qt::Key_Right, 1, 1},
    {Qt::Key_Left, -1, -1},
    {Qt::Key_Up, 1, -1},
    {Qt::Key_Down, -1, 1},
    {Qt::Key_PageUp, 2, -2},
    {Qt::Key_PageDown, -2, 2},
    {Qt::Key_Home, KeyOnScale::kToMinimum, KeyOnScale::kToMinimum},
    {Qt::Key_End, KeyOnScale::kToMaximum, KeyOnScale::kToMaximum},
};

// The progress scale as the user moves it: a classic horizontal trackbar 297 pixels wide,
// 0 to 10, its thumb 11 pixels along the channel and 20 across it at the scale's top, the
// tick marks below. The thumb's left edge stands at value * 28.6 pixels (to the nearest
// pixel) over the 286 pixels it can travel; a tick mark lies below each place's centre.
struct Scale {
    static constexpr int kWidth = 297;
    static constexpr int kThumbLength = 11;
    static constexpr int kThumbHeight = 20;
    static constexpr int kTravel = kWidth - kThumbLength;
    static constexpr int kMax = 10;

    static int clamped(int value) { return std::clamp(value, 0, kMax); }
    static int thumbLeft(int value) { return (2 * value * kTravel + kMax) / (2 * kMax); }
    static int tickAt(int value) { return thumbLeft(value) + kThumbLength / 2; }
    static QRect thumb(int value) { return {thumbLeft(value), 0, kThumbLength, kThumbHeight}; }

    // The value whose thumb stands nearest a thumb left edge at x.
    static int valueAt(int x) {
        return x <= 0 ? 0 : x >= kTravel ? kMax : (2 * x * kMax + kTravel) / (2 * kTravel);
    }

    // A key pressed while the scale has the focus: the arrows step by 1, Page Up and Page
    // Down by 2, Home and End go to the ends; other keys leave the scale alone. Which way
    // Up, Down, Page Up and Page Down go is the platform's habit (kKeysOnScale).
    static int afterKey(int value, Qt::Key key, KeyHabit habit);

    // The left button pressed at `at`, moved to `to` and released there: a thumb taken
    // follows the pointer to the nearest value; a press in the channel beside it pages by 2
    // towards the press and the move does nothing; a press below the channel does nothing.
    static int afterLeftDrag(int value, const QPoint& at, const QPoint& to) {
        if (thumb(value).contains(at)) {
            return valueAt(to.x() - (at.x() - thumbLeft(value)));
        }
        if (!QRect(0, 0, kWidth, kThumbHeight).contains(at)) {
            return value;
        }
        const int towards = valueAt(at.x() - kThumbLength / 2);
        return towards > value ? clamped(value + 2) : towards < value ? clamped(value - 2) : value;
    }

    // A click: the left button as above, the middle one puts the thumb's centre where it
    // clicks, the right one does nothing.
    static int afterClick(int value, Qt::MouseButton button, const QPoint& at) {
        switch (button) {
            case Qt::LeftButton:
                return afterLeftDrag(value, at, at);
            case Qt::MiddleButton:
                return valueAt(at.x() - kThumbLength / 2);
            default:
                return value;
        }
    }
};

inline int Scale::afterKey(int value, Qt::Key key, KeyHabit habit) {
    for (const KeyOnScale& row : kKeysOnScale) {
        if (row.key == key) {
            const int step = habit == KeyHabit::Qt ? row.qt : row.windowsTrackbar;
            return clamped(value + step);
        }
    }
    return value;
}

// How many clicks a target that has moved `moves` times and shows `progress` took from a
// fresh start: every eleventh click reports instead of moving.
inline int clicksFrom(int moves, int progress) { return 11 * ((moves - progress) / 10) + progress; }

// The about page's text box, line by line as it reads (its typos are its own), with the
// contact address the build sets.
inline QStringList aboutTextLines(const QString& email) {
    return {"Klikora  v1.0",
            "",
            QString(31, u'='),
            "Разработчик  Ravelko.",
            "Версия               1.0",
            "Статус                FreeWare",
            "E-mail: " + email,
            QString(31, u'='),
            "",
            "Klikora представляе собой ещё одну программу тренажор.",
            "Теперь вы можите без труда тренироваться в работе с мышкой ",
            "на своём домашнем компьютере. Учётчик времени позволить ",
            "превратить ваши тренинги в увлекательную игру , и учеба  ",
            "не будет казатся вам скушной задачей.",
            "",
            "",
            "",
            "Данный программный продукт :",
            "",
            "1.Безплатен.",
            "2.Построен на базе новейших технологий.",
            "3.Имеет игровую форму.",
            "",
            "",
            "Все вопросы и предложения прошу отсылать",
            " на    E-mail: " + email};
}

}  // namespace model
