// Menus: accelerators, title Click before drawing, keyboard and mouse menu mode, arrays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/caption_text.h"
#include "platform/forms/textbox.h"
#include "support/headless.h"

namespace scrivex {
namespace {

const MenuSpec kMenu[] = {
    {0, "mnuFile", -1, "&File"},
    {1, "mnuFileOpen", -1, "&Open...\tF3", accelF(3)},
    {1, "mnuFileSave", -1, "&Save\tCtrl+S", accelCtrl('S'), mf::Disabled},
    {1, "mnuFileSep", -1, "-"},
    {1, "mnuFileWrap", -1, "&Word Wrap", {}, mf::Checked},
    {1, "mnuFileRecent", 0, "1 first"},
    {0, "mnuEdit", -1, "&Edit"},
    {1, "mnuEditCut", -1, "Cu&t\tCtrl+X", accelCtrl('X')},
};

const ControlSpec kControls[] = {
    {ControlKind::TextBox, "txtEdit", -1, "", 0, 0, 5, 30, "", -1, -1, -1, cf::MultiLine},
};

struct MenuForm : Form {
    std::vector<std::string> log;
    bool enableSaveOnOpen = false;
    MenuForm() : Form("frmMenu") {
        setCaption("Menus");
        setMenu(kMenu);
        addControls(kControls);
        move({0, 0, 15, 60});
        for (const char* n :
             {"mnuFile", "mnuFileOpen", "mnuFileSave", "mnuFileWrap", "mnuEdit", "mnuEditCut"}) {
            std::string name = n;
            menu(n).onClick = [this, name](int) { log.push_back(name); };
        }
        menu("mnuFileRecent", 0).onClick = [this](int i) {
            log.push_back("recent" + std::to_string(i));
        };
        menu("mnuFile").onClick = [this](int) {
            log.push_back("mnuFile");
            if (enableSaveOnOpen) menu("mnuFileSave").setEnabled(true);
        };
    }
};

struct MenuTest : ::testing::Test {
    Headless h;
    MenuForm* f = nullptr;
    void SetUp() override {
        f = &h.app().form<MenuForm>();
        h.run([&] { f->show(); });
        f->log.clear();
    }
    TextBox& edit() { return f->get<TextBox>("txtEdit"); }
};

TEST_F(MenuTest, AcceleratorsRunEnabledItemsAndDisabledOnesSwallowTheKey) {
    h.press(key::F(3));
    h.press(ctrlKey('s'));  // disabled: nothing, and the text box does not see it either
    h.press(ctrlKey('x'));
    EXPECT_EQ(f->log, (std::vector<std::string>{"mnuFileOpen", "mnuEditCut"}));
    EXPECT_EQ(edit().text(), "");
    f->menu("mnuFileSave").setEnabled(true);
    h.press(ctrlKey('s'));
    EXPECT_EQ(f->log.back(), "mnuFileSave");
    f->menu("mnuFileOpen").setVisible(false);
    h.press(key::F(3));
    EXPECT_EQ(f->log.back(), "mnuFileSave");
}

TEST_F(MenuTest, TitleClickRunsBeforeItsMenuIsDrawn) {
    f->enableSaveOnOpen = true;
    h.press(altKey('f'));
    ASSERT_TRUE(f->menuOpen());
    EXPECT_EQ(f->log, std::vector<std::string>{"mnuFile"});
    Point save = h.find("Save");
    ASSERT_NE(save.row, -1);
    // Enabled by the Click: its letters are drawn in the menu colour, not the disabled one.
    EXPECT_EQ(h.cell(save.row, save.col + 1).fg, h.app().appearance().get(look::MenuFg));
}

TEST_F(MenuTest, DropDownShowsDisabledItemsKeyTextsChecksAndSeparators) {
    h.press(altKey('f'));
    Point open = h.find("Open...");
    Point save = h.find("Save");
    ASSERT_NE(open.row, -1);
    EXPECT_EQ(h.cell(save.row, save.col + 1).fg, h.app().appearance().get(look::DisabledFg));
    // Key texts end at the same column, one blank before the right edge.
    Point f3 = h.find("F3");
    Point ctrlS = h.find("Ctrl+S");
    EXPECT_EQ(f3.col + 2, ctrlS.col + 6);
    EXPECT_EQ(h.cell(f3.row, f3.col + 3).ch, 0xB3);
    EXPECT_EQ(h.cell(open.row + 3, open.col - 1).ch, 0xFB);  // Word Wrap is checked
    EXPECT_EQ(h.cell(open.row + 2, open.col - 2).ch, 0xC3);  // separator joins the border
    // Access letters in their own colour.
    EXPECT_EQ(h.cell(open.row, open.col).fg, h.app().appearance().get(look::AccessKeyFg));
}

// A caption longer than the screen (a long path in a recent-files entry) keeps the drop-down
// on the screen: the label is shortened keeping its access letter and its end, and the key
// texts stay where they belong.
TEST_F(MenuTest, ALabelWiderThanTheScreenIsShortenedAndTheKeyTextsStay) {
    std::string path = "/home";
    while (path.size() < 200) path += "/folder";
    path += "/last.txt";
    f->menu("mnuFileRecent", 0).setCaption("&1 " + path);
    h.press(altKey('f'));
    ASSERT_TRUE(f->menuOpen());
    Point f3 = h.find("F3");
    Point ctrlS = h.find("Ctrl+S");
    ASSERT_NE(f3.row, -1);
    EXPECT_EQ(f3.col + 2, 78);  // one blank before the right edge at column 79
    EXPECT_EQ(ctrlS.col + 6, 78);
    Point recent = h.find("1 ...");
    ASSERT_NE(recent.row, -1) << h.screenText();
    EXPECT_NE(h.row(recent.row).find("/folder/last.txt"), std::string::npos) << h.row(recent.row);
    EXPECT_EQ(h.cell(recent.row, recent.col).fg, h.app().appearance().get(look::AccessKeyFg));
    // The drop-down spans the screen from its first column to its last.
    EXPECT_EQ(h.cell(recent.row, 0).ch, 0xB3);
    EXPECT_EQ(h.cell(recent.row, 79).ch, 0xB3);
    EXPECT_EQ(f->menu("mnuFileRecent", 0).caption(), "&1 " + path) << "the caption stays whole";
}

TEST(FitCaption, KeepsTheEndTheAccessLetterAndDoubledMarks) {
    struct Case {
        const char* caption;
        int width;
        const char* fitted;
    };
    const Case cases[] = {
        {"&Open", 5, "&Open"},
        {"&1 /home/user/notes.txt", 15, "&1 .../notes.txt"},
        {"/home/user/notes.txt", 13, ".../notes.txt"},
        {"/a/x&&y.txt", 9, "...&&y.txt"},
        {"&1 /a/b&&c", 7, "&1 ...&&c"},
        {"&1 /a/b&&c", 8, "&1 /a/b&&c"},
        {"Save &As", 6, "... &As"},
        {"abcdef", 3, "abc"},
        {"abcdef", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fitCaption(c.caption, c.width), c.fitted) << c.caption << " in " << c.width;
        EXPECT_LE(captionWidth(fitCaption(c.caption, c.width)), std::max(c.width, 0));
    }
}

TEST_F(MenuTest, KeyboardMenuMode) {
    struct Case {
        std::vector<KeyEvent> keys;
        std::vector<std::string> expect;
    };
    const Case cases[] = {
        {{altKey('f'), keyOf(key::Enter)}, {"mnuFile", "mnuFileOpen"}},
        // Down stops on the disabled item too; Enter on it does nothing.
        {{altKey('f'), keyOf(key::Down), keyOf(key::Enter), keyOf(key::Escape)}, {"mnuFile"}},
        {{altKey('f'), keyOf(key::Down), keyOf(key::Down), keyOf(key::Enter)},
         {"mnuFile", "mnuFileWrap"}},
        {{altKey('f'), keyOf(key::Right), charKey('t')}, {"mnuFile", "mnuEdit", "mnuEditCut"}},
        {{altKey('f'), charKey('1')}, {"mnuFile"}},
        // A lone Esc opens the bar (no cancel button here); Enter drops the first title.
        {{keyOf(key::Escape), keyOf(key::Right), keyOf(key::Enter), charKey('t')},
         {"mnuEdit", "mnuEditCut"}},
        {{keyOf(key::Escape), charKey('f'), charKey('w')}, {"mnuFile", "mnuFileWrap"}},
        // Keys that do nothing in the bar leave it and act as usual: an accelerator runs.
        {{keyOf(key::Escape), keyOf(key::F(3))}, {"mnuFileOpen"}},
    };
    for (const Case& c : cases) {
        f->log.clear();
        for (const KeyEvent& k : c.keys) h.press(k);
        EXPECT_EQ(f->log, c.expect) << "case " << (&c - cases);
        if (f->menuOpen()) h.press(key::Escape);
        EXPECT_FALSE(f->menuOpen());
    }
    EXPECT_EQ(edit().text(), "");  // no key leaked into the text box
    // A letter that is no title's access letter leaves the bar and is typed.
    h.press(key::Escape);
    ASSERT_TRUE(f->menuOpen());
    h.press(charKey('q'));
    EXPECT_FALSE(f->menuOpen());
    EXPECT_EQ(edit().text(), "q");
}

TEST_F(MenuTest, MouseOpensTitlesAndChoosesItems) {
    Point file = h.find("File");
    h.click(file.row, file.col);
    ASSERT_TRUE(f->menuOpen());
    Point wrap = h.find("Word Wrap");
    h.click(wrap.row, wrap.col + 2);
    EXPECT_FALSE(f->menuOpen());
    EXPECT_EQ(f->log, (std::vector<std::string>{"mnuFile", "mnuFileWrap"}));
    h.click(file.row, file.col);
    h.click(20, 70);  // outside: closes and does nothing
    EXPECT_FALSE(f->menuOpen());
    EXPECT_EQ(f->log.size(), 3u);
}

// Menu items report no changes of their own; a title changed by a reaction still shows at
// once, also when its new caption is as long as the old one.
TEST_F(MenuTest, ATitleChangedByAReactionShowsAtOnce) {
    const int row = f->clientRect().top - 1;
    for (const char* caption : {"&Fila", "&Documents", "&Edit"}) {
        h.run([&] { f->menu("mnuEdit").setCaption(caption); });
        EXPECT_NE(h.row(row).find(std::string(caption).substr(1)), std::string::npos) << caption;
    }
    h.run([&] { f->menu("mnuFile").setEnabled(false); });
    EXPECT_EQ(h.cell(row, h.find("File").col).fg, h.app().appearance().get(look::DisabledFg));
}

TEST_F(MenuTest, MenuArraysGrowAtRunTime) {
    MenuItem& second = f->menuBar().loadElement("MNUFILERECENT", 1);
    second.setCaption("2 second");
    h.press(altKey('f'));
    Point p = h.find("2 second");
    ASSERT_NE(p.row, -1);
    EXPECT_EQ(h.find("1 first").row + 1, p.row);
    h.click(p.row, p.col);
    EXPECT_EQ(f->log.back(), "recent1");
    // Loading an element twice, or of an array that does not exist, is the program's mistake.
    EXPECT_THROW(f->menuBar().loadElement("mnuFileRecent", 1), ProgrammingError);
    EXPECT_THROW(f->menuBar().loadElement("mnuNothing", 1), ProgrammingError);
}

}  // namespace
}  // namespace scrivex
