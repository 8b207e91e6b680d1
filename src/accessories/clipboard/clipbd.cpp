#include "accessories/clipboard/clipbd.h"

#include "platform/forms/application.h"

namespace scrivex {

namespace {

using K = ControlKind;

constexpr ControlSpec kControls[] = {
    {K::TextBox, "Text1", -1, "", 0, 0, 22, 78, "", 14, 8, 0,
     cf::MultiLine | cf::ScrollH | cf::ScrollV},
};

constexpr MenuSpec kMenu[] = {
    {0, "viewclipboard", -1, "&Image"},
    {1, "ExitAndSave", -1, "&Exit and Save"},
};

}  // namespace

Clipbd::Clipbd() : Form("Clipbd") {
    setCaption("Scrivex - Clipboard");
    move({0, 0, 25, 80});
    addControls(kControls);
    setMenu(kMenu);
    menu("ExitAndSave").onClick = [this](int) { ExitAndSave_Click(); };
}

int Clipbd::savedLength(std::string_view text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return 0;
    std::size_t last = text.find_last_not_of(' ');
    return static_cast<int>(last - first + 1);
}

void Clipbd::ExitAndSave_Click() {
    TextBox& box = Text1();
    box.setFocus();
    // The selection starts at the first character even when the text begins with spaces, so
    // such a text loses as many characters at its end as it has leading spaces.
    box.setSelStart(0);
    box.setSelLength(savedLength(box.text()));
    app().setClipboardText(box.selText());
    unload();
}

}  // namespace scrivex
