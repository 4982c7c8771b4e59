// vornel-store on files the store wrote: dump, get, set, and its errors (exit status, files
// left as they were).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "persistence/DataEncrypt.h"
#include "persistence/StoreTestSupport.h"

#ifdef VORNEL_STORE_TOOL

namespace {

// What one run of the tool left behind. A status of -1 means it did not exit normally, for
// instance because a signal ended it, and so matches no expected status.
struct Result {
    int status;
    std::string out;
    std::string err;
};

// Gives each test its own directory with a freshly saved store, and runs the real tool on it
// through a shell.
class StoreInspectorTest : public testing::Test {
protected:
    void SetUp() override {
        DataEncrypt store;
        store.createNewData();
        store.setIntegerForKey("highscore", 120);
        // The markup characters tell the commands apart: dump prints them escaped, get prints them
        // as they are.
        store.setStringForKey("account", "player & <one>");
        // An empty value differs from an absent key: get prints a bare newline with status 0 here,
        // but nothing with status 1 for a key that is not there.
        store.setStringForKey("empty", "");
        ASSERT_TRUE(store.saveToFile(file));
    }

    // The tool with a shell prefix (limits, traps) and arguments already quoted.
    Result run(const std::string& args, const std::string& prefix = "") {
        const std::string errFile = dir.path() + "stderr.txt";
        // With exec the tool takes the shell's place, so limits and ignored signals from the
        // prefix still apply and a fatal signal reaches pclose directly. The arguments pass
        // through the shell, so callers quote spaces and special characters.
        const std::string command =
            prefix + "exec " + std::string(VORNEL_STORE_TOOL) + " " + args + " 2>" + errFile;
        std::FILE* pipe = popen(command.c_str(), "r");
        Result result{-1, {}, {}};
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
        // Output is drained to its end first, so the tool cannot block on a full pipe. Only after
        // this wait is the error file complete.
        const int status = pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        const auto err = readBytes(errFile);
        result.err.assign(err.begin(), err.end());
        return result;
    }

    // Must stay declared before the file path, whose initializer uses it: members are initialized
    // in declaration order.
    TempDir dir;
    const std::string file = dir.path() + "UserData.g9d";
};

TEST_F(StoreInspectorTest, DumpsAndReadsAFileTheStoreWrote) {
    const Result dump = run("dump " + file);
    EXPECT_EQ(dump.status, 0) << dump.err;
    EXPECT_EQ(dump.out,
              "<?1.0?>\n<UserData>\n    <highscore>120</highscore>\n"
              "    <account>player &amp; &lt;one&gt;</account>\n    <empty></empty>\n</UserData>\n");

    const struct Case {
        const char* key;
        int status;
        const char* out;
    } cases[] = {
        {"highscore", 0, "120\n"}, {"account", 0, "player & <one>\n"}, {"empty", 0, "\n"}, {"level", 1, ""}};
    for (const Case& c : cases) {
        const Result get = run(std::string("get ") + file + " " + c.key);
        EXPECT_EQ(get.status, c.status) << c.key;
        EXPECT_EQ(get.out, c.out) << c.key;
    }
}

TEST_F(StoreInspectorTest, SetReencryptsThroughTheStoresSave) {
    const auto before = readBytes(file);
    EXPECT_EQ(run("set " + file + " account \"new & <name>\"").status, 0);
    // This run starts from the file the first one left, and adds a key that was absent. The checks
    // below show that both changes and the untouched highscore survive.
    EXPECT_EQ(run("set " + file + " level 3").status, 0);
    EXPECT_NE(readBytes(file), before);

    DataEncrypt reader;
    ASSERT_EQ(reader.readFromFile(file), 1);
    EXPECT_EQ(reader.getStringForKey("account", ""), "new & <name>");
    EXPECT_EQ(reader.getIntegerForKey("level", 0), 3);
    EXPECT_EQ(reader.getIntegerForKey("highscore", 0), 120);
}

TEST_F(StoreInspectorTest, ErrorsHaveTheirOwnStatusAndLeaveFilesAlone) {
    const std::string missing = dir.path() + "none.g9d";
    const std::string damaged = dir.path() + "damaged.g9d";
    // 48 bytes of key and IV, then two whole cipher blocks: the length is plausible, so it is the
    // content that must be rejected.
    const std::vector<std::uint8_t> garbage(48 + 32, 0x77);
    writeBytes(damaged, garbage);
    const auto original = readBytes(file);
    // One flipped IV byte garbles the root's start tag; the values behind it read as roots.
    const std::string flipped = dir.path() + "flipped.g9d";
    auto flippedBytes = original;
    // Byte 40 is byte 8 of the IV, which starts at 32. CBC XORs the IV into the first block only,
    // so just plaintext byte 8 changes: the '<' after the eight characters of "<?1.0?>" and its
    // newline becomes '='.
    flippedBytes[40] ^= 0x01;
    writeBytes(flipped, flippedBytes);

    const struct Case {
        std::string args;
        int status;
        const char* message;
    } cases[] = {
        {"", 2, "usage"},
        {"list " + file, 2, "usage"},
        {"get " + file, 2, "usage"},
        {"dump " + missing, 3, "no such file"},
        {"set " + missing + " level 1", 3, "no such file"},
        {"dump " + dir.path(), 3, "no such file"},
        {"dump " + damaged, 4, "damaged"},
        {"set " + damaged + " level 1", 4, "damaged"},
        {"dump " + flipped, 4, "damaged"},
        {"get " + flipped + " highscore", 4, "damaged"},
        {"set " + flipped + " level 1", 4, "damaged"},
        {"set " + file + " \"two words\" 1", 2, "not a valid key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Result result = run(c.args);
        EXPECT_EQ(result.status, c.status);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    // Checked after all the cases, so a set on a missing path must not have created the file.
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(readBytes(damaged), garbage);
    EXPECT_EQ(readBytes(flipped), flippedBytes);
    EXPECT_EQ(readBytes(file), original);

    // A full disk: files may not grow beyond 512 bytes while the store needs more.
    const Result full = run("set " + file + " bulk " + std::string(2000, 'x'), "trap '' XFSZ; ulimit -f 1; ");
    // Ignoring XFSZ turns the exceeded limit into a failed write, where the signal would otherwise
    // kill the tool before it could report status 5.
    EXPECT_EQ(full.status, 5) << full.err;
    EXPECT_NE(full.err.find("could not be written"), std::string::npos) << full.err;
    EXPECT_EQ(readBytes(file), original);
}

} // namespace

#endif
