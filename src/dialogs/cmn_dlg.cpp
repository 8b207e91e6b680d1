#include "dialogs/cmn_dlg.h"

#include <new>

#include "platform/base/errors.h"
#include "platform/forms/application.h"
#include "platform/forms/msgbox.h"

namespace scrivex {

namespace {

// The panels. Each panel's own controls follow as rows whose container is the panel's name
// (a container row must come before the rows it holds). Their stored size does not matter:
// ShowPanel sizes the window around the panel on every use.
constexpr ControlSpec kPanels[] = {
    {ControlKind::PictureBox, "pctFileOpen", -1, "", 0, 0, 17, 50, "", -1, -1, -1,
     cf::Hidden | cf::Border},
    {ControlKind::PictureBox, "pctFilePrint", -1, "", 0, 0, 10, 60, "", -1, -1, -1,
     cf::Hidden | cf::Border},
    {ControlKind::PictureBox, "pctFindText", -1, "", 0, 0, 11, 66, "", -1, -1, -1,
     cf::Hidden | cf::Border},
};

constexpr const char* kLoadFailureSuffix = ".  Can't load Common Dialogs.";

}  // namespace

frmCmnDlg::frmCmnDlg() : Form("frmCmnDlg", FormStyle{true, true, false}) {
    addControls(kPanels);
    addFilePanel();
    addFindPanel();
    addPrintPanel();
}

void frmCmnDlg::Form_Unload(int& cancel) {
    if (!visible() || !isKeptLoaded(*this) || !cancelButton()) return;
    cancel = 1;
    cancelButton()->press();
}

void frmCmnDlg::reportError(const PlatformError& e) {
    messageBox(e.text(), mb::OkOnly, caption());
}

bool isKeptLoaded(const Form& window) {
    return window.tag().starts_with(kKeptLoadedMark);
}

std::string upperCaseName(std::string name) {
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return name;
}

bool isSaveMode(const Form& window) {
    return window.tag().find(kSaveModeMark) != std::string::npos;
}

void LoadCommonDialogs(int& loaded) {
    try {
        frmCmnDlg& dlg = app().form<frmCmnDlg>();
        dlg.setTag(std::string(kKeptLoadedMark));
        loaded = -1;
    } catch (const PlatformError& e) {
        std::string text = e.number() == kErrOutOfMemory
                               ? std::string("Out of memory") + kLoadFailureSuffix
                               : e.text() + kLoadFailureSuffix;
        messageBox(text, mb::OkOnly, "Common Dialog");
        loaded = 0;
    } catch (const std::bad_alloc&) {
        messageBox(std::string("Out of memory") + kLoadFailureSuffix, mb::OkOnly, "Common Dialog");
        loaded = 0;
    }
}

void UnloadCommonDialogs() {
    if (frmCmnDlg* dlg = app().loadedForm<frmCmnDlg>()) dlg->unload();
    // The editor window lives in a module above this one, so it is found by name rather
    // than by type. It is never hidden, so it stands in the z-order while loaded.
    for (Form* f : app().zOrder()) {
        if (f->name() == "frmSDINotePad" && f->loaded()) {
            f->unload();
            return;
        }
    }
}

Rect panelWindowRect(int screenRows, int screenCols, int panelHeight, int panelWidth) {
    Rect r;
    r.height = panelHeight + 2;
    r.width = panelWidth + 2;
    // Built-in integer division truncates toward zero, as the placement requires, also
    // for a window larger than the screen.
    r.left = (screenCols - r.width) / 2;
    r.top = (screenRows - r.height) / 2 - 2;
    return r;
}

void ShowPanel(PictureBox& panel, CommandButton& ok, CommandButton& cancel) {
    Form& dlg = panel.form();
    // Enter presses the accept button, Esc the Cancel button.
    dlg.setDefaultButton(&ok);
    dlg.setCancelButton(&cancel);
    // The panel shows without its design-time border.
    panel.setBorder(false);
    panel.setVisible(true);
    // Resize in place first, then centre.
    Rect r = panelWindowRect(dlg.app().screenRows(), dlg.app().screenCols(), panel.height(),
                             panel.width());
    dlg.move({dlg.top(), dlg.left(), r.height, r.width});
    dlg.moveTo(r.top, r.left);
    // Back here once a reaction of the panel hides the window.
    dlg.showModal();
}

DialogSteps::DialogSteps(std::string procedureName, int& cancelled)
    : procedure_(std::move(procedureName)), cancelled_(cancelled) {}

bool DialogSteps::run(const std::function<void()>& step) {
    if (stopped_) return false;
    bool outOfMemory = false;
    try {
        step();
    } catch (const PlatformError& e) {
        // Anything but out of memory (a folder that does not exist, say) is passed over.
        outOfMemory = e.number() == kErrOutOfMemory;
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    }
    if (outOfMemory) {
        stopped_ = true;
        messageBox("Out of memory.  Can't load dialog.", mb::OkOnly, "Scrivex  " + procedure_);
        cancelled_ = -1;
        return false;
    }
    return true;
}

frmCmnDlg& DialogSteps::window() {
    return app().form<frmCmnDlg>();
}

bool DialogSteps::show(PictureBox& panel, CommandButton& ok, CommandButton& cancel) {
    return run([&] { ShowPanel(panel, ok, cancel); });
}

bool DialogSteps::collect(CommandButton& cancel, const std::function<void()>& copyOut) {
    if (stopped_) return false;
    if (cancel.tag() != kAcceptedMark) {
        cancelled_ = -1;
        return true;
    }
    cancelled_ = 0;
    if (!run(copyOut)) return false;  // out of memory: the tags stay as they are
    // Cleared on every accepted use, so that a later cancelled use reads as cancelled.
    cancel.setTag("");
    return true;
}

bool DialogSteps::finish(PictureBox& panel) {
    return run([&] {
        Form& dlg = panel.form();
        if (isKeptLoaded(dlg)) {
            panel.setVisible(false);
            dlg.hide();
        } else {
            dlg.unload();
        }
    });
}

}  // namespace scrivex
