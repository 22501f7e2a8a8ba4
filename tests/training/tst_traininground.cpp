// SPDX-License-Identifier: MIT
#include <QtTest>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "RoundModel.h"
#include "training/LcgRandom.h"
#include "training/TrainingRound.h"

namespace {

// Plays the game click by click without a real window. Each test hands training::stepRound() this
// fake window, a fake clock and random source, and a start time string, then looks at what the
// step left in them. The start time belongs to the test and is passed again at each step, which is
// how a round remembers when it began. The random numbers come from the real generator in its
// initial state, so a new set of fakes repeats the same places and these can be compared with a
// fixed list.
struct FakeWindow : training::TrainingWindow {
    int position = 0;
    bool targetVisible = false;
    // The place before the first move. roundStep() compares with 160 and 144 to see whether the
    // target moved, so change both together.
    int left = 160;
    int top = 144;
    std::string status;

    int progress() const override { return position; }
    void setProgress(int value) override { position = value; }
    void showTarget() override { targetVisible = true; }
    void setTargetLeft(int value) override { left = value; }
    void setTargetTop(int value) override { top = value; }
    void setStatusText(const std::string& text) override { status = text; }
};

struct FakeServices : training::RoundServices {
    std::string clockText = "12:00:00";
    training::LcgRandom random;
    std::vector<std::uint32_t> drawsBelow;  // the n of every draw, in order

    std::string timeOfDayText() override { return clockText; }
    std::uint32_t randomBelow(std::uint32_t n) override {
        // Notes the bound, not the number drawn. This lets a test check how many draws a step
        // makes and in which order, apart from where the target lands.
        drawsBelow.push_back(n);
        return random.below(n);
    }
};

using Place = std::pair<int, int>;

}  // namespace

class TrainingRoundTest : public QObject {
    Q_OBJECT

private slots:
    void placementSequence_data();
    void placementSequence();
    void roundStep_data();
    void roundStep();
    void startButtonOnlyReveals();
    void wholeRoundReportsAndRestarts();
};

// Left alone, the scale fills in ten moves, the eleventh click reports without moving, and the
// twelfth makes the eleventh move. Put back to 5 before each click, the scale goes to 6 and no
// further, so eleven clicks give eleven moves.
void TrainingRoundTest::placementSequence_data() {
    // clang-format off
    QTest::addColumn<int>("userPosition");  // -1: the user leaves the scale alone
    QTest::addColumn<int>("clicks");        // enough for eleven moves
    QTest::newRow("scale left alone: the eleventh click reports") << -1 << 12;
    QTest::newRow("user sets the scale to 5 before every click") << 5 << 11;
    // clang-format on
}

// The k-th move of every run lands on the same place, whatever the user does to the scale.
void TrainingRoundTest::placementSequence() {
    QFETCH(int, userPosition);
    QFETCH(int, clicks);
    FakeWindow window;
    FakeServices services;
    std::string startTime;
    std::vector<Place> places;
    for (int click = 0; click < clicks; ++click) {
        if (userPosition >= 0) {
            window.position = userPosition;
        }
        const Place before{window.left, window.top};
        // Must be read before the step, which changes the scale: the value found decides whether
        // this click moves the target or reports.
        const int progressBefore = window.position;
        training::stepRound(window, services, startTime);
        if (progressBefore != training::kFullProgress) {
            places.emplace_back(window.left, window.top);
        } else {
            // A report is checked for leaving the target in place and adds nothing to the list, so
            // entry k stays the k-th move.
            QCOMPARE(Place(window.left, window.top), before);
        }
    }
    std::vector<Place> expected;
    for (const QPoint& place : model::kFirstPlaces) {
        expected.emplace_back(place.x(), place.y());
    }
    // Vectors are compared by length as well, so the list of first places must hold exactly as
    // many entries as there are moves.
    QCOMPARE(places, expected);
}

// A row is one step from a given state. The scale found selects the case: 0 notes the clock as the
// start and moves, 1 to 9 only moves, and 10 reports and empties the scale.
void TrainingRoundTest::roundStep_data() {
    // clang-format off
    QTest::addColumn<int>("progressBefore");
    QTest::addColumn<QString>("startBefore");
    QTest::addColumn<QString>("clock");
    QTest::addColumn<int>("progressAfter");
    QTest::addColumn<QString>("startAfter");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("moved");

    QTest::newRow("ready: notes the start, advances, moves")
        << 0 << "" << "14:03:07" << 1 << "14:03:07" << "" << true;
    QTest::newRow("running: advances by one from the value found")
        << 4 << "14:03:07" << "14:03:15" << 5 << "14:03:07" << "" << true;
    QTest::newRow("nine: the tenth move fills the scale")
        << 9 << "14:03:07" << "14:03:28" << 10 << "14:03:07" << "" << true;
    // The start time survives the report; the next click at zero is what replaces it.
    QTest::newRow("full: reports, empties the scale, target stays")
        << 10 << "14:03:07" << "14:03:29" << 0 << "14:03:07"
        << "Your Time is:14:03:07.....14:03:29" << false;
    // A scale pulled to the end before the first click has no start time, so the five dots follow
    // the colon directly.
    QTest::newRow("full without a click at zero: empty start time")
        << 10 << "" << "09:00:00" << 0 << "" << "Your Time is:.....09:00:00" << false;
    // Both times are shown as texts and no difference is worked out, so an end earlier than the
    // start is no special case.
    QTest::newRow("report after midnight shows both times as they are")
        << 10 << "23:59:58" << "00:00:03" << 0 << "23:59:58"
        << "Your Time is:23:59:58.....00:00:03" << false;
    QTest::newRow("scale moved back to zero mid-round: the start is noted anew")
        << 0 << "14:03:07" << "14:05:00" << 1 << "14:05:00" << "" << true;
    QTest::newRow("12-hour texts and Cyrillic pass through untouched")
        << 10 << "2:03:07 PM" << "2:03:29 ПП" << 0 << "2:03:07 PM"
        << "Your Time is:2:03:07 PM.....2:03:29 ПП" << false;
    // clang-format on
}

void TrainingRoundTest::roundStep() {
    QFETCH(int, progressBefore);
    QFETCH(QString, startBefore);
    QFETCH(QString, clock);
    QFETCH(int, progressAfter);
    QFETCH(QString, startAfter);
    QFETCH(QString, status);
    QFETCH(bool, moved);

    FakeWindow window;
    window.position = progressBefore;
    window.targetVisible = true;
    FakeServices services;
    services.clockText = clock.toStdString();
    std::string startTime = startBefore.toStdString();

    training::stepRound(window, services, startTime);

    QCOMPARE(window.position, progressAfter);
    QCOMPARE(QString::fromStdString(startTime), startAfter);
    QCOMPARE(QString::fromStdString(window.status), status);
    // A move that landed on 160,144 would look like none. That cannot vary between rows, because
    // each row has a new generator and its move lands on the same first place.
    QCOMPARE(window.left != 160 || window.top != 144, moved);
    // A move draws twice, the horizontal place first; a report draws nothing, so the next
    // move still lands on the first place.
    const std::vector<std::uint32_t> draws =
        moved ? std::vector<std::uint32_t>{296, 104} : std::vector<std::uint32_t>{};
    QCOMPARE(services.drawsBelow, draws);
}

// The start button reveals the target and leaves progress, start time, place and status.
void TrainingRoundTest::startButtonOnlyReveals() {
    FakeWindow window;
    window.position = 7;
    window.status = "Your Time is:1.....2";
    // A copy of the whole fake, so the checks below compare with the state before the press.
    const FakeWindow before = window;
    training::revealTarget(window);
    // The second press finds the target already shown and must change nothing either.
    training::revealTarget(window);
    QVERIFY(window.targetVisible);
    QCOMPARE(window.position, before.position);
    QCOMPARE(Place(window.left, window.top), Place(before.left, before.top));
    QCOMPARE(window.status, before.status);
}

// Eleven clicks make a round; the twelfth starts the next one at once on the same target.
void TrainingRoundTest::wholeRoundReportsAndRestarts() {
    FakeWindow window;
    FakeServices services;
    std::string startTime;
    services.clockText = "14:03:07";
    training::stepRound(window, services, startTime);
    // The clock moves on after the first click. If a later click noted the start again, the report
    // below would begin with 14:03:20.
    services.clockText = "14:03:20";
    // The scale equals the number of clicks so far. At the tenth it is full but the status is
    // still empty: the report waits for one more click.
    for (int click = 2; click <= 10; ++click) {
        training::stepRound(window, services, startTime);
        QCOMPARE(window.position, click);
        QVERIFY(window.status.empty());
    }
    services.clockText = "14:03:29";
    training::stepRound(window, services, startTime);
    QCOMPARE(window.status, std::string("Your Time is:14:03:07.....14:03:29"));
    QCOMPARE(window.position, 0);

    services.clockText = "14:04:00";
    training::stepRound(window, services, startTime);
    QCOMPARE(window.position, 1);
    QCOMPARE(startTime, std::string("14:04:00"));
    // The old report stays in the status bar during the new round until the next report replaces
    // it.
    QCOMPARE(window.status, std::string("Your Time is:14:03:07.....14:03:29"));

    // A report without a click at zero in between repeats the old start time.
    window.position = training::kFullProgress;
    services.clockText = "14:10:00";
    training::stepRound(window, services, startTime);
    // The start shown is the one noted by the twelfth click, 14:04:00.
    QCOMPARE(window.status, std::string("Your Time is:14:04:00.....14:10:00"));
}

// The fakes need no application object, so none is created.
QTEST_APPLESS_MAIN(TrainingRoundTest)
#include "tst_traininground.moc"
