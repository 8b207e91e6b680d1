// The text of captions and messages, read the same way by every control, menu and box: an
// "&" marks the access letter that follows it, "&&" stands for one "&", and lines end at
// CR, at LF or at CR LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace scrivex {

struct CaptionParts {
    std::string shown;  // the text as it appears, without its marks
    int accessAt = -1;  // where the access letter stands in `shown`, -1 when there is none
};

// Only the first marked letter counts; an "&" at the very end is shown as it is.
CaptionParts parseCaption(std::string_view cp437);
// The access letter, upper-cased, or 0.
char accessKeyOf(std::string_view caption);
// Cells the caption takes on the screen.
int captionWidth(std::string_view caption);
// A caption that shows `text` exactly: each "&" doubled.
std::string literalCaption(std::string_view text);

// A caption shortened to at most `width` cells, keeping its end (where a path has the folder
// and file a user recognises) behind the mark "...". An access letter among the first two
// cells stays in front, with the blank after it ("&1 ...s/notes.txt"). A caption that fits
// comes back unchanged.
std::string fitCaption(std::string_view caption, int width);

// The lines of a text. An empty text is one empty line, and a line end at the very end
// gives an empty last line.
std::vector<std::string> splitLines(std::string_view text);

}  // namespace scrivex
