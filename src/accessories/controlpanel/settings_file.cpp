#include "accessories/controlpanel/settings_file.h"

#include <algorithm>
#include <limits>

#include "platform/base/errors.h"
#include "platform/runtime/case_blind_names.h"
#include "platform/runtime/files.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/whole_file.h"

namespace scrivex {

SettingsValues parseSettingsText(std::string_view text, bool complete) {
    SettingsValues values{};
    std::size_t at = 0;
    std::size_t lineStart = 0;
    for (auto& v : values) {
        const InputField field = takeInputField(text.substr(at), complete);
        if (field.kind != InputField::Token) raiseError(kErrInputPastEnd);
        // Every line the value spans must be of a length a settings file can hold; a longer
        // one is damage, not settings, however its first bytes read.
        const std::size_t end = at + field.consumed;
        for (std::size_t i = at; i < end; ++i) {
            if (text[i] == '\n') {
                lineStart = i + 1;
            } else if (text[i] != '\r' && i - lineStart + 1 > kMaxSettingsLineBytes) {
                raiseError(kErrOverflow);
            }
        }
        at = end;
        const std::int32_t n = toInt32(textToNumber(field.token));
        if (n < std::numeric_limits<std::int16_t>::min() ||
            n > std::numeric_limits<std::int16_t>::max()) {
            raiseError(kErrOverflow);
        }
        v = static_cast<std::int16_t>(n);
    }
    return values;
}

SettingsValues readSettingsFile(const std::string& path) {
    ScopedFile file(path, FileMode::Input);
    FileTable& table = FileTable::instance();
    // Only the head that can hold 19 values is read, so a huge file costs no more than a
    // small one.
    const std::int64_t length = table.length(file.number());
    const auto head = static_cast<std::size_t>(std::min<std::int64_t>(length, kMaxSettingsBytes));
    const std::string text = table.read(file.number(), head);
    return parseSettingsText(text, length <= kMaxSettingsBytes);
}

std::string formatSettings(const SettingsValues& values) {
    std::string text;
    for (std::int16_t v : values) text += printInteger(v);
    return text;
}

void writeSettingsFile(const std::string& path, const SettingsValues& values) {
    replaceWholeFile(path, formatSettings(values));
}

std::string settingsFilePath() {
    return resolveCaseInsensitive("", "Scrivex.ini");
}

std::string factorySettingsPath() {
    const std::string local = resolveCaseInsensitive("", "Scrivex.def");
    if (isRegularFile(local)) return local;

    // Installed: <prefix>/bin/scrivex beside <prefix>/share/scrivex. In the build tree the
    // build puts a copy in <build>/share/scrivex, beside build/scrivex.
    if (const std::string bin = runningBinaryFolder(); !bin.empty()) {
        for (const char* up : {"/..", ""}) {
            const std::string besideBinary = bin + up + "/share/scrivex/Scrivex.def";
            if (isRegularFile(besideBinary)) return besideBinary;
        }
    }
#ifdef SCRIVEX_DATADIR
    const std::string installed = std::string(SCRIVEX_DATADIR) + "/Scrivex.def";
    if (isRegularFile(installed)) return installed;
#endif
    return local;
}

}  // namespace scrivex
