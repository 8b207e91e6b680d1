// Path and pattern rules shared by the file lists and the dialogs.
#pragma once

#include <string>

namespace scrivex {

// The absolute, normalised form of `path`: "." and ".." resolved without looking at the
// disk, no doubled or trailing "/" (the root stays "/"). A relative path is taken from
// `base` (the working directory when `base` is empty).
std::string normalizePath(const std::string& path, const std::string& base = "");

// Matches a name against one pattern or several separated by ";" (blanks around each are
// ignored), ignoring letter case in the PC character set (names as shown). "NAME.*" also matches a
// name without a dot, so "*.*" and
// "*" match every name. An empty pattern matches nothing.
bool matchesPattern(const std::string& name, const std::string& patterns);

}  // namespace scrivex
