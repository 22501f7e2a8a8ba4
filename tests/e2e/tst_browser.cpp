// SPDX-License-Identifier: MIT
// The page for the browser, klikora-1.0-web.zip as users get it, served by the test from
// 127.0.0.1 and played in headless Chromium, driven through the DevTools protocol with real
// input events and seen through screenshots. What it should show comes from the test's own
// model of the game and from the clock the test gives the page (a Date of the test's, fixed
// at the times it sets, in UTC).
//
// The result line is read by its pixels: a reference page built from the same window
// (tests/common/statusbar_reference.cpp) shows the line the test expects in the same status
// bar, and the two must match exactly; a line one second off must not.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

#include "Browser.h"
#include "PageServer.h"
#include "RoundModel.h"
#include "Screenshots.h"
#include "Waits.h"

namespace {

constexpr char kFolder[] = "klikora-1.0-web";
// The window as designed: its frame's place and outer size on the page, in CSS pixels.
const QRect kDesignedFrame(192, 117, 420, 275);
const QSize kTargetSize(75, 25);
constexpr int kLoadMs = 120000;

// The page's clock: a Date of the test's, standing at the time the test sets.
constexpr char kClock[] = R"(
(() => {
  const RealDate = Date;
  let now = RealDate.now();
  class TestDate extends RealDate {
    constructor(...args) { if (args.length === 0) { super(now); } else { super(...args); } }
    static now() { return now; }
  }
  window.Date = TestDate;
  window.klikoraTestClock = (ms) => { now = ms; };
})();
)";

// 2024-03-01 at these times of day, UTC, in milliseconds since the epoch.
qint64 at(int hour, int minute, int second) {
    return QDateTime(QDate(2024, 3, 1), QTime(hour, minute, second), Qt::UTC).toMSecsSinceEpoch();
}

QRect scaled(const QRect& css, qreal ratio) {
    return {qRound(css.x() * ratio), qRound(css.y() * ratio), qRound(css.width() * ratio),
            qRound(css.height() * ratio)};
}

}  // namespace

class BrowserTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void pageAndWindow();
    void round_data();
    void round();
    void aboutPage();
    void failureSaidOnThePage_data();
    void failureSaidOnThePage();

private:
    struct Reference {
        QImage statusBar;
        QImage startButton;
        QRect statusRect;  // CSS pixels
        QRect startRect;
    };

    std::unique_ptr<Browser> open(const QString& language, qreal ratio,
                                  const QStringList& arguments = {});
    bool load(Browser& browser, const QString& page);
    QImage stableShot(Browser& browser, const QString& step);
    QImage shot(Browser& browser, const QString& step);
    Reference reference(Browser& browser, const QString& line, qreal ratio);
    bool waitForImage(Browser& browser, const QRect& area, const QImage& expected,
                      const QString& step, double fraction = 1.0);

    QTemporaryDir work_;
    QString pageFolder_;
    std::unique_ptr<PageServer> server_;
    QString artefacts_;
    int shots_ = 0;
    int references_ = 0;
};

void BrowserTest::initTestCase() {
    QVERIFY(work_.isValid());
    const QString build = QStringLiteral(KLIKORA_WEB_BUILD);
    const QString zip = build + "/klikora-1.0-web.zip";
    QVERIFY2(QFile::exists(zip), qPrintable(zip + " is missing: make web"));
    artefacts_ = QStringLiteral(KLIKORA_E2E_ARTEFACTS);
    QDir(artefacts_).removeRecursively();
    QDir().mkpath(artefacts_);

    // The zip as a user unpacks it, and beside its files the reference page.
    QProcess unpack;
    unpack.setWorkingDirectory(work_.path());
    unpack.start("cmake", {"-E", "tar", "xf", zip});
    QVERIFY(unpack.waitForFinished(60000) && unpack.exitCode() == 0);
    pageFolder_ = work_.filePath(kFolder);
    for (const char* file :
         {"statusbar_reference.js", "statusbar_reference.wasm", "reference.html"}) {
        QVERIFY2(QFile::copy(build + "/tests/web/" + file, pageFolder_ + "/" + file), file);
    }
    server_ = std::make_unique<PageServer>(pageFolder_);
    QVERIFY(server_->start());
}

std::unique_ptr<Browser> BrowserTest::open(const QString& language, qreal ratio,
                                           const QStringList& arguments) {
    Browser::Options options;
    options.language = language;
    options.extraArguments = arguments;
    options.logFile = artefacts_ + "/chromium.log";
    auto browser = std::make_unique<Browser>(options);
    if (!browser->start()) {
        qWarning("%s", qPrintable(browser->error()));
        return nullptr;
    }
    browser->command(
        "Emulation.setDeviceMetricsOverride",
        {{"width", 1024}, {"height", 768}, {"deviceScaleFactor", ratio}, {"mobile", false}});
    browser->command("Emulation.setTimezoneOverride", {{"timezoneId", "UTC"}});
    browser->command("Page.addScriptToEvaluateOnNewDocument", {{"source", kClock}});
    return browser;
}

// Opens a page and waits until it has started (the program's page says so in its body's
// state; the reference page has no such state).
bool BrowserTest::load(Browser& browser, const QString& page) {
    browser.command("Page.navigate", {{"url", server_->url(page)}});
    if (!page.startsWith("klikora.html")) {
        return true;
    }
    return waits::until(kLoadMs, [&] {
        const QString state =
            browser.evaluate("document.body ? document.body.dataset.state : ''").toString();
        return state == "running" || state == "failed";
    });
}

QImage BrowserTest::shot(Browser& browser, const QString& step) {
    const QImage image = browser.screenshot();
    image.save(
        QStringLiteral("%1/%2-%3.png").arg(artefacts_).arg(++shots_, 3, 10, QChar('0')).arg(step));
    return image;
}

// The page once two screenshots a moment apart agree; null if it did not settle.
QImage BrowserTest::stableShot(Browser& browser, const QString& step) {
    QImage previous;
    QImage current;
    if (!waits::until(kLoadMs, [&] {
            previous = current;
            current = browser.screenshot();
            return !previous.isNull() && current == previous;
        })) {
        return {};
    }
    current.save(
        QStringLiteral("%1/%2-%3.png").arg(artefacts_).arg(++shots_, 3, 10, QChar('0')).arg(step));
    return current;
}

bool BrowserTest::waitForImage(Browser& browser, const QRect& area, const QImage& expected,
                               const QString& step, double fraction) {
    QImage seen;
    const bool found = waits::until(20000, [&] {
        seen = browser.screenshot().copy(area);
        return fraction >= 1.0 ? seen == expected
                               : screenshots::sameFraction(seen, expected) > fraction;
    });
    if (!found) {
        shot(browser, step + "-not-found");
    }
    return found;
}

// The reference page shows `line` in the status bar of the same window: its status bar and
// start button as the browser draws them, and where they are.
BrowserTest::Reference BrowserTest::reference(Browser& browser, const QString& line, qreal ratio) {
    Reference result;
    const qsizetype before = browser.events("Runtime.consoleAPICalled").size();
    // A page of its own each time: a new hash alone would not load the page anew.
    load(browser, QStringLiteral("reference.html?%1#").arg(++references_) +
                      QString::fromLatin1(QUrl::toPercentEncoding(line)));
    QString placement;
    waits::until(kLoadMs, [&] {
        const auto messages = browser.events("Runtime.consoleAPICalled");
        for (qsizetype i = before; i < messages.size(); ++i) {
            const QString text =
                messages[i]["args"].toArray().at(0).toObject()["value"].toString().trimmed();
            if (text.count(';') == 1 && text.count(' ') == 6) {
                placement = text;
                return true;
            }
        }
        return false;
    });
    const QStringList boxes = placement.split(';');
    if (boxes.size() != 2) {
        qWarning("the reference page printed no placement");
        return result;
    }
    const auto box = [](const QString& text) {
        const QStringList parts = text.split(' ');
        return QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
    };
    result.statusRect = box(boxes[0]);
    result.startRect = box(boxes[1]);
    const QImage painted = stableShot(browser, "reference");
    result.statusBar = painted.copy(scaled(result.statusRect, ratio));
    result.startButton = painted.copy(scaled(result.startRect, ratio));
    return result;
}

// The page opens with the program's window at its designed place and size on the page, its
// caption in its title bar, the application's title on the browser's tab and the program's
// icon as the page's; at a device pixel ratio of 2 the window is drawn at the screen's
// resolution, sharp, not scaled up from the drawing at 1.
void BrowserTest::pageAndWindow() {
    QImage windowAtOne;
    for (const qreal ratio : {1.0, 2.0}) {
        const auto browser = open("en-US", ratio);
        QVERIFY(browser);
        QVERIFY(load(*browser, "klikora.html"));
        QCOMPARE(browser->evaluate("document.body.dataset.state").toString(), QString("running"));
        QCOMPARE(browser->evaluate("document.title").toString(), QString("klikora"));
        QCOMPARE(browser->evaluate("document.querySelector('link[rel=icon]').getAttribute('href')")
                     .toString(),
                 QString("klikora.png"));
        const QImage page = stableShot(*browser, QStringLiteral("page-ratio-%1").arg(ratio));
        QVERIFY(!page.isNull());
        QCOMPARE(page.size(), QSize(1024, 768) * ratio);

        // The window: whatever differs from the screen's background around it.
        const QRgb background = page.pixel(page.width() - 1, page.height() - 1);
        QRect window;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                if (page.pixel(x, y) != background) {
                    window |= QRect(x, y, 1, 1);
                }
            }
        }
        QCOMPARE(window, scaled(kDesignedFrame, ratio));
        QCOMPARE(browser->evaluate("document.getElementById('klikora-screen').width").toInt(),
                 qRound(1024 * ratio));
        const QImage drawn = page.copy(window);
        if (ratio == 1.0) {
            windowAtOne = drawn;
            continue;
        }
        // Scaled up from the drawing at 1, with its pixels doubled or blended, the window
        // would be much the same picture; drawn at 2, its text and lines are finer.
        const QImage doubled =
            windowAtOne.scaled(drawn.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const QImage blended =
            windowAtOne.scaled(drawn.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        qInfo("at 2: %.3f the same as doubled, %.3f as blended",
              screenshots::sameFraction(drawn, doubled), screenshots::sameFraction(drawn, blended));
        QVERIFY(screenshots::sameFraction(drawn, doubled) < 0.97);
        QVERIFY(screenshots::sameFraction(drawn, blended) < 0.97);
    }
}

// Whole rounds, one with the pointer in a 24-hour language, one with the keyboard only in a
// 12-hour language (Tab, Space, Tab, then Enter and Space in turn), at device pixel ratios 1
// and 2: the target at the places the rules predict, each seen on the page, then the result
// line; nothing kept in the browser and nothing asked of anyone but the page's own server.
void BrowserTest::round_data() {
    QTest::addColumn<bool>("byPointer");
    QTest::addColumn<QString>("language");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QString>("startTime");
    QTest::addColumn<QString>("endTime");
    QTest::newRow("pointer, Russian, 24-hour") << true << "ru" << 1.0 << "09:03:07"
                                               << "21:04:05";
    QTest::newRow("keyboard, American English, 12-hour") << false << "en-US" << 1.0 << "9:03:07 AM"
                                                         << "9:04:05 PM";
    QTest::newRow("pointer, device pixel ratio 2") << true << "ru" << 2.0 << "09:03:07"
                                                   << "21:04:05";
}

void BrowserTest::round() {
    QFETCH(bool, byPointer);
    QFETCH(QString, language);
    QFETCH(qreal, ratio);
    QFETCH(QString, startTime);
    QFETCH(QString, endTime);
    const auto browser = open(language, ratio);
    QVERIFY(browser);
    const QString expected = QStringLiteral("Your Time is:%1.....%2").arg(startTime, endTime);
    const Reference wanted = reference(*browser, expected, ratio);
    QVERIFY(!wanted.statusBar.isNull());
    const Reference oneSecondOff =
        reference(*browser,
                  QStringLiteral("Your Time is:%1.....%2")
                      .arg(startTime, QString(endTime).replace(":05", ":06")),
                  ratio);
    QVERIFY(!oneSecondOff.statusBar.isNull());
    QVERIFY(oneSecondOff.statusBar != wanted.statusBar);

    browser->evaluate(QStringLiteral("klikoraTestClock(%1)").arg(at(9, 3, 7)));
    QVERIFY(load(*browser, "klikora.html"));
    browser->evaluate(QStringLiteral("klikoraTestClock(%1)").arg(at(9, 3, 7)));
    QVERIFY2(waitForImage(*browser, scaled(wanted.startRect, ratio), wanted.startButton, "painted"),
             "the start button is not where the reference has it");

    model::Round round;
    round.start();
    const QImage before = shot(*browser, "before-start");
    if (byPointer) {
        browser->click(QRectF(wanted.startRect).center());
    } else {
        browser->key("Tab");
        browser->key(" ");
    }
    // The trainer page's origin, from where the target appeared (its designed place is
    // 160,144 on the page); the start button takes the focus too, above it.
    QRect appeared;
    QVERIFY2(waits::until(20000,
                          [&] {
                              const QImage after = browser->screenshot();
                              const QRect below(
                                  QPoint(scaled(kDesignedFrame, ratio).left(),
                                         qRound((wanted.startRect.bottom() + 8) * ratio)),
                                  scaled(kDesignedFrame, ratio).bottomRight());
                              appeared = screenshots::changedRegion(before, after, below);
                              return appeared.size() == kTargetSize * ratio;
                          }),
             "the target did not appear");
    const QPoint origin = QPoint(qRound(appeared.left() / ratio), qRound(appeared.top() / ratio)) -
                          model::Round::kDesignedPlace;
    const auto targetArea = [&] {
        return scaled(QRect(origin + round.place(), kTargetSize), ratio);
    };
    const QImage target = shot(*browser, "target").copy(targetArea());
    if (!byPointer) {
        browser->key("Tab");
    }
    for (int step = 1; step <= 11; ++step) {
        if (step == 11) {
            browser->evaluate(QStringLiteral("klikoraTestClock(%1)").arg(at(21, 4, 5)));
        }
        if (byPointer) {
            browser->click(QPointF(origin + round.place()) +
                           QPointF(kTargetSize.width() / 2.0, kTargetSize.height() / 2.0));
        } else {
            browser->key(step % 2 == 1 ? "Enter" : " ");
        }
        round.targetClick(step - 1, step == 11 ? endTime : startTime);
        QVERIFY2(
            waitForImage(*browser, targetArea(), target, QStringLiteral("step-%1").arg(step), 0.8),
            qPrintable(QStringLiteral("target not seen at %1,%2 after step %3")
                           .arg(round.place().x())
                           .arg(round.place().y())
                           .arg(step)));
    }
    QCOMPARE(round.status(), expected);
    QVERIFY2(waitForImage(*browser, scaled(wanted.statusRect, ratio), wanted.statusBar, "result"),
             "the status bar does not show the expected result line");

    // Nothing kept: no cookie, nothing stored; nothing fetched but the page's own files.
    QCOMPARE(browser->evaluate("document.cookie").toString(), QString());
    QCOMPARE(browser->evaluate("localStorage.length + sessionStorage.length").toInt(), 0);
    QCOMPARE(browser->evaluate("indexedDB.databases().then((all) => all.length)").toInt(), 0);
    const QStringList ownFiles{"/klikora.html",
                               "/qtloader.js",
                               "/klikora.js",
                               "/klikora.wasm",
                               "/klikora.png",
                               "/reference.html",
                               "/statusbar_reference.js",
                               "/statusbar_reference.wasm"};
    for (const QJsonObject& request : browser->events("Network.requestWillBeSent")) {
        const QUrl url(request["request"].toObject()["url"].toString());
        if (url.scheme() == "data" || url.scheme() == "blob") {
            continue;
        }
        QCOMPARE(url.host(), QString("127.0.0.1"));
        QCOMPARE(url.port(), int(server_->serverPort()));
        QVERIFY2(ownFiles.contains(url.path()), qPrintable(url.toString()));
    }
}

// The about page, reached from the row of tabs with the arrow keys: its labels drawn, and the
// text box's text, copied to the clipboard as a user copies it, the text the page names.
void BrowserTest::aboutPage() {
    const auto browser = open("ru", 1.0);
    QVERIFY(browser);
    browser->browserCommand(
        "Browser.grantPermissions",
        {{"origin", server_->url("").chopped(1)},
         {"permissions", QJsonArray{"clipboardReadWrite", "clipboardSanitizedWrite"}}});
    QVERIFY(load(*browser, "klikora.html"));
    const QImage trainer = stableShot(*browser, "trainer-page");
    QVERIFY(!trainer.isNull());
    browser->key("ArrowRight");
    const QImage about = stableShot(*browser, "about-page");
    QVERIFY(!about.isNull());
    QVERIFY(about != trainer);
    // The product's name in yellow heads the about page; nothing on the trainer page is yellow.
    const auto yellow = [](const QImage& image, const QRect& area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                count += image.pixel(x, y) == qRgb(255, 255, 0) ? 1 : 0;
            }
        }
        return count;
    };
    QCOMPARE(yellow(trainer, kDesignedFrame), 0);
    QVERIFY(yellow(about, kDesignedFrame) > 0);

    browser->key("Tab");   // to the text box
    browser->key("a", 2);  // Ctrl+A
    browser->key("c", 2);  // Ctrl+C
    const QStringList lines = model::aboutTextLines(QStringLiteral(KLIKORA_CONTACT_EMAIL));
    QString copied;
    WAIT_COMPARE((copied = browser->evaluate("navigator.clipboard.readText()").toString()),
                 lines.join('\n') + '\n', 20000);
}

// A page that cannot start says why on the page instead of staying blank: without its module,
// and in a browser without WebGL.
void BrowserTest::failureSaidOnThePage_data() {
    QTest::addColumn<QString>("missingFile");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("module missing") << "klikora.wasm" << QStringList();
    QTest::newRow("no WebGL") << "" << QStringList{"--disable-webgl", "--disable-3d-apis"};
}

void BrowserTest::failureSaidOnThePage() {
    QFETCH(QString, missingFile);
    QFETCH(QStringList, arguments);
    QTemporaryDir broken;
    QVERIFY(broken.isValid());
    for (const QString& file : QDir(pageFolder_).entryList(QDir::Files)) {
        if (file != missingFile) {
            QVERIFY(QFile::copy(pageFolder_ + "/" + file, broken.filePath(file)));
        }
    }
    PageServer server(broken.path());
    QVERIFY(server.start());
    const auto browser = open("en-US", 1.0, arguments);
    QVERIFY(browser);
    browser->command("Page.navigate", {{"url", server.url("klikora.html")}});
    QString state;
    WAIT_COMPARE(
        (state = browser->evaluate("document.body ? document.body.dataset.state : ''").toString()),
        QString("failed"), kLoadMs);
    const QString said =
        browser->evaluate("document.getElementById('klikora-status').textContent").toString();
    qInfo("%s", qPrintable(said));
    QVERIFY2(said.startsWith("Klikora cannot start: "), qPrintable(said));
    QVERIFY(said.size() > QString("Klikora cannot start: ").size());
    shot(*browser, "failure-" + QString(QTest::currentDataTag()).replace(' ', '-'));
}

QTEST_MAIN(BrowserTest)
#include "tst_browser.moc"
