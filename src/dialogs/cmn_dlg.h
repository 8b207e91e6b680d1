// The common-dialog window: one window holding a panel per standard dialog (file open and
// save, print target, find text), the shared sequence that shows one panel modally, and the
// error rule every dialog procedure runs under.
//
// Lifetime: LoadCommonDialogs loads the window once while the editor starts and marks it
// kept-loaded ("H"); between dialogs it is only hidden, so every control keeps its state from
// one use to the next. UnloadCommonDialogs takes it away when the editor is left. A dialog
// procedure that runs while it is not loaded loads it again by its first access
// (app().form<frmCmnDlg>()), with an empty tag, and unloads it at its end.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/base/geometry.h"
#include "platform/forms/controls.h"
#include "platform/forms/filelists.h"
#include "platform/forms/form.h"
#include "platform/forms/textbox.h"

namespace scrivex {

class frmCmnDlg : public Form {
  public:
    frmCmnDlg();

    // Closing the window while a dialog shows (Ctrl+F4) cancels that dialog: the window is
    // kept loaded between uses, so it is hidden, not unloaded. Unloading it otherwise (the
    // editor's shutdown) goes ahead.
    void Form_Unload(int& cancel) override;

    // The panels, containers at row 0, column 0; invisible and bordered when loaded.
    PictureBox& pctFileOpen() const { return get<PictureBox>("pctFileOpen"); }
    PictureBox& pctFilePrint() const { return get<PictureBox>("pctFilePrint"); }
    PictureBox& pctFindText() const { return get<PictureBox>("pctFindText"); }

    // --- The file panel (file_panel.cpp) ---
    Label& lblOpenFile() const { return get<Label>("lblOpenFile"); }
    TextBox& txtOpenFile() const { return get<TextBox>("txtOpenFile"); }
    Label& lblOpenPath() const { return get<Label>("lblOpenPath"); }
    FileList& filOpenList() const { return get<FileList>("filOpenList"); }
    DriveList& drvOpenList() const { return get<DriveList>("drvOpenList"); }
    DirList& dirOpenList() const { return get<DirList>("dirOpenList"); }
    CommandButton& cmdOpenOK() const { return get<CommandButton>("cmdOpenOK"); }
    CommandButton& cmdOpenCancel() const { return get<CommandButton>("cmdOpenCancel"); }

    // Reactions of the file panel. They keep the three lists in step and resolve what the
    // user typed; each one handles its own errors with a message box titled with the
    // window's caption, so the dialog stays open.
    void drvOpenList_Change();
    void dirOpenList_Change();
    void filOpenList_Click();
    void filOpenList_DblClick();
    void filOpenList_PathChange();
    void filOpenList_PatternChange();
    void txtOpenFile_GotFocus();
    void cmdOpenOK_Click();
    void cmdOpenCancel_Click();
    // Shows a folder of the disk in the path label: as nameForShowing makes it, every "&" as
    // itself, shortened to the label keeping its end.
    void showOpenPath(const std::string& path);

    // --- The find panel (find_panel.cpp) ---
    Label& lblSearchFind() const { return get<Label>("lblSearchFind"); }
    TextBox& txtSearchFind() const { return get<TextBox>("txtSearchFind"); }
    CheckBox& chkSearchCase() const { return get<CheckBox>("chkSearchCase"); }
    CheckBox& chkSearchWord() const { return get<CheckBox>("chkSearchWord"); }
    Frame& fraSearchDir() const { return get<Frame>("fraSearchDir"); }
    // Element 0 is "&Up", element 1 "&Down".
    OptionButton& optSearchDir(int index) const { return get<OptionButton>("optSearchDir", index); }
    CommandButton& cmdSearchFind() const { return get<CommandButton>("cmdSearchFind"); }
    CommandButton& cmdSearchCancel() const { return get<CommandButton>("cmdSearchCancel"); }

    void cmdSearchFind_Click();
    void cmdSearchCancel_Click();
    void txtSearchFind_GotFocus();

    // --- The print panel (print_panel.cpp) ---
    Frame& fraPrintTarget() const { return get<Frame>("fraPrintTarget"); }
    // Element 0 to 2: the ports LPT1 to LPT3; element 3: the file named in txtPrintFile.
    OptionButton& optPrintTarget(int index) const {
        return get<OptionButton>("optPrintTarget", index);
    }
    TextBox& txtPrintFile() const { return get<TextBox>("txtPrintFile"); }
    PictureBox& pctPrintAppend() const { return get<PictureBox>("pctPrintAppend"); }
    Label& lblPrintAppend() const { return get<Label>("lblPrintAppend"); }
    // Element 0: Append to an existing file; element 1: Replace it.
    OptionButton& optPrintAppend(int index) const {
        return get<OptionButton>("optPrintAppend", index);
    }
    CommandButton& cmdPrintOK() const { return get<CommandButton>("cmdPrintOK"); }
    CommandButton& cmdPrintCancel() const { return get<CommandButton>("cmdPrintCancel"); }
    Label& lblPrintCopies() const { return get<Label>("lblPrintCopies"); }
    TextBox& txtPrintCopies() const { return get<TextBox>("txtPrintCopies"); }

    // Reactions of the print panel. The OK button sets the printer's target itself and,
    // for Replace, deletes the named file; it ignores every error on the way.
    void optPrintTarget_Click(int index);
    void txtPrintFile_GotFocus();
    void txtPrintCopies_GotFocus();
    void cmdPrintOK_Click();
    void cmdPrintCancel_Click();

  private:
    void addFilePanel();
    void addFindPanel();
    void addPrintPanel();
    // Shows the platform's text for a failure, titled with the window's caption.
    void reportError(const PlatformError& e);
};

// Marks kept in tag texts.
// Window tag beginning with this: at the end of a dialog, hide the window instead of unloading.
inline constexpr std::string_view kKeptLoadedMark = "H";
// Window tag containing this: the file panel accepts names of files that do not exist.
inline constexpr std::string_view kSaveModeMark = "SAVE";
// Tag of a panel's Cancel button: the dialog was closed by accepting. Anything else,
// the empty text included, means cancelled.
inline constexpr std::string_view kAcceptedMark = "FALSE";

bool isKeptLoaded(const Form& window);
// Names and patterns as the file dialogs show them: ASCII letters upper-cased. Other bytes
// stay, since the file lists match names ignoring ASCII case alone.
std::string upperCaseName(std::string name);
bool isSaveMode(const Form& window);

// Loads frmCmnDlg without showing it and marks it kept-loaded. `loaded` becomes -1 on success;
// on failure a message box titled "Common Dialog" says why and `loaded` becomes 0.
void LoadCommonDialogs(int& loaded);

// Unloads frmCmnDlg (if loaded), then the editor window frmSDINotePad, whose own unload step
// decides whether the program ends.
void UnloadCommonDialogs();

// Where ShowPanel puts the window for a panel of the given size: panel size + 2 for the
// frame, centred across with truncating division and two rows above centre. The left or top
// comes out negative when the window is wider or taller than the screen.
Rect panelWindowRect(int screenRows, int screenCols, int panelHeight, int panelWidth);

// The shared sequence of every dialog procedure: `ok` becomes the window's default button and
// `cancel` its cancel button, the panel loses its border and is shown, the window is sized
// and placed by panelWindowRect and shown modally. Returns when a reaction of the panel hides
// the window (accepting reactions first set cancel's tag to kAcceptedMark).
void ShowPanel(PictureBox& panel, CommandButton& ok, CommandButton& cancel);

// The error rule of a dialog procedure, and its steps run under it.
//
//   int& cancelled = ...;
//   DialogSteps steps("FindText", cancelled);              // the error rule from here on
//   steps.run([&] { steps.window().setCaption(...); });    // set up the window and panel
//   steps.show(panel, ok, cancel);                         // modal until a button hides it
//   steps.collect(cancel, [&] { ...copy results... });     // accepted: results go back
//   steps.finish(panel);                                   // hide, or unload if loaded here
//
// Out of memory (error 7, or std::bad_alloc) in a step shows "Out of memory.  Can't load
// dialog." titled "Scrivex  " and the procedure's name, sets the cancelled flag to -1 and
// skips every later step, leaving the window, panel and tags as they are. Any other
// PlatformError is ignored and the procedure carries on with its next step.
class DialogSteps {
  public:
    DialogSteps(std::string procedureName, int& cancelled);

    // Runs one step under the rule; false when the procedure has to return now.
    bool run(const std::function<void()>& step);
    // True once out of memory ended the procedure.
    bool stopped() const { return stopped_; }

    // The dialog window, loaded on demand by the first access.
    static frmCmnDlg& window();

    // ShowPanel under the rule.
    bool show(PictureBox& panel, CommandButton& ok, CommandButton& cancel);
    // When the Cancel button carries the accepted mark, sets the cancelled flag to 0,
    // runs `copyOut` and clears the mark; otherwise sets it to -1 and copies nothing.
    bool collect(CommandButton& cancel, const std::function<void()>& copyOut);
    // A kept-loaded window hides with its panel made invisible; one loaded on
    // demand is unloaded.
    bool finish(PictureBox& panel);

  private:
    std::string procedure_;
    int& cancelled_;
    bool stopped_ = false;
};

}  // namespace scrivex
