// The scroll bar every control draws and answers presses on: an arrow at each end, a shaded
// track between them and a thumb that shows where the view stands.
#pragma once

#include "platform/forms/appearance.h"

namespace scrivex {

class Painter;

class ScrollBar {
  public:
    enum class Axis { Vertical, Horizontal };

    // A bar of `length` cells for a view at `value` of 0..maxValue (values outside are
    // clamped; a maxValue of 0 or less puts the thumb at the start of the track).
    ScrollBar(Axis axis, int length, int value, int maxValue)
        : axis_(axis), length_(length), value_(value), maxValue_(maxValue) {}

    // The cell of the thumb (counting the first arrow as 0), or -1 when the bar is too
    // short for a track.
    int thumb() const;
    // The scroll a press on cell `i` asks for: one step back or on from the arrows, a page of
    // `page` back or on from the track before or after the thumb, nothing on the thumb.
    int scrollFor(int i, int page) const;
    // Draws the bar downwards (vertical) or rightwards from (row, col) in the table's scroll
    // bar colours. A bar of one cell has no room for arrows and shows only track.
    void paint(Painter& p, const ScreenAppearance& look, int row, int col) const;

  private:
    Axis axis_;
    int length_;
    int value_;
    int maxValue_;
};

}  // namespace scrivex
