// The settings reader over any bytes: it must end in values or a platform error, and two
// readings must agree: the pure parser over the whole text against the file table's
// integer input streaming the same bytes from a file, and a second parse of the values it
// found, written back in the settings form.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "accessories/controlpanel/settings_file.h"
#include "platform/base/errors.h"
#include "platform/runtime/files.h"

namespace {

using scrivex::PlatformError;
using scrivex::SettingsValues;

struct Outcome {
    int error = 0;
    SettingsValues values{};
    bool operator==(const Outcome&) const = default;
};

template <typename F>
Outcome outcomeOf(F&& read) {
    Outcome o;
    try {
        o.values = read();
    } catch (const PlatformError& e) {
        o.error = e.number();
        o.values = {};
    }
    return o;
}

// One file for the whole run, rewritten for every input.
int scratchFile() {
    static const int fd = ::memfd_create("settings", 0);
    return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Outcome pure = outcomeOf([&] { return scrivex::parseSettingsText(text); });

    // A head that stops early reads the same values wherever it can tell them complete.
    const Outcome head = outcomeOf([&] { return scrivex::parseSettingsText(text, false); });
    if (head.error == 0 && !(head == pure)) std::abort();

    // Written to a file and read through the file table, as the program reads it.
    const int fd = scratchFile();
    if (fd < 0 || ::ftruncate(fd, 0) != 0) return 0;
    if (size > 0 && ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) return 0;
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    const Outcome file = outcomeOf([&] { return scrivex::readSettingsFile(path); });
    if (size <= static_cast<std::size_t>(scrivex::kMaxSettingsBytes) && !(file == pure))
        std::abort();
    if (scrivex::FileTable::instance().freeFile() != 1) std::abort();  // a file left open

    // What was read, written back, reads back the same.
    if (pure.error == 0) {
        const std::string again = scrivex::formatSettings(pure.values);
        if (!(outcomeOf([&] { return scrivex::parseSettingsText(again); }) == pure)) std::abort();
    }
    return 0;
}
