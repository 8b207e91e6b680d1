/*
 * Turns terminfo capability strings into the bytes to send, by one of two routes. A small stack
 * machine interprets any string in full, conditions and arithmetic included, and treats malformed
 * input leniently. A compiled form splits simple strings once into pieces of text and parameter
 * numbers, so that later expansions only append; it hands the rest to the stack machine each time.
 * A ready-made set of xterm strings is also built here. Expansions share no state: stack and
 * variables are local to a call, and a compiled capability does not change after construction.
 */
#include "platform/term/capabilities.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace scrivex {

namespace {

// Skips the rest of a terminfo condition: to the matching %e (when `toElse`) or %;.
std::size_t skipCondition(std::string_view cap, std::size_t i, bool toElse) {
    // Starts just after a %t or %e and counts nested %? so that an inner %e or %; is not mistaken
    // for the outer one. The result is the index of the closing letter itself, since the caller's
    // loop then steps past it; with no match it is the string's end, which finishes the expansion.
    int level = 0;
    for (; i + 1 < cap.size(); ++i) {
        if (cap[i] != '%') continue;
        char c = cap[++i];
        if (c == '?') {
            ++level;
        } else if (c == ';') {
            if (level == 0) return i;
            --level;
        } else if (c == 'e' && toElse && level == 0) {
            return i;
        }
    }
    return cap.size();
}

}  // namespace

// ich1 is left empty, which marks it as lacking. The parameterised strings use only %i, %p1%d and
// %p2%d, so they compile to the quick form.
TerminalCaps TerminalCaps::xterm256() {
    TerminalCaps c;
    c.cup = "\x1b[%i%p1%d;%p2%dH";
    c.hpa = "\x1b[%i%p1%dG";
    c.cuf = "\x1b[%p1%dC";
    c.cuf1 = "\x1b[C";
    c.cub = "\x1b[%p1%dD";
    c.cub1 = "\b";
    c.ich = "\x1b[%p1%d@";
    c.dch = "\x1b[%p1%dP";
    c.dch1 = "\x1b[P";
    c.civis = "\x1b[?25l";
    c.cnorm = "\x1b[?12l\x1b[?25h";
    c.sgr0 = "\x1b(B\x1b[m";
    c.colourMode = ColourMode::Indexed256;
    c.bce = true;
    c.lastColumnSafe = true;
    return c;
}

std::string expandCapability(std::string_view cap, int p1, int p2) {
    // Arithmetic wraps as the terminal's own 32-bit arithmetic would, instead of overflowing:
    // a crafted description must not make this undefined.
    auto wrap = [](std::int64_t v) { return static_cast<int>(static_cast<std::uint32_t>(v)); };
    // The seven parameters after the first two are zero.
    std::array<int, 9> params{p1, p2};
    std::array<int, 52> variables{};  // %Pa..%Pz and %PA..%PZ
    std::vector<int> stack;
    // Popping an empty stack gives 0, so a string with too few operands still expands.
    auto pop = [&] {
        if (stack.empty()) return 0;
        int v = stack.back();
        stack.pop_back();
        return v;
    };
    // For a name that is not a letter this is null: %P then drops its value and %g pushes 0.
    auto variable = [&](char name) -> int* {
        if (name >= 'a' && name <= 'z') return &variables[static_cast<std::size_t>(name - 'a')];
        if (name >= 'A' && name <= 'Z')
            return &variables[static_cast<std::size_t>(26 + name - 'A')];
        return nullptr;
    };
    std::string out;
    for (std::size_t i = 0; i < cap.size(); ++i) {
        char c = cap[i];
        if (c == '$' && i + 1 < cap.size() && cap[i + 1] == '<') {
            std::size_t end = cap.find('>', i);
            // A delay that is never closed ends the expansion with what was produced so far.
            if (end == std::string_view::npos) break;
            i = end;
            continue;
        }
        if (c != '%') {
            out.push_back(c);
            continue;
        }
        if (++i >= cap.size()) break;
        c = cap[i];
        switch (c) {
            case '%':
                out.push_back('%');
                break;
            case 'i':
                // The parameters themselves change, so only a %p after the %i sees the higher
                // values: row 4, column 9 come out of the xterm cup as 5;10.
                params[0] = wrap(std::int64_t{params[0]} + 1);
                params[1] = wrap(std::int64_t{params[1]} + 1);
                break;
            case 'p':
                if (i + 1 < cap.size()) {
                    int n = cap[++i] - '1';
                    stack.push_back(n >= 0 && n < 9 ? params[static_cast<std::size_t>(n)] : 0);
                }
                break;
            case 'P':
                if (i + 1 < cap.size()) {
                    int v = pop();
                    if (int* slot = variable(cap[++i])) *slot = v;
                }
                break;
            case 'g':
                if (i + 1 < cap.size()) {
                    int* slot = variable(cap[++i]);
                    stack.push_back(slot ? *slot : 0);
                }
                break;
            case 'd':
                out += std::to_string(pop());
                break;
            case 'c':
                out.push_back(static_cast<char>(pop()));
                break;
            case '{': {
                std::int64_t v = 0;
                // Cutting to 32 bits at each digit keeps the next multiplication by ten within 64
                // bits. The loop stops on the closing brace, which the outer loop then steps over.
                while (++i < cap.size() && cap[i] >= '0' && cap[i] <= '9')
                    v = static_cast<std::uint32_t>(v * 10 + (cap[i] - '0'));
                stack.push_back(wrap(v));
                break;
            }
            case '\'':
                if (i + 1 < cap.size()) stack.push_back(static_cast<unsigned char>(cap[++i]));
                ++i;  // the closing quote
                break;
            case '+':
            case '-':
            case '*':
            case '/':
            case 'm':
            case '&':
            case '|':
            case '^':
            case '=':
            case '<':
            case '>':
            case 'A':
            case 'O': {
                // The right operand was pushed last, so it comes off first: %p1%{8}%- with 10
                // leaves 2, not -2.
                int b = pop(), a = pop();
                std::int64_t r = 0;
                switch (c) {
                    case '+':
                        r = std::int64_t{a} + b;
                        break;
                    case '-':
                        r = std::int64_t{a} - b;
                        break;
                    case '*':
                        r = std::int64_t{a} * b;
                        break;
                    case '/':  // in 64 bits INT_MIN / -1 is defined, and wraps back
                        r = b ? std::int64_t{a} / b : 0;
                        break;
                    case 'm':
                        r = b ? std::int64_t{a} % b : 0;
                        break;
                    case '&':
                        r = a & b;
                        break;
                    case '|':
                        r = a | b;
                        break;
                    case '^':
                        r = a ^ b;
                        break;
                    case '=':
                        r = a == b;
                        break;
                    case '<':
                        r = a < b;
                        break;
                    case '>':
                        r = a > b;
                        break;
                    case 'A':
                        r = a && b;
                        break;
                    case 'O':
                        r = a || b;
                        break;
                }
                stack.push_back(wrap(r));
                break;
            }
            case '!':
                stack.push_back(!pop());
                break;
            case '~':
                stack.push_back(~pop());
                break;
            // These only mark the bounds of a condition; its value is on the stack for %t to take.
            case '?':
            case ';':
                break;
            case 't':
                // A false test resumes after the matching %e, or after %; when there is none. In
                // "%?%p1%{8}%<%t3%p1%d%e9%;" a 3 gives "33", while 10 skips to the "9".
                if (!pop()) i = skipCondition(cap, i + 1, true);
                break;
            case 'e':
                // Reached by running through a branch that was taken, so the alternatives up to %;
                // are passed over.
                i = skipCondition(cap, i + 1, false);
                break;
            default:
                // A printf-style conversion: %[:][flags][width][.precision] and d, o, x or X
                // ("%2d", "%03d", "%:-3x"). A width or precision of more than two digits is
                // no real terminal's; such a conversion, or a malformed one, gives nothing.
                if ((c >= '0' && c <= '9') || c == ':' || c == '.' || c == '#' || c == ' ') {
                    std::string format = "%";
                    // The colon allows - and + as flags, which would otherwise be read as
                    // arithmetic. It is not copied, as printf does not know it.
                    if (c == ':') ++i;
                    while (i < cap.size() &&
                           std::string_view("-+# 0").find(cap[i]) != std::string_view::npos)
                        format.push_back(cap[i++]);
                    auto digits = [&] {
                        std::size_t from = i;
                        while (i < cap.size() && cap[i] >= '0' && cap[i] <= '9')
                            format.push_back(cap[i++]);
                        return i - from;
                    };
                    bool ok = digits() <= 2;
                    if (i < cap.size() && cap[i] == '.') {
                        format.push_back(cap[i++]);
                        ok = digits() <= 2 && ok;
                    }
                    if (i >= cap.size()) return out;
                    char conv = cap[i];
                    if (conv != 'd' && conv != 'x' && conv != 'X' && conv != 'o') break;
                    // The value is popped even when the width is refused, so later operators find
                    // the stack as they expect.
                    int v = pop();
                    if (!ok) break;
                    format.push_back(conv);
                    char buf[64] = {};
                    // x, X and o take an unsigned argument, so -1 in hexadecimal prints as
                    // ffffffff.
                    int n = conv == 'd' ? std::snprintf(buf, sizeof buf, format.c_str(), v)
                                        : std::snprintf(buf, sizeof buf, format.c_str(),
                                                        static_cast<unsigned>(v));
                    if (n > 0) out += buf;
                }
                break;
        }
    }
    return out;
}

// Each part is text followed by at most one number. The xterm cup becomes three: escape and
// bracket with parameter 0, ";" with parameter 1, and "H" with none.
CompiledCapability::CompiledCapability(std::string cap) : cap_(std::move(cap)) {
    simple_ = true;
    Part part;
    for (std::size_t i = 0; i < cap_.size() && simple_; ++i) {
        const char c = cap_[i];
        if (c != '%') {
            // Delays are left to the interpreter, which drops them.
            if (c == '$' && i + 1 < cap_.size() && cap_[i + 1] == '<') simple_ = false;
            part.text.push_back(c);
            continue;
        }
        const std::string_view rest = std::string_view(cap_).substr(i);
        if (rest.substr(0, 2) == "%%") {
            part.text.push_back('%');
            ++i;
        } else if (rest.substr(0, 2) == "%i") {
            increment_ = true;
            ++i;
        } else if (rest.substr(0, 5) == "%p1%d" || rest.substr(0, 5) == "%p2%d") {
            part.param = rest[2] - '1';
            parts_.push_back(std::move(part));
            part = {};
            // With the loop's own step this passes the five characters of %p1%d.
            i += 4;
        } else {
            simple_ = false;
        }
    }
    // The text after the last number, possibly empty, is a part whose param stays -1.
    parts_.push_back(std::move(part));
    if (!simple_) parts_.clear();
}

// Appends without clearing, so several capabilities can build up one string. A default-constructed
// object is not simple and expands an empty string, adding nothing.
void CompiledCapability::appendTo(std::string& out, int p1, int p2) const {
    if (!simple_) {
        out += expandCapability(cap_, p1, p2);
        return;
    }
    for (const Part& p : parts_) {
        out += p.text;
        if (p.param < 0) continue;
        int v = p.param == 0 ? p1 : p2;
        if (increment_) ++v;
        // The longest int, -2147483648, takes 11 characters, so the conversion cannot run out of
        // room.
        char buf[12];
        char* end = std::to_chars(buf, buf + sizeof buf, v).ptr;
        out.append(buf, static_cast<std::size_t>(end - buf));
    }
}

}  // namespace scrivex
