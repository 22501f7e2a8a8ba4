// SPDX-License-Identifier: MIT
#include "Unit1.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include "controls/ClassicTrackBar.h"

#include "controls/AutoScrollArea.h"
#include "controls/AutoSizeLabel.h"
#include "controls/ClassicButton.h"
#include "controls/ClassicMemo.h"
#include "controls/RaisedBevel.h"
#include "desktop/SettingsChanges.h"
#include "layout/DesignScaling.h"
#include "layout/DesignedOuterSize.h"
#include "timetext/SystemClock.h"
#include "timetext/UserTimeSettings.h"
#include "ui_Unit1.h"

namespace {

// The window font the layout was designed with, every control's unless it has its own.
const char* const kWindowFontFamily = "MS Sans Serif";
constexpr int kWindowFontPixels = 11;

// The program's one game, from start to end of the process.
training::TrainingState programState;

}  // namespace

TForm1::TForm1(QWidget* parent)
    : TForm1(programState, TimeSources{timetext::currentTimeOfDay, timetext::readUserTimeSettings},
             parent) {}

TForm1::TForm1(training::TrainingState& state, TimeSources time, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TForm1>()), state_(state), time_(std::move(time)) {
    // The window font comes first, set here rather than in the layout (which can give only
    // point sizes): the controls the layout creates inherit it, and none changes font later.
    layout::applyWindowFont(this, QString::fromLatin1(kWindowFontFamily), kWindowFontPixels,
                            screen()->logicalDotsPerInch());
    ui_->setupUi(this);
    PageControl1 = ui_->PageControl1;
    StatusBar1 = ui_->StatusBar1;
    TabSheet1 = ui_->TabSheet1;
    TabSheet2 = ui_->TabSheet2;
    Button1 = ui_->Button1;
    Bevel1 = ui_->Bevel1;
    Label1 = ui_->Label1;
    Button2 = ui_->Button2;
    TrackBar1 = ui_->TrackBar1;
    Label2 = ui_->Label2;
    Label5 = ui_->Label5;
    Label3 = ui_->Label3;
    Memo1 = ui_->Memo1;

    // The window opens where it was designed; the layout file can only give it a size, and
    // that of the client area, which the frame has yet to be taken from.
    move(192, 117);
    layout::keepDesignedOuterSize(this);
    applyScreenScale();
    useSystemStatusFont();
    dockStatusBar();
    timeSettings_ = time_.readSettings();
    desktop::forwardSettingsChanges(this);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::moveFocusToNewPage);
    PageControl1->setFocus();
}

TForm1::~TForm1() = default;

void TForm1::Button1Click() { training::revealTarget(*this); }

void TForm1::Button2Click() { training::stepRound(*this, *this, state_.startTimeText); }

bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        timeSettings_ = time_.readSettings();
    }
    return QWidget::event(event);
}

int TForm1::progress() const { return TrackBar1->value(); }

void TForm1::setProgress(int position) { TrackBar1->setValue(position); }

void TForm1::showTarget() { Button2->show(); }

void TForm1::setTargetLeft(int left) { Button2->move(left, Button2->y()); }

void TForm1::setTargetTop(int top) { Button2->move(Button2->x(), top); }

void TForm1::setStatusText(const std::string& text) {
    StatusBar1->showMessage(QString::fromStdString(text));
}

std::string TForm1::timeOfDayText() {
    return timetext::formatTimeOfDay(timeSettings_, time_.clock());
}

std::uint32_t TForm1::randomBelow(std::uint32_t n) { return state_.random.below(n); }

void TForm1::applyScreenScale() {
    const double dpi = screen()->logicalDotsPerInch();
    const QList<QWidget*> ownFontControls{Label1, Label2, Label5, Label3};
    for (QWidget* control : ownFontControls) {
        layout::applyOwnFont(control);
    }
    const int textHeight = layout::windowTextHeight(this);
    layout::scaleLayout(
        {PageControl1, Bevel1, Label1, Button1, Button2, TrackBar1, Label2, Label5, Label3, Memo1},
        ownFontControls, textHeight, dpi);
}

void TForm1::useSystemStatusFont() {
    // The status bar keeps the system's font rather than the window's.
    QFont systemFont = QApplication::font(StatusBar1);
    systemFont.setResolveMask(QFont::AllPropertiesResolved);
    StatusBar1->setFont(systemFont);
}

void TForm1::dockStatusBar() {
    // Below the page control, the bar's own height taller than it.
    const QRect pages = PageControl1->geometry();
    ui_->clientArea->dockStatusBar(
        StatusBar1, QSize(pages.right() + 1, pages.bottom() + 1 + StatusBar1->height()));
}

void TForm1::moveFocusToNewPage() {
    // Qt carries the focus into the new page when it was on the old one; put it on the
    // page's first control, wherever Qt left it.
    QWidget* page = PageControl1->currentWidget();
    QWidget* focused = focusWidget();
    if (focused != nullptr && page->isAncestorOf(focused)) {
        (page == TabSheet1 ? static_cast<QWidget*>(Button1) : Memo1)->setFocus(Qt::TabFocusReason);
    }
}
