// Screen geometry in character cells.
#pragma once

namespace scrivex {

struct Point {
    int row = 0;
    int col = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;

    int bottom() const { return top + height; }  // one past the last row
    int right() const { return left + width; }   // one past the last column
    bool empty() const { return height <= 0 || width <= 0; }
    bool contains(Point p) const {
        // Bottom and right are exclusive, so two rectangles side by side never both contain a
        // cell, and an empty one contains none.
        return p.row >= top && p.row < bottom() && p.col >= left && p.col < right();
    }
    Rect intersect(const Rect& o) const;
    friend bool operator==(const Rect&, const Rect&) = default;
};

inline Rect Rect::intersect(const Rect& o) const {
    int t = top > o.top ? top : o.top;
    int l = left > o.left ? left : o.left;
    int b = bottom() < o.bottom() ? bottom() : o.bottom();
    int r = right() < o.right() ? right() : o.right();
    // Rows 2-5 and rows 4-13 meet in t = 4, b = 6, height 2. Without overlap both sizes become 0
    // but the corner stays, so test the result with empty(), not against Rect{}.
    if (b <= t || r <= l) return {t, l, 0, 0};
    return {t, l, b - t, r - l};
}

}  // namespace scrivex
