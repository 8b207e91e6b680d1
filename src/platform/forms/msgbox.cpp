// Message box and input box: windows built at run time, shown modally and centred.
#include "platform/forms/msgbox.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/base/cp437_unicode.h"
#include "platform/base/letter_case.h"
#include "platform/forms/application.h"
#include "platform/forms/caption_text.h"
#include "platform/forms/drawing.h"
#include "platform/forms/form.h"
#include "platform/forms/textbox.h"

namespace scrivex {

namespace {

struct ButtonDef {
    const char* caption;
    int answer;
};

std::vector<ButtonDef> buttonsOf(int style) {
    switch (style & 7) {
        case mb::OkCancel:
            return {{"OK", mb::Ok}, {"Cancel", mb::Cancel}};
        case mb::YesNoCancel:
            return {{"&Yes", mb::Yes}, {"&No", mb::No}, {"Cancel", mb::Cancel}};
        case mb::YesNo:
            return {{"&Yes", mb::Yes}, {"&No", mb::No}};
        default:
            return {{"OK", mb::Ok}};
    }
}

// A window of buttons in a row at its foot, answering with the button pressed. Arrows move
// between the buttons and a button's letter (typed plain) presses it.
class ButtonDialog : public Form {
  public:
    ButtonDialog(std::string caption, const std::vector<ButtonDef>& defs)
        : Form("MsgBox", FormStyle{true, true, false}), defs_(defs) {
        setCaption(std::move(caption));
    }

    void addButtons(int row, int width) {
        int bw = 10;
        int total = static_cast<int>(defs_.size()) * (bw + 2) - 2;
        int col = std::max(0, (width - total) / 2);
        std::vector<ControlSpec> rows;
        names_.reserve(defs_.size());  // the table rows point into these strings
        for (std::size_t i = 0; i < defs_.size(); ++i) {
            names_.push_back("cmdButton" + std::to_string(i));
            rows.push_back({ControlKind::CommandButton, names_.back().c_str(), -1, "", row,
                            col + static_cast<int>(i) * (bw + 2), 1, bw, defs_[i].caption});
        }
        addControls(rows);
        for (std::size_t i = 0; i < defs_.size(); ++i) {
            auto& b = get<CommandButton>(names_[i]);
            buttons_.push_back(&b);
            int answer = defs_[i].answer;
            b.onClick = [this, answer](int) {
                answer_ = answer;
                hide();
            };
            b.onKeyDown = [this, i](int, int& code, int shift) { buttonKey(i, code, shift); };
        }
        setDefaultButton(buttons_.front());
        CommandButton* cancel = buttons_.front();
        for (std::size_t i = 0; i < defs_.size(); ++i)
            if (defs_[i].answer == mb::Cancel) cancel = buttons_[i];
        setCancelButton(cancel);
        cancelAnswer_ =
            defs_[std::find(buttons_.begin(), buttons_.end(), cancel) - buttons_.begin()].answer;
    }

    int answer() const { return answer_ ? answer_ : cancelAnswer_; }
    bool answered() const { return answer_ != 0; }

  private:
    void buttonKey(std::size_t i, int& code, int shift) {
        if (shift & (shiftmask::Ctrl | shiftmask::Alt)) return;
        int n = static_cast<int>(buttons_.size());
        if (code == key::Left || code == key::Up || code == key::Right || code == key::Down) {
            int step = code == key::Left || code == key::Up ? -1 : 1;
            buttons_[(static_cast<int>(i) + step + n) % n]->setFocus();
            code = 0;
            return;
        }
        if (code >= 'A' && code <= 'Z') {
            for (std::size_t j = 0; j < defs_.size(); ++j) {
                std::string s = parseCaption(defs_[j].caption).shown;
                char letter = buttons_[j]->accessKey();
                if (!letter && !s.empty()) letter = static_cast<char>(upperCaseChar(s[0]));
                if (letter == code) {
                    code = 0;
                    buttons_[j]->press();
                    return;
                }
            }
        }
    }

    std::vector<ButtonDef> defs_;
    std::vector<std::string> names_;
    std::vector<CommandButton*> buttons_;
    int answer_ = 0;
    int cancelAnswer_ = 0;
};

int displayWidth(const std::vector<std::string>& lines) {
    int w = 0;
    for (const auto& l : lines) w = std::max(w, static_cast<int>(l.size()));
    return w;
}

// Breaks every line wider than `width` at its last blank that fits (the blanks at the break
// go), or at `width` itself when no blank does, so that a long message or prompt shows whole
// on a narrow screen instead of running out past the box's edge. Blanks that only pad a line
// past the edge are dropped. A text that broken up would need more than `maxLines` lines is
// left as it was: cut at the right-hand edge, it still fits above the buttons.
std::vector<std::string> fitLines(const std::vector<std::string>& lines, int width, int maxLines) {
    const std::size_t limit = static_cast<std::size_t>(std::max(width, 1));
    std::vector<std::string> out;
    for (std::string line : lines) {
        while (line.size() > limit) {
            const std::size_t last = line.find_last_not_of(' ');
            if (last == std::string::npos || last < limit) {
                line.resize(limit);
                break;
            }
            std::size_t cut = line.rfind(' ', limit);
            std::size_t rest = cut;
            if (cut != std::string::npos) {
                while (cut > 0 && line[cut - 1] == ' ') --cut;
                rest = line.find_first_not_of(' ', rest);
            }
            if (cut == std::string::npos || cut == 0) cut = rest = limit;
            out.push_back(line.substr(0, cut));
            line.erase(0, rest);
        }
        out.push_back(std::move(line));
    }
    if (out.size() > lines.size() && static_cast<int>(out.size()) > maxLines) return lines;
    return out;
}

// Runs `f` modally as an attached window.
void runDialog(Application& a, Form& f) {
    a.attach(f);
    struct Detach {
        Application& a;
        Form& f;
        ~Detach() { a.detach(f); }
    } detach{a, f};
    f.showModal();
}

// Runs `box` modally, telling the application's observer (if any) what it shows and, once
// it closes, how it was answered; `input` gives an input box's returned text.
void runWatched(Application& a, ButtonDialog& box, const BoxShown& shown,
                const std::function<std::string()>& input = {}) {
    if (ApplicationObserver* o = a.observer()) o->boxOpened(shown);
    try {
        runDialog(a, box);
    } catch (...) {
        if (ApplicationObserver* o = a.observer()) o->boxClosed(0, {});
        throw;
    }
    if (ApplicationObserver* o = a.observer()) o->boxClosed(box.answer(), input ? input() : "");
}

}  // namespace

int messageBox(std::string_view text, int style, std::string_view title) {
    Application& a = Application::instance();
    auto defs = buttonsOf(style);
    int icon = (style & 0x70) == mb::Exclamation || (style & 0x70) == mb::Information ? 4 : 0;
    auto lines = fitLines(splitLines(text), a.screenCols() - 6 - icon, a.screenRows() - 5);
    std::string caption(title);
    int buttonsWidth = static_cast<int>(defs.size()) * 12 - 2;
    int inner =
        std::max({displayWidth(lines) + icon, buttonsWidth, static_cast<int>(caption.size()) + 2});
    int width = std::min(a.screenCols(), inner + 6);
    int height = std::min(a.screenRows(), static_cast<int>(lines.size()) + 5);

    ButtonDialog box(caption, defs);
    std::vector<ControlSpec> rows;
    std::vector<std::string> texts;
    texts.reserve(lines.size() + 1);
    if (icon) {
        texts.push_back((style & 0x70) == mb::Exclamation ? "!" : "i");
        rows.push_back({ControlKind::Label, "lblIcon", -1, "", 1, 2, 1, 1, texts.back().c_str()});
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Labels take UTF-8; the message is code page 437 already.
        texts.push_back(toUtf8(lines[i]));
        rows.push_back({ControlKind::Label, "lblText", static_cast<int>(i), "",
                        1 + static_cast<int>(i), 2 + icon, 1, width - 4 - icon,
                        texts.back().c_str()});
    }
    box.addControls(rows);
    // A message shows as it is: an "&" in it ("Time & Date", a file "A&B.TXT") is a
    // character, not the mark of an access letter.
    for (std::size_t i = 0; i < lines.size(); ++i)
        box.get<Label>("lblText", static_cast<int>(i)).setCaption(literalCaption(lines[i]));
    box.addButtons(height - 3, width - 2);
    box.move({(a.screenRows() - height) / 2, (a.screenCols() - width) / 2, height, width});

    BoxShown shown;
    shown.kind = BoxShown::Kind::MessageBox;
    shown.text = std::string(text);
    shown.title = caption;
    shown.style = style;
    for (const auto& d : defs) shown.buttons.push_back(parseCaption(d.caption).shown);
    runWatched(a, box, shown);
    return box.answer();
}

std::string inputBox(std::string_view prompt, std::string_view title,
                     std::string_view defaultText) {
    Application& a = Application::instance();
    auto lines = fitLines(splitLines(prompt), a.screenCols() - 6, a.screenRows() - 9);
    std::string caption(title);
    int width =
        std::min(a.screenCols(),
                 std::max({displayWidth(lines) + 6, 50, static_cast<int>(caption.size()) + 4}));
    int height = std::min(a.screenRows(), static_cast<int>(lines.size()) + 9);

    ButtonDialog box(caption, {{"OK", mb::Ok}, {"Cancel", mb::Cancel}});
    std::vector<ControlSpec> rows;
    std::vector<std::string> texts;
    texts.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        texts.push_back(toUtf8(lines[i]));
        rows.push_back({ControlKind::Label, "lblPrompt", static_cast<int>(i), "",
                        1 + static_cast<int>(i), 2, 1, width - 6, texts.back().c_str()});
    }
    int boxRow = 1 + static_cast<int>(lines.size()) + 1;
    rows.push_back({ControlKind::TextBox, "txtInput", -1, "", boxRow - 1, 2, 3, width - 6, "", -1,
                    -1, -1, cf::Border});
    box.addControls(rows);
    for (std::size_t i = 0; i < lines.size(); ++i)
        box.get<Label>("lblPrompt", static_cast<int>(i)).setCaption(literalCaption(lines[i]));
    auto& input = box.get<TextBox>("txtInput");
    input.setText(std::string(defaultText));
    input.setSelStart(0);
    input.setSelLength(static_cast<int>(defaultText.size()));
    box.addButtons(height - 3, width - 2);
    box.move({(a.screenRows() - height) / 2, (a.screenCols() - width) / 2, height, width});
    input.setTabIndex(-1);  // first in tab order

    BoxShown shown;
    shown.kind = BoxShown::Kind::InputBox;
    shown.text = std::string(prompt);
    shown.title = caption;
    shown.buttons = {"OK", "Cancel"};
    auto result = [&] { return box.answer() == mb::Ok ? input.text() : std::string(); };
    runWatched(a, box, shown, result);
    return result();
}

}  // namespace scrivex
