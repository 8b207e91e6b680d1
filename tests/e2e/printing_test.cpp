// Printing in the real binary: the print dialog's keys choose a file, Replace and two copies,
// and the document lands in the file once per copy, each ending with a new page.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "e2e/scrivex_e2e.h"

namespace scrivex::e2e {
namespace {

TEST(PrintingEndToEnd, TwoCopiesIntoAFileThatIsReplaced) {
    TempFolder dir;
    ASSERT_FALSE(dir.path().empty());
    std::ofstream(dir / "out.prn", std::ios::binary) << "older output";
    TmuxSession::Options options;
    options.workingDirectory = dir.path();
    TmuxSession s(SCRIVEX_BIN, options);
    ASSERT_NO_FATAL_FAILURE(startEditor(s));

    s.sendText("Hello printer");
    ASSERT_TRUE(s.waitForText("Hello printer")) << s.capture();
    s.sendKeys({"F5"});
    ASSERT_TRUE(s.waitForText("Scrivex  Print File")) << s.capture();
    // File, then into the name box it enables; the name is relative to the working folder.
    s.sendKeys({"M-f", "Tab"});
    s.sendText("out.prn");
    s.sendKeys({"M-r", "M-c"});
    s.sendText("2");
    ASSERT_TRUE(s.waitForText("Copies: 2")) << s.capture();
    s.sendKeys({"Enter"});
    const std::string expected = "Hello printer\r\n\fHello printer\r\n\f";
    ASSERT_TRUE(s.waitUntil([&](const std::string&) {
        return readFile(dir / "out.prn") == expected;
    })) << readFile(dir / "out.prn");
    // Back in the editor, with nothing to report.
    ASSERT_TRUE(s.waitUntil([](const std::string& screen) {
        return screen.find("Scrivex  Print File") == std::string::npos;
    })) << s.capture();
    EXPECT_NE(s.capture().find("Exit F9"), std::string::npos) << s.capture();
}

}  // namespace
}  // namespace scrivex::e2e
