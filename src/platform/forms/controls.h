// The simple controls: label, command button, check box, option button, frame, picture box,
// list box, combo box and timer. The text box and the file lists have headers of their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/control.h"

namespace scrivex {

class Application;

class Label : public Control {
  public:
    Label(Form& f, std::string name, int index)
        : Control(f, ControlKind::Label, std::move(name), index) {
        setTabStop(false);
    }
    enum class Align { Left, Right, Centre };
    void setAlignment(Align a) {
        align_ = a;
        invalidate();
    }
    void paint(Painter& p) const override;
    bool canTakeFocus() const override { return false; }

  private:
    Align align_ = Align::Left;
};

class CommandButton : public Control {
  public:
    CommandButton(Form& f, std::string name, int index)
        : Control(f, ControlKind::CommandButton, std::move(name), index) {}
    // Clicks the button as the user would: moves the focus to it, then raises Click.
    void press();
    void paint(Painter& p) const override;
    bool handleKey(const KeyEvent& k) override;  // Space and Enter press it
    bool handleMouse(const MouseEvent& m) override;
    bool wantsKey(const KeyEvent& k) const override;
};

class CheckBox : public Control {
  public:
    CheckBox(Form& f, std::string name, int index)
        : Control(f, ControlKind::CheckBox, std::move(name), index) {}
    int value() const { return value_; }
    // 0 or 1; raises Click when the value changes, also when the program sets it.
    void setValue(int v);
    void paint(Painter& p) const override;
    bool handleKey(const KeyEvent& k) override;  // Space toggles
    bool handleMouse(const MouseEvent& m) override;

  private:
    int value_ = 0;
};

class OptionButton : public Control {
  public:
    OptionButton(Form& f, std::string name, int index)
        : Control(f, ControlKind::OptionButton, std::move(name), index) {}
    bool value() const { return value_; }
    // Setting true clears the other option buttons of the same container and raises Click
    // when the value changes.
    void setValue(bool v);
    void paint(Painter& p) const override;
    bool handleKey(const KeyEvent& k) override;  // Space selects; arrows move within the group
    bool handleMouse(const MouseEvent& m) override;

  private:
    bool value_ = false;
};

// A container with a caption drawn in its top border.
class Frame : public Control {
  public:
    Frame(Form& f, std::string name, int index)
        : Control(f, ControlKind::Frame, std::move(name), index) {
        setTabStop(false);
    }
    void paint(Painter& p) const override;
    bool isContainer() const override { return true; }
    bool canTakeFocus() const override { return false; }
};

// A container that can also be printed into, line by line.
class PictureBox : public Control {
  public:
    PictureBox(Form& f, std::string name, int index)
        : Control(f, ControlKind::PictureBox, std::move(name), index) {}
    bool border() const { return border_; }
    void setBorder(bool b) {
        border_ = b;
        invalidate();
    }
    bool autoRedraw() const { return autoRedraw_; }
    void setAutoRedraw(bool a) { autoRedraw_ = a; }
    // Clears the printed content and puts the print position at the top left.
    void cls();
    // Prints cp437 text at the print position in the fore colour, then moves to the next line.
    void print(std::string_view cp437);
    int currentY() const { return printRow_; }
    void paint(Painter& p) const override;
    bool isContainer() const override { return true; }
    bool handleMouse(const MouseEvent& m) override;

  private:
    bool border_ = false;
    bool autoRedraw_ = false;
    int printRow_ = 0;
    std::vector<std::string> lines_;  // printed content, one entry per row
};

class ListBox : public Control {
  public:
    ListBox(Form& f, std::string name, int index, ControlKind kind = ControlKind::ListBox)
        : Control(f, kind, std::move(name), index) {}
    void addItem(std::string item);
    void removeItem(int position);
    void clear();  // also sets listIndex to -1 (no Click)
    int listCount() const { return static_cast<int>(items_.size()); }
    const std::string& list(int position) const;  // "" outside the list
    int listIndex() const { return listIndex_; }
    // -1 for none; raises Click when the position changes, also when the program sets it.
    // A position outside -1..listCount()-1 raises error 380.
    void setListIndex(int position);
    std::string text() const override;  // the selected item, "" for none
    int topIndex() const { return topIndex_; }

    void paint(Painter& p) const override;
    bool handleKey(const KeyEvent& k) override;      // arrows, PgUp/PgDn, Home/End, first letter
    bool handleMouse(const MouseEvent& m) override;  // click selects, double-click raises DblClick
    // A list filled before it had its size shows again from its first item, as far as the
    // selection allows.
    void sizeChanged() override {
        topIndex_ = 0;
        scrollIntoView();
    }

  protected:
    void scrollIntoView();
    std::vector<std::string> items_;
    int listIndex_ = -1;
    int topIndex_ = 0;
};

// A drop-down list: shows the selected item; arrows change it, Alt+Down or a click opens the list.
class ComboBox : public ListBox {
  public:
    ComboBox(Form& f, std::string name, int index, ControlKind kind = ControlKind::ComboBox)
        : ListBox(f, std::move(name), index, kind) {}
    void paint(Painter& p) const override;
    bool handleKey(const KeyEvent& k) override;
    bool handleMouse(const MouseEvent& m) override;
    bool droppedDown() const { return dropped_; }
    // The open list, drawn by the form over everything else (screen coordinates).
    void paintDropDown(Painter& screen) const;
    Rect dropDownRect() const;
    virtual bool handleDropDownMouse(const MouseEvent& screenEvent);
    void closeDropDown() {
        dropped_ = false;
        invalidate();
    }

  protected:
    bool drawsBeyondItsArea() const override { return true; }

  private:
    bool dropped_ = false;
    int hot_ = -1;
};

class Timer : public Control {
  public:
    Timer(Form& f, std::string name, int index);
    ~Timer() override;
    int interval() const { return interval_; }
    void setInterval(int ms);  // 0 stops it
    bool running() const { return enabled() && interval_ > 0; }
    // Enabling a timer starts its interval afresh.
    void setEnabled(bool e) override;
    std::function<void(int index)> onTimer;
    void paint(Painter&) const override {}
    bool canTakeFocus() const override { return false; }

    // Used by the application's loop: when the next tick is due (monotonic ms).
    std::int64_t nextDue() const { return nextDue_; }
    void restart(std::int64_t nowMs) { nextDue_ = nowMs + interval_; }
    // Called when the window is loaded: the timer joins that application's loop and starts
    // counting on its clock. A timer made after loading joins at once.
    void attach(Application& a);

  private:
    Application* app_ = nullptr;  // the loop this timer is registered with; it outlives the timer
    int interval_ = 0;
    std::int64_t nextDue_ = 0;
};

}  // namespace scrivex
