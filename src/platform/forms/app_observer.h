// A hook through which something outside the program (the test harness) watches the
// application: the windows it loads, the message and input boxes it shows, and the moments
// its loop would wait for input that cannot come. The program itself installs none.
#pragma once

#include <string>
#include <typeindex>
#include <vector>

namespace scrivex {

class Form;

// What a message box or input box shows.
struct BoxShown {
    enum class Kind { MessageBox, InputBox };
    Kind kind = Kind::MessageBox;
    std::string text;  // message or prompt, code page 437
    std::string title;
    int style = 0;
    std::vector<std::string> buttons;  // captions as shown
};

class ApplicationObserver {
  public:
    virtual ~ApplicationObserver() = default;

    // `window`, of class `type`, is built and about to run its Load reaction. A PlatformError
    // thrown here makes the load fail as a failing Load reaction would.
    virtual void loading(std::type_index type, const Form& window) {
        (void)type;
        (void)window;
    }
    // A box opens; boxClosed follows when it closes, with the button answer (for an input box
    // 1 OK, 2 Cancel) and the text an input box returns. Boxes nest: a close belongs to the
    // latest open box. A box left by an exception closes with the answer 0.
    virtual void boxOpened(const BoxShown& box) { (void)box; }
    virtual void boxClosed(int result, const std::string& input) {
        (void)result;
        (void)input;
    }
    // A loop must wait for input, none is queued and no timer can bring any (the headless
    // screen). The observer may queue input and return true; false makes the loop throw
    // std::runtime_error instead of waiting for ever.
    virtual bool starved() { return false; }
};

}  // namespace scrivex
