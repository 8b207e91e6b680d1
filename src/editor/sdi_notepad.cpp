#include "editor/sdi_notepad.h"

#include <algorithm>

#include "accessories/controlpanel/control_panel.h"
#include "dialogs/cmn_dlg.h"
#include "platform/forms/application.h"
#include "platform/forms/msgbox.h"
#include "platform/runtime/file_names.h"
#include "platform/runtime/files.h"

namespace scrivex {

namespace {

using K = ControlKind;

// Design layout on the 80 by 25 screen; the Resize step gives both boxes the client area but
// its last row, which the key bar keeps.
constexpr ControlSpec kControls[] = {
    {K::TextBox, "txtEdit", 0, "", 0, 0, 17, 33, "", 0, 7, -1,
     cf::MultiLine | cf::ScrollH | cf::ScrollV},
    {K::TextBox, "txtEdit", 1, "", 0, 33, 17, 33, "", 0, 7, -1,
     cf::MultiLine | cf::ScrollV | cf::Hidden},
    {K::Label, "Label1", -1, "", 21, 0, 1, 78,
     " Help F1    New F2    Open F3    Save F4    Print F5     DBase F10    Exit F9", 14, 1},
};

constexpr unsigned kHidden = mf::Hidden;

// The menu tree in bar order. A caption holds the label, then TAB and the key text when the
// item has an accelerator.
constexpr MenuSpec kMenu[] = {
    {0, "mnuFile", -1, "&File"},
    {1, "FileContacts", -1, "&Contacts DataBase\tF10", accelF(10)},
    {1, "Sep28", -1, "-"},
    {1, "mnuFileNew", -1, "&New File\tF2", accelF(2)},
    {1, "mnuFileOpen", -1, "&Open File\tF3", accelF(3)},
    {1, "mnuFileSep1", -1, "-"},
    {1, "mnuFileSave", -1, "&Save File\tF4", accelF(4)},
    {1, "mnuFileSaveAs", -1, "Save File &As...\tF6", accelF(6)},
    {1, "mnuFileSep2", -1, "-"},
    {1, "mnuFilePrint", -1, "&Print File\tF5", accelF(5)},
    {1, "mnuFileSep3", -1, "-"},
    {1, "mnuFileShell", -1, "S&hell To DOS\tCtrl+H", accelCtrl('H')},
    {1, "sep11", -1, "-"},
    {1, "mnuFileExit", -1, "E&xit Scrivex\tF9", accelF(9)},
    // Shown with the first recent file; further elements are created as files are added.
    {1, "mnuFileSep4", -1, "-", {}, kHidden},
    {1, "mnuFileOpenList", 1, "", {}, kHidden},

    {0, "mnuEdit", -1, "&Edit"},
    {1, "mnuEditCut", -1, "&Cut\tCtrl+C", accelCtrl('C')},
    {1, "mnuEditCopy", -1, "C&opy\tCtrl+O", accelCtrl('O')},
    {1, "mnuEditPaste", -1, "&Paste\tCtrl+P", accelCtrl('P')},
    {1, "mnuEditSelectAll", -1, "&Select All Text\tCtrl+S", accelCtrl('S')},
    {1, "mnuEditDelete", -1, "De&lete Text\tCtrl+L", accelCtrl('L')},
    {1, "mnuEditSep1", -1, "-"},
    {1, "mnuEditViewClipboard", -1, "&View Clipboard\tCtrl+V", accelCtrl('V')},
    {1, "mnuEditClearClipboard", -1, "Cl&ear Clipboard\tCtrl+E", accelCtrl('E')},
    {1, "sep10", -1, "-"},
    {1, "InsertDate", -1, "&Date Insert\tCtrl+D", accelCtrl('D')},
    {1, "mnuEditTime", -1, "&Time Insert\tCtrl+T", accelCtrl('T')},
    {1, "InsertDateTime", -1, "D&ate and Time Insert\tCtrl+A", accelCtrl('A')},
    {1, "mnuEditSep2", -1, "-"},
    {1, "mnuEditWordWrap", -1, "Toggle &Word Wrap\tCtrl+W", accelCtrl('W')},

    {0, "mnuSearch", -1, "&Search"},
    {1, "mnuSearchFind", -1, "&Find...\tF7", accelF(7)},
    {1, "mnuSearchNext", -1, "Find &Next\tF8", accelF(8)},

    {0, "CtlDesktop", -1, "&Desktop"},
    {1, "DesktopColours", -1, "&Change Colours"},
    {1, "sep17", -1, "-"},
    {1, "DesktopCalculator", -1, "Calc&ulator\tCtrl+U", accelCtrl('U')},
    {1, "DesktopAlarmClock", 1, "Alarm Cloc&k\tCtrl+K", accelCtrl('K')},

    {0, "mnuHelp", -1, "&Help"},
    {1, "mnuQuickKeys", -1, "&Quick Keys\tF1", accelF(1)},
    {1, "HelpManual", -1, "Read &Manual"},
    {1, "sep12", -1, "-"},
    {1, "HelpNew", -1, "&New File"},
    {1, "HelpOpen", -1, "&Open File"},
    {1, "HelpSave", -1, "&Save File"},
    {1, "HelpPrint", -1, "&Print File"},
    {1, "sep13", -1, "-"},
    {1, "HelpCut", -1, "&Cut-Copy-Paste"},
    {1, "HelpSelect", -1, "S&elect All - Delete"},
    {1, "HelpClipboard", -1, "C&lipboard"},
    {1, "sep14", -1, "-"},
    {1, "HelpDate", -1, "&Date and Time Insert"},
    {1, "HelpWordWrap", -1, "Toggle &Word Wrap"},
    {1, "HelpSearch", -1, "Sea&rch"},
    {1, "HelpShellToDOS", -1, "S&hell To DOS"},
    {1, "sep16", -1, "-"},
    {1, "MnuHelpAbout", -1, "&About Scrivex"},

    // Empty titles that push the Alt hint to the right-hand end of the bar.
    {0, "blank1", -1, "", {}, kHidden},
    {0, "blank2", -1, ""},
    {0, "blank3", -1, ""},
    {0, "Blank4", -1, ""},
    {0, "Blank7", -1, ""},
    {0, "Blank6", -1, ""},
    {0, "Blank8", -1, ""},
    {0, "Blank9", -1, ""},
    {0, "Blank10", -1, ""},
    {0, "Blank11", -1, ""},
    {0, "Blank12", -1, ""},
    {0, "Blank13", -1, ""},
    {0, "blank5", -1, ""},
    {0, "Blank18", -1, ""},
    {0, "Blank19", -1, ""},
    {0, "Blank20", -1, ""},
    {0, "blank17", -1, ""},
    {0, "AltKey", -1, "menu:ALT"},
};

using Handler = void (frmSDINotePad::*)();
using IndexedHandler = void (frmSDINotePad::*)(int);

struct Binding {
    const char* name;
    Handler handler;
};

// Click reactions of the menu items. The titles mnuFile and CtlDesktop have none.
constexpr Binding kBindings[] = {
    {"FileContacts", &frmSDINotePad::FileContacts_Click},
    {"mnuFileNew", &frmSDINotePad::mnuFileNew_Click},
    {"mnuFileOpen", &frmSDINotePad::mnuFileOpen_Click},
    {"mnuFileSave", &frmSDINotePad::mnuFileSave_Click},
    {"mnuFileSaveAs", &frmSDINotePad::mnuFileSaveAs_Click},
    {"mnuFilePrint", &frmSDINotePad::mnuFilePrint_Click},
    {"mnuFileShell", &frmSDINotePad::mnuFileShell_Click},
    {"mnuFileExit", &frmSDINotePad::mnuFileExit_Click},
    {"mnuEdit", &frmSDINotePad::mnuEdit_Click},
    {"mnuEditCut", &frmSDINotePad::mnuEditCut_Click},
    {"mnuEditCopy", &frmSDINotePad::mnuEditCopy_Click},
    {"mnuEditPaste", &frmSDINotePad::mnuEditPaste_Click},
    {"mnuEditSelectAll", &frmSDINotePad::mnuEditSelectAll_Click},
    {"mnuEditDelete", &frmSDINotePad::mnuEditDelete_Click},
    {"mnuEditViewClipboard", &frmSDINotePad::mnuEditViewClipboard_Click},
    {"mnuEditClearClipboard", &frmSDINotePad::mnuEditClearClipboard_Click},
    {"InsertDate", &frmSDINotePad::InsertDate_Click},
    {"mnuEditTime", &frmSDINotePad::mnuEditTime_Click},
    {"InsertDateTime", &frmSDINotePad::InsertDateTime_Click},
    {"mnuEditWordWrap", &frmSDINotePad::mnuEditWordWrap_Click},
    {"mnuSearchFind", &frmSDINotePad::mnuSearchFind_Click},
    {"mnuSearchNext", &frmSDINotePad::mnuSearchNext_Click},
    {"DesktopColours", &frmSDINotePad::DesktopColours_Click},
    {"DesktopCalculator", &frmSDINotePad::DesktopCalculator_Click},
    {"mnuQuickKeys", &frmSDINotePad::mnuQuickKeys_Click},
    {"HelpManual", &frmSDINotePad::HelpManual_Click},
    {"HelpNew", &frmSDINotePad::HelpNew_Click},
    {"HelpOpen", &frmSDINotePad::HelpOpen_Click},
    {"HelpSave", &frmSDINotePad::HelpSave_Click},
    {"HelpPrint", &frmSDINotePad::HelpPrint_Click},
    {"HelpCut", &frmSDINotePad::HelpCut_Click},
    {"HelpSelect", &frmSDINotePad::HelpSelect_Click},
    {"HelpClipboard", &frmSDINotePad::HelpClipboard_Click},
    {"HelpDate", &frmSDINotePad::HelpDate_Click},
    {"HelpWordWrap", &frmSDINotePad::HelpWordWrap_Click},
    {"HelpSearch", &frmSDINotePad::HelpSearch_Click},
    {"HelpShellToDOS", &frmSDINotePad::HelpShellToDOS_Click},
    {"MnuHelpAbout", &frmSDINotePad::MnuHelpAbout_Click},
};

struct IndexedBinding {
    const char* name;
    int index;
    IndexedHandler handler;
};

// Menu arrays: the reaction receives the element's index.
constexpr IndexedBinding kIndexedBindings[] = {
    {"mnuFileOpenList", 1, &frmSDINotePad::mnuFileOpenList_Click},
    {"DesktopAlarmClock", 1, &frmSDINotePad::DesktopAlarmClock_Click},
};

// A reaction bound to a name the menu does not have fails the build.
static_assert(std::ranges::all_of(kBindings,
                                  [](const Binding& b) { return menuHasItem(kMenu, b.name); }));
static_assert(std::ranges::all_of(kIndexedBindings, [](const IndexedBinding& b) {
    return menuHasItem(kMenu, b.name, b.index);
}));

}  // namespace

int centreHalfEven(int screenSize, int windowSize) {
    int twice = screenSize - windowSize;                   // twice the exact offset
    int q = twice >= 0 ? twice / 2 : -((-twice + 1) / 2);  // floor(twice / 2)
    if (twice - 2 * q == 1 && q % 2 != 0) ++q;             // a half: to the even neighbour
    return q;
}

frmSDINotePad::frmSDINotePad() : Form("frmSDINotePad", FormStyle{true, true, true}) {
    addControls(kControls);
    setMenu(kMenu);
    bindMenu();
    for (int i = 0; i < 2; ++i) txtEdit(i).onChange = [this](int index) { txtEdit_Change(index); };
    move({0, 0, 25, 80});
}

void frmSDINotePad::bindMenu() {
    for (const Binding& b : kBindings) {
        Handler h = b.handler;
        menu(b.name).onClick = [this, h](int) { (this->*h)(); };
    }
    for (const IndexedBinding& b : kIndexedBindings) {
        IndexedHandler h = b.handler;
        menu(b.name, b.index).onClick = [this, h](int index) { (this->*h)(index); };
    }
}

void frmSDINotePad::showDocName() {
    setCaption("Scrivex: " + nameForShowing(state.DocName));
}

void frmSDINotePad::Form_Load() {
    // With the check mark off at design time this shows element 0 and hides and empties 1.
    ApplyWordWrap();
    // An empty "Untitled" document with no recent files.
    state.DocName = "Untitled";
    state.DocPath.clear();
    showDocName();
    state.SearchText.clear();
    state.RecentCount = 0;
    state.DocChanged = false;
    // The dialog window has shown its own message when it could not be loaded.
    int loaded = 0;
    LoadCommonDialogs(loaded);
    if (!loaded) app().end();
    // Centred, halves to the even cell. On a terminal smaller than the window the centre lies off
    // its top-left corner; the window then starts at the corner, so that its title, menus and the
    // start of the text show, and only its right and lower edges are cut until the terminal grows.
    moveTo(std::max(0, centreHalfEven(app().screenRows(), height())),
           std::max(0, centreHalfEven(app().screenCols(), width())));
}

void frmSDINotePad::Form_Resize() {
    int w = clientWidth();
    int h = clientHeight();
    if (w == 0 || h == 0) return;  // minimised
    txtEdit(0).move({0, 0, h - 1, w});
    txtEdit(1).move({0, 0, h - 1, w});
}

void frmSDINotePad::txtEdit_Change(int) {
    state.DocChanged = true;
}

void frmSDINotePad::mnuFileExit_Click() {
    if (messageBox(" Exit Scrivex and return to DOS ? ", mb::OkCancel, "Scrivex") == mb::Ok)
        UnloadCommonDialogs();
}

void frmSDINotePad::Form_Unload(int& cancel) {
    if (!QuerySaveChanges()) {
        cancel = -1;
        return;
    }
    // Exit has already unloaded the dialog window; closing the window by the toolkit's own
    // command has not.
    if (frmCmnDlg* dlg = app().loadedForm<frmCmnDlg>()) dlg->unload();
    // The control panel may ask about unsaved settings; whatever the answer, we go on.
    if (frmControlPanel* panel = app().loadedForm<frmControlPanel>()) panel->unload();
    closeAllFiles();
    // Ends the program whatever accessory or contacts windows are still open.
    app().end();
}

}  // namespace scrivex
