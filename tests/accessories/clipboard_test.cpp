#include <gtest/gtest.h>

#include "accessories/clipboard/clipbd.h"
#include "support/headless.h"

namespace scrivex {
namespace {

class ClipboardViewerTest : public testing::Test {
  protected:
    // Opens the viewer the way the editor does: show it, then put the clipboard's text in
    // place of the box's selection.
    Clipbd& open(const std::string& clipboard) {
        h.run([&] {
            h.app().setClipboardText(clipboard);
            Clipbd& viewer = h.app().form<Clipbd>();
            viewer.show();
            viewer.Text1().setSelText(h.app().clipboardText());
        });
        return h.app().form<Clipbd>();
    }
    // "&Exit and Save" from the "&Image" menu, by the keyboard.
    void exitAndSave() {
        h.press(altKey('I'));
        h.press(charKey('e'));
    }
    Headless h;
};

TEST_F(ClipboardViewerTest, FillsTheScreenWithTheClipboardText) {
    Clipbd& viewer = open("abc");
    EXPECT_EQ(viewer.caption(), "Scrivex - Clipboard");
    EXPECT_EQ(viewer.rect(), (Rect{0, 0, 25, 80}));
    TextBox& box = viewer.Text1();
    EXPECT_EQ(box.text(), "abc");
    EXPECT_EQ(box.scrollBars(), TextBox::ScrollBars::Both);
    EXPECT_EQ(box.foreColor(), 14);
    EXPECT_EQ(box.backColor(), 8);
    EXPECT_EQ(viewer.activeControl(), &box);
    // The menu bar holds the one title; its one item is "&Exit and Save".
    EXPECT_NE(h.find(" Image "), (Point{-1, -1}));
    MenuItem& title = viewer.menu("viewclipboard");
    ASSERT_EQ(title.items().size(), 1u);
    EXPECT_EQ(title.items()[0]->name(), "ExitAndSave");
    EXPECT_EQ(title.items()[0]->caption(), "&Exit and Save");
}

TEST_F(ClipboardViewerTest, ExitAndSaveTrimsSpacesAndKeepsLineBreaks) {
    struct Case {
        const char* edited;
        const char* saved;
    };
    const Case cases[] = {
        {"abcd   ", "abcd"},
        {"", ""},
        {"    ", ""},
        {"line one\r\nline two\r\n", "line one\r\nline two\r\n"},
        {"tail \r\n  ", "tail \r\n"},
        // The selection starts at the first character even when the text begins with spaces:
        // it is as long as the text without spaces at either end.
        {"  ab  ", "  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edited);
        Clipbd& viewer = open("before");
        h.run([&] { viewer.Text1().setText(c.edited); });
        exitAndSave();
        EXPECT_EQ(h.app().clipboardText(), c.saved);
        EXPECT_EQ(h.screen().offeredClipboard(), c.saved);
        EXPECT_FALSE(h.app().isLoaded<Clipbd>());
    }
}

TEST_F(ClipboardViewerTest, TypedEditsReachTheClipboard) {
    open("abc");
    h.press(key::End);
    h.type("d   ");
    exitAndSave();
    EXPECT_EQ(h.app().clipboardText(), "abcd");
}

TEST_F(ClipboardViewerTest, ClosingOtherwiseDropsTheEdits) {
    open("abc");
    h.type("xyz");
    h.press(keyOf(key::F(4), false, true));  // Ctrl+F4
    EXPECT_FALSE(h.app().isLoaded<Clipbd>());
    EXPECT_EQ(h.app().clipboardText(), "abc");
    // A fresh window starts empty: nothing of the dropped edits survives.
    Clipbd& again = open("");
    EXPECT_EQ(again.Text1().text(), "");
}

}  // namespace
}  // namespace scrivex
