#include "dialogs/file_dialogs.h"

#include "dialogs/cmn_dlg.h"
#include "platform/runtime/file_names.h"
#include "platform/runtime/whole_file.h"

namespace scrivex {

namespace {

enum class Mode { Open, Save };

// The name the box proposes for `fileName` (the disk's bytes) in `folder`: shown upper-cased
// as names ignoring case were, unless another file already has that spelling there (notes.txt
// beside NOTES.TXT), which accepting the proposal would replace: then the name as it is.
std::string proposedName(const std::string& fileName, const std::string& folder) {
    const std::string shown = nameForShowing(fileName);
    const std::string upper = upperCaseName(shown);
    if (upper == shown) return shown;
    const std::string dir = folder.ends_with('/') ? folder : folder + "/";
    const FileStamp other = stampOf(dir + nameForDisk(upper));
    if (!other.exists) return upper;
    const FileStamp own = stampOf(dir + fileName);
    const bool sameFile = own.exists && own.device == other.device && own.inode == other.inode;
    return sameFile ? upper : shown;
}

// The steps both procedures share; `mode` decides the few that differ.
void runFileDialog(Mode mode, std::string& fileName, std::string& directory,
                   const std::string& pattern, const std::string& title, int& cancelled) {
    const bool save = mode == Mode::Save;
    // Every step below runs under the dialog error rule.
    DialogSteps steps(save ? "FileSave" : "FileOpen", cancelled);
    // The caption, and the save mark in the tag. The first access loads the window when it
    // is not loaded.
    if (!steps.run([&] {
            frmCmnDlg& dlg = DialogSteps::window();
            dlg.setCaption(!title.empty() ? title
                           : save         ? "Scrivex  Save File As"
                                          : "Scrivex  Open File");
            if (save) dlg.setTag(dlg.tag() + std::string(kSaveModeMark));
        }))
        return;
    // Setting the pattern reads the file list's folder again; the directory list is read
    // again too, so that both show folders made since the last use.
    if (!steps.run([&] {
            frmCmnDlg& dlg = DialogSteps::window();
            dlg.filOpenList().setPattern(pattern.empty() ? "*.*" : pattern);
            dlg.dirOpenList().refresh();
        }))
        return;
    // The folder asked for. A folder that does not exist raises here and is passed over: the lists
    // stay.
    if (!steps.run([&] {
            frmCmnDlg& dlg = DialogSteps::window();
            if (directory.empty()) return;
            if (!save) {
                dlg.dirOpenList().setPath(directory);
                return;
            }
            // The root keeps its one "/": without it no folder would be left to name.
            if (directory.size() > 1 && directory.back() == '/') directory.pop_back();
            dlg.filOpenList().setPath(directory);
        }))
        return;
    // The path label shows the file list's folder.
    if (!steps.run([&] {
            frmCmnDlg& dlg = DialogSteps::window();
            dlg.showOpenPath(dlg.filOpenList().path());
        }))
        return;
    // The name box proposes the name given, or the pattern.
    if (!steps.run([&] {
            frmCmnDlg& dlg = DialogSteps::window();
            dlg.txtOpenFile().setText(fileName.empty()
                                          ? dlg.filOpenList().pattern()
                                          : proposedName(fileName, dlg.filOpenList().path()));
        }))
        return;
    // The panel shows modally until one of its buttons hides the window.
    frmCmnDlg* dlg = nullptr;
    if (!steps.run([&] {
            dlg = &DialogSteps::window();
            // A window shown again gives the focus back to the control that had it without
            // a GotFocus, as the focus never moved between its controls; the name box still
            // has to select its text then, so that typing replaces the proposal.
            if (dlg->activeControl() == &dlg->txtOpenFile()) dlg->txtOpenFile_GotFocus();
        }))
        return;
    if (!steps.show(dlg->pctFileOpen(), dlg->cmdOpenOK(), dlg->cmdOpenCancel())) return;
    // Accepted: the name and folder go back to the caller.
    if (!steps.collect(dlg->cmdOpenCancel(), [&] {
            fileName = dlg->filOpenList().diskNameFor(dlg->txtOpenFile().text());
            directory = dlg->filOpenList().path();
        }))
        return;
    // The window hides (or unloads when it was loaded for this call alone).
    const bool keptLoaded = isKeptLoaded(*dlg);
    if (!steps.finish(dlg->pctFileOpen())) return;
    // Only a window still loaded has a tag to put back; one loaded on demand is gone now.
    if (save && keptLoaded) dlg->setTag(std::string(kKeptLoadedMark));
}

}  // namespace

void FileOpen(std::string& fileName, std::string& directory, const std::string& pattern,
              const std::string& title, int& cancelled) {
    runFileDialog(Mode::Open, fileName, directory, pattern, title, cancelled);
}

void FileSave(std::string& fileName, std::string& directory, const std::string& pattern,
              const std::string& title, int& cancelled) {
    runFileDialog(Mode::Save, fileName, directory, pattern, title, cancelled);
}

}  // namespace scrivex
