// The contacts window on a headless screen over a fresh folder holding the data file.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contacts/contact_database.h"
#include "contacts/form1.h"
#include "contacts_files.h"
#include "platform/forms/msgbox.h"
#include "platform/runtime/numbers.h"
#include "support/headless.h"
#include "support/temp_folder.h"

namespace scrivex::testing_contacts {

// Counts what the window asked of the editor's side.
struct CountingHost final : ContactsHost {
    std::string text;
    std::string caption;
    int abouts = 0;
    int manuals = 0;
    void setDocumentText(const std::string& t) override { text = t; }
    void setDocumentCaption(const std::string& c) override { caption = c; }
    void showAbout() override { ++abouts; }
    void readManual() override { ++manuals; }
};

// Gives each test its own folder, with the shared contact database reset to it before and after.
// Queue the answers first, then send the key, then read the window, the dialogs or the file.
class Form1Test : public ::testing::Test {
  protected:
    void SetUp() override { resetContactDatabase(dir.path()); }
    void TearDown() override { resetContactDatabase(dir.path()); }

    std::string dat() const { return dir / "Contact.DAT"; }
    std::string bak() const { return dir / "Contact.BAK"; }
    void writeRecords(const std::vector<ContactRecord>& rs) {
        testing_files::writeFile(dat(), fileOf(rs));
    }
    std::vector<std::string> namesOnDisk() const { return namesIn(testing_files::readFile(dat())); }

    // Opens the window; false when it refused to open.
    bool openWindow() {
        // Set inside the run and read after it. If a refusal is expected, its dialog needs an
        // answer queued before this call.
        bool opened = false;
        h.run([&] { opened = Form1::open(host) != nullptr; });
        return opened;
    }
    // Needs a loaded window; after an exit, ask isOpen() instead.
    Form1& w() { return h.app().form<Form1>(); }
    ContactDatabase& db() { return contactDatabase(); }
    bool isOpen() { return h.app().isLoaded<Form1>(); }
    std::string counter() { return w().CurRecBox().text(); }
    std::string name() { return w().NameBox().text(); }

    // Typing into a box: focus it, select all, type.
    void typeInto(TextBox& box, const std::string& text) {
        // With everything selected, the first typed character replaces the old text. An empty text
        // has no character to do that, so Delete clears the selection.
        h.run([&] {
            box.setFocus();
            box.setSelStart(0);
            box.setSelLength(static_cast<int>(box.text().size()));
        });
        if (text.empty()) {
            h.press(key::Delete);
        } else {
            h.type(text);
        }
    }

    // Answers for the next modal waits.
    void answerEnter() {
        // Serves one dialog; call it once for each one expected, in the order they appear.
        h.whenModal([this](Form&) { h.queueKey(key::Enter); });
    }
    void answerEscape() {
        h.whenModal([this](Form&) { h.queueKey(key::Escape); });
    }
    void answerTyping(const std::string& text) {
        // The text is captured by value because the handler runs after this call has returned.
        h.whenModal([this, text](Form&) {
            h.queueText(text);
            h.queueKey(key::Enter);
        });
    }
    std::vector<std::string> messages() {
        std::vector<std::string> out;
        for (const DialogRecord& r : h.dialogs()) out.push_back(r.text);
        return out;
    }

    // Members are destroyed in reverse order: the screen with its window goes first, then the host
    // the window was opened with, then the folder.
    testing_files::TempFolder dir;
    CountingHost host;
    Headless h;
};

}  // namespace scrivex::testing_contacts
