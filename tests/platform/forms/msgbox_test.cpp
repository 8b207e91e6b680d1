// Message and input boxes: answers by keys, records, line breaks, modal nesting.
#include "platform/forms/msgbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/headless.h"

namespace scrivex {
namespace {

struct MsgBoxTest : ::testing::Test {
    Headless h;
    // Shows a message box whose answer is the given keys.
    int ask(int style, std::vector<KeyEvent> keys) {
        h.whenModal([this, keys](Form&) {
            for (const KeyEvent& k : keys) h.queueKey(k);
        });
        int answer = 0;
        h.run([&] { answer = messageBox("Question?", style, "Title"); });
        return answer;
    }
};

TEST_F(MsgBoxTest, AnswersByKeys) {
    struct Case {
        int style;
        std::vector<KeyEvent> keys;
        int answer;
    };
    const Case cases[] = {
        {mb::OkOnly, {keyOf(key::Enter)}, mb::Ok},
        {mb::OkOnly, {keyOf(key::Escape)}, mb::Ok},
        {mb::OkCancel | mb::Exclamation, {keyOf(key::Enter)}, mb::Ok},
        {mb::OkCancel, {keyOf(key::Escape)}, mb::Cancel},
        {mb::OkCancel, {keyOf(key::Tab), keyOf(key::Enter)}, mb::Cancel},
        {mb::YesNoCancel, {keyOf(key::Enter)}, mb::Yes},
        {mb::YesNoCancel, {charKey('n')}, mb::No},
        {mb::YesNoCancel, {keyOf(key::Escape)}, mb::Cancel},
        {mb::YesNoCancel, {keyOf(key::Left), keyOf(key::Enter)}, mb::Cancel},
        {mb::YesNo | mb::Information, {keyOf(key::Right), keyOf(key::Space)}, mb::No},
        {mb::YesNo, {charKey('Y')}, mb::Yes},
        {mb::YesNo, {altKey('n')}, mb::No},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ask(c.style, c.keys), c.answer) << "case " << (&c - cases);
    EXPECT_EQ(h.app().modalDepth(), 0);
}

TEST_F(MsgBoxTest, RecordsAndDrawsTextLinesTitleAndButtons) {
    std::vector<std::string> seen;
    h.whenModal([&](Form& top) {
        seen.push_back(h.screenText());
        EXPECT_EQ(top.caption(), "Save");
        h.queueKey(key::Escape);
    });
    int answer = 0;
    h.run([&] {
        answer = messageBox("one\rtwo\r\nthree", mb::YesNoCancel | mb::Exclamation, "Save");
    });
    EXPECT_EQ(answer, mb::Cancel);
    const DialogRecord* r = h.lastDialog();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->text, "one\rtwo\r\nthree");
    EXPECT_EQ(r->title, "Save");
    EXPECT_EQ(r->buttons, (std::vector<std::string>{"Yes", "No", "Cancel"}));
    EXPECT_EQ(r->result, mb::Cancel);
    EXPECT_FALSE(r->open);
    // The lines stand one below the other, left-aligned.
    ASSERT_EQ(seen.size(), 1u);
    Point one = Point{-1, -1}, two = one, three = one;
    h.whenModal([&](Form&) {
        one = h.find("one");
        two = h.find("two");
        three = h.find("three");
        h.queueKey(key::Escape);
    });
    h.run([&] { messageBox("one\rtwo\r\nthree", mb::OkOnly, "Save"); });
    EXPECT_EQ(two.row, one.row + 1);
    EXPECT_EQ(three.row, one.row + 2);
    EXPECT_EQ(two.col, one.col);
    EXPECT_TRUE(h.screenText().find("three") == std::string::npos);  // gone when answered
}

// The focused button shows pointers beside its caption, so Enter's target can be seen.
TEST_F(MsgBoxTest, FocusedButtonIsMarked) {
    std::vector<std::string> rows;
    auto buttonsRow = [&] {
        Point ok = h.find("OK");
        return ok.row < 0 ? std::string() : h.row(ok.row);
    };
    h.whenModal([&](Form&) {
        h.runUntilIdle();
        rows.push_back(buttonsRow());
        h.queueKey(key::Right);
        h.runUntilIdle();
        rows.push_back(buttonsRow());
        h.queueKey(key::Escape);
    });
    h.run([&] { messageBox("Go on?", mb::OkCancel, "Title"); });
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(rows[0].find("►   OK   ◄  < Cancel >"), std::string::npos) << rows[0];
    EXPECT_NE(rows[1].find("<   OK   >  ► Cancel ◄"), std::string::npos) << rows[1];
}

TEST_F(MsgBoxTest, ForgottenAnswerFailsInsteadOfHanging) {
    EXPECT_THROW(h.run([&] { messageBox("Nobody answers", mb::OkOnly, "Lonely"); }),
                 std::runtime_error);
}

TEST_F(MsgBoxTest, InputBoxReturnsTypedTextOrEmptyWhenCancelled) {
    h.whenModal([&](Form&) {
        h.queueText("new");  // replaces the selected default text
        h.queueKey(key::Enter);
    });
    std::string got;
    h.run([&] { got = inputBox("Name?", "Ask", "old"); });
    EXPECT_EQ(got, "new");
    EXPECT_EQ(h.lastDialog()->kind, DialogRecord::Kind::InputBox);
    EXPECT_EQ(h.lastDialog()->input, "new");
    h.whenModal([&](Form&) {
        h.queueText("abc");
        h.queueKey(key::Escape);
    });
    h.run([&] { got = inputBox("Name?", "Ask", "old"); });
    EXPECT_EQ(got, "");
    EXPECT_EQ(h.lastDialog()->result, mb::Cancel);
}

// A window that opens a modal dialog, which asks a question before it closes itself.
struct Dialog : Form {
    std::vector<std::string>* log;
    Dialog() : Form("frmDialog") {
        static const ControlSpec controls[] = {
            {ControlKind::CommandButton, "cmdOK", -1, "", 1, 2, 1, 10, "OK", -1, -1, -1,
             cf::Default},
        };
        addControls(controls);
        setCaption("Dialog");
        move({5, 10, 8, 30});
        get<CommandButton>("cmdOK").onClick = [this](int) {
            int a = messageBox("Sure?", mb::YesNo, "Dialog");
            log->push_back("answer " + std::to_string(a) + " depth " +
                           std::to_string(app().modalDepth()));
            if (a == mb::Yes) hide();
        };
    }
};

struct MainWindow : Form {
    std::vector<std::string> log;
    MainWindow() : Form("frmMain") {
        static const ControlSpec controls[] = {
            {ControlKind::CommandButton, "cmdGo", -1, "", 1, 2, 1, 10, "Go"},
        };
        addControls(controls);
        setCaption("Main");
        move({0, 0, 20, 60});
        get<CommandButton>("cmdGo").onClick = [this](int) {
            Dialog& d = app().form<Dialog>();
            d.log = &log;
            d.showModal();
            log.push_back("dialog closed depth " + std::to_string(app().modalDepth()));
        };
    }
};

TEST_F(MsgBoxTest, MessageBoxOverModalDialogOverWindow) {
    MainWindow& w = h.app().form<MainWindow>();
    h.run([&] { w.show(); });
    std::vector<std::string> modalTops;
    auto note = [&](Form& top) {
        modalTops.push_back(top.caption() + std::to_string(h.app().modalDepth()));
    };
    h.whenModal([&](Form& top) {  // the dialog: press its OK
        note(top);
        h.queueKey(key::Enter);
    });
    h.whenModal([&](Form& top) {  // the first question: No keeps the dialog open
        note(top);
        h.queueText("n");
    });
    h.whenModal([&](Form& top) {  // the dialog again: its own keys work, the window's do not
        note(top);
        h.queueKey(key::Enter);
    });
    h.whenModal([&](Form& top) {
        note(top);
        h.queueText("y");
    });
    h.press(key::Enter);  // cmdGo
    EXPECT_EQ(modalTops, (std::vector<std::string>{"Dialog1", "Dialog2", "Dialog1", "Dialog2"}));
    EXPECT_EQ(w.log, (std::vector<std::string>{"answer 7 depth 1", "answer 6 depth 1",
                                               "dialog closed depth 0"}));
    EXPECT_EQ(h.app().activeForm(), &w);
}

TEST_F(MsgBoxTest, WindowsUnderAModalDialogAreInert) {
    MainWindow& w = h.app().form<MainWindow>();
    h.run([&] { w.show(); });
    int goClicks = 0;
    w.get<CommandButton>("cmdGo").onClick = [&](int) { ++goClicks; };
    Rect go = w.get<CommandButton>("cmdGo").screenRect();
    h.whenModal([&](Form&) {
        h.screen().queue(MouseEvent{MouseEvent::Kind::Press, go.top, go.left + 3});
        h.queueKey(key::Enter);
    });
    h.run([&] { messageBox("Hi", mb::OkOnly, "Modal"); });
    EXPECT_EQ(goClicks, 0);
}

}  // namespace
}  // namespace scrivex

namespace scrivex {
namespace {

// An "&" in a message or prompt is a character: it shows, and no key answers through it.
TEST_F(MsgBoxTest, AmpersandsInTheTextShowAsTheyAre) {
    std::string screen;
    h.whenModal([&](Form&) {
        screen = h.screenText();
        h.queueKey(key::Escape);
    });
    int answer = 0;
    h.run([&] { answer = messageBox("Time & Date\r\nA&&B&", mb::OkCancel, "T & D"); });
    EXPECT_NE(screen.find("Time & Date"), std::string::npos) << screen;
    EXPECT_NE(screen.find("A&&B&"), std::string::npos) << screen;
    EXPECT_NE(screen.find("T & D"), std::string::npos) << screen;
    EXPECT_EQ(answer, mb::Cancel);

    h.whenModal([&](Form&) {
        screen = h.screenText();
        h.queueKey(key::Escape);
    });
    h.run([&] { inputBox("Name & place:", "Ask"); });
    EXPECT_NE(screen.find("Name & place:"), std::string::npos) << screen;
}

// A line wider than the screen is broken at its last blank that fits, so no word of it is
// lost past the box's right-hand edge; the box still fits the screen.
TEST(MsgBoxWrap, LinesWiderThanTheScreenBreakAtABlank) {
    const std::string prompt =
        "Enter No of Spaces required for LEFT Margin...Default = 0    (TAB length = 8 Spaces)";
    const std::string message =
        "C:/a/rather/long/folder/name/that/goes/on/and/on/LETTER.TXT has changed on disk. "
        "Overwrite it?";
    for (int cols : {80, 60}) {
        Headless h(25, cols);
        std::string screen;
        auto look = [&](Form& top) {
            screen = h.screenText();
            EXPECT_GE(top.rect().left, 0);
            EXPECT_LE(top.rect().right(), cols);
            h.queueKey(key::Escape);
        };
        h.whenModal(look);
        h.run([&] { inputBox(prompt, "Set Left Margin", "0"); });
        EXPECT_NE(screen.find("(TAB length ="), std::string::npos) << screen;
        EXPECT_NE(screen.find("8 Spaces)"), std::string::npos) << screen;
        EXPECT_EQ(h.lastDialog()->text, prompt);  // what was asked, unbroken

        h.whenModal(look);
        h.run([&] { messageBox(message, mb::YesNo | mb::Exclamation, "Scrivex"); });
        EXPECT_NE(screen.find("changed on disk."), std::string::npos) << screen;
        EXPECT_NE(screen.find("Overwrite it?"), std::string::npos) << screen;
    }
}

// Blanks that pad a line past the edge are dropped, not broken onto a line of their own; and a
// text that broken up would be taller than the screen stays as it was, cut at the right-hand
// edge, so the box keeps its buttons below its lines.
TEST(MsgBoxWrap, PaddingIsDroppedAndATallTextIsNotBroken) {
    Headless h(20, 60);
    Rect box;
    auto look = [&](Form& top) {
        box = top.rect();
        h.queueKey(key::Escape);
    };
    h.whenModal(look);
    h.run([&] { messageBox("Padded" + std::string(70, ' '), mb::OkOnly, "Pad"); });
    EXPECT_EQ(box.height, 1 + 5);

    std::string table;
    for (int i = 0; i < 13; ++i)
        table += "\r\n" + std::string(30, 'a') + " " + std::string(25, 'b');
    h.whenModal(look);
    h.run([&] { messageBox(table, mb::OkOnly | mb::Information, "Table"); });
    EXPECT_EQ(box.height, 14 + 5);
    EXPECT_LE(box.top + box.height, 20);
}

}  // namespace
}  // namespace scrivex
