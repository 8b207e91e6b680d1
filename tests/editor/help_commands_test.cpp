/*
 * Opens the help texts and two modeless windows from the keyboard and checks what the user gets.
 * The table kHelpCases drives the first test: setDoc prepares a document, chooseHelp presses the
 * keys, a handler set beforehand closes the message box, and the box's record is compared with the
 * table entry. After each box the document, selection, changed flag and active window must be as
 * they were. The second test chooses each window command twice and expects the same window both
 * times, in front and not modal.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "accessories/about/about_scrivex.h"
#include "accessories/controlpanel/control_panel.h"
#include "editor/sdi_notepad.h"
#include "support/headless.h"

namespace scrivex {
namespace {

// One help box: how to open it and what it must show. Letters must differ within the table, and
// 'a' is taken by About in the same menu; an entry with a letter already in use would open the
// other item's box.
struct HelpCase {
    // Used just to label a failure. The keys pressed depend on letter, so a wrong name here would
    // not make the test fail.
    const char* item;
    char letter;  // access letter in the Help menu; 0: F1
    const char* title;
    // Compared character for character, so padding and trailing spaces matter. An entry of ""
    // stands for an empty line, while " " is a line holding one space; the two are not
    // interchangeable.
    std::vector<std::string> lines;
};

// The texts as the user reads them, line by line.
const HelpCase kHelpCases[] = {
    {"mnuQuickKeys",
     0,
     "Scrivex  Keyboard Help",
     {
         "     F2   New File           Ctrl +S  Select ALL Text   ",
         "     F3   Open a File        Ctrl +L  Delete Text       ",
         "     F4   Save a File        Ctrl +W  Toggle Word Wrap  ",
         "     F6   Save AS File       Ctrl +V  View Clipboard    ",
         "     F5   Print A File       Ctrl +E  Clear Clipboard   ",
         "     F7   Find               Ctrl +D  Date Insert       ",
         "     F8   Find Again         Ctrl +T  Time Insert       ",
         "     F9   Exit To DOS        Ctrl +A  Time & Date Insert",
         "    F10   Contacts DataBase  Ctrl +U  Calculator        ",
         "Ctrl +C   Cut Text                                      ",
         "Ctrl +O   Copy Text          Ctrl +K  Alarm Clock       ",
         "Ctrl +P   Paste Text         Ctrl +H  Shell To DOS      ",
     }},
    {"HelpNew",
     'n',
     "Scrivex   New File Help",
     {
         " Press  F2  to start a new file.  You will be prompted",
         " to save any  file  currently  loaded,  and the screen",
         " will be cleared waiting for your input.   The heading",
         " UNTITLED  will  appear at the  top of the  screen, to",
         " inform you that it is a new file, and that it has not",
         " yet been given a permanent TITLE (file name.)  ",
         "   ",
         " At this point you can begin entering text.   ",
     }},
    {"HelpOpen",
     'o',
     "Scrivex   Open File Help",
     {
         "Pressing  the  F3  key  will  produce a  dialogue box for",
         "you to choose an existing file to open. ",
         "Enter  the  NAME  of  the file plus the  EXTENSION in the",
         "FILE NAME box. (eg LETTER.DOC) and press ENTER.",
         "OR:.........",
         "Select the  DRIVE the  DIRECTORY and the FILE to  open by",
         "clicking the  DOWN ARROW  in each of the selection boxes.",
         "Click on the  DRIVE the  DIRECTORY and the  FILE to open,",
         "each  time  clicking  on the  OK  button to confirm your ",
         "selection. ",
         "TIP....By CLICKING TWICE on a selected  DRIVE,  DIRECTORY",
         "or  FILE it is not necessary  to click on the  OK button ",
         "after each selection.",
         "When you  CLICK TWICE  on the  FILE  selection, the file ",
         "will be automatically opened and displayed on the screen.",
     }},
    {"HelpSave",
     's',
     "Scrivex   Save File Help",
     {
         "Press  F4  to  save a  file to  disk.  If your file does",
         "not have a name,  a  dialogue  box  will  appear for you",
         "to give it one.  Enter  the  name  you  wish to  give to",
         "your file,  and then  press  ENTER.   The  file  will be",
         "saved  in  the  current  directory with the chosen name.",
         "You  can  also  choose a  DRIVE,  and/or  a DIRECTORY to",
         "save the file to.   If you  choose an  EXISTING FILE  to",
         "save to,  this  file  will be  replaced by the  contents",
         "of the file you are saving. ",
         "If your file already has a  NAME,  the  changes that you",
         "made to it will  automatically  replace  the file of the",
         "same name on disk.(eg.As when you edit an existing file)",
         "TIP....Always give a file a  NEW and  EXCLUSIVE  name as",
         "any file in the  current  directory  with the  same name",
         "would be over-written by the new one! ",
     }},
    {"HelpPrint",
     'p',
     "Scrivex   Print File Help",
     {
         "Press  F5  to  print  your  file  or to save it to disk.",
         "A  PRINT dialogue box will  appear.  Choose  LPT1,  LPT2",
         "or  LPT3  to send the file  to your  printer.   Printers",
         "are usually connected to  LPT1.   Enter  the  number  of",
         "copies your would like.  If  you  dont  enter a  number,",
         "the printer will give you  ONE  copy  by default.  Press",
         "ENTER to start printing. ",
         "If you wish to  save the file to  DISK,  choose   APPEND",
         "(change the file name)  or  REPLACE,  which will replace",
         "the file with the same name on disk.  Press  ENTER when ",
         "ready to save the file to disk. ",
         "If you choose  APPEND, enter the  NEW  name for the file",
         "in the INPUT BOX provided, and press ENTER. ",
         "TIP.....To place the cursor in an  INPUT BOX, click  the",
         "left mouse button while the pointer is in the INPUT BOX.",
     }},
    {"HelpCut",
     'c',
     "Scrivex   Cut_Copy_Paste - Help",
     {
         " Highlight  the  selected  text  by  placing the  mouse",
         " at the  beginning  of the text,  hold  down  the  left",
         " mouse  button  and  drag the  cursor  down to  the end",
         " of your  selection.  Select  CUT (Ctrl + C) to  remove",
         " the selected  text  to the  CLIPBOARD.    Select  COPY",
         " (Ctrl + O) to copy the selected text to the CLIPBOARD.",
         " Then  place the  cursor in the  position you want the ",
         " text to be copied to, and select  PASTE  (Ctrl + P) to",
         " paste (insert) the text at the cursor position.",
     }},
    {"HelpSelect",
     'e',
     "Scrivex   Select All - Delete Help",
     {
         "To  SELECT ALL text in your  document click on  SELECT ALL",
         "from the EDIT menu or press  CTRL + S.   All the text will",
         "become HIGHLIGHTED. ",
         " ",
         "If your then select  DELETE  from the  EDIT  menu or press",
         "CTRL + L,  all  the  text  on  the screen will be erased. ",
         " ",
         "You can  also select text by holding the left mouse button",
         "down and dragging the pointer to select the required text.",
         " ",
         "If you then select DELETE from the EDIT menu or press",
         "CTRL + L, the selected text will be erased. ",
     }},
    {"HelpClipboard",
     'l',
     "View & Edit Clipboard - Help",
     {
         " To View and/or edit the Clipboard, press CTRL + V. ",
         " The text on the clipboard can be  edited including ",
         " highlighting and deleting the highlighted text.    ",
         " ",
         " When editing is completed,  select  EXIT CLIPBOARD ",
         " and the edited text  will be  automatically  saved ",
         " in its edited form, back to the clipboard.         ",
     }},
    {"HelpDate",
     'd',
     "Scrivex   Date and Time Insert Help",
     {
         " You can insert the DATE, the TIME or the DATE and  TIME",
         " at the  cursor  position by  placing the cursor at  the",
         " position you want the insertion to begin. ",
         " Select  DATE (Ctrl + D)  to  insert the  current  date.",
         " Select  TIME (Ctrl + T)  to  insert the  current  time.",
         " Select  DATE  and  TIME (Ctrl + A) to insert them both.",
         " The  time and  date is read from your computers  memory",
         " so make sure your system date and time is correct.",
     }},
    {"HelpWordWrap",
     'w',
     "Scrivex   Toggle Word Wrap Help",
     {
         "Select  TOGGLE WORD WRAP  from the  EDIT  menu  or press",
         "CTRL + W  to toggle between  WORD WRAP and  WIDE  SCREEN",
         " ",
         "When WORD WRAP is selected there is only  one scroll bar",
         "on the screen,  placed  vertically  on the  right  side.",
         "With WORD WRAP, when your cursor reaches the edge of the",
         "screen, your words will  automatically  wrap to the next",
         "line. Whole words only will be  wrapped if they dont fit",
         "on the current line. ",
         " ",
         "With  WORD WRAP  toggled OFF, your next line begins when",
         "you press the  ENTER key,  like a carriage return with a",
         "typewriter.   This is sometimes called  TYPEWRITER MODE ",
         "This also  allows you to  type beyond the screens width.",
         "A horizontal  scroll bar  is also visible at the bottom.",
     }},
    {"HelpSearch",
     'r',
     "Scrivex   Search Help",
     {
         " You  can  search  your  text document for any string",
         " (word).  Select  FIND...  or press  F7.  A  dialogue",
         " box  will  drop down  asking  you to insert the text",
         " you want to find.  Type in  your selection and press",
         " ENTER.   When  found the  text will be  highlighted.",
         " If you  wish to  search  further,  select  FIND NEXT",
         " or press  F8.  Your selection  will  still be in the",
         " dialogue box, and the next FIND will be highlighted.",
     }},
    {"HelpShellToDOS",
     'h',
     "Scrivex   Shell To DOS Help",
     {
         "Press CTRL + H  or click on SHELL TO DOS from the  file",
         "menu to Shell-out to the DOS prompt.                   ",
         "",
         "You can run any DOS command or  execute a  DOS  program",
         "from the DOS prompt providing you still have enough RAM",
         "",
         "To return to SCRIVEX from the DOS prompt type exit     ",
     }},
};

// Each line after a line end, the first one included.
std::string boxText(const std::vector<std::string>& lines) {
    std::string text;
    // {"x", "", "y"} becomes "\r\nx\r\n\r\ny": the text begins with a line end and has none after
    // the last line. An empty list gives an empty text.
    for (const std::string& l : lines) text += "\r\n" + l;
    return text;
}

// Keeps the editor and its document reachable for the checks, and puts the two ways of opening
// help behind chooseHelp so that the table can mix them.
class HelpCommandsTest : public testing::Test {
  protected:
    void SetUp() override {
        h.run([&] { ed().show(); });
    }
    frmSDINotePad& ed() { return h.app().form<frmSDINotePad>(); }
    TextBox& box() { return ed().activeEdit(); }
    void setDoc(const std::string& text, int start, int length, bool changed) {
        // The flag is written last so that the caller's value holds, whatever setting the text did
        // to it. Text comes before the selection because start and length refer to the new text.
        h.run([&] {
            box().setText(text);
            box().setSelStart(start);
            box().setSelLength(length);
            ed().state.DocChanged = changed;
        });
    }
    // Chooses a Help item by its access letter, or F1 for 0.
    void chooseHelp(char letter) {
        // No access letter has the value 0, so it is free to mean the one help box that is opened
        // by a function key.
        if (letter == 0) {
            h.press(key::F(1));
            return;
        }
        // Two separate keys: Alt+H opens the menu, and the plain letter then picks an item in it.
        // Without the first, the letter would be typed into the document.
        h.press(altKey('H'));
        h.press(charKey(letter));
    }
    Headless h;
};

TEST_F(HelpCommandsTest, EveryHelpBoxShowsItsLinesUnderItsTitle) {
    // Both values are needed. Starting only from false would miss a command that clears the flag,
    // and starting only from true would miss one that sets it.
    for (bool changed : {false, true}) {
        for (const HelpCase& c : kHelpCases) {
            SCOPED_TRACE(c.item);
            // Selects "te", in the middle of the text, so that a moved caret, a dropped selection
            // or a replaced one all show up in the checks below.
            setDoc("some text", 5, 2, changed);
            // The records pile up over the whole test, so the count is compared with the one taken
            // just before the keys, not with 1.
            const std::size_t before = h.dialogs().size();
            // The handler below writes to this variable by reference. It is new on each pass, so a
            // box seen earlier can't hide one that failed to open.
            bool open = false;
            // Must be set before chooseHelp, because the box is modal and waits for a key. The
            // handler leaves an Enter in the queue to press OK, which lets the test go on to its
            // checks.
            h.whenModal([&](Form&) {
                open = true;
                h.queueKey(key::Enter);
            });
            chooseHelp(c.letter);
            EXPECT_TRUE(open);
            // An ASSERT, because back() must be the box just opened: with no new record it would
            // give the previous one, or nothing valid at all on the first pass.
            ASSERT_EQ(h.dialogs().size(), before + 1);
            const DialogRecord& r = h.dialogs().back();
            EXPECT_EQ(r.kind, DialogRecord::Kind::MessageBox);
            // The table holds separate lines, while the record holds one string, so boxText joins
            // them with the same line ends as the message.
            EXPECT_EQ(r.text, boxText(c.lines));
            EXPECT_EQ(r.title, c.title);
            EXPECT_EQ(r.style, 64);
            // OK is the sole button, so the queued Enter has no other choice to land on.
            EXPECT_EQ(r.buttons, std::vector<std::string>{"OK"});
            // Nothing else changes.
            EXPECT_EQ(box().text(), "some text");
            EXPECT_EQ(box().selStart(), 5);
            EXPECT_EQ(box().selLength(), 2);
            EXPECT_EQ(ed().state.DocChanged, changed);
            // Closing the box must hand control back to the editor, which is also what the next
            // pass relies on when it presses its keys.
            EXPECT_EQ(h.app().activeForm(), &ed());
        }
    }
}

// Change Colours and About show their windows modeless; choosing one again from the editor
// brings the same window to the front.
TEST_F(HelpCommandsTest, WindowCommandsShowOneModelessWindowEach) {
    // Starts as changed, with a selection, so that the checks at the end can tell whether opening
    // the windows replaced the text or cleared the flag.
    setDoc("some text", 5, 2, true);
    struct Case {
        char menu, letter;
        // Returns the base class pointer so that windows of different types fit in one table. It
        // is a function because the window does not exist yet when the table is built; it is asked
        // again after each key press.
        std::function<Form*()> window;
    };
    const Case cases[] = {
        {'D', 'c', [this] { return h.app().loadedForm<frmControlPanel>(); }},
        {'H', 'a', [this] { return h.app().loadedForm<AboutScrivex>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        // Lives outside the inner loop, so the window from the first pass can be compared with
        // that of the second.
        Form* first = nullptr;
        for (int time = 0; time < 2; ++time) {
            // After the first pass the opened window is active and would receive the menu keys
            // itself. The control panel is also still open when the About case begins, so the
            // editor has to be brought forward there too.
            h.run([&] { h.app().bringToFront(ed()); });
            h.press(altKey(c.menu));
            h.press(charKey(c.letter));
            Form* shown = c.window();
            // Stops here if the command opened nothing, since the checks below use the pointer.
            ASSERT_NE(shown, nullptr);
            if (time == 0) first = shown;
            // On the first pass this compares the pointer with itself; the second pass is the real
            // check, where a newly created window would have another address.
            EXPECT_EQ(shown, first);
            EXPECT_TRUE(shown->visible());
            // No modal handler is set in this test: the keys return while the window is still
            // open, which is why the editor can be brought to the front again.
            EXPECT_EQ(h.app().modalDepth(), 0);
            EXPECT_EQ(h.app().activeForm(), shown);
            // The last entry in the z-order is the frontmost window.
            EXPECT_EQ(h.app().zOrder().back(), shown);
        }
        EXPECT_EQ(box().text(), "some text");
        EXPECT_TRUE(ed().state.DocChanged);
    }
}

}  // namespace
}  // namespace scrivex
