// Reading folders for the directory and file lists: the checks and errors they share.
// Internal to the file lists.
#pragma once

#include <string>
#include <vector>

namespace scrivex::folders {

struct Listing {
    std::vector<std::string> folders;  // subfolder names, "." and ".." left out
    std::vector<std::string> files;    // regular files and symbolic links to them
};

// Reads the entries of `dir` (an absolute path). A folder that does not exist, or is not a
// folder, raises 76 "Path not found"; one that cannot be read raises the error mapped from
// the system's (EACCES gives 70 "Permission denied"). Names come as they are on disk,
// unsorted. Entries that vanish or cannot be examined while reading are left out.
Listing read(const std::string& dir);

// Orders names without regard to ASCII case; names equal but for case in byte order, so the
// order is total and stable across refills.
bool lessIgnoringCase(const std::string& a, const std::string& b);

// The working directory, or "/" when it cannot be found.
std::string workingDirectory();

}  // namespace scrivex::folders
