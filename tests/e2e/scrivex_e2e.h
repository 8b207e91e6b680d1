// What the end-to-end tests of the real binary share: a fresh working folder, the screen as
// lines, and getting past the start-up banner.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "support/temp_folder.h"

namespace scrivex::e2e {

using testing_files::readFile;
using testing_files::TempFolder;

inline std::vector<std::string> lines(const std::string& screen) {
    std::vector<std::string> out;
    std::istringstream in(screen);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// The ANSI background colour (0 to 15) in force at the first character of an escaped
// captured line, or -1 when none is set.
// On xterm-256color, the sessions' terminal, the PC colours come as the nearest entries of
// the 256-colour palette.
inline constexpr int kEntryBlue = 19;   // PC colour 1 (#0000AA)
inline constexpr int kEntryGreen = 34;  // PC colour 2 (#00AA00)

inline int backgroundAtStart(const std::string& escapedLine) {
    int bg = -1;
    std::size_t i = 0;
    while (i + 1 < escapedLine.size() && escapedLine[i] == '\x1b' && escapedLine[i + 1] == '[') {
        const std::size_t end = escapedLine.find_first_of("ABCDEFGHJKSTfmnsulh", i + 2);
        if (end == std::string::npos) break;
        if (escapedLine[end] == 'm') {
            std::vector<int> params;
            std::stringstream ps(escapedLine.substr(i + 2, end - i - 2));
            for (std::string p; std::getline(ps, p, ';');)
                params.push_back(p.empty() ? 0 : std::stoi(p));
            if (params.empty()) params.push_back(0);
            for (std::size_t k = 0; k < params.size(); ++k) {
                const int p = params[k];
                if (p == 0 || p == 49) bg = -1;
                if (p >= 40 && p <= 47) bg = p - 40;
                if (p >= 100 && p <= 107) bg = p - 100 + 8;
                if ((p == 48 || p == 38) && k + 2 < params.size() && params[k + 1] == 5) {
                    if (p == 48) bg = params[k + 2];
                    k += 2;
                }
            }
        }
        i = end + 1;
    }
    return bg;
}

// Passes the banner and waits for the editor window. The key is sent again while the
// banner stays, because a key that tmux delivers before the program reads the terminal can
// be lost with the terminal's set-up.
inline void startEditor(TmuxSession& s) {
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.waitForText("press space bar")) << s.capture();
    for (int attempt = 0; attempt < 10; ++attempt) {
        s.sendKeys({"Space"});
        if (s.waitForText("Exit F9", 1000)) return;
        const std::string screen = s.capture();
        if (screen.find("Exit F9") != std::string::npos) return;
        ASSERT_NE(screen.find("press space bar"), std::string::npos) << screen;
    }
    FAIL() << "the banner stays: " << s.capture();
}

}  // namespace scrivex::e2e
