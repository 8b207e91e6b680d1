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
