// Path and pattern rules of the file lists: normalised absolute paths and the PC-style
// wildcard patterns.
#include "platform/runtime/paths.h"

#include <string_view>
#include <vector>

#include "platform/base/letter_case.h"
#include "platform/runtime/folder_scan.h"

namespace scrivex {

namespace {

// One pattern, "*" any run of characters and "?" exactly one, ignoring letter case as the PC
// character set has it (the accented small letters have capitals too), since the names
// matched are those shown in the lists and typed in the name box.
bool matchOne(std::string_view name, std::string_view pat) {
    std::size_t n = 0, p = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pat.size() && pat[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pat.size() &&
                   (pat[p] == '?' || upperCaseChar(static_cast<unsigned char>(pat[p])) ==
                                         upperCaseChar(static_cast<unsigned char>(name[n])))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            // Let the last "*" swallow one more character and try again from there.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p] == '*') ++p;
    return p == pat.size();
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

std::string normalizePath(const std::string& path, const std::string& base) {
    std::string full;
    if (!path.empty() && path[0] == '/')
        full = path;
    else
        full = (base.empty() ? folders::workingDirectory() : base) + "/" + path;

    std::vector<std::string_view> parts;
    std::string_view rest = full;
    while (!rest.empty()) {
        std::size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();  // ".." above the root stays at the root
            continue;
        }
        parts.push_back(part);
    }
    if (parts.empty()) return "/";
    std::string out;
    for (std::string_view part : parts) {
        out += '/';
        out += part;
    }
    return out;
}

bool matchesPattern(const std::string& name, const std::string& patterns) {
    std::string_view rest = patterns;
    while (true) {
        std::size_t semi = rest.find(';');
        std::string_view pat = trimBlanks(rest.substr(0, semi));
        if (!pat.empty()) {
            if (matchOne(name, pat)) return true;
            // As on the PC, "NAME.*" also takes a name with no extension, so "*.*" takes
            // every name, "Makefile" included.
            if (pat.size() >= 2 && pat.substr(pat.size() - 2) == ".*" &&
                name.find('.') == std::string::npos &&
                matchOne(name, pat.substr(0, pat.size() - 2)))
                return true;
        }
        if (semi == std::string_view::npos) return false;
        rest = rest.substr(semi + 1);
    }
}

}  // namespace scrivex
