/*
 * Finds the entry on disk that a name stands for when letter case is ignored. A path is split at
 * its last slash, the exact spelling is tried first, and the folder is read through only when that
 * is absent.
 */
#include "platform/runtime/case_blind_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

namespace scrivex {

namespace {

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};

}  // namespace

bool sameFileName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

std::string resolveCaseInsensitive(const std::string& dir, const std::string& name) {
    const std::string exact = join(dir, name);
    struct stat st {};
    // lstat does not follow links, so a symbolic link whose target is gone still counts as an
    // exact match.
    if (name.empty() || name == "." || name == ".." || lstat(exact.c_str(), &st) == 0) {
        return exact;
    }
    std::unique_ptr<DIR, DirCloser> d(opendir(dir.empty() ? "." : dir.c_str()));
    if (!d) return exact;
    std::string best;
    while (const dirent* e = readdir(d.get())) {
        // readdir promises no order, so the smallest name is kept: "CONTACT.DAT" wins over
        // "Contact.dat".
        if (sameFileName(name, e->d_name) && (best.empty() || best > e->d_name)) {
            best = e->d_name;
        }
    }
    return best.empty() ? exact : join(dir, best);
}

std::string resolvePathCaseInsensitive(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return resolveCaseInsensitive("", path);
    // Without this case the folder part of "/name" would be empty, which means the current
    // directory.
    if (slash == 0) return resolveCaseInsensitive("/", path.substr(1));
    return resolveCaseInsensitive(path.substr(0, slash), path.substr(slash + 1));
}

}  // namespace scrivex
