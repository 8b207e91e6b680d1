// Windows: lookup, focus and tab order, default and cancel buttons, unloading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/textbox.h"
#include "support/headless.h"

namespace scrivex {
namespace {

using CK = ControlKind;

// tabIndex deliberately differs from table order: txtName, chkA, cmdOK, cmdCancel.
const ControlSpec kControls[] = {
    {CK::CommandButton, "cmdOK", -1, "", 6, 2, 3, 10, "OK", -1, -1, 2, cf::Default},
    {CK::Label, "lblName", -1, "", 1, 2, 1, 8, "&Name:", -1, -1, 0},
    {CK::TextBox, "txtName", -1, "", 1, 10, 1, 20, "", -1, -1, 0},
    {CK::CheckBox, "chkA", -1, "", 3, 2, 1, 12, "&Alpha", -1, -1, 1},
    {CK::CommandButton, "cmdCancel", -1, "", 6, 14, 3, 10, "Cancel", -1, -1, 3, cf::Cancel},
    {CK::CheckBox, "chkHidden", -1, "", 4, 2, 1, 12, "Hidden", -1, -1, 1, cf::Hidden},
    {CK::OptionButton, "optX", 0, "", 3, 20, 1, 8, "X", -1, -1, 4, cf::NoTabStop},
    {CK::OptionButton, "optX", 1, "", 4, 20, 1, 8, "Y", -1, -1, 5, cf::NoTabStop},
};

// The focus reactions, the button clicks and Form_Unload write to the same log, so a test can
// check the order of events across them as well as the events themselves.
struct TestForm : Form {
    std::vector<std::string> log;
    int loads = 0;
    int cancelUnload = 0;
    TestForm() : Form("frmTest") {
        setCaption("Test");
        addControls(kControls);
        move({2, 5, 12, 40});
        for (const char* n : {"txtName", "chkA", "cmdOK", "cmdCancel"}) {
            Control& c = *find(n);
            // A copy that the reactions capture by value, because they run long after this loop
            // variable is gone.
            std::string name = n;
            c.onGotFocus = [this, name](int) { log.push_back("got " + name); };
            c.onLostFocus = [this, name](int) { log.push_back("lost " + name); };
        }
        get<CommandButton>("cmdOK").onClick = [this](int) { log.push_back("OK"); };
        get<CommandButton>("cmdCancel").onClick = [this](int) { log.push_back("Cancel"); };
    }
    void Form_Load() override { ++loads; }
    void Form_Unload(int& cancel) override {
        // Logged before the answer is given, so a refused unload leaves an entry too.
        log.push_back("unload");
        cancel = cancelUnload;
    }
};

struct FormsTest : ::testing::Test {
    Headless h;
    TestForm& show() {
        TestForm& f = h.app().form<TestForm>();
        h.run([&] { f.show(); });
        // Showing moves the focus to the first control, which logs an entry; tests that start here
        // see just what their own keys cause.
        f.log.clear();
        return f;
    }
};

TEST_F(FormsTest, LookupIgnoresCaseAndMisspeltNamesAreProgrammingErrors) {
    TestForm& f = show();
    EXPECT_EQ(f.find("TXTNAME"), f.find("txtName"));
    // Compares the addresses of the two captions, not their text, so it holds only if both lookups
    // reach the same element.
    EXPECT_EQ(&f.get<OptionButton>("OPTx", 1).caption(), &f.find("optX", 1)->caption());
    // Turns the outcome into a string: a lookup that wrongly succeeds gives "no error" and shows
    // up as a mismatch. Other exception types pass through and fail the test.
    auto messageOf = [&](auto&& fn) {
        try {
            fn();
        } catch (const ProgrammingError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // optX exists with elements 0 and 1, so the message blames the index; an unknown name gets the
    // shorter text below.
    EXPECT_EQ(messageOf([&] { f.get<OptionButton>("optX", 7); }),
              "frmTest: no control optX(7) (no such element)");
    EXPECT_EQ(messageOf([&] { f.get<Label>("lblNothing"); }), "frmTest: no control lblNothing");
    EXPECT_EQ(messageOf([&] { f.get<Label>("txtName"); }),
              "frmTest: control txtName is of another kind");
    EXPECT_EQ(messageOf([&] { f.menu("mnuNothing"); }), "frmTest: no menu item mnuNothing");
    // None of them reached the user as an error box.
    EXPECT_TRUE(h.dialogs().empty());
}

// Tables that contradict themselves fail when the window is built.
TEST(FormTables, DuplicateNamesAndMissingContainersFailTheBuildOfTheWindow) {
    Form f("frmBad");
    // The names differ only in case and neither has an array index, so they clash. The optX pair
    // in kControls may share a name because its indexes are 0 and 1.
    const ControlSpec twice[] = {{CK::Label, "lblA", -1, "", 0, 0, 1, 5},
                                 {CK::Label, "LBLA", -1, "", 1, 0, 1, 5}};
    EXPECT_THROW(f.addControls(twice), ProgrammingError);
    const ControlSpec orphan[] = {{CK::Label, "lblB", -1, "fraNone", 0, 0, 1, 5}};
    EXPECT_THROW(f.addControls(orphan), ProgrammingError);
    // The second mnuFile sits one level below the first: a different level does not make a
    // repeated name acceptable.
    const MenuSpec menuTwice[] = {{0, "mnuFile", -1, "&File"}, {1, "mnuFile", -1, "&Again"}};
    EXPECT_THROW(f.setMenu(menuTwice), ProgrammingError);
    // An item at level 1 with no title at level 0 before it has no menu to belong to.
    const MenuSpec headless[] = {{1, "mnuLost", -1, "&Lost"}};
    EXPECT_THROW(Form("frmBad2").setMenu(headless), ProgrammingError);
}

TEST_F(FormsTest, ShowFocusesFirstInTabOrderAndTabFollowsTabIndex) {
    TestForm& f = h.app().form<TestForm>();
    h.run([&] { f.show(); });
    // txtName is third in the table but has tabIndex 0. lblName has 0 as well, but a label does
    // not take the focus.
    EXPECT_EQ(f.activeControl(), f.find("txtName"));
    f.log.clear();
    h.press(key::Tab);
    h.press(key::Tab);
    h.press(key::Tab);
    h.press(key::Tab);  // wraps over the hidden box and the option buttons without tab stop
    // One step backwards from txtName wraps to cmdCancel (3), passing over the option buttons at 4
    // and 5. The five moves log a "lost" and a "got" entry apiece, ten in total.
    h.press(keyOf(key::Tab, true));
    std::vector<std::string> want = {
        "lost txtName",  "got chkA",       "lost chkA",   "got cmdOK",    "lost cmdOK",
        "got cmdCancel", "lost cmdCancel", "got txtName", "lost txtName", "got cmdCancel"};
    EXPECT_EQ(f.log, want);
}

TEST_F(FormsTest, EnterAndEscReachDefaultAndCancelButtons) {
    struct Case {
        const char* focus;
        int key;
        const char* expect;
    };
    const Case cases[] = {
        {"txtName", key::Enter, "OK"},       {"chkA", key::Enter, "OK"},
        {"cmdCancel", key::Enter, "Cancel"},  // a focused button takes Enter itself
        {"txtName", key::Escape, "Cancel"},  {"cmdOK", key::Escape, "Cancel"},
    };
    TestForm& f = show();
    for (const Case& c : cases) {
        f.find(c.focus)->setFocus();
        // Cleared after setFocus, so the single entry expected below also proves that the key
        // moved no focus.
        f.log.clear();
        h.press(c.key);
        ASSERT_EQ(f.log.size(), 1u) << c.focus << " " << c.key;
        EXPECT_EQ(f.log[0], c.expect) << c.focus << " " << c.key;
    }
    f.get<CommandButton>("cmdOK").setEnabled(false);
    // The last case left the focus on cmdOK. It moves to txtName before the log is cleared, so
    // that Enter is tested from a control that leaves it to the default button.
    f.find("txtName")->setFocus();
    f.log.clear();
    h.press(key::Enter);
    EXPECT_TRUE(f.log.empty());
}

TEST_F(FormsTest, AltLetterOnLabelFocusesNextControlAndOnCheckBoxToggles) {
    TestForm& f = show();
    // Starts away from txtName, so the focus has to move for the next check to hold.
    f.find("cmdCancel")->setFocus();
    h.press(altKey('n'));
    EXPECT_EQ(f.activeControl(), f.find("txtName"));
    h.press(altKey('a'));
    EXPECT_EQ(f.activeControl(), f.find("chkA"));
    // One key press both focuses the box and toggles it, from 0 to 1.
    EXPECT_EQ(f.get<CheckBox>("chkA").value(), 1);
}

TEST_F(FormsTest, KeyDownAndKeyPressCanSwallowOrChangeKeys) {
    TestForm& f = show();
    auto& box = f.get<TextBox>("txtName");
    box.onKeyDown = [](int, int& code, int) {
        // The code names the key, not the character, so this swallows "x" as well as "X". Of the
        // text typed below, both are lost, "a" becomes "b" and the rest arrives unchanged.
        if (code == 'X') code = 0;
    };
    box.onKeyPress = [](int, int& ascii) {
        if (ascii == 'a') ascii = 'b';
    };
    // Punctuation and accented letters have no key code of their own; a KeyDown reaction
    // that swallows nothing must let them through.
    h.type("xaXc.,\x82");
    EXPECT_EQ(box.text(), "bc.,\x82");
}

TEST_F(FormsTest, UnloadCancelKeepsWindowAndLaterLoadIsFresh) {
    TestForm& f = show();
    f.cancelUnload = 1;
    h.press(keyOf(key::F(4), false, true));
    EXPECT_TRUE(f.loaded());
    EXPECT_TRUE(f.visible());
    EXPECT_EQ(f.log, std::vector<std::string>{"unload"});
    f.cancelUnload = 0;
    h.press(keyOf(key::F(4), false, true));
    // The form behind f is gone by now, so the checks go through the application and f must not be
    // used again.
    EXPECT_FALSE(h.app().isLoaded<TestForm>());
    EXPECT_TRUE(h.app().zOrder().empty());
    TestForm& again = h.app().form<TestForm>();
    // loads is a member that starts at 0, so 1 means a new object whose Form_Load ran once; the
    // old object would show 2.
    EXPECT_EQ(again.loads, 1);
    EXPECT_FALSE(again.visible());
}

TEST_F(FormsTest, WindowUnloadingItselfInsideItsReactionIsSafe) {
    TestForm& f = show();
    // Enter in txtName reaches this through the default button. Were the form destroyed inside
    // unload(), the next line and the running reaction itself would use freed memory.
    f.get<CommandButton>("cmdOK").onClick = [&f](int) {
        f.unload();
        f.log.push_back("after");  // the object lives until the loop is back at the top
    };
    h.press(key::Enter);
    EXPECT_FALSE(h.app().isLoaded<TestForm>());
}

TEST_F(FormsTest, InjectedLoadFailureRaisesOnceAndLeavesNothingLoaded) {
    h.injectLoadFailure("frmTest", 7);
    try {
        h.app().form<TestForm>();
        // FAIL returns from the test instead of throwing, so the catch below cannot hide it.
        FAIL() << "load should fail";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.number(), 7);
    }
    EXPECT_FALSE(h.app().isLoaded<TestForm>());
    // The injected failure is used up by the first attempt, so the same call now succeeds with a
    // fresh object.
    EXPECT_EQ(h.app().form<TestForm>().loads, 1);
}

// A window draws with the colour table and reaches the timers of the application that loaded
// it, even while another application was made after it.
TEST_F(FormsTest, WindowUsesTheApplicationThatLoadedIt) {
    TestForm& f = show();
    Headless other;
    // The two applications get different colours for the same entry, so the colour on the screen
    // tells which table was used.
    other.app().appearance().set(look::ButtonFg, 12);
    h.app().appearance().set(look::ButtonFg, 1);
    // The buttons were already drawn by show(); they have to be drawn again before their cell is
    // read.
    h.app().invalidate();
    h.runUntilIdle();
    Point ok = h.find("OK");
    ASSERT_GE(ok.row, 0);
    EXPECT_EQ(h.cell(ok.row, ok.col).fg, 1);
    EXPECT_EQ(&f.app(), &h.app());

    const ControlSpec late[] = {{CK::Timer, "tmrLate", -1, "", 0, 0, 0, 0}};
    f.addControls(late);
    auto& timer = f.get<Timer>("tmrLate");
    int ticks = 0;
    timer.onTimer = [&](int) { ++ticks; };
    timer.setInterval(100);
    // At an interval of 100, five ticks would arrive here if the timer hung on the newer
    // application.
    other.advance(500);
    EXPECT_EQ(ticks, 0);
    // 250 covers the ticks due at 100 and 200; the third is not due until 300.
    h.advance(250);
    EXPECT_EQ(ticks, 2);
}

TEST(FormWithoutApplication, UsingTheApplicationBeforeLoadingIsALogicError) {
    TestForm f;
    // attachedApp() can be asked at any time and gives null before loading, whereas app() throws.
    EXPECT_EQ(f.attachedApp(), nullptr);
    EXPECT_THROW(f.app(), ProgrammingError);
}

}  // namespace
}  // namespace scrivex
