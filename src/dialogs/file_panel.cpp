// The file panel of the common-dialog window: a name box, the drive, directory and file
// lists, and OK and Cancel. The lists keep one another in step through their change
// reactions; a cascade ends because the toolkit raises a change only when a value changes.
#include <string>

#include "dialogs/cmn_dlg.h"
#include "platform/forms/application.h"
#include "platform/forms/caption_text.h"
#include "platform/forms/msgbox.h"
#include "platform/runtime/file_names.h"

namespace scrivex {

namespace {

using K = ControlKind;

// Positions inside the panel; tab order runs from the panel (0) upward.
constexpr ControlSpec kFilePanel[] = {
    {K::Label, "lblOpenFile", -1, "pctFileOpen", 2, 1, 1, 11, "File &Name:", -1, -1, 1},
    {K::TextBox, "txtOpenFile", -1, "pctFileOpen", 1, 12, 3, 23, "", -1, -1, 2, cf::Border},
    {K::Label, "lblOpenPath", -1, "pctFileOpen", 4, 2, 1, 33, "", -1, -1, 3},
    {K::FileList, "filOpenList", -1, "pctFileOpen", 5, 1, 11, 16, "", -1, -1, 4},
    {K::DriveList, "drvOpenList", -1, "pctFileOpen", 6, 19, 1, 16, "", -1, -1, 5},
    {K::DirList, "dirOpenList", -1, "pctFileOpen", 7, 19, 9, 16, "", -1, -1, 6},
    {K::CommandButton, "cmdOpenOK", -1, "pctFileOpen", 1, 37, 3, 12, "OK", -1, -1, 7},
    {K::CommandButton, "cmdOpenCancel", -1, "pctFileOpen", 4, 37, 3, 12, "Cancel", -1, -1, 8},
};

bool hasWildcard(const std::string& s) {
    return s.find_first_of("*?") != std::string::npos;
}

}  // namespace

void frmCmnDlg::addFilePanel() {
    addControls(kFilePanel);  // the file list starts with the pattern "*.*"
    // The panel keeps tab position 0 but takes no focus itself: the first use of the dialog
    // starts in the name box, so that typing a name works at once.
    pctFileOpen().setTabStop(false);

    drvOpenList().onChange = [this](int) { drvOpenList_Change(); };
    dirOpenList().onChange = [this](int) { dirOpenList_Change(); };
    filOpenList().onClick = [this](int) { filOpenList_Click(); };
    filOpenList().onDblClick = [this](int) { filOpenList_DblClick(); };
    filOpenList().onPathChange = [this](int) { filOpenList_PathChange(); };
    filOpenList().onPatternChange = [this](int) { filOpenList_PatternChange(); };
    txtOpenFile().onGotFocus = [this](int) { txtOpenFile_GotFocus(); };
    cmdOpenOK().onClick = [this](int) { cmdOpenOK_Click(); };
    cmdOpenCancel().onClick = [this](int) { cmdOpenCancel_Click(); };
}

void frmCmnDlg::drvOpenList_Change() {
    try {
        // The drive's current directory: where the user last was on it, else its top.
        dirOpenList().setPath(drvOpenList().currentDirOf(drvOpenList().drive()));
    } catch (const PlatformError& e) {
        reportError(e);
        try {
            drvOpenList().setDrive(dirOpenList().path());
        } catch (const PlatformError&) {
            // The drive of a folder being shown is there; nothing better to go back to.
        }
    }
}

void frmCmnDlg::dirOpenList_Change() {
    try {
        filOpenList().setPath(dirOpenList().path());
        showOpenPath(dirOpenList().path());
        txtOpenFile().setText(filOpenList().pattern());
    } catch (const PlatformError& e) {
        reportError(e);
        txtOpenFile().setFocus();
    }
}

void frmCmnDlg::showOpenPath(const std::string& path) {
    lblOpenPath().setCaption(
        fitCaption(literalCaption(nameForShowing(path)), lblOpenPath().width()));
}

void frmCmnDlg::filOpenList_Click() {
    txtOpenFile().setText(filOpenList().fileName());
}

void frmCmnDlg::filOpenList_DblClick() {
    txtOpenFile().setFocus();
    hide();
    cmdOpenCancel().setTag(std::string(kAcceptedMark));
}

void frmCmnDlg::filOpenList_PathChange() {
    try {
        const std::string path = filOpenList().path();
        // Remember the folder as its drive's current directory first, so that a change of
        // drive leads the directory list here and not to an older place on that drive.
        drvOpenList().rememberDir(path);
        drvOpenList().setDrive(path);
        dirOpenList().setPath(path);
    } catch (const PlatformError& e) {
        reportError(e);
        try {
            drvOpenList().setDrive(dirOpenList().path());
            filOpenList().setPath(dirOpenList().path());
        } catch (const PlatformError&) {
            // The directory list shows a folder that was readable a moment ago; if it is
            // gone now, the lists stay as they are and the user chooses another.
        }
    }
}

// Only the program changes the pattern (a dialog procedure or the OK button), and both run
// under an error handler of their own, so a folder that fails to refill is reported there.
void frmCmnDlg::filOpenList_PatternChange() {
    filOpenList().setPattern(upperCaseName(filOpenList().pattern()));
}

void frmCmnDlg::txtOpenFile_GotFocus() {
    TextBox& box = txtOpenFile();
    box.setSelStart(0);
    box.setSelLength(static_cast<int>(box.text().size()));
}

void frmCmnDlg::cmdOpenOK_Click() {
    try {
        // The focus comes to OK first, so the name box selects its text when it gets it back.
        cmdOpenOK().setFocus();
        // A folder highlighted but not opened is opened now (and the box gets the pattern).
        dirOpenList().setPath(dirOpenList().highlightedPath());
        // An empty box names no file. Taken as it stands it would match an empty selection
        // and accept "", which no file can be saved under: the box gets the pattern back.
        if (txtOpenFile().text().find_first_not_of(' ') == std::string::npos) {
            txtOpenFile().setText(filOpenList().pattern());
            txtOpenFile().setFocus();
            return;
        }
        // The box names the file selected in the list.
        if (txtOpenFile().text() == filOpenList().fileName()) {
            filOpenList_DblClick();
            return;
        }
        // The list resolves the text; a file it finds accepts through the double-click.
        const std::string pattern = filOpenList().pattern();
        filOpenList().setFileName(txtOpenFile().text());
        // Not accepted by that: a name without a wildcard is a file that is not there (taken
        // as new when saving); a pattern becomes the list's pattern.
        if (!visible()) return;
        const std::string typed = txtOpenFile().text();
        if (!hasWildcard(typed)) {
            if (isSaveMode(*this)) {
                filOpenList_DblClick();
                return;
            }
            messageBox("File not found", mb::OkOnly, caption());
            filOpenList().setPattern(pattern);
            txtOpenFile().setFocus();
        } else {
            txtOpenFile().setText(filOpenList().pattern());
            txtOpenFile().setFocus();
        }
    } catch (const PlatformError& e) {
        // A folder that does not exist or cannot be read: the dialog stays open.
        reportError(e);
        txtOpenFile().setFocus();
    }
}

void frmCmnDlg::cmdOpenCancel_Click() {
    txtOpenFile().setFocus();
    hide();  // the Cancel button's tag is left alone: the dialog counts as cancelled
}

}  // namespace scrivex
