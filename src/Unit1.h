// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "timetext/TimeOfDayText.h"
#include "training/TrainingRound.h"
#include "training/TrainingState.h"

class QLabel;
class QStatusBar;
class QTabWidget;

namespace controls {
class ClassicButton;
class ClassicMemo;
class ClassicTrackBar;
class RaisedBevel;
}  // namespace controls

namespace Ui {
class TForm1;
}

// Where the window takes the time of day and its format from.
struct TimeSources {
    // Called each time the status text needs the time of day.
    std::function<timetext::TimeOfDay()> clock;
    // Called once at construction and again at a locale change; the result is kept in
    // timeSettings_ between.
    std::function<timetext::TimeFormatSettings()> readSettings;
};

// The training interfaces are private bases, so only the form itself can pass itself on as one, as
// Button2Click() does for both roles.
class TForm1 : public QWidget, private training::TrainingWindow, private training::RoundServices {
    Q_OBJECT

public:
    // The program's window: the program-wide state, the system clock and the user's locale.
    explicit TForm1(QWidget* parent = nullptr);
    // The state is held by reference and must outlive the form.
    TForm1(training::TrainingState& state, TimeSources time, QWidget* parent = nullptr);
    // Defined in Unit1.cpp, where Ui::TForm1 is complete: unique_ptr cannot delete a type that is
    // only declared.
    ~TForm1() override;

    // The constructor copies these pointers from ui_ once setupUi() has made the controls. The
    // form does not delete them itself.
    QTabWidget* PageControl1;
    QStatusBar* StatusBar1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    controls::ClassicButton* Button1;
    controls::RaisedBevel* Bevel1;
    QLabel* Label1;
    controls::ClassicButton* Button2;
    controls::ClassicTrackBar* TrackBar1;
    QLabel* Label2;
    QLabel* Label5;
    QLabel* Label3;
    controls::ClassicMemo* Memo1;

public slots:
    void Button1Click();
    void Button2Click();

protected:
    bool event(QEvent* event) override;

private:
    int progress() const override;
    void setProgress(int position) override;
    void showTarget() override;
    void setTargetLeft(int left) override;
    void setTargetTop(int top) override;
    void setStatusText(const std::string& text) override;
    std::string timeOfDayText() override;
    std::uint32_t randomBelow(std::uint32_t n) override;

    void applyScreenScale();
    void useSystemStatusFont();
    void dockStatusBar();
    void moveFocusToNewPage();

    std::unique_ptr<Ui::TForm1> ui_;
    training::TrainingState& state_;
    TimeSources time_;
    timetext::TimeFormatSettings timeSettings_;
};
