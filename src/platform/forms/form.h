// A window: frame, title bar, optional menu bar, and the controls of its client area, built
// from one table. Application code derives a class per window, describes its controls and
// menus as tables in the constructor, and overrides the Form_ reactions.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/errors.h"
#include "platform/forms/control.h"
#include "platform/forms/controls.h"
#include "platform/forms/drawing.h"
#include "platform/forms/menu.h"

namespace scrivex {

class Application;
class Painter;

// Flags of a control table row.
namespace cf {
inline constexpr unsigned Hidden = 1u << 0;
inline constexpr unsigned Disabled = 1u << 1;
inline constexpr unsigned NoTabStop = 1u << 2;
inline constexpr unsigned MultiLine = 1u << 3;     // text box
inline constexpr unsigned ScrollH = 1u << 4;       // text box
inline constexpr unsigned ScrollV = 1u << 5;       // text box
inline constexpr unsigned Border = 1u << 6;        // text box, picture box
inline constexpr unsigned Default = 1u << 7;       // command button: the form's default button
inline constexpr unsigned Cancel = 1u << 8;        // command button: the form's cancel button
inline constexpr unsigned AlignRight = 1u << 9;    // label
inline constexpr unsigned AlignCentre = 1u << 10;  // label
}  // namespace cf

// The colour column of a control table: a colour 0 to 15, or -1 for the form's colours.
// Tables are constants, so a value out of range fails the build.
class TableColour {
  public:
    consteval TableColour(int value) : value_(value) {  // NOLINT: written as a bare number
        if (value < -1 || !isColour(value < 0 ? 0 : value)) throw "colour outside -1 to 15";
    }
    std::optional<Colour> colour() const {
        return value_ < 0 ? std::nullopt : std::optional<Colour>(static_cast<Colour>(value_));
    }

  private:
    int value_;
};

// One row of a window's control table. Geometry is relative to the container.
struct ControlSpec {
    ControlKind kind;
    const char* name;
    int index;              // element of a control array, -1 otherwise
    const char* container;  // name of the frame or picture box that holds it; "" for the form
    int top, left, height, width;
    const char* caption = "";  // UTF-8 in the source; stored as code page 437
    TableColour fg = -1;       // -1: the form's colours
    TableColour bg = -1;
    int tabIndex = -1;  // -1: the row's position in the table
    unsigned flags = 0;
};

enum class WindowState { Normal, Minimized, Maximized };

struct FormStyle {
    bool frame = true;     // a one-cell frame on every side; the title sits on its top row
    bool titleBar = true;  // caption drawn on the top frame row
    bool sizable = false;  // Ctrl+F9 may minimise it
};

class Form {
  public:
    explicit Form(std::string name, FormStyle style = {});
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& name() const { return name_; }
    // The application that loaded this window; it is handed over when the window is loaded,
    // so using it from a constructor is a ProgrammingError.
    Application& app() const;
    // The same, or nullptr while the window is not yet loaded.
    Application* attachedApp() const { return app_; }
    // The colour table the window draws with: its application's, the built-in one before
    // it is loaded.
    const ScreenAppearance& appearance() const;
    Colour lookColour(int entry) const { return scrivex::lookColour(appearance(), entry); }

    // --- Building, in the derived constructor ---
    void addControls(std::span<const ControlSpec> table);
    void setMenu(std::span<const MenuSpec> table);

    // --- Lookup (names ignore case) ---
    Control* find(std::string_view name, int index = -1) const;
    // A name or element that does not exist, or a control of another kind, is a mistake in
    // the program: ProgrammingError.
    template <class C>
    C& get(std::string_view name, int index = -1) const {
        Control* c = find(name, index);
        if (!c) missingControl(name, index);
        C* typed = dynamic_cast<C*>(c);
        if (!typed) wrongKind(name, index);
        return *typed;
    }
    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
    // Whether any control (or element of a control array) has this name.
    bool hasControlNamed(std::string_view name) const;
    MenuBar& menuBar() { return menuBar_; }
    const MenuBar& menuBar() const { return menuBar_; }
    // ProgrammingError when there is no such item.
    MenuItem& menu(std::string_view name, int index = -1) const;

    // --- Properties ---
    const std::string& caption() const { return caption_; }
    void setCaption(std::string c);
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }

    int left() const { return rect_.left; }
    int top() const { return rect_.top; }
    int width() const { return rect_.width; }
    int height() const { return rect_.height; }
    const Rect& rect() const { return rect_; }
    // Moves and resizes to `r` (top, left, height, width, as everywhere); raises the Resize
    // reaction when the size changes.
    void move(const Rect& r);
    // Moves without resizing.
    void moveTo(int top, int left) { move({top, left, rect_.height, rect_.width}); }
    // The client area's size: 0 and 0 while minimised.
    int clientWidth() const;
    int clientHeight() const;
    // The client area on the screen (below the title and menu bar, inside the frame).
    Rect clientRect() const;

    WindowState windowState() const { return state_; }
    void setWindowState(WindowState s);

    Colour foreColor() const { return foreColor_; }
    Colour backColor() const { return backColor_; }
    // A colour outside 0 to 15 raises error 380.
    void setForeColor(Colour c);
    void setBackColor(Colour c);

    CommandButton* defaultButton() const { return defaultButton_; }
    CommandButton* cancelButton() const { return cancelButton_; }
    void setDefaultButton(CommandButton* b) { defaultButton_ = b; }
    void setCancelButton(CommandButton* b) { cancelButton_ = b; }

    bool loaded() const { return loaded_; }
    bool visible() const { return visible_; }

    // --- Lifecycle ---
    // Shows the window modeless, bringing it to the front and making it active.
    void show();
    // Shows the window modally; returns once its own reactions hide or unload it (or the
    // program ends).
    void showModal();
    void hide();
    // Runs the Unload reaction; when it does not cancel, hides the window, takes it off the
    // screen and unloads it (the object itself is destroyed later, when no reaction of it is
    // running). Returns false when the reaction cancelled.
    bool unload();

    Control* activeControl() const { return active_; }

    // --- Reactions ---
    virtual void Form_Load() {}
    virtual void Form_Resize() {}
    virtual void Form_Unload(int& cancel) { (void)cancel; }

    // --- Toolkit side ---
    void paint(Painter& screen, bool active) const;
    // The open drop-down menu or combo-box list, drawn over every window.
    void paintOverlay(Painter& screen) const;
    // After the screen changed size: a maximised window takes the new size (raising Resize
    // when it changes); a normal window that the screen can hold is pulled fully into view.
    void fitScreen();
    // A key for this window (the active one); true if used.
    bool handleKey(const KeyEvent& k);
    // A mouse event in screen coordinates; true if used.
    bool handleMouse(const MouseEvent& m);
    // Pasted text goes to the focused control alone (through its KeyPress reaction, character
    // by character), never to menus, accelerators, access letters or the default button.
    void handlePaste(const PasteEvent& p);
    // Where the terminal caret stands (screen coordinates), if anywhere.
    std::optional<Point> caret() const;
    void setActiveControl(Control* c);  // moves the focus, raising LostFocus and GotFocus
    // Focus to the next (or previous) control in tab order that can take it.
    void focusNext(bool backwards);
    // `c` was hidden or disabled: when that takes the focus away from the active control
    // (it or one of its containers), the focus moves to the next control in tab order that
    // can take it, if there is one.
    void focusableChanged(Control& c);
    // What, beside its controls, decides how the window looks (place, state, focus, menu
    // mode, the bar's titles), appended to `key`.
    void appendLookKey(std::vector<std::intptr_t>& key) const;
    // Whether a menu is open on this window (menu mode).
    bool menuOpen() const;
    void openMenu(int titlePosition);  // raises the title's Click first
    void closeMenu();
    // Menu mode on the bar without a drop-down (a lone Esc): the first title highlighted.
    void openMenuBar();

    // Called by Application when the window is loaded (after construction) and unloaded.
    // Loading hands the window its application: its screen, clock, timers and colour table.
    void markLoaded(Application& app);
    void markUnloaded();

  private:
    [[noreturn]] void missingControl(std::string_view name, int index) const;
    [[noreturn]] void wrongKind(std::string_view name, int index) const;
    struct MenuState;
    bool handleMenuKey(const KeyEvent& k);
    bool handleMenuMouse(const MouseEvent& m);
    void paintMenu(Painter& screen) const;
    void paintMenuBar(Painter& screen) const;
    struct TitleSpan {
        int position;  // in menuBar().titles()
        int col;       // screen column of the first cell
        int width;
    };
    std::vector<TitleSpan> titleSpans() const;
    Rect dropDownRect(int position) const;
    std::vector<Control*> tabOrder() const;
    Control* controlAt(Point screen) const;
    void paintControl(const Control& c, const Painter& area) const;
    bool hasMenuBar() const;
    void resized(const Rect& before);

    std::string name_;
    FormStyle style_;
    Application* app_ = nullptr;
    std::string caption_;
    std::string tag_;
    Rect rect_{0, 0, 10, 40};
    Rect normalRect_{0, 0, 10, 40};  // kept while minimised or maximised
    WindowState state_ = WindowState::Normal;
    Colour foreColor_ = 0;
    Colour backColor_ = 7;
    bool loaded_ = false;
    bool visible_ = false;
    std::vector<std::unique_ptr<Control>> controls_;
    MenuBar menuBar_;
    std::unique_ptr<MenuState> menu_;
    Control* active_ = nullptr;
    Control* captured_ = nullptr;  // the control that got the mouse press, for drag and release
    bool everShown_ = false;
    bool unloading_ = false;
    CommandButton* defaultButton_ = nullptr;
    CommandButton* cancelButton_ = nullptr;
};

}  // namespace scrivex
