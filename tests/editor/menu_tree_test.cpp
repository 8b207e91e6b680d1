// The editor's menu bar against its design: every title and item in order, with its caption
// (label, TAB, key text), the key bound as accelerator, and its state at start.
#include <gtest/gtest.h>

#include <string>

#include "editor/sdi_notepad.h"
#include "platform/forms/msgbox.h"
#include "support/headless.h"

namespace scrivex {
namespace {

// One expected menu entry. Level 0 is a title on the bar and level 1 an item under the title
// before it.
struct Row {
    int level;
    const char* name;
    // -1 stands for a name used without an element number. A name that forms an array has its
    // number here, as mnuFileOpenList has 1, the element beside which number 2 is loaded later on.
    int index;
    // nullptr leaves the caption unchecked, while "" demands an empty one.
    const char* label;
    // Never nullptr: the test dereferences it and builds a std::string from it.
    const char* key;  // "" when none
    bool visible;
};

// Rows are matched with the built menu by position, not by name, so each title has to be followed
// at once by its own items. A row put in the wrong place makes the rows after it fail too, up to
// the point where both orders agree again.
const Row kDesign[] = {
    {0, "mnuFile", -1, "&File", "", true},
    {1, "FileContacts", -1, "&Contacts DataBase", "F10", true},
    {1, "Sep28", -1, "-", "", true},
    {1, "mnuFileNew", -1, "&New File", "F2", true},
    {1, "mnuFileOpen", -1, "&Open File", "F3", true},
    {1, "mnuFileSep1", -1, "-", "", true},
    {1, "mnuFileSave", -1, "&Save File", "F4", true},
    {1, "mnuFileSaveAs", -1, "Save File &As...", "F6", true},
    {1, "mnuFileSep2", -1, "-", "", true},
    {1, "mnuFilePrint", -1, "&Print File", "F5", true},
    {1, "mnuFileSep3", -1, "-", "", true},
    {1, "mnuFileShell", -1, "S&hell To DOS", "Ctrl+H", true},
    {1, "sep11", -1, "-", "", true},
    {1, "mnuFileExit", -1, "E&xit Scrivex", "F9", true},
    {1, "mnuFileSep4", -1, "-", "", false},
    {1, "mnuFileOpenList", 1, nullptr, "", false},  // caption set when a file is added
    {0, "mnuEdit", -1, "&Edit", "", true},
    {1, "mnuEditCut", -1, "&Cut", "Ctrl+C", true},
    {1, "mnuEditCopy", -1, "C&opy", "Ctrl+O", true},
    {1, "mnuEditPaste", -1, "&Paste", "Ctrl+P", true},
    {1, "mnuEditSelectAll", -1, "&Select All Text", "Ctrl+S", true},
    {1, "mnuEditDelete", -1, "De&lete Text", "Ctrl+L", true},
    {1, "mnuEditSep1", -1, "-", "", true},
    {1, "mnuEditViewClipboard", -1, "&View Clipboard", "Ctrl+V", true},
    {1, "mnuEditClearClipboard", -1, "Cl&ear Clipboard", "Ctrl+E", true},
    {1, "sep10", -1, "-", "", true},
    {1, "InsertDate", -1, "&Date Insert", "Ctrl+D", true},
    {1, "mnuEditTime", -1, "&Time Insert", "Ctrl+T", true},
    {1, "InsertDateTime", -1, "D&ate and Time Insert", "Ctrl+A", true},
    {1, "mnuEditSep2", -1, "-", "", true},
    {1, "mnuEditWordWrap", -1, "Toggle &Word Wrap", "Ctrl+W", true},
    {0, "mnuSearch", -1, "&Search", "", true},
    {1, "mnuSearchFind", -1, "&Find...", "F7", true},
    {1, "mnuSearchNext", -1, "Find &Next", "F8", true},
    {0, "CtlDesktop", -1, "&Desktop", "", true},
    {1, "DesktopColours", -1, "&Change Colours", "", true},
    {1, "sep17", -1, "-", "", true},
    {1, "DesktopCalculator", -1, "Calc&ulator", "Ctrl+U", true},
    {1, "DesktopAlarmClock", 1, "Alarm Cloc&k", "Ctrl+K", true},
    {0, "mnuHelp", -1, "&Help", "", true},
    {1, "mnuQuickKeys", -1, "&Quick Keys", "F1", true},
    {1, "HelpManual", -1, "Read &Manual", "", true},
    {1, "sep12", -1, "-", "", true},
    {1, "HelpNew", -1, "&New File", "", true},
    {1, "HelpOpen", -1, "&Open File", "", true},
    {1, "HelpSave", -1, "&Save File", "", true},
    {1, "HelpPrint", -1, "&Print File", "", true},
    {1, "sep13", -1, "-", "", true},
    {1, "HelpCut", -1, "&Cut-Copy-Paste", "", true},
    {1, "HelpSelect", -1, "S&elect All - Delete", "", true},
    {1, "HelpClipboard", -1, "C&lipboard", "", true},
    {1, "sep14", -1, "-", "", true},
    {1, "HelpDate", -1, "&Date and Time Insert", "", true},
    {1, "HelpWordWrap", -1, "Toggle &Word Wrap", "", true},
    {1, "HelpSearch", -1, "Sea&rch", "", true},
    {1, "HelpShellToDOS", -1, "S&hell To DOS", "", true},
    {1, "sep16", -1, "-", "", true},
    {1, "MnuHelpAbout", -1, "&About Scrivex", "", true},
    {0, "blank1", -1, "", "", false},
    {0, "blank2", -1, "", "", true},
    {0, "blank3", -1, "", "", true},
    {0, "Blank4", -1, "", "", true},
    {0, "Blank7", -1, "", "", true},
    {0, "Blank6", -1, "", "", true},
    {0, "Blank8", -1, "", "", true},
    {0, "Blank9", -1, "", "", true},
    {0, "Blank10", -1, "", "", true},
    {0, "Blank11", -1, "", "", true},
    {0, "Blank12", -1, "", "", true},
    {0, "Blank13", -1, "", "", true},
    {0, "blank5", -1, "", "", true},
    {0, "Blank18", -1, "", "", true},
    {0, "Blank19", -1, "", "", true},
    {0, "Blank20", -1, "", "", true},
    {0, "blank17", -1, "", "", true},
    {0, "AltKey", -1, "menu:ALT", "", true},
};

// The accelerator a key name of the design stands for.
Accelerator acceleratorOf(const std::string& key) {
    // The default accelerator is compared like any other, so a row without a key also proves that
    // nothing is bound to that item.
    if (key.empty()) return {};
    // "Ctrl+" takes up positions 0 to 4, so key[5] is the letter: "Ctrl+H" gives 'H'. Only one
    // character is read.
    if (key.starts_with("Ctrl+")) return accelCtrl(key[5]);
    // Whatever is left has to be F and a number: "F10" loses its first character and gives 10.
    // Without digits there, std::stoi throws and the test fails.
    return accelF(std::stoi(key.substr(1)));
}

// Flattens the bar into one list, each title followed by its items, and walks it in step with
// kDesign.
TEST(MenuTree, MatchesTheDesignInOrder) {
    Headless h;
    h.run([&] { h.app().form<frmSDINotePad>().show(); });
    const MenuBar& bar = h.app().form<frmSDINotePad>().menuBar();

    // The pointers are borrowed from the menu bar, so nothing may rebuild the menus until the loop
    // below is done.
    std::vector<const MenuItem*> built;
    for (const auto& title : bar.titles()) {
        built.push_back(title.get());
        // Goes one level down only, which is all that Row can describe.
        for (const auto& item : title->items()) built.push_back(item.get());
    }
    // Has to stop the test on a mismatch: the loop counts by built, and with more entries than
    // rows it would read past the end of kDesign.
    ASSERT_EQ(built.size(), std::size(kDesign));
    for (std::size_t i = 0; i < built.size(); ++i) {
        const Row& want = kDesign[i];
        const MenuItem& got = *built[i];
        SCOPED_TRACE(want.name);
        EXPECT_EQ(got.name(), want.name);
        EXPECT_EQ(got.index(), want.index);
        EXPECT_EQ(got.isTitle(), want.level == 0);
        if (want.label) {
            std::string caption = want.label;
            // The key text is part of the caption: "&New File" with "F2" is expected as "&New
            // File", a TAB, then "F2". Without a key there is no TAB either.
            if (*want.key) caption += std::string("\t") + want.key;
            EXPECT_EQ(got.caption(), caption);
        }
        Accelerator accel = acceleratorOf(want.key);
        // The bound key is checked apart from the caption, since a caption can show a key that is
        // not bound.
        EXPECT_EQ(got.accelerator().code, accel.code);
        EXPECT_EQ(got.accelerator().ctrl, accel.ctrl);
        EXPECT_EQ(got.visible(), want.visible);
        // These have no column in Row because they hold for the whole design: hidden entries are
        // enabled too, and the word wrap toggle starts unchecked.
        EXPECT_TRUE(got.enabled());
        EXPECT_FALSE(got.checked());
    }
}

// Adds element 2 to an array that starts with element 1 alone. The addresses are compared to show
// that looking it up by name and number finds the very item that was created.
TEST(MenuTree, RecentFileElementsCanBeCreatedLater) {
    Headless h;
    h.run([&] { h.app().form<frmSDINotePad>().show(); });
    frmSDINotePad& ed = h.app().form<frmSDINotePad>();
    MenuItem& second = ed.menuBar().loadElement("mnuFileOpenList", 2);
    EXPECT_EQ(second.index(), 2);
    EXPECT_EQ(&ed.menu("mnuFileOpenList", 2), &second);
}

TEST(MenuTree, AcceleratorsReachTheirCommands) {
    // F9 is the one accelerator with a visible effect so far; Alt+F opens the File menu.
    Headless h;
    h.run([&] { h.app().form<frmSDINotePad>().show(); });
    // Has to be set up before F9, because the box opens and waits while that key is being handled.
    // Escape declines it, so the editor is still there for Alt+F.
    h.whenModal([&](Form&) { h.queueKey(key::Escape); });
    h.press(key::F(9));
    ASSERT_EQ(h.dialogs().size(), 1u);
    EXPECT_EQ(h.dialogs()[0].text, " Exit Scrivex and return to DOS ? ");

    h.press(altKey('F'));
    EXPECT_TRUE(h.app().form<frmSDINotePad>().menuOpen());
    // find gives row -1 for text that is not on the screen. These two are the first and the last
    // visible items of File, and they are sought without the & of their captions.
    EXPECT_NE(h.find("Contacts DataBase").row, -1);
    EXPECT_NE(h.find("Exit Scrivex").row, -1);
}

// Left and Right go round the five real menus: the blank fillers and the "menu:ALT" hint
// after Help have nothing to open.
TEST(MenuTree, ArrowsGoRoundTheMenusPastTheFillers) {
    Headless h;
    h.run([&] { h.app().form<frmSDINotePad>().show(); });
    h.press(altKey('H'));
    // Each menu is recognised by a caption it does not share. "New File" would not do, as both
    // File and Help have it. The assertion makes sure that Right starts from Help.
    ASSERT_NE(h.find("About Scrivex").row, -1);
    h.press(key::Right);
    EXPECT_TRUE(h.app().form<frmSDINotePad>().menuOpen());
    EXPECT_NE(h.find("Contacts DataBase").row, -1) << "Right from Help opens File";
    h.press(key::Left);
    EXPECT_NE(h.find("About Scrivex").row, -1) << "Left from File opens Help";
}

}  // namespace
}  // namespace scrivex
