/*
 * Prints from the editor through its dialog and compares what comes out byte by byte. Each test
 * sets the text and the word wrap state, queues the answers to the dialog, and then presses F5,
 * which runs the dialog and the print job. Output goes to a file in a temporary folder, or to a
 * port that fails on purpose. The printer outlives the single test, so its target and port factory
 * are put back before and after each one. Besides the bytes, the tests check that no job stays
 * open and that text, selection and clipboard are unchanged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/cmn_dlg.h"
#include "editor/sdi_notepad.h"
#include "platform/base/errors.h"
#include "platform/forms/msgbox.h"
#include "platform/runtime/printer.h"
#include "support/headless.h"
#include "support/temp_folder.h"

namespace scrivex {
namespace {

using testing_files::readFile;
using testing_files::TempFolder;

// Gives an empty string when n is zero or less.
std::string rep(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}
// n must not be negative: the cast would turn it into a huge size and std::string would throw.
std::string chars(char c, int n) {
    return std::string(static_cast<std::size_t>(n), c);
}

// Stands in for a printer port that fails at a given write; keeps what reached it.
struct PortLog {
    // Holds only the writes that succeeded; the failing one leaves nothing here.
    std::string bytes;
    int opened = 0;
    bool closed = false;
};

// Writes are counted from 1 and only number failAt throws. Later writes would be recorded again,
// so a job that carried on after the error would show up in the log. The log is a reference
// because the port itself is handed over to the printer; it has to outlive the port.
class FailingPort : public PrinterDevice {
  public:
    FailingPort(PortLog& log, int failAt) : log_(log), failAt_(failAt) { ++log_.opened; }
    void write(std::string_view bytes) override {
        if (++writes_ == failAt_) throw PlatformError(kErrDeviceIO);
        log_.bytes.append(bytes);
    }
    void close() override { log_.closed = true; }

  private:
    PortLog& log_;
    int failAt_;
    int writes_ = 0;
};

class PrintDocumentTest : public testing::Test {
  protected:
    void SetUp() override {
        printer().setTarget("prn");
        printer().setPortFactory({});
        h.run([&] { h.app().form<frmSDINotePad>().show(); });
    }
    void TearDown() override {
        // Needed after a failure test: its factory refers to a log local to the test body, which
        // is gone by now.
        printer().setTarget("prn");
        printer().setPortFactory({});
    }

    frmSDINotePad& ed() { return h.app().form<frmSDINotePad>(); }
    // Looked up on each call, because switching word wrap also switches which of the two boxes is
    // active. Don't keep the reference across setDoc.
    TextBox& box() { return ed().activeEdit(); }

    void setDoc(const std::string& text, bool wrap, int start = 0, int length = 0) {
        // Ctrl+W is a toggle, so it is pressed only when the state differs, and before the text is
        // set, so that the text lands in the box that will be printed.
        if (ed().menu("mnuEditWordWrap").checked() != wrap) h.press(ctrlKey('W'));
        h.run([&] {
            box().setText(text);
            box().setSelStart(start);
            box().setSelLength(length);
            // Comes last because setText marks the document as changed. A flag found set later was
            // then set by printing.
            ed().state.DocChanged = false;
        });
    }

    // F5, then in the dialog: File, the name, Replace, the copy count, Enter. With
    // `failing`, the message box that follows is answered too.
    void printToFile(const std::string& name, const std::string& copies = "1",
                     bool failing = false) {
        h.whenModal([this, name, copies](Form&) {
            h.queueKey(altKey('F'));
            h.queueKey(key::Tab);
            h.queueText(name);
            h.queueKey(altKey('R'));
            h.queueKey(altKey('C'));
            h.queueText(copies);
            h.queueKey(key::Enter);
        });
        // Waits are answered in the order they were set up: first the dialog, then this message.
        if (failing) h.whenModal([this](Form&) { h.queueKey(key::Enter); });
        h.press(key::F(5));
    }

    TempFolder dir;
    // Members are built in this order, so dir has to stand before out, which uses it. The editor
    // in h goes away first, before the folder does.
    const std::string out = dir / "out.prn";
    Headless h;
};

TEST_F(PrintDocumentTest, PrintedBytesWithWordWrapOnAndOff) {
    struct Case {
        const char* what;
        bool wrap;
        std::string text;
        std::string printed;  // one copy, form feed included
    };
    const std::string cd = "ab\rcd " + chars('y', 80);
    // With wrap on, a line of 75 characters or more is cut after the last space within its first
    // 75, or at 75 if there is none; a space in the first column does not count. So " " and 80 x
    // give 75 characters and then 6. A line of exactly 75 is cut as well, if it has a space: 40 c,
    // a space and 34 d become two lines. A lone LF is printed as CR LF in long text, but stays as
    // it is in the short one.
    const Case cases[] = {
        {"empty", true, "", "\r\n\f"},
        {"80 x", true, chars('x', 80), chars('x', 75) + "\r\n" + chars('x', 5) + "\r\n\f"},
        {"a space in front is no break", true, " " + chars('x', 80),
         " " + chars('x', 74) + "\r\n" + chars('x', 6) + "\r\n\f"},
        {"broken after the last space", true, rep("word ", 20),
         rep("word ", 15) + "\r\n" + rep("word ", 5) + "\r\n\f"},
        {"a lone CR keeps the next character", true, cd,
         "ab\r\ncd \r\n" + chars('y', 75) + "\r\n" + chars('y', 5) + "\r\n\f"},
        {"LF-only lines", true, "first\nsecond\n" + chars('z', 80),
         "first\r\nsecond\r\n" + chars('z', 75) + "\r\n" + chars('z', 5) + "\r\n\f"},
        {"74 characters then a line end", true, chars('a', 74) + "\r\n" + chars('b', 10),
         chars('a', 74) + "\r\n" + chars('b', 10) + "\r\n\f"},
        {"75 characters then a line end", true, chars('c', 40) + " " + chars('d', 34) + "\r\nrest",
         chars('c', 40) + " \r\n" + chars('d', 34) + "\r\nrest\r\n\f"},
        {"short text goes whole", true, "one\r\ntwo\nthree", "one\r\ntwo\nthree\r\n\f"},
        {"off: empty", false, "", "\r\n\f"},
        {"off: long lines unbroken", false, chars('l', 200) + "\r\n" + rep("word ", 30),
         chars('l', 200) + "\r\n" + rep("word ", 30) + "\r\n\f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setDoc(c.text, c.wrap);
        // The same file serves all cases; Replace keeps the bytes of the case before out of it.
        printToFile(out);
        EXPECT_EQ(readFile(out), c.printed);
        EXPECT_FALSE(printer().jobOpen());
        EXPECT_EQ(box().text(), c.text);
        EXPECT_FALSE(ed().state.DocChanged);
    }
    // Only message boxes are expected in this list: the print dialog has opened for each case and
    // it is still empty.
    EXPECT_TRUE(h.dialogs().empty());
}

TEST_F(PrintDocumentTest, EachCopyEndsWithANewPage) {
    setDoc("abc", false);
    printToFile(out, "3");
    EXPECT_EQ(readFile(out), rep("abc\r\n\f", 3));

    setDoc(chars('x', 80), true);
    printToFile(out, "2");
    EXPECT_EQ(readFile(out), rep(chars('x', 75) + "\r\n" + chars('x', 5) + "\r\n\f", 2));
}

TEST_F(PrintDocumentTest, AppendAddsToTheFile) {
    testing_files::writeFile(out, "before\r\n");
    setDoc("added", false);
    // printToFile would choose Replace, so the keys are given here, with Alt+P in its place and
    // the copy count left as proposed.
    h.whenModal([this](Form&) {
        h.queueKey(altKey('F'));
        h.queueKey(key::Tab);
        h.queueText(out);
        h.queueKey(altKey('P'));
        h.queueKey(key::Enter);
    });
    h.press(key::F(5));
    EXPECT_EQ(readFile(out), "before\r\nadded\r\n\f");
}

TEST_F(PrintDocumentTest, ClipboardAndSelectionStayAsTheyWere) {
    for (bool wrap : {true, false}) {
        SCOPED_TRACE(wrap);
        // Selects "words", positions 5 to 9, so that a print which moved the selection or copied
        // through the clipboard would be noticed.
        setDoc("some words\r\n" + rep("more ", 30), wrap, 5, 5);
        h.run([&] { h.app().setClipboardText("what the user cut"); });
        printToFile(out);
        EXPECT_EQ(h.app().clipboardText(), "what the user cut");
        EXPECT_EQ(h.screen().offeredClipboard(), "what the user cut");
        EXPECT_EQ(box().selStart(), 5);
        EXPECT_EQ(box().selLength(), 5);
        EXPECT_FALSE(ed().state.DocChanged);
    }
}

TEST_F(PrintDocumentTest, CancelPrintsNothing) {
    setDoc("text", true, 1, 2);
    h.whenModal([this](Form&) {
        h.queueKey(altKey('F'));
        h.queueKey(key::Tab);
        h.queueText(out);
        h.queueKey(key::Escape);
    });
    h.press(key::F(5));
    // The name was already typed when Escape came, so this shows that the file is not even created
    // before Enter.
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_FALSE(printer().jobOpen());
    EXPECT_EQ(box().selStart(), 1);
    EXPECT_EQ(box().selLength(), 2);
    EXPECT_TRUE(h.dialogs().empty());
}

TEST_F(PrintDocumentTest, FailureEndsTheJobAndIsReported) {
    // The port takes the first copy's text, then fails at its form feed.
    PortLog log;
    // Write 1 is the text with its line end, write 2 the form feed. Each port built here counts
    // from zero, but all share one log.
    printer().setPortFactory([&](int) { return std::make_unique<FailingPort>(log, 2); });
    setDoc("page", false);
    h.whenModal([this](Form&) {
        h.queueKey(altKey('1'));
        h.queueKey(altKey('C'));
        // With three copies asked for, the two still to come would add to the log if the job went
        // on.
        h.queueText("3");
        h.queueKey(key::Enter);
    });
    h.whenModal([this](Form&) { h.queueKey(key::Enter); });  // the message
    h.press(key::F(5));
    EXPECT_EQ(log.bytes, "page\r\n");  // nothing after the failure
    EXPECT_TRUE(log.closed);
    EXPECT_FALSE(printer().jobOpen());
    const DialogRecord* msg = h.lastDialog();
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->text, "Device I/O error");
    EXPECT_EQ(msg->title, "Scrivex");
    // The mask keeps the low three bits, which hold the set of buttons.
    EXPECT_EQ(msg->style & 7, mb::OkOnly);

    // A file that cannot be made: the platform's text.
    printToFile(dir / "no-such-folder/out.prn", "1", true);
    msg = h.lastDialog();
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->text, "Path not found");
    // One message for each failed job. The second job got as far as its own error, so the first
    // did not block the printer.
    EXPECT_EQ(h.dialogs().size(), 2u);
    EXPECT_FALSE(printer().jobOpen());
}

}  // namespace
}  // namespace scrivex
