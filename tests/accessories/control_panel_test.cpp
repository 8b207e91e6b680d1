/*
 * Tests the colour settings panel against real settings files in a temporary current directory.
 * The panel edits the application's appearance table in place, while controlPanelState() keeps the
 * values to go back to and a flag for unsaved changes. A test usually writes a file, loads or
 * opens the panel, works its controls, and then compares the table, the file and the recorded
 * dialogs. The application is created on first use, and answers to message boxes are registered
 * before the action that opens them. Tests that loop over cases clear the state and drop the
 * application where a case needs a fresh start.
 */
#include "accessories/controlpanel/control_panel.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "accessories/control_panel_fixture.h"
#include "platform/forms/application.h"
#include "platform/forms/msgbox.h"
#include "support/headless.h"
#include "support/temp_folder.h"

namespace scrivex {
namespace {

using testing::crlfLines;
using testing::readBytes;
using testing::settingsText;
using testing::TempCwd;
using testing::writeBytes;

using Entries = std::array<int, look::Count>;

// A look that differs from the built-in one in every colour it can, both switches flipped.
constexpr std::array<int, 19> kSaved = {12, 1,  14, 0, 9,  4,  14, 178, 7, 3,
                                        15, 15, 1,  8, 11, -1, 5,  14,  1};

// Both texts are compared exactly, including the leading space and the three inner spaces of the
// title.
const char* const kQuestion = "Save current settings in Scrivex.INI file?";
const char* const kQuestionTitle = " Scrivex   Control Panel";

class ControlPanelTest : public ::testing::Test {
  protected:
    // The panel state lives for the whole run; each test is a run of its own.
    void SetUp() override { controlPanelState() = {}; }

    // Creates the application on the first call. After h_.reset() the next call creates a new one
    // with its own appearance table, which is how a test imitates another start of the program.
    Headless& h() {
        if (!h_) h_ = std::make_unique<Headless>();
        return *h_;
    }
    ScreenAppearance& table() { return h().app().appearance(); }
    // Copies the table into an array so that a whole look can be compared in one step. It holds 18
    // entries; the settings file adds a 19th line for the wallpaper's list position.
    Entries entries() {
        Entries e{};
        for (int i = 0; i < look::Count; ++i) e[i] = table().get(i);
        return e;
    }
    void setEntries(const Entries& e) {
        for (int i = 0; i < look::Count; ++i) table().set(i, e[i]);
    }
    bool loaded() { return h().app().isLoaded<frmControlPanel>(); }

    // Loads the panel hidden, as start-up does.
    frmControlPanel& load() {
        frmControlPanel* f = nullptr;
        h().run([&] { f = &h().app().form<frmControlPanel>(); });
        return *f;
    }
    // Shows it, as "&Change Colours" does (loading it when it is not).
    frmControlPanel& open() {
        frmControlPanel* f = nullptr;
        // form<>() loads the panel if needed and show() makes it visible; load() above stops after
        // the first step.
        h().run([&] {
            f = &h().app().form<frmControlPanel>();
            f->show();
        });
        return *f;
    }
    void press(frmControlPanel& f, const char* button) {
        h().run([&] { f.get<CommandButton>(button).press(); });
    }
    void selectElement(frmControlPanel& f, int position) {
        h().run([&] { f.get<ListBox>("lstColorElement").setListIndex(position); });
    }
    PictureBox& swatch(frmControlPanel& f, bool fore, int k) {
        return f.get<PictureBox>(fore ? "picFColor" : "picBColor", k);
    }
    void clickSwatch(frmControlPanel& f, bool fore, int k) {
        const Rect r = swatch(f, fore, k).screenRect();
        // Clicks the second column of the swatch, which is still inside it because a swatch is at
        // least two cells wide.
        h().click(r.top, r.left + 1);
    }
    // The swatches of a frame that are tab stops: the panel keeps exactly the marked one.
    std::vector<int> tabStops(frmControlPanel& f, bool fore) {
        std::vector<int> out;
        // Checks all 16 colours, so a stale tab stop left on an earlier swatch shows up as an
        // extra number in the result.
        for (int k = 0; k < 16; ++k) {
            if (swatch(f, fore, k).tabStop()) out.push_back(k);
        }
        return out;
    }
    // Whether swatch k shows the corner marks "┌┐" over "└┘" on the screen.
    bool showsMark(frmControlPanel& f, bool fore, int k) {
        const Rect r = swatch(f, fore, k).screenRect();
        // The screen cells hold code page 437 values, in which these four are the single-line
        // corners. All four must match.
        return h().cell(r.top, r.left).ch == 0xDA && h().cell(r.top, r.left + 1).ch == 0xBF &&
               h().cell(r.top + 1, r.left).ch == 0xC0 && h().cell(r.top + 1, r.left + 1).ch == 0xD9;
    }
    // Answers the next message box by pressing its button with this caption (no "&").
    void answer(const std::string& label) {
        // The label is captured by value because the handler runs later, when the caller's string
        // may be gone.
        h().whenModal([label](Form& top) {
            for (const auto& c : top.controls()) {
                std::string caption;
                for (char ch : c->caption()) {
                    if (ch != '&') caption += ch;
                }
                if (c->kind() == ControlKind::CommandButton && caption == label) {
                    // Returns straight after the press, so the walk over the controls does not go
                    // on once the box has been answered.
                    static_cast<CommandButton&>(*c).press();
                    return;
                }
            }
            ADD_FAILURE() << "no button " << label << " in " << top.caption();
        });
    }

    TempCwd cwd_;  // made before the application and removed after it
    std::unique_ptr<Headless> h_;
};

// --- Loading ---

TEST_F(ControlPanelTest, FirstStartWithoutSettingsFileKeepsTheLookWithDefaultWallpaper) {
    // Desktop background 4 differs from the built-in 1, so falling back to the built-in look
    // instead of keeping the present one would be noticed.
    Entries before = ScreenAppearance::builtIn();
    before[look::DesktopBg] = 4;
    before[look::Wallpaper] = 178;
    setEntries(before);
    frmControlPanel& f = load();

    EXPECT_TRUE(h().dialogs().empty());
    EXPECT_FALSE(f.visible());
    Entries expected = before;
    // With no file the wallpaper goes to list position 0, whose table entry is 176; the 178 set
    // above is replaced.
    expected[look::Wallpaper] = 176;
    EXPECT_EQ(entries(), expected);
    EXPECT_EQ(f.get<ComboBox>("cboWallpaper").listIndex(), 0);
    // The two columns keep different things for the wallpaper: the accepted column has the list
    // position, 0, and the column from before loading has the table's old entry, 178.
    EXPECT_EQ(controlPanelState().saved[kAcceptedColumn][kWallpaperRow], 0);
    EXPECT_EQ(controlPanelState().saved[kBeforeLoadColumn][look::Wallpaper], 178);
    EXPECT_FALSE(controlPanelState().changed);
    EXPECT_FALSE(controlPanelState().restoring);
    // Loading alone must not create the file.
    EXPECT_FALSE(std::filesystem::exists("Scrivex.ini"));
}

TEST_F(ControlPanelTest, LoadingAppliesTheFileAndLine19DecidesTheWallpaper) {
    struct Case {
        int line8, line19, entry7;
    };
    const Case cases[] = {{178, 0, 176}, {176, 3, 2}, {2, 7, 10}};
    for (const Case& c : cases) {
        // The state is cleared and the old application dropped before the new file is read, so
        // nothing from the previous case reaches this one.
        SetUp();
        h_.reset();
        std::array<int, 19> values = kSaved;
        values[7] = c.line8;
        values[18] = c.line19;
        writeBytes("Scrivex.ini", settingsText(values));
        frmControlPanel& f = load();

        Entries expected{};
        for (int i = 0; i < look::Count; ++i) expected[i] = values[i];
        expected[look::Wallpaper] = c.entry7;
        EXPECT_EQ(entries(), expected) << "line 19 = " << c.line19;
        EXPECT_EQ(f.get<ComboBox>("cboWallpaper").listIndex(), c.line19);
        // Loading "Window" does not move the focus to the wallpaper list.
        EXPECT_FALSE(f.get<ComboBox>("cboWallpaper").hasFocus());
        // Ticked exactly when the switch is on: 3-D on (-1), shadow off (0) in kSaved.
        EXPECT_EQ(f.get<CheckBox>("chkThreeD").value(), 1);
        EXPECT_EQ(f.get<CheckBox>("chkShadow").value(), 0);
        EXPECT_FALSE(controlPanelState().changed);
        EXPECT_TRUE(h().dialogs().empty());
    }
}

TEST_F(ControlPanelTest, RefusedShortOrDamagedFileFallsBackSilently) {
    // Builds a file that is right except for one value, so a refusal can only be due to that
    // value.
    auto with = [](int row, int value) {
        std::array<int, 19> v = kSaved;
        v[row] = value;
        return settingsText(v);
    };
    std::string eighteen = settingsText(kSaved);
    eighteen.resize(eighteen.rfind(" 1 \r\n"));
    // The cases step just outside what is accepted: colours end at 15, a switch is 0 or -1, a
    // wallpaper character ends at 255 and a list position runs from 0 to 7. The garbage string is
    // given its length of 9 because it holds a zero byte that would otherwise end it.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"colour 16", with(look::DesktopBg, 16)},
        {"switch 1", with(look::Shadow, 1)},
        {"wallpaper character 256", with(look::Wallpaper, 256)},
        {"wallpaper position 8", with(kWallpaperRow, 8)},
        {"wallpaper position -1", with(kWallpaperRow, -1)},
        {"18 values", eighteen},
        {"number beyond 16 bits", with(look::MenuBg, 70000)},
        {"number beyond a double", " 1e400 \r\n" + settingsText(kSaved)},
        {"binary garbage", std::string("\x01\xff\x00zz,,\n\r", 9)},
        {"empty", ""},
    };
    // Title background 2 is not in kSaved, so a refused file that was applied in part would show.
    // As with a missing file, only the wallpaper changes, from 2 to 176.
    Entries before = ScreenAppearance::builtIn();
    before[look::TitleBg] = 2;
    before[look::Wallpaper] = 2;
    Entries expected = before;
    expected[look::Wallpaper] = 176;
    for (const auto& c : cases) {
        SetUp();
        h_.reset();
        // Must come after the reset, since the table belongs to the application that this call
        // creates.
        setEntries(before);
        writeBytes("Scrivex.ini", c.text);
        frmControlPanel& f = load();
        EXPECT_EQ(entries(), expected) << c.what;
        EXPECT_EQ(f.get<ComboBox>("cboWallpaper").listIndex(), 0) << c.what;
        EXPECT_TRUE(h().dialogs().empty()) << c.what;
        EXPECT_FALSE(controlPanelState().changed) << c.what;
    }
}

TEST_F(ControlPanelTest, CentresByTruncatingAndShowsTheLayout) {
    frmControlPanel& f = open();
    // The panel is centred: (80 - 60) / 2 = 10 and (25 - 17) / 2 = 4.
    EXPECT_EQ(f.left(), 10);
    EXPECT_EQ(f.top(), 4);
    EXPECT_EQ(f.width(), 60);
    EXPECT_EQ(f.height(), 17);
    EXPECT_EQ(f.caption(), "Scrivex Control Panel");
    for (const char* text :
         {"Scrivex Control Panel", "Screen Element:", "AccessKey", "ForeColor", "Three Dimensional",
          "Window Shadow", "Wallpaper:", "Default", "Cancel"}) {
        EXPECT_NE(h().find(text).row, -1) << text;
    }
    // Without this reset, make_unique would build the second application while the first was still
    // alive, because the assignment destroys the old one only afterwards.
    h_.reset();
    controlPanelState() = {};
    h_ = std::make_unique<Headless>(43, 81);
    frmControlPanel& g = open();
    EXPECT_EQ(g.left(), 10);  // (81 - 60) / 2 truncated
    // (43 - 17) / 2 = 13.
    EXPECT_EQ(g.top(), 13);
}

// --- Elements, swatches and marks ---

TEST_F(ControlPanelTest, ElementsWithoutBackgroundHideTheBackColorFrame) {
    frmControlPanel& f = open();
    const Entries e = entries();
    Label& sample = f.get<Label>("lblSample");
    for (int pos = 0; pos < 9; ++pos) {
        selectElement(f, pos);
        // The map gives the foreground entry of a list position, and the background entry is the
        // one just before it. For "Desktop" at position 3 these are entries 6 and 5.
        const int entry = frmControlPanel::kElementMap[pos];
        // Positions 0, 2 and 4 have a foreground only. For them the sample takes the window's own
        // background, and the hidden frame falls back to swatch 0 as its mark and tab stop.
        const bool hasBack = pos != 0 && pos != 2 && pos != 4;
        EXPECT_EQ(f.get<Frame>("fraBC").visible(), hasBack) << pos;
        EXPECT_EQ(h().find("BackColor").row != -1, hasBack) << pos;
        EXPECT_EQ(sample.foreColor(), e[entry]) << pos;
        EXPECT_EQ(sample.backColor(), hasBack ? e[entry - 1] : f.backColor()) << pos;
        EXPECT_EQ(controlPanelState().markedFore, e[entry]) << pos;
        EXPECT_EQ(controlPanelState().markedBack, hasBack ? e[entry - 1] : 0) << pos;
        EXPECT_EQ(tabStops(f, true), std::vector<int>{e[entry]}) << pos;
        EXPECT_EQ(tabStops(f, false), std::vector<int>{hasBack ? e[entry - 1] : 0}) << pos;
        EXPECT_TRUE(showsMark(f, true, e[entry])) << pos;
        if (hasBack) {
            EXPECT_TRUE(showsMark(f, false, e[entry - 1])) << pos;
        }
    }
    // Going through the elements only reads the table, so it must not count as a change.
    EXPECT_EQ(entries(), e);
    EXPECT_FALSE(controlPanelState().changed);
}

TEST_F(ControlPanelTest, ArrowKeysRunRoundTheSwatches) {
    struct Case {
        bool fore;
        int start;
        int keyCode;
        int marked;
    };
    // The swatches stand in two rows of eight. Up and Down switch rows and keep the column, so
    // both lead from 3 to 11 or back. Left and Right step by one through all 16 and wrap, from 7
    // to 8 across the rows and from 15 to 0 at the end.
    const Case cases[] = {
        {true, 3, key::Up, 11},    {true, 11, key::Up, 3},   {true, 12, key::Down, 4},
        {true, 4, key::Down, 12},  {true, 7, key::Right, 8}, {true, 15, key::Right, 0},
        {true, 0, key::Left, 15},  {true, 8, key::Left, 7},  {false, 15, key::Right, 0},
        {false, 0, key::Left, 15}, {false, 5, key::Up, 13},
    };
    frmControlPanel& f = open();
    selectElement(f, 3);  // "Desktop": foreground entry 6, background entry 5
    for (const Case& c : cases) {
        const int entry = c.fore ? look::DesktopFg : look::DesktopBg;
        // The colour is put straight into the table, so the panel has to be told to read it again
        // before the swatch gets the focus; otherwise the mark would still be on the previous
        // case's colour.
        h().run([&] {
            table().set(entry, c.start);
            f.get<ListBox>("lstColorElement").fireClick();  // marks the start swatch
            swatch(f, c.fore, c.start).setFocus();
        });
        // Cleared after the preparation, so the flag checked below can only come from the key
        // press.
        controlPanelState().changed = false;
        h().press(c.keyCode);
        SCOPED_TRACE(::testing::Message() << (c.fore ? "fore " : "back ") << c.start);
        EXPECT_EQ(table().get(entry), c.marked);
        EXPECT_EQ(tabStops(f, c.fore), std::vector<int>{c.marked});
        EXPECT_TRUE(showsMark(f, c.fore, c.marked));
        EXPECT_FALSE(showsMark(f, c.fore, c.start));
        EXPECT_TRUE(swatch(f, c.fore, c.marked).hasFocus());
        // No terminal caret over the focused swatch's mark.
        EXPECT_EQ(h().screen().caretShown(), std::nullopt);
        Label& sample = f.get<Label>("lblSample");
        EXPECT_EQ(c.fore ? sample.foreColor() : sample.backColor(), c.marked);
        EXPECT_TRUE(controlPanelState().changed);
    }
    // Other keys on a swatch change nothing.
    controlPanelState().changed = false;
    const Entries e = entries();
    for (int code : {key::Home, key::End, key::PageDown, int('A')}) h().press(code);
    EXPECT_EQ(entries(), e);
    EXPECT_FALSE(controlPanelState().changed);
}

TEST_F(ControlPanelTest, MouseChoosesColoursAndTabReachesTheMarkedSwatch) {
    frmControlPanel& f = open();
    selectElement(f, 8);  // "Title Bar": foreground entry 17, background entry 16
    clickSwatch(f, true, 9);
    clickSwatch(f, false, 6);
    EXPECT_EQ(table().get(look::TitleFg), 9);
    EXPECT_EQ(table().get(look::TitleBg), 6);
    EXPECT_TRUE(showsMark(f, true, 9));
    EXPECT_TRUE(showsMark(f, false, 6));
    // The mark's own colour depends on the swatch under it: white (15) on colour 6 and black (0)
    // on colour 9, so that it can be seen on both.
    EXPECT_EQ(
        h().cell(swatch(f, false, 6).screenRect().top, swatch(f, false, 6).screenRect().left).fg,
        15);
    EXPECT_EQ(
        h().cell(swatch(f, true, 9).screenRect().top, swatch(f, true, 9).screenRect().left).fg, 0);
    EXPECT_EQ(f.get<Label>("lblSample").foreColor(), 9);
    EXPECT_EQ(f.get<Label>("lblSample").backColor(), 6);
    EXPECT_TRUE(controlPanelState().changed);

    // Tab from the list reaches each frame at its marked swatch; the frame shows the cue.
    h().run([&] { f.get<ListBox>("lstColorElement").setFocus(); });
    // One Tab is enough to get from the list to swatch 9, because the unmarked swatches are not
    // tab stops.
    h().press(key::Tab);
    EXPECT_TRUE(swatch(f, true, 9).hasFocus());
    // The asterisk follows the focus: it appears on the frame that holds it and must be taken off
    // again when the focus leaves, as the two Tabs below check.
    EXPECT_EQ(f.get<Frame>("fraFC").caption(), "* &ForeColor");
    EXPECT_EQ(f.get<Frame>("fraBC").caption(), "&BackColor");
    h().press(key::Tab);
    EXPECT_TRUE(swatch(f, false, 6).hasFocus());
    EXPECT_EQ(f.get<Frame>("fraFC").caption(), "&ForeColor");
    EXPECT_EQ(f.get<Frame>("fraBC").caption(), "* &BackColor");
    h().press(key::Tab);
    EXPECT_TRUE(f.get<CheckBox>("chkThreeD").hasFocus());
    EXPECT_EQ(f.get<Frame>("fraBC").caption(), "&BackColor");
}

// --- OK, Cancel, Default and the closing question ---

TEST_F(ControlPanelTest, OkWritesTheTableInTheSettingsForm) {
    frmControlPanel& f = open();
    clickSwatch(f, true, 7);  // "AccessKey" is selected: entry 0 becomes 7
    // Changes the remaining kinds of setting too, so that one save covers a colour, both switches
    // and the wallpaper.
    h().run([&] {
        f.get<CheckBox>("chkThreeD").setValue(1);
        f.get<CheckBox>("chkShadow").setValue(0);
        f.get<ComboBox>("cboWallpaper").setListIndex(7);
    });
    EXPECT_TRUE(f.get<ComboBox>("cboWallpaper").hasFocus());  // "Window" takes the focus
    press(f, "cmdOK");

    Entries expected = ScreenAppearance::builtIn();
    expected[look::AccessKeyFg] = 7;
    // A ticked box is stored as -1 and an empty one as 0, while the check box itself uses 1 and 0.
    expected[look::ThreeD] = -1;
    expected[look::Shadow] = 0;
    expected[look::Wallpaper] = 10;
    EXPECT_EQ(entries(), expected);
    std::vector<int> lines(expected.begin(), expected.end());
    lines.push_back(7);
    const std::string bytes = readBytes("Scrivex.ini");
    EXPECT_EQ(bytes, settingsText(lines));
    const std::vector<std::string> fileLines = crlfLines(bytes);
    ASSERT_EQ(fileLines.size(), 19u);
    // A number that is not negative has a space where the minus sign would stand, and both kinds
    // end in a space, hence " 7 " and "-1 ".
    EXPECT_EQ(fileLines[0], " 7 ");
    EXPECT_EQ(fileLines[15], "-1 ");
    EXPECT_TRUE(h().dialogs().empty());
    // Once saved, the settings no longer count as changed, so the panel closes without asking.
    EXPECT_FALSE(loaded());
    EXPECT_FALSE(controlPanelState().changed);

    // Showing it again loads it again and reads what was saved.
    controlPanelState() = {};
    // The built-in look is put back first, so the expected values can only come from the file just
    // written.
    setEntries(ScreenAppearance::builtIn());
    frmControlPanel& g = open();
    EXPECT_EQ(entries(), expected);
    EXPECT_EQ(g.get<ComboBox>("cboWallpaper").listIndex(), 7);
}

TEST_F(ControlPanelTest, CancelRestoresEveryEntryWithoutAsking) {
    writeBytes("Scrivex.ini", settingsText(kSaved));
    frmControlPanel& f = open();
    const Entries accepted = entries();
    for (int pos = 1; pos < 9; ++pos) {
        // These elements have no background swatch to click. Position 0 has none either and is
        // handled after the loop with a foreground click alone.
        if (pos == 2 || pos == 4) continue;
        selectElement(f, pos);
        clickSwatch(f, true, 13);
        clickSwatch(f, false, 2);
    }
    selectElement(f, 0);
    clickSwatch(f, true, 1);
    h().run([&] {
        f.get<CheckBox>("chkThreeD").setValue(0);
        f.get<CheckBox>("chkShadow").setValue(1);
        f.get<ComboBox>("cboWallpaper").setListIndex(4);
    });
    // Stops here if the edits had no effect, since the comparison after Cancel would then prove
    // nothing.
    ASSERT_NE(entries(), accepted);
    press(f, "cmdCancel");

    EXPECT_EQ(entries(), accepted);
    // The accepted column still has the file's list position, 1, although position 4 was chosen in
    // between.
    EXPECT_EQ(controlPanelState().saved[kAcceptedColumn][kWallpaperRow], 1);
    EXPECT_TRUE(h().dialogs().empty());
    EXPECT_FALSE(loaded());
    EXPECT_FALSE(controlPanelState().changed);
    // Putting the controls back must not leave the panel in its restoring state or count as a new
    // change.
    EXPECT_FALSE(controlPanelState().restoring);
    EXPECT_EQ(readBytes("Scrivex.ini"), settingsText(kSaved));
}

TEST_F(ControlPanelTest, ClosingAsksOnlyWhenSomethingChanged) {
    frmControlPanel& quiet = open();
    h().run([&] { quiet.unload(); });
    EXPECT_TRUE(h().dialogs().empty());
    EXPECT_FALSE(loaded());

    struct Case {
        const char* answer;
        bool staysOpen;
        int entry5;      // desktop background afterwards
        bool fileSaved;  // "Scrivex.ini" holds the change
    };
    // Cancel keeps both the window and the edit, No goes back to background 1, and Yes keeps 4 and
    // writes it. Yes comes last because it leaves the table changed for whatever follows.
    const Case cases[] = {
        {"Cancel", true, 4, false}, {"No", false, 1, false}, {"Yes", false, 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // With no file at the start of a case, its existence afterwards tells whether this case
        // saved.
        std::filesystem::remove("Scrivex.ini");
        frmControlPanel& f = open();
        selectElement(f, 3);
        clickSwatch(f, false, 4);
        const std::size_t before = h().dialogs().size();
        answer(c.answer);
        bool unloaded = false;
        // unload() returns false when the answer keeps the panel open, so the result is compared
        // with the loaded state as well.
        h().run([&] { unloaded = f.unload(); });

        ASSERT_EQ(h().dialogs().size(), before + 1);
        const DialogRecord& q = h().dialogs().back();
        EXPECT_EQ(q.text, kQuestion);
        EXPECT_EQ(q.title, kQuestionTitle);
        EXPECT_EQ(q.buttons.size(), 3u);
        EXPECT_EQ(unloaded, !c.staysOpen);
        EXPECT_EQ(loaded(), c.staysOpen);
        EXPECT_EQ(table().get(look::DesktopBg), c.entry5);
        EXPECT_EQ(std::filesystem::exists("Scrivex.ini"), c.fileSaved);
        // Index 5 is the file's sixth line, the desktop background.
        if (c.fileSaved) {
            EXPECT_EQ(crlfLines(readBytes("Scrivex.ini"))[5], " 4 ");
        }
        if (c.staysOpen) {
            EXPECT_TRUE(f.visible());
            // The panel has to be closed before the next case, and the cancel button does this
            // without a second question to answer.
            press(f, "cmdCancel");  // restores without asking
            EXPECT_EQ(table().get(look::DesktopBg), 1);
            EXPECT_FALSE(loaded());
        }
    }
}

// A file-size limit below the settings file's length makes the write fail even for root,
// whom permission bits do not stop.
TEST_F(ControlPanelTest, FailedSaveReportsAndKeepsTheOldFile) {
    const std::string old = settingsText(kSaved);
    writeBytes("Scrivex.ini", old);
    // Set only after the old file has been written, because the limit of 10 bytes applies to the
    // whole process and would have cut that write short too.
    testing_files::FileSizeLimit limit(10);
    ASSERT_TRUE(limit.ok());
    frmControlPanel& f = open();
    selectElement(f, 3);
    clickSwatch(f, true, 0);
    // The answers are used in the order the boxes appear. The failed save leaves the change
    // unsaved, so closing still has to ask about it.
    answer("OK");  // the error message
    answer("No");  // the closing question that follows
    press(f, "cmdOK");

    ASSERT_EQ(h().dialogs().size(), 2u);
    EXPECT_EQ(h().dialogs()[0].text,
              "Error writing to CONTROLP.INI file. Cannot save current settings.");
    EXPECT_EQ(h().dialogs()[0].title, "Control Panel");
    EXPECT_EQ(h().dialogs()[1].text, kQuestion);
    // The old file must be intact byte for byte, so a failed write may not leave it emptied or
    // half replaced.
    EXPECT_EQ(readBytes("Scrivex.ini"), old);
    EXPECT_EQ(table().get(look::DesktopFg), kSaved[look::DesktopFg]);  // No restored it
    EXPECT_FALSE(loaded());
}

TEST_F(ControlPanelTest, DefaultAppliesTheFactorySettingsAndKeepsTheWindowOpen) {
    std::array<int, 19> factory = kSaved;
    factory[7] = 254;  // line 8 loses to line 19
    factory[18] = 3;
    // The letter case differs from the "Scrivex.def" of the panel's messages, so on a file system
    // that tells cases apart the panel must find the file whatever its case.
    writeBytes("scrivex.DEF", settingsText(factory));
    frmControlPanel& f = open();
    const Entries accepted = entries();
    press(f, "cmdDefault");

    Entries expected{};
    for (int i = 0; i < look::Count; ++i) expected[i] = factory[i];
    expected[look::Wallpaper] = 2;
    EXPECT_EQ(entries(), expected);
    EXPECT_TRUE(f.visible());
    EXPECT_TRUE(h().dialogs().empty());
    // The check boxes are left as they were.
    EXPECT_EQ(f.get<CheckBox>("chkThreeD").value(), 0);
    // Applying the factory settings counts as an unsaved change, so closing asks, and No brings
    // back the look accepted on opening.
    answer("No");
    h().run([&] { f.unload(); });
    ASSERT_EQ(h().dialogs().size(), 1u);
    EXPECT_EQ(h().dialogs()[0].text, kQuestion);
    EXPECT_EQ(entries(), accepted);
}

TEST_F(ControlPanelTest, DefaultWithAnUnusableFileChangesNothing) {
    std::string eighteen = settingsText(kSaved);
    eighteen.resize(eighteen.rfind(" 1 \r\n"));
    std::array<int, 19> badColour = kSaved;
    badColour[16] = 16;  // the table would take lines 1 to 16 before refusing line 17
    std::array<int, 19> badPosition = kSaved;
    badPosition[18] = 8;
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"18 values", eighteen},
        {"colour 16 on line 17", settingsText(badColour)},
        {"wallpaper position 8", settingsText(badPosition)},
    };
    // One panel serves all the cases, which also shows that it stays usable after each refusal.
    frmControlPanel& f = open();
    const Entries e = entries();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes("Scrivex.def", c.text);
        // Earlier cases have left their records, so the new box is found by counting from here.
        const std::size_t before = h().dialogs().size();
        answer("OK");
        press(f, "cmdDefault");
        ASSERT_EQ(h().dialogs().size(), before + 1);
        EXPECT_EQ(h().dialogs().back().text, "Can't read factory settings file Scrivex.def.");
        EXPECT_EQ(h().dialogs().back().title, "Control Panel");
        EXPECT_EQ(entries(), e);
        EXPECT_FALSE(controlPanelState().changed);
        EXPECT_TRUE(f.visible());
    }
}

}  // namespace
}  // namespace scrivex
