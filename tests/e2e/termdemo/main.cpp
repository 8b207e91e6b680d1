// A small program built from the toolkit alone, for the end-to-end tests of the real terminal:
// one maximised window with a menu bar, a multi-line text box, and labels that show which key
// and mouse events arrived, the screen size, and the menu commands chosen.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/textbox.h"
#include "platform/runtime/clock.h"
#include "platform/term/terminal.h"

namespace scrivex {

namespace {

using K = ControlKind;

// The numbers run row, column, height, width, the same order as move() takes in Form_Resize:
// lblMouse starts at row 19, column 40, one row high and 38 wide. Form_Resize replaces them when
// it lays out the window. The names are what the get calls look up, so a rename here has to be
// made there too.
constexpr ControlSpec kControls[] = {
    {K::TextBox, "txtDemo", -1, "", 0, 0, 18, 78, "", 0, 7, -1, cf::MultiLine | cf::ScrollV},
    {K::Label, "lblLast", -1, "", 19, 0, 1, 40, "Last: none", 14, 1},
    {K::Label, "lblMouse", -1, "", 19, 40, 1, 38, "Mouse: none", 15, 4},
    {K::Label, "lblSize", -1, "", 20, 0, 1, 40, "", 0, 7},
};

// The first number is the depth: 0 for a title on the bar, 1 for an entry in the menu of the title
// before it. The constructor of frmDemo finds the entries by these names.
constexpr MenuSpec kMenu[] = {
    {0, "mnuFile", -1, "&File"},
    {1, "mnuFileOpen", -1, "&Open\tF2", accelF(2)},
    {1, "mnuFileSave", -1, "&Save\tCtrl+S", accelCtrl('S')},
    {1, "mnuFileAbout", -1, "&About..."},
    {1, "mnuFileSep", -1, "-"},
    {1, "mnuFileExit", -1, "E&xit"},
    {0, "mnuEdit", -1, "&Edit"},
    {1, "mnuEditWrap", -1, "&Wrap"},
};

// The name of a key as the labels show it: "Ctrl+S", "Shift+Left", "Alt+Z", "F5".
std::string keyName(int code, int shift) {
    std::string name;
    // The order of the prefixes is fixed, so a combination has one spelling: Ctrl, Alt and Shift
    // with Left always gives "Ctrl+Alt+Shift+Left".
    if (shift & shiftmask::Ctrl) name += "Ctrl+";
    if (shift & shiftmask::Alt) name += "Alt+";
    if (shift & shiftmask::Shift) name += "Shift+";
    struct Named {
        int code;
        const char* name;
    };
    static const Named kNames[] = {
        {key::Left, "Left"},   {key::Right, "Right"},    {key::Up, "Up"},
        {key::Down, "Down"},   {key::Home, "Home"},      {key::End, "End"},
        {key::PageUp, "PgUp"}, {key::PageDown, "PgDn"},  {key::Insert, "Ins"},
        {key::Delete, "Del"},  {key::Backspace, "Bksp"}, {key::Tab, "Tab"},
        {key::Enter, "Enter"}, {key::Escape, "Esc"},     {key::Space, "Space"},
    };
    for (const Named& n : kNames)
        if (n.code == code) return name + n.name;
    // Relies on the function key codes being consecutive: F5 is 4 above key::F1, and 4 + 1 gives
    // "F5".
    if (code >= key::F(1) && code <= key::F(12))
        return name + "F" + std::to_string(code - key::F1 + 1);
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
        return name + static_cast<char>(code);
    // Codes without a name still show up, as their number: 97, a lower-case 'a', becomes "#97".
    return name + "#" + std::to_string(code);
}

const char* mouseKind(MouseEvent::Kind k) {
    switch (k) {
        case MouseEvent::Kind::Press:
            return "press";
        case MouseEvent::Kind::Release:
            return "release";
        case MouseEvent::Kind::Drag:
            return "drag";
        case MouseEvent::Kind::DoubleClick:
            return "double";
        case MouseEvent::Kind::WheelUp:
            return "wheel-up";
        case MouseEvent::Kind::WheelDown:
            return "wheel-down";
    }
    // Reached only by a value outside the cases above. With no default in the switch, compilers
    // can warn when a new kind is not handled.
    return "?";
}

class frmDemo : public Form {
  public:
    // setMenu comes before the menu() calls, which look up its entries by name. The handlers
    // capture this, so they must not run after the form is gone.
    frmDemo() : Form("frmDemo", FormStyle{true, true, true}) {
        addControls(kControls);
        setMenu(kMenu);
        setCaption("Terminal Demo");
        move({0, 0, 25, 80});
        menu("mnuFileOpen").onClick = [this](int) { last("Open (F2)"); };
        menu("mnuFileSave").onClick = [this](int) { last("Save (Ctrl+S)"); };
        menu("mnuFileAbout").onClick = [this](int) {
            int answer = messageBox("Scrivex terminal demo\r\nSecond line of the box",
                                    mb::OkCancel | mb::Information, "About");
            // Every answer other than Ok is shown as "About Cancel".
            last(answer == mb::Ok ? "About OK" : "About Cancel");
        };
        menu("mnuFileExit").onClick = [this](int) { app().end(); };
        menu("mnuEditWrap").onClick = [this](int) {
            MenuItem& m = menu("mnuEditWrap");
            m.setChecked(!m.checked());
            // Read after the flip, so the label gives the new state: choosing an unchecked entry
            // shows "Wrap on". Only the check mark and the label change here, not the text box.
            last(m.checked() ? "Wrap on" : "Wrap off");
        };
    }

    void Form_Load() override { setWindowState(WindowState::Maximized); }

    void Form_Resize() override {
        int w = clientWidth(), h = clientHeight();
        // The last two rows belong to the labels. Below 4 rows the old layout is kept, so the text
        // box gets at least 2 rows.
        if (w <= 0 || h <= 3) return;
        txt().move({0, 0, h - 2, w});
        get<Label>("lblLast").move({h - 2, 0, 1, w / 2});
        // Takes what w / 2 leaves over, so an odd width has no gap: 79 columns split into 39 and
        // 40.
        get<Label>("lblMouse").move({h - 2, w / 2, 1, w - w / 2});
        get<Label>("lblSize").move({h - 1, 0, 1, w});
        // Columns come first, and it is the whole screen rather than the window's client area: an
        // 80 by 25 terminal shows "Screen 80x25".
        get<Label>("lblSize").setCaption("Screen " + std::to_string(app().screenCols()) + "x" +
                                         std::to_string(app().screenRows()));
    }

    void showKey(const KeyEvent& k) { last(keyName(k.code, k.shiftMask())); }

    void showMouse(const MouseEvent& m) {
        get<Label>("lblMouse")
            .setCaption(std::string("Mouse: ") + mouseKind(m.kind) + " " + std::to_string(m.row) +
                        "," + std::to_string(m.col));
    }

  private:
    TextBox& txt() const { return get<TextBox>("txtDemo"); }
    void last(const std::string& what) { get<Label>("lblLast").setCaption("Last: " + what); }
};

// Passes everything on, and shows each key and mouse event on the demo window as it goes by
// (before the toolkit handles it), so the tests see the terminal's decoding without depending
// on what a control does with the event.
class WatchingTerminal final : public Terminal {
  public:
    // Keeps a reference and owns nothing, so the inner terminal has to outlive this object.
    explicit WatchingTerminal(Terminal& inner) : inner_(inner) {}
    int rows() const override { return inner_.rows(); }
    int cols() const override { return inner_.cols(); }
    void present(const CellBuffer& frame, std::optional<Point> caret, FrameRows rows) override {
        inner_.present(frame, caret, rows);
    }
    std::optional<InputEvent> readEvent(int timeoutMs) override {
        std::optional<InputEvent> e = inner_.readEvent(timeoutMs);
        // The watcher is built before the Application, so app() is called only once exists() says
        // there is one. Without an application or a loaded demo form the event passes through
        // unshown.
        frmDemo* demo = Application::exists() ? app().loadedForm<frmDemo>() : nullptr;
        // An empty result means there is no event to show. Kinds other than mouse and key are
        // returned without touching a label.
        if (e && demo) {
            if (auto* m = std::get_if<MouseEvent>(&*e)) demo->showMouse(*m);
            if (auto* k = std::get_if<KeyEvent>(&*e)) demo->showKey(*k);
        }
        return e;
    }
    void beep() override { inner_.beep(); }
    void suspend() override { inner_.suspend(); }
    void resume() override { inner_.resume(); }
    void waitForKey() override { inner_.waitForKey(); }
    void offerClipboard(const std::string& t) override { inner_.offerClipboard(t); }
    const OutputStats& stats() const override { return inner_.stats(); }

  private:
    Terminal& inner_;
};

}  // namespace

}  // namespace scrivex

int main() {
    using namespace scrivex;
    std::string error;
    std::unique_ptr<Terminal> terminal = openTerminal(error);
    if (!terminal) {
        std::fprintf(stderr, "termdemo: %s\n", error.c_str());
        return 1;
    }
    // Locals are destroyed in reverse order, so the application goes before the watcher it was
    // given, and the watcher before the terminal it refers to. Keep these declarations in this
    // order.
    WatchingTerminal watching(*terminal);
    SystemClock clock;
    Application application(watching, clock);
    application.form<frmDemo>().show();
    return application.run();
}
