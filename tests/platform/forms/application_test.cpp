// The application: appearance table, desktop, shadows, window states, timers, presenting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/errors.h"
#include "support/headless.h"

namespace scrivex {
namespace {

struct Win : Form {
    int resizes = 0;
    std::vector<std::string> ticks;
    Win() : Form("frmWin", FormStyle{true, true, true}) {
        static const ControlSpec controls[] = {
            {ControlKind::CommandButton, "cmdA", -1, "", 1, 1, 3, 10, "&Apply"},
            {ControlKind::Timer, "tmrA", -1, "", 0, 0, 0, 0},
        };
        addControls(controls);
        setCaption("Win");
        move({4, 10, 10, 30});
    }
    void Form_Resize() override { ++resizes; }
};

struct ApplicationTest : ::testing::Test {
    Headless h;
    Win* w = nullptr;
    void SetUp() override {
        w = &h.app().form<Win>();
        h.run([&] { w->show(); });
    }
    ScreenAppearance& look() { return h.app().appearance(); }
};

TEST_F(ApplicationTest, AppearanceRefusesBadValuesWithError380) {
    struct Case {
        int entry, value;
    };
    const Case bad[] = {{-1, 0}, {18, 0}, {0, 16}, {0, -1}, {3, 1}, {15, -2}, {7, 256}, {7, -1}};
    for (const Case& c : bad) {
        unsigned gen = look().generation();
        try {
            look().set(c.entry, c.value);
            ADD_FAILURE() << c.entry << "=" << c.value << " accepted";
        } catch (const PlatformError& e) {
            EXPECT_EQ(e.number(), 380);
        }
        EXPECT_EQ(look().generation(), gen);
    }
    EXPECT_THROW(look().get(18), PlatformError);
    for (int e = 0; e < look::Count; ++e) EXPECT_EQ(look().get(e), ScreenAppearance::builtIn()[e]);
    look().set(7, 0);
    look().set(3, 0);
    EXPECT_EQ(look().get(7), 0);
}

TEST_F(ApplicationTest, WallpaperAndShadowFollowTheTable) {
    const Rect r = w->rect();
    Cell desk = h.cell(0, 0);
    EXPECT_EQ(desk.ch, look().get(look::Wallpaper));
    EXPECT_EQ(desk.fg, look().get(look::DesktopFg));
    EXPECT_EQ(desk.bg, look().get(look::DesktopBg));
    // Shadow on: right two columns from one row down, and the row below from two columns in.
    ASSERT_TRUE(look().shadow());
    for (Point p : {Point{r.top + 1, r.right()}, Point{r.top + 1, r.right() + 1},
                    Point{r.bottom(), r.left + 2}, Point{r.bottom(), r.right() + 1}}) {
        Cell c = h.cell(p.row, p.col);
        EXPECT_EQ(c.ch, look().get(look::Wallpaper)) << p.row << "," << p.col;
        EXPECT_EQ(c.fg, 8);
        EXPECT_EQ(c.bg, 0);
    }
    for (Point p : {Point{r.top, r.right()}, Point{r.bottom(), r.left + 1}})
        EXPECT_EQ(h.cell(p.row, p.col).bg, look().get(look::DesktopBg)) << p.row << "," << p.col;

    look().set(look::Wallpaper, 2);
    look().set(look::DesktopBg, 4);
    look().set(look::Shadow, 0);
    h.runUntilIdle();
    EXPECT_EQ(h.cell(0, 0).ch, 2);
    EXPECT_EQ(h.cell(0, 0).bg, 4);
    EXPECT_EQ(h.cell(r.top + 1, r.right()).bg, 4);
    EXPECT_EQ(h.cell(r.bottom(), r.left + 2).fg, look().get(look::DesktopFg));
}

TEST_F(ApplicationTest, FrameTitleAndButtonColoursComeFromTheTable) {
    const Rect r = w->rect();
    Point title = h.find(" Win ");
    EXPECT_EQ(title.row, r.top);
    EXPECT_EQ(h.cell(title.row, title.col + 1).bg, look().get(look::TitleBg));
    EXPECT_EQ(h.cell(r.top + 1, r.left).ch, 0xB3);
    EXPECT_EQ(h.cell(r.top + 1, r.left).fg, look().get(look::BorderFg));
    // The button has the focus: its caption is inverted. Without it, the access letter and
    // the caption take their entries.
    auto& cmdA = w->get<CommandButton>("cmdA");
    ASSERT_TRUE(cmdA.hasFocus());
    Point apply = h.find("Apply");
    EXPECT_EQ(h.cell(apply.row, apply.col + 1).fg, cmdA.backColor());
    EXPECT_EQ(h.cell(apply.row, apply.col + 1).bg, look().get(look::ButtonFg));
    h.run([&] { w->setActiveControl(nullptr); });
    EXPECT_EQ(h.cell(apply.row, apply.col).fg, look().get(look::AccessKeyFg));
    EXPECT_EQ(h.cell(apply.row, apply.col + 1).fg, look().get(look::ButtonFg));
    EXPECT_EQ(h.cell(apply.row, apply.col + 1).bg, cmdA.backColor());
    // The 3-D look lights the button's top-left edge.
    Rect b = w->get<CommandButton>("cmdA").screenRect();
    look().set(look::ThreeD, -1);
    h.runUntilIdle();
    EXPECT_EQ(h.cell(b.top, b.left).fg, 15);
    EXPECT_EQ(h.cell(b.bottom() - 1, b.right() - 1).fg, 8);
}

TEST_F(ApplicationTest, MinimiseToIconAndRestoreByEnterOrClick) {
    int before = w->resizes;
    h.press(keyOf(key::F(9), false, true));
    EXPECT_EQ(w->windowState(), WindowState::Minimized);
    EXPECT_EQ(w->clientWidth(), 0);
    EXPECT_EQ(w->clientHeight(), 0);
    EXPECT_GT(w->resizes, before);
    Point icon = h.find("[Win]");
    EXPECT_EQ(icon.row, 24);
    EXPECT_EQ(h.find(" Win ").row, -1);
    h.press(key::Enter);
    EXPECT_EQ(w->windowState(), WindowState::Normal);
    EXPECT_EQ(w->clientWidth(), 28);
    h.press(keyOf(key::F(9), false, true));
    h.click(icon.row, icon.col + 1);
    EXPECT_EQ(w->windowState(), WindowState::Normal);
    EXPECT_EQ(w->rect(), (Rect{4, 10, 10, 30}));
}

TEST_F(ApplicationTest, MaximisedWindowFollowsTheScreenAndOthersKeepTheirPlace) {
    w->setWindowState(WindowState::Maximized);
    int before = w->resizes;
    h.screen().resize(43, 100);
    h.runUntilIdle();
    EXPECT_EQ(w->rect(), (Rect{0, 0, 43, 100}));
    EXPECT_EQ(w->resizes, before + 1);
    EXPECT_EQ(h.screen().shown().rows(), 43);
    w->setWindowState(WindowState::Normal);
    h.screen().resize(25, 80);
    h.runUntilIdle();
    EXPECT_EQ(w->rect(), (Rect{4, 10, 10, 30}));
}

// A window centred on a screen too small for it sits partly off it; once the screen grows
// enough it comes fully into view, while one that still does not fit stays where it is.
TEST_F(ApplicationTest, GrowingScreenPullsAnOffScreenWindowIntoView) {
    w->moveTo(-2, -6);
    h.screen().resize(8, 20);  // smaller than the window
    h.runUntilIdle();
    EXPECT_EQ(w->rect(), (Rect{-2, -6, 10, 30}));
    h.screen().resize(30, 100);
    h.runUntilIdle();
    EXPECT_EQ(w->rect(), (Rect{0, 0, 10, 30}));
    w->moveTo(28, 95);  // off the right and the foot
    h.screen().resize(31, 100);
    h.runUntilIdle();
    EXPECT_EQ(w->rect(), (Rect{21, 70, 10, 30}));
}

// A platform error that no reaction handles is shown, and the program goes on.
TEST_F(ApplicationTest, UnhandledPlatformErrorIsReportedAndTheLoopGoesOn) {
    w->get<CommandButton>("cmdA").onClick = [](int) { raiseError(kErrFileNotFound); };
    h.whenModal([&](Form&) { h.queueKey(key::Enter); });
    h.press(key::Enter);  // the focused button
    ASSERT_NE(h.lastDialog(), nullptr);
    EXPECT_EQ(h.lastDialog()->text, "File not found");
    EXPECT_EQ(h.lastDialog()->title, "Win");
    EXPECT_TRUE(w->loaded());
    EXPECT_FALSE(h.ended());
}

TEST_F(ApplicationTest, TimersFireOnTheFakeClockWithoutBursts) {
    auto& t = w->get<Timer>("tmrA");
    std::vector<std::int64_t> at;
    t.onTimer = [&](int) { at.push_back(h.clock().monotonicMs()); };
    std::int64_t start = h.clock().monotonicMs();
    t.setInterval(1000);
    h.advance(999);
    EXPECT_TRUE(at.empty());
    h.advance(2001);
    EXPECT_EQ(at, (std::vector<std::int64_t>{start + 1000, start + 2000, start + 3000}));
    // A loop that fell far behind ticks once, then keeps the interval from then.
    at.clear();
    h.clock().advance(10'000);
    h.runUntilIdle();
    EXPECT_EQ(at.size(), 1u);
    t.setEnabled(false);
    h.advance(5000);
    EXPECT_EQ(at.size(), 1u);
}

TEST_F(ApplicationTest, PresentsOnlyWhenTheScreenChanges) {
    std::uint64_t frames = h.screen().stats().frames;
    h.runUntilIdle();
    h.runUntilIdle();
    EXPECT_EQ(h.screen().stats().frames, frames);
    w->setCaption("Other");
    h.runUntilIdle();
    EXPECT_EQ(h.screen().stats().frames, frames + 1);
}

// A key recomposes only the area of what it changed; every step here is also checked
// against a full composition (the test screen's default), so a cell left stale fails.
TEST_F(ApplicationTest, PartialRedrawsKeepWindowsAndShadowsInOrder) {
    struct Notes : Form {
        Notes() : Form("frmNotes", FormStyle{true, true, true}) {
            static const ControlSpec controls[] = {
                {ControlKind::TextBox, "txtNote", -1, "", 0, 0, 3, 16, ""},
            };
            addControls(controls);
            setCaption("Notes");
            // Over the lower right of Win, so that Win's button is partly covered.
            move({6, 16, 6, 20});
        }
    };
    Notes& n = h.app().form<Notes>();
    h.run([&] { n.show(); });
    const Rect button = w->get<CommandButton>("cmdA").screenRect();
    const Rect top = n.rect();
    ASSERT_FALSE(button.intersect(top).empty());

    h.type("abc");
    EXPECT_NE(h.find("abc").row, -1);
    // The lower window's button changes while the upper window covers part of it: the
    // covered cells still show the upper window, the uncovered ones the new caption.
    const Cell covered = h.cell(top.top + 1, top.left + 1);
    h.run([&] { w->get<CommandButton>("cmdA").setCaption("&Zap"); });
    EXPECT_EQ(h.cell(top.top + 1, top.left + 1), covered);
    EXPECT_EQ(h.find("abc").row, top.top + 1);
    // The shadow of the upper window falls on the lower one and stays through a key.
    const Cell shade = h.cell(top.top + 1, top.right());
    h.press(key::Backspace);
    EXPECT_EQ(h.cell(top.top + 1, top.right()), shade);
    EXPECT_EQ(shade.fg, 8);
    EXPECT_NE(h.find("ab").row, -1);
    EXPECT_EQ(h.find("abc").row, -1);
}

TEST_F(ApplicationTest, ClickOnAnotherWindowActivatesIt) {
    struct Other : Form {
        Other() : Form("frmOther") {
            setCaption("Other");
            move({2, 50, 6, 20});
        }
    };
    Other& o = h.app().form<Other>();
    h.run([&] { o.show(); });
    EXPECT_EQ(h.app().activeForm(), &o);
    h.click(w->top() + 5, w->left() + 20);
    EXPECT_EQ(h.app().activeForm(), w);
    EXPECT_EQ(h.app().zOrder().back(), w);
}

TEST_F(ApplicationTest, EndStopsTheHarness) {
    w->get<CommandButton>("cmdA").onClick = [&](int) { h.app().end(); };
    h.press(key::Enter);
    EXPECT_TRUE(h.ended());
    EXPECT_TRUE(h.app().ended());
}

TEST_F(ApplicationTest, ClipboardOffersTextToTheTerminal) {
    h.app().setClipboardText("hello");
    EXPECT_EQ(h.app().clipboardText(), "hello");
    EXPECT_EQ(h.screen().offeredClipboard(), "hello");
    h.app().suspendScreen();
    h.app().resumeScreen();
    EXPECT_EQ(h.screen().suspends(), 1);
    EXPECT_EQ(h.screen().resumes(), 1);
}

// A screen that changed size while another program had it is taken back at its new size:
// the windows fit it before the redraw, not only once the resize report is read.
TEST_F(ApplicationTest, ResumedScreenFitsTheWindowsToItsNewSize) {
    h.run([&] { w->setWindowState(WindowState::Maximized); });
    h.app().suspendScreen();
    h.screen().resize(30, 100);
    h.app().resumeScreen();
    EXPECT_EQ(w->rect(), (Rect{0, 0, 30, 100}));
    EXPECT_EQ(h.screen().shown().rows(), 30);
    EXPECT_EQ(h.screen().shown().cols(), 100);
    EXPECT_NE(h.find("Win").row, -1);
}

}  // namespace
}  // namespace scrivex
