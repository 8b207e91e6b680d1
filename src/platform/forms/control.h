// The base of every control: the properties and events that application code uses, and the
// virtual hooks through which the form paints it and passes it keys and mouse events.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/base/geometry.h"
#include "platform/term/cell.h"
#include "platform/term/input.h"

namespace scrivex {

class Form;
class Painter;
class ScreenAppearance;

enum class ControlKind {
    Label,
    CommandButton,
    TextBox,
    CheckBox,
    OptionButton,
    Frame,
    PictureBox,
    ListBox,
    ComboBox,
    DriveList,
    DirList,
    FileList,
    Timer,
};

class Control {
  public:
    // A control belongs to one form for its whole life; the form owns it.
    Control(Form& form, ControlKind kind, std::string name, int index);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Form& form() const { return form_; }
    ControlKind kind() const { return kind_; }
    const std::string& name() const { return name_; }
    int index() const { return index_; }  // -1 unless an element of a control array

    // The frame or picture box that holds this control; nullptr for the form's client area.
    Control* container() const { return container_; }
    void setContainer(Control* c);

    const std::string& caption() const { return caption_; }
    virtual void setCaption(std::string caption);
    // The text of a text box, combo box or list (selected item); the caption otherwise.
    virtual std::string text() const { return caption_; }
    virtual void setText(std::string text) { setCaption(std::move(text)); }

    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }

    // Own visibility; a control inside an invisible container is not shown either.
    bool visible() const { return visible_; }
    virtual void setVisible(bool v);
    bool shown() const;  // visible here and in every container
    bool enabled() const { return enabled_; }
    virtual void setEnabled(bool e);

    // Position relative to the container, in cells.
    int top() const { return rect_.top; }
    int left() const { return rect_.left; }
    int height() const { return rect_.height; }
    int width() const { return rect_.width; }
    const Rect& rect() const { return rect_; }
    // Moves and resizes to `r` (top, left, height, width, as everywhere).
    void move(const Rect& r);
    void setTop(int v) { move({v, rect_.left, rect_.height, rect_.width}); }
    void setLeft(int v) { move({rect_.top, v, rect_.height, rect_.width}); }
    void setWidth(int v) { move({rect_.top, rect_.left, rect_.height, v}); }
    void setHeight(int v) { move({rect_.top, rect_.left, v, rect_.width}); }
    // Position on the screen (through the containers and the form's client area).
    Rect screenRect() const;

    // Until they are set, a control has its form's colours. Setting one outside 0 to 15
    // raises error 380.
    Colour foreColor() const;
    Colour backColor() const;
    void setForeColor(Colour c);
    void setBackColor(Colour c);

    bool tabStop() const { return tabStop_; }
    void setTabStop(bool t) { tabStop_ = t; }
    int tabIndex() const { return tabIndex_; }
    void setTabIndex(int t) { tabIndex_ = t; }

    // Moves the focus here (LostFocus on the old control first, then GotFocus here).
    void setFocus();
    bool hasFocus() const;

    // Reactions, set by the window that owns the control; each receives index().
    std::function<void(int index)> onClick;
    std::function<void(int index)> onDblClick;
    std::function<void(int index)> onChange;
    std::function<void(int index)> onGotFocus;
    std::function<void(int index)> onLostFocus;
    // keyCode may be set to 0 to swallow the key.
    std::function<void(int index, int& keyCode, int shift)> onKeyDown;
    // keyAscii (a code page 437 byte) may be changed, or set to 0 to swallow the character.
    std::function<void(int index, int& keyAscii)> onKeyPress;

    // --- Toolkit side ---

    // Draws the control; the painter's (0,0) is the control's top-left and it clips to it.
    virtual void paint(Painter& p) const = 0;
    // A key the control may act on after its KeyDown and KeyPress reactions; true if used.
    virtual bool handleKey(const KeyEvent& k) {
        (void)k;
        return false;
    }
    // A mouse event in control-relative coordinates; true if used.
    virtual bool handleMouse(const MouseEvent& m) {
        (void)m;
        return false;
    }
    // Text pasted into the terminal while the control has the focus: code page 437 with '\n'
    // for each line break and '\t' for tabs. True if used; controls that take no text leave
    // it, and it is dropped (never typed as keys).
    virtual bool handlePaste(const PasteEvent& p) {
        (void)p;
        return false;
    }
    // Whether the control takes Enter (or Tab, Esc) itself rather than leaving it to the form.
    virtual bool wantsKey(const KeyEvent& k) const {
        (void)k;
        return false;
    }
    virtual bool canTakeFocus() const;  // shown, enabled and of a kind that takes the focus
    virtual bool isContainer() const { return false; }
    // Where the terminal caret stands while this control has the focus (control-relative).
    // Only controls that take typing (text boxes) show it: elsewhere it would cover a
    // swatch's mark or a list item's first letter, so the others show their focus in paint.
    virtual std::optional<Point> caret() const { return std::nullopt; }
    // The character after "&" in the caption, upper-cased, or 0.
    char accessKey() const;
    // The colour table of the control's window, and a colour entry of it.
    const ScreenAppearance& appearance() const;
    Colour lookColour(int entry) const;
    // `normal` while the control is enabled, the table's colour for disabled items otherwise.
    Colour textColour(Colour normal) const;

    // Called by the form when the focus arrives or leaves (before the reactions run).
    virtual void focusChanged(bool gained) { (void)gained; }
    // Called after move() changed the control's height or width.
    virtual void sizeChanged() {}

    void fireClick();
    void fireDblClick();
    void fireChange();

  protected:
    // Runs the Change reaction alone, for a control that reported what it redraws itself.
    void raiseChange();
    // Asks for the control's area, or a part of it (control-relative), to be composed again.
    void invalidate() const;
    void invalidate(const Rect& part) const;
    // Asks for the whole screen to be composed again: the control moved, came or went.
    void invalidateAll() const;
    // Whether the control paints outside its own area too (an open drop-down list).
    virtual bool drawsBeyondItsArea() const { return false; }
    Colour fg() const { return foreColor(); }
    Colour bg() const { return backColor(); }

  private:
    Form& form_;
    ControlKind kind_;
    std::string name_;
    int index_;
    Control* container_ = nullptr;
    std::string caption_;
    std::string tag_;
    bool visible_ = true;
    bool enabled_ = true;
    Rect rect_;
    std::optional<Colour> foreColor_;  // empty: the form's
    std::optional<Colour> backColor_;
    bool tabStop_ = true;
    int tabIndex_ = 0;
};

}  // namespace scrivex
