// The File menu's Contacts DataBase command, and what the contacts window may do to the
// editor: put a merged address into the document and set the title.
#include "contacts/contacts_host.h"
#include "contacts/form1.h"
#include "editor/sdi_notepad.h"
#include "platform/forms/application.h"
#include "platform/runtime/files.h"

namespace scrivex {

namespace {

// The editor as the contacts window sees it. It reaches the editor window through the
// application, so it stays valid however often either window is loaded.
class EditorContactsHost final : public ContactsHost {
  public:
    void setDocumentText(const std::string& cp437) override {
        if (frmSDINotePad* ed = editor()) {
            ed->activeEdit().setText(cp437);
            ed->state.DocChanged = true;  // even when the text happened to be the same
        }
    }
    void setDocumentCaption(const std::string& caption) override {
        if (frmSDINotePad* ed = editor()) ed->setCaption(caption);
    }
    void showAbout() override {
        if (frmSDINotePad* ed = editor()) ed->MnuHelpAbout_Click();
    }
    void readManual() override {
        if (frmSDINotePad* ed = editor()) ed->HelpManual_Click();
    }

  private:
    static frmSDINotePad* editor() { return app().loadedForm<frmSDINotePad>(); }
};

EditorContactsHost& contactsHost() {
    static EditorContactsHost host;
    return host;
}

}  // namespace

void frmSDINotePad::FileContacts_Click() {
    // An open contacts window only comes to the front: the document is not touched again.
    if (Form1* open = app().loadedForm<Form1>()) {
        open->show();
        return;
    }
    // The document is about to be emptied: the user decides about its changes first.
    if (!QuerySaveChanges()) return;
    closeAllFiles();
    if (!Form1::open(contactsHost())) return;  // the window said why; the document stays
    // A new, empty "Untitled" document, ready for a merged address.
    state.DocName = "Untitled";
    state.DocPath.clear();
    showDocName();
    ApplyWordWrap();
    state.DocChanged = false;
}

}  // namespace scrivex
