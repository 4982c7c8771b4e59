// The leaderboard page in a real headless Chromium: it loads, lists the posted rows in rank order
// after its own refresh, shows hostile names as text, and draws on a phone-sized screen.
#include "ServerProcess.h"
#include "ServerStores.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace vornel::servertest {
namespace {

// Starts a server on a fresh SQLite store, posts three scores under awkward names and lets
// Chromium render the page served at the root. One test reads the dumped DOM, the other the header
// of a screenshot. `SetUp` must have the server running before `post` can reach it, and `chromium`
// builds its address from the same server.
class PageTest : public testing::Test {
protected:
    void SetUp() override {
        if (std::string(VORNEL_CHROMIUM).empty())
            GTEST_SKIP() << "Chromium is not installed (scripts/setup installs it)";
        dir_ = freshTempDir("page");
        server_ = std::make_unique<ServerProcess>(sqliteStore(dir_).argument,
                                                  std::vector<std::string>{"--rate-limit", "0"});
        ASSERT_TRUE(server_->started()) << server_->errors();
        // Posted as 500, 900, 700, so that the order of arrival differs from the rank order the
        // test expects.
        post("<script>alert(1)</script>", 500);
        post("<img src=x onerror=alert(2)>", 900);
        post("Đăng & Co", 700);
    }
    void TearDown() override {
        // The server goes first, since its store lies in `dir_`. After a skip `server_` is still
        // null and the reset does nothing.
        server_.reset();
        std::filesystem::remove_all(dir_);
    }

    // Registers the user, then sets the score; both replies must have status 1. The name is
    // encoded because a raw `&`, as in the third name, would end the parameter early.
    void post(const std::string& name, int score) {
        std::string user = percentEncode(name);
        ASSERT_EQ(server_
                      ->gatewayJson("api=SUser.synch&user_random=&username=" + user +
                                    "&password=pw&gameID=Plinkard2")["status"]
                      .asInt(),
                  1);
        ASSERT_EQ(server_
                      ->gatewayJson("api=SHighScore.set&gameID=Plinkard2&username=" + user +
                                    "&time=1366338649&score=" + std::to_string(score))["status"]
                      .asInt(),
                  1);
    }

    // Runs Chromium headless on the page with the given mode flags; returns its standard output.
    std::string chromium(const std::string& mode) {
        std::string out = (dir_ / "chromium.out").string();
        std::string command = std::string(VORNEL_CHROMIUM) +
                              " --headless --no-sandbox --disable-gpu --no-first-run --disable-sync"
                              " --disable-background-networking --disable-component-update --hide-scrollbars"
                              " --user-data-dir=" +
                              (dir_ / "profile").string() + " " + mode + " " + server_->baseUrl() + "/ >" +
                              out + " 2>" + (dir_ / "chromium.err").string();
        int rc = std::system(command.c_str());
        EXPECT_EQ(rc, 0) << command;
        std::ifstream in(out);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path dir_;
    std::unique_ptr<ServerProcess> server_;
};

TEST_F(PageTest, ListsTheRowsInRankOrderWithNamesAsText) {
    // The virtual time lets the page's own refresh run before the DOM is written out.
    std::string dom = chromium("--virtual-time-budget=3000 --dump-dom");
    ASSERT_NE(dom.find("Plinkard2 leaderboard"), std::string::npos) << dom;
    EXPECT_NE(dom.find("id=\"updated\">Updated "), std::string::npos) << "the refresh did not run:\n" << dom;

    // The name may hold no `<`, so a name that had become an element would not match and its row
    // would be absent from `rows`.
    std::regex row(
        R"(<tr><td class="rank">(\d+)</td><td class="name">([^<]*)</td><td class="score">(\d+)</td>)");
    std::vector<std::string> rows;
    for (auto it = std::sregex_iterator(dom.begin(), dom.end(), row); it != std::sregex_iterator(); ++it)
        rows.push_back((*it)[1].str() + " " + (*it)[2].str() + " " + (*it)[3].str());
    EXPECT_EQ(rows,
              (std::vector<std::string>{"1 &lt;img src=x onerror=alert(2)&gt; 900", "2 Đăng &amp; Co 700",
                                        "3 &lt;script&gt;alert(1)&lt;/script&gt; 500"}))
        << dom;
    EXPECT_EQ(dom.find("<img"), std::string::npos);
    // Looks for the posted script rather than for any script tag, as the page may have scripts of
    // its own.
    EXPECT_EQ(dom.find("<script>alert"), std::string::npos);
}

TEST_F(PageTest, ScreenshotOnAPhoneSizedScreen) {
    auto png = std::filesystem::path(VORNEL_TEST_OUTPUT_DIR) / "leaderboard.png";
    // An image left by an earlier run must not pass for this one; the output folder is not cleared
    // by `TearDown`.
    std::filesystem::remove(png);
    chromium("--window-size=412,915 --screenshot=" + png.string());
    std::ifstream in(png, std::ios::binary);
    // A PNG opens with an 8-byte signature, then the IHDR chunk's length and type at 8 and 12, its
    // width at 16 and its height at 20: 24 bytes reach all of them.
    std::string header(24, '\0');
    ASSERT_TRUE(in.read(header.data(), 24)) << "no screenshot at " << png;
    EXPECT_EQ(header.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // Big-endian read. The casts stop a byte of 0x80 or more from being sign-extended: 412 is
    // stored as 00 00 01 9C, and 256 + 156 gives it back.
    auto be32 = [&](std::size_t at) {
        return (static_cast<unsigned char>(header[at]) << 24) |
               (static_cast<unsigned char>(header[at + 1]) << 16) |
               (static_cast<unsigned char>(header[at + 2]) << 8) | static_cast<unsigned char>(header[at + 3]);
    };
    EXPECT_EQ(be32(16), 412u);
    EXPECT_EQ(be32(20), 915u);
}

} // namespace
} // namespace vornel::servertest
