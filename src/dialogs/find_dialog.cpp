#include "dialogs/find_dialog.h"

#include "dialogs/cmn_dlg.h"

namespace scrivex {

void FindText(std::string& findText, int& options, int hideMask, int& cancelled) {
    // Every control of the panel is set anew on each call, so no choice of one use carries
    // over to the next. Each step runs under the dialog error rule on its own: anything but
    // out of memory is passed over and the next step runs.
    DialogSteps steps("FindText", cancelled);
    // The first access loads the window when it is not loaded.
    if (!steps.run([] { DialogSteps::window().setCaption("Scrivex  Find Text"); })) return;
    if (!steps.run([&] {
            CheckBox& box = DialogSteps::window().chkSearchCase();
            box.setVisible((hideMask & kFindMatchCase) == 0);
            box.setTop(5);
            box.setValue(options & kFindMatchCase);
        }))
        return;
    if (!steps.run([&] {
            CheckBox& box = DialogSteps::window().chkSearchWord();
            box.setVisible((hideMask & kFindWholeWord) == 0);
            box.setTop(6);
            box.setValue((options & kFindWholeWord) / kFindWholeWord);
        }))
        return;
    if (!steps.run([&] {
            frmCmnDlg& dlg = DialogSteps::window();
            dlg.fraSearchDir().setVisible((hideMask & kFindUpward) == 0);
            dlg.fraSearchDir().setTop(4);
            dlg.optSearchDir((options & kFindUpward) != 0 ? 0 : 1).setValue(true);
        }))
        return;
    if (!steps.run([] {
            frmCmnDlg& dlg = DialogSteps::window();
            dlg.cmdSearchCancel().setTop(4);
            dlg.cmdSearchFind().setCaption("Find &Next");
        }))
        return;
    if (!steps.run([&] { DialogSteps::window().txtSearchFind().setText(findText); })) return;
    if (!steps.run([] {
            PictureBox& panel = DialogSteps::window().pctFindText();
            panel.setHeight(8);
            panel.setWidth(66);
        }))
        return;
    frmCmnDlg* dlg = nullptr;
    if (!steps.run([&] {
            dlg = &DialogSteps::window();
            // A window shown again gives the focus back to the control that had it without
            // a GotFocus, as the focus never moved between its controls; the box still has
            // to select its text then, so that typing replaces the proposal. Coming from
            // another panel, showing the window moves the focus here and raises GotFocus.
            if (dlg->activeControl() == &dlg->txtSearchFind()) dlg->txtSearchFind_GotFocus();
        }))
        return;
    if (!steps.show(dlg->pctFindText(), dlg->cmdSearchFind(), dlg->cmdSearchCancel())) return;
    if (!steps.collect(dlg->cmdSearchCancel(), [&] {
            findText = dlg->txtSearchFind().text();
            int word = dlg->chkSearchCase().value() != 0 ? kFindMatchCase : 0;
            if (dlg->chkSearchWord().value() != 0) word |= kFindWholeWord;
            if (dlg->optSearchDir(0).value()) word |= kFindUpward;
            options = word;
        }))
        return;
    steps.finish(dlg->pctFindText());
}

}  // namespace scrivex
