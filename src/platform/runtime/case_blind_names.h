// File names that ignore letter case, as the program's files were named on a system
// where "Contact.DAT", "Contact.Dat" and "Contact.dat" are one file.
#pragma once

#include <string>
#include <string_view>

namespace scrivex {

// The path of the entry of `dir` whose name equals `name` ignoring ASCII case: the exact
// spelling when it exists, else the first matching entry in byte order. When none
// exists (or `dir` cannot be read) the result is `dir` + "/" + `name`, so a new file gets
// the spelling asked for. An empty `dir` means the current directory and gives the bare
// name. Only the last component is matched; `dir` is taken as it is.
std::string resolveCaseInsensitive(const std::string& dir, const std::string& name);

// Whether two file names are one name but for ASCII letter case.
bool sameFileName(std::string_view a, std::string_view b);

// The same for a whole path: its last component is resolved inside its folder.
std::string resolvePathCaseInsensitive(const std::string& path);

}  // namespace scrivex
