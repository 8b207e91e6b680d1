#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/cmn_dlg.h"
#include "editor/sdi_notepad.h"
#include "support/headless.h"

namespace scrivex {
namespace {

struct Selection {
    int start, length;
    friend bool operator==(const Selection&, const Selection&) = default;
};

std::ostream& operator<<(std::ostream& os, const Selection& s) {
    return os << s.start << "," << s.length;
}

class SearchTest : public testing::Test {
  protected:
    void SetUp() override {
        h.run([&] { h.app().form<frmSDINotePad>().show(); });
    }
    frmSDINotePad& ed() { return h.app().form<frmSDINotePad>(); }
    TextBox& box() { return ed().activeEdit(); }
    frmCmnDlg& dlg() { return h.app().form<frmCmnDlg>(); }
    void setDoc(const std::string& text, int start, int length = 0) {
        h.run([&] {
            box().setText(text);
            box().setSelStart(start);
            box().setSelLength(length);
            ed().state.DocChanged = false;
        });
    }
    Selection sel() { return {box().selStart(), box().selLength()}; }
    // Presses `key`; when `notFound`, answers the "Match not found" box that has to come
    // (another modal wait, or none, fails the test).
    void pressExpecting(int key, bool notFound) {
        std::size_t before = h.dialogs().size();
        if (notFound) h.whenModal([this](Form&) { h.queueKey(key::Enter); });
        h.press(key);
        checkNotFound(before, notFound);
    }
    void checkNotFound(std::size_t before, bool notFound) {
        ASSERT_EQ(h.dialogs().size(), before + (notFound ? 1 : 0));
        if (!notFound) return;
        const DialogRecord& r = h.dialogs().back();
        EXPECT_EQ(r.text, "Match not found");
        EXPECT_EQ(r.title, "Scrivex");
        EXPECT_EQ(r.style, 0);
        EXPECT_EQ(r.buttons, std::vector<std::string>{"OK"});
    }
    // F7 with `typed` typed over the proposal in the Find What box (after Delete when
    // `clear`), then Enter.
    void findWith(const std::string& typed, bool notFound, bool clear = false) {
        std::size_t before = h.dialogs().size();
        h.whenModal([this, typed, clear](Form& top) {
            EXPECT_EQ(&top, &dlg());
            if (clear) h.queueKey(key::Delete);
            h.queueText(typed);
            h.queueKey(key::Enter);
        });
        if (notFound) h.whenModal([this](Form&) { h.queueKey(key::Enter); });
        h.press(key::F(7));
        checkNotFound(before, notFound);
    }
    Headless h;
};

TEST_F(SearchTest, FindNextFromTheSelectionWithOneWrapAround) {
    struct Case {
        const char* text;
        Selection before;
        const char* search;
        bool found;
        Selection after;
    };
    const Case cases[] = {
        {"xyz", {0, 0}, "abc", false, {0, 0}},     // one pass from the start, no match
        {"abc", {3, 0}, "abc", true, {0, 3}},      // the caret after the only match
        {"hello", {3, 0}, "llo", true, {2, 3}},    // a match across the start: second pass
        {"abcabc", {1, 0}, "abc", true, {3, 3}},   // the first pass finds the next one
        {"abcabc", {0, 3}, "abc", true, {3, 3}},   // from the end of the selected match
        {"abc", {0, 3}, "abc", true, {0, 3}},      // the only match selected: found again
        {"xyz abc", {5, 1}, "abc", true, {4, 3}},  // starts inside the match: second pass
        {"Cat", {0, 0}, "cat", false, {0, 0}},     // case counts
        {"Cat", {3, 0}, "cat", false, {3, 0}},     // also after both passes
        {"", {0, 0}, "abc", false, {0, 0}},        // an empty document
        {"a\r\nb\r\nb", {3, 0}, "\r\nb", true, {4, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.text << "\" at " << c.before);
        setDoc(c.text, c.before.start, c.before.length);
        h.run([&] { ed().state.SearchText = c.search; });
        const int beeps = h.screen().beeps();
        pressExpecting(key::F(8), !c.found);
        EXPECT_EQ(sel(), c.after);
        EXPECT_EQ(h.screen().beeps(), beeps + (c.found ? 0 : 1));
        EXPECT_EQ(box().text(), c.text);
        EXPECT_FALSE(ed().state.DocChanged);
        EXPECT_EQ(ed().state.SearchText, c.search);
    }
}

TEST_F(SearchTest, RepeatedFindNextStepsThroughMatchesAndStartsAgain) {
    setDoc("aaaa", 0);
    h.run([&] { ed().state.SearchText = "aa"; });
    const std::vector<Selection> expected = {{0, 2}, {2, 2}, {0, 2}};
    for (const Selection& e : expected) {
        pressExpecting(key::F(8), false);
        EXPECT_EQ(sel(), e);
    }
}

TEST_F(SearchTest, FindTakesTheTypedTextAndSelectsTheMatch) {
    setDoc("one two three two", 0);
    findWith("two", false);
    EXPECT_EQ(ed().state.SearchText, "two");
    EXPECT_EQ(sel(), (Selection{4, 3}));
    pressExpecting(key::F(8), false);
    EXPECT_EQ(sel(), (Selection{14, 3}));
    // F7 again proposes the selection, selected whole, so typing replaces it.
    h.whenModal([this](Form&) {
        EXPECT_EQ(dlg().txtSearchFind().text(), "two");
        EXPECT_EQ(dlg().txtSearchFind().selText(), "two");
        EXPECT_TRUE(dlg().txtSearchFind().hasFocus());
        EXPECT_FALSE(dlg().chkSearchCase().shown());
        EXPECT_FALSE(dlg().chkSearchWord().shown());
        EXPECT_FALSE(dlg().fraSearchDir().shown());
        h.queueText("three");
        h.queueKey(key::Enter);
    });
    h.press(key::F(7));
    EXPECT_EQ(ed().state.SearchText, "three");
    EXPECT_EQ(sel(), (Selection{8, 5}));
}

TEST_F(SearchTest, SelectionBecomesTheSearchTextEvenWhenFindIsCancelled) {
    setDoc("abcb", 1, 1);
    h.whenModal([this](Form&) {
        EXPECT_EQ(dlg().txtSearchFind().text(), "b");
        h.queueKey(key::Escape);
    });
    h.press(key::F(7));
    EXPECT_EQ(ed().state.SearchText, "b");
    EXPECT_EQ(sel(), (Selection{1, 1}));
    pressExpecting(key::F(8), false);
    EXPECT_EQ(sel(), (Selection{3, 1}));
}

TEST_F(SearchTest, EmptySearchText) {
    struct Case {
        const char* text;
        Selection before;
        bool found;
        Selection after;
    };
    const Case cases[] = {
        {"hello", {1, 2}, true, {3, 0}},  // found at the end of the old selection
        {"hello", {2, 0}, true, {2, 0}},
        {"hello", {5, 0}, true, {0, 0}},  // at the end: found by the pass from the start
        {"", {0, 0}, false, {0, 0}},      // an empty document has no match
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.text << "\" at " << c.before);
        setDoc(c.text, c.before.start, c.before.length);
        // The proposal (the selection, or the last search text) is selected in the box, so
        // Delete empties it.
        h.run([&] { ed().state.SearchText = "old"; });
        findWith("", !c.found, true);
        EXPECT_EQ(ed().state.SearchText, "");
        EXPECT_EQ(sel(), c.after);
    }
    // Find Next with nothing to search for asks for it.
    setDoc("abc", 0);
    ASSERT_EQ(ed().state.SearchText, "");
    h.whenModal([this](Form& top) {
        EXPECT_EQ(&top, &dlg());
        h.queueText("c");
        h.queueKey(key::Enter);
    });
    h.press(key::F(8));
    EXPECT_EQ(ed().state.SearchText, "c");
    EXPECT_EQ(sel(), (Selection{2, 1}));
}

TEST_F(SearchTest, FindNextAfterNewFileAsksForTheText) {
    setDoc("word", 0);
    h.run([&] { ed().state.SearchText = "word"; });
    h.press(key::F(2));  // New File, nothing to save: the search text is forgotten
    EXPECT_EQ(ed().state.SearchText, "");
    bool asked = false;
    h.whenModal([&](Form& top) {
        asked = &top == &dlg();
        h.queueKey(key::Escape);
    });
    h.press(key::F(8));
    EXPECT_TRUE(asked);
}

TEST_F(SearchTest, MatchIsScrolledIntoViewInEitherBox) {
    std::string text;
    for (int i = 0; i < 80; ++i) text += "line " + std::to_string(i) + "\r\n";
    text += std::string(150, 'x') + " needle";
    for (bool wrap : {false, true}) {
        SCOPED_TRACE(wrap ? "word wrap" : "wide");
        if (wrap) h.press(ctrlKey('W'));
        ASSERT_EQ(ed().state.ActiveEdit, wrap ? 1 : 0);
        setDoc(text, 0);
        ASSERT_EQ(box().firstRow(), 0);
        h.run([&] { ed().state.SearchText = "needle"; });
        pressExpecting(key::F(8), false);
        EXPECT_EQ(sel(), (Selection{static_cast<int>(text.size()) - 6, 6}));
        EXPECT_GT(box().firstRow(), 50);
        EXPECT_NE(h.find("needle").row, -1) << h.screenText();
    }
}

}  // namespace
}  // namespace scrivex
