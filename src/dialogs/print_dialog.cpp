#include "dialogs/print_dialog.h"

#include <string>

#include "dialogs/cmn_dlg.h"
#include "platform/base/errors.h"
#include "platform/runtime/numbers.h"

namespace scrivex {

namespace {

constexpr int kMaxCopies = 99;

bool startsNegative(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    return first != std::string_view::npos && text[first] == '-';
}

}  // namespace

int copiesFromText(std::string_view text) {
    double value = 0;
    try {
        value = textToNumber(text);
    } catch (const PlatformError& e) {
        if (e.number() != kErrOverflow) throw;
        // Too large for any number: far above the limit, or far below 1.
        return startsNegative(text) ? 1 : kMaxCopies;
    }
    if (value > kMaxCopies) return kMaxCopies;
    if (value >= 1) return toInt32(value);
    return 1;
}

void FilePrint(int& copies, int& cancelled) {
    // Every step below runs under the dialog error rule.
    DialogSteps steps("FilePrint", cancelled);
    // The caption. The first access loads the window when it is not loaded.
    if (!steps.run([] { DialogSteps::window().setCaption("Scrivex  Print File"); })) return;
    // The copies box, with its whole text selected so that typing replaces the proposal
    // (the focus may already stand in it from the last use, which raises no GotFocus).
    if (!steps.run([&] {
            frmCmnDlg& dlg = DialogSteps::window();
            dlg.txtPrintCopies().setText(copies == 0 ? "1" : numberToText(copies));
            dlg.txtPrintCopies_GotFocus();
        }))
        return;
    // The rest of the panel stays as the last use left it. The enabled rule is applied
    // again for the selected target, so the name box and the strip always match it, and a
    // name box that keeps the focus selects its text as the copies box does.
    frmCmnDlg* dlg = nullptr;
    if (!steps.run([&] {
            dlg = &DialogSteps::window();
            for (int i = 0; i <= 3; ++i)
                if (dlg->optPrintTarget(i).value()) dlg->optPrintTarget_Click(i);
            if (dlg->activeControl() == &dlg->txtPrintFile()) dlg->txtPrintFile_GotFocus();
        }))
        return;
    // Only an error other than running out of memory gets here without the window, and
    // without it there is nothing to show.
    if (dlg == nullptr) {
        cancelled = -1;
        return;
    }
    // The panel shows modally until one of its buttons hides the window.
    if (!steps.show(dlg->pctFilePrint(), dlg->cmdPrintOK(), dlg->cmdPrintCancel())) return;
    // Accepted: the copies go back to the caller. Cancelled: copies is left alone.
    if (!steps.collect(dlg->cmdPrintCancel(),
                       [&] { copies = copiesFromText(dlg->txtPrintCopies().text()); }))
        return;
    // The window hides (or unloads when it was loaded for this call alone).
    steps.finish(dlg->pctFilePrint());
}

}  // namespace scrivex
