// Whole-screen comparison for golden tests: the headless screen as plain text, row by row,
// against the rows a test writes out as the window should look.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/headless.h"

namespace scrivex {

// The rows of the screen as UTF-8, with every `from` replaced by `to` (a random temporary
// folder name, say, by a fixed text of the same width).
inline std::vector<std::string> screenRows(
    Headless& h, const std::vector<std::pair<std::string, std::string>>& replace = {}) {
    std::vector<std::string> rows;
    for (int r = 0; r < h.screen().shown().rows(); ++r) {
        std::string row = h.row(r);
        for (const auto& [from, to] : replace) {
            for (auto at = row.find(from); !from.empty() && at != std::string::npos;
                 at = row.find(from, at + to.size()))
                row.replace(at, from.size(), to);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Passes when every row is as expected, trailing blanks included. On a mismatch the message
// shows the whole screen with the differing rows marked, so a changed layout can be read.
inline ::testing::AssertionResult screenIs(const std::vector<std::string>& shown,
                                           const std::vector<std::string>& expected) {
    bool same = shown == expected;
    if (same) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    failure << "the screen differs (> shown, < expected):\n";
    std::size_t n = std::max(shown.size(), expected.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::string s = i < shown.size() ? shown[i] : "(no row)";
        const std::string e = i < expected.size() ? expected[i] : "(no row)";
        if (s == e) {
            failure << "  \"" << s << "\"\n";
        } else {
            failure << "> \"" << s << "\",\n";
            failure << "< \"" << e << "\"\n";
        }
    }
    return failure;
}

}  // namespace scrivex
