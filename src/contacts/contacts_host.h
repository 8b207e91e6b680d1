// What the contacts window needs of the editor, which owns the document, the About box and
// the manual reader. The editor implements it and hands it to the window; the contacts
// module itself never links the editor.
#pragma once

#include <string>

namespace scrivex {

class ContactsHost {
  public:
    virtual ~ContactsHost() = default;
    // Replaces the whole text of the box that shows the document; the change marks the
    // document changed, as any edit does.
    virtual void setDocumentText(const std::string& cp437) = 0;
    // Sets the editor window's title.
    virtual void setDocumentCaption(const std::string& caption) = 0;
    // Shows the About box, not modal.
    virtual void showAbout() = 0;
    // Runs the manual reader, as the editor's own Read Manual does.
    virtual void readManual() = 0;
};

}  // namespace scrivex
