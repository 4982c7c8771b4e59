// Throughput of our AES-256-CBC against OpenSSL's EVP, and the cost of saving and reloading a
// 40-key store. Without OPENSSL_ia32cap set, the program runs once as it is (OpenSSL with
// AES-NI where the CPU has it) and then runs the cipher cases again in a child with AES-NI
// masked out, so that one invocation prints both comparisons. Each table ends with the
// ratios of ours to OpenSSL measured in that same process.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "persistence/Aes.h"
#include "persistence/DataEncrypt.h"

namespace {

// Registers the cipher and store benchmarks, runs them through a reporter that remembers their
// rates and times, and prints the ratios once the table is done. main() takes one of two roles by
// the presence of OPENSSL_ia32cap: without it, all cases run and the program then starts itself
// again with the variable set; with it, only the cipher cases run and the process ends. The store
// cases share a scratch directory that benchDir() makes on first use and main() removes.
constexpr const char* kNoAesNi = "~0x200000200000000"; // AES-NI and PCLMULQDQ off

// Keeps the low 8 bits of each draw. Equal sizes and seeds give equal bytes, which is how both
// ciphers get the same input.
std::vector<std::uint8_t> randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(n);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

// 32 bytes make the 256-bit key, and 16 bytes the IV of one AES block.
const std::vector<std::uint8_t> kKey = randomBytes(32, 1);
const std::vector<std::uint8_t> kIv = randomBytes(16, 2);

void oursCbc(benchmark::State& state, bool encrypt) {
    const auto in = randomBytes(static_cast<std::size_t>(state.range(0)), 3);
    std::vector<std::uint8_t> out(in.size());
    aes_key_schedule ks;
    // Decryption needs a schedule of its own. Either one is built once, outside the timed loop, to
    // match OpenSSL's set-up below.
    encrypt ? aes_setks_encrypt(kKey.data(), 256, &ks) : aes_setks_decrypt(kKey.data(), 256, &ks);
    for (auto _ : state) {
        if (encrypt) {
            // The length is in blocks, 4096 bytes being 256 of them, so sizes must be multiples of
            // 16. Each pass starts again from the same IV.
            aes_cbc_encrypt(in.data(), out.data(), kIv.data(), in.size() / 16, &ks);
        } else {
            aes_cbc_decrypt(in.data(), out.data(), kIv.data(), in.size() / 16, &ks);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // This yields the bytes_per_second counter from which RatioReporter takes its rates.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void openSslCbc(benchmark::State& state, bool encrypt) {
    const auto in = randomBytes(static_cast<std::size_t>(state.range(0)), 3);
    // EVP may write up to one block more than it is given, hence the 16 spare bytes.
    std::vector<std::uint8_t> out(in.size() + 16);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(ctx, EVP_aes_256_cbc(), nullptr, kKey.data(), kIv.data(), encrypt ? 1 : 0);
    // With padding on, decryption would hold back the last block until a final call. With it off,
    // whole blocks all come out of EVP_CipherUpdate.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    for (auto _ : state) {
        // The null cipher and key and the -1 keep what was set before, so only the IV is renewed
        // and no key schedule is timed.
        EVP_CipherInit_ex(ctx, nullptr, nullptr, nullptr, kIv.data(), -1); // restart the chain
        int length = 0;
        EVP_CipherUpdate(ctx, out.data(), &length, in.data(), static_cast<int>(in.size()));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    EVP_CIPHER_CTX_free(ctx);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

// A store shaped like a player's: the user-data keys with realistic values.
void fillStore(DataEncrypt& store) {
    store.createNewData();
    // The Store40Keys names depend on the total: 9 counters, 5 single keys, 10 upgrades, 6 pets
    // and 10 achievements make 40.
    const char* counters[] = {"highscore",
                              "level",
                              "POINT_KEY",
                              "time_key",
                              "TARGET_POINT_KEY",
                              "map-mission",
                              "gold-star",
                              "pet-uesd",
                              "PLAYER_CHRACTER_ID_KEY"};
    int value = 123456;
    // Adds before storing, so the first counter is 123456 + 7919 = 131375 and the last 194727, all
    // of six digits.
    for (const char* key : counters) store.setIntegerForKey(key, value += 7919);
    store.setStringForKey("account", "player-20240611-4f2a");
    store.setStringForKey("token", "9b1de3c4a7f0452e8c6b2d9a1f3e7c50");
    store.setBoolForKey("first_run", false);
    store.setBoolForKey("is_login", true);
    store.setStringForKey("map-mission-phase", "phase-boss-3");
    for (int i = 0; i < 10; ++i) store.setIntegerForKey(("upgrade-" + std::to_string(i)).c_str(), i * 3);
    for (int i = 0; i < 6; ++i) store.setIntegerForKey(("pet-" + std::to_string(i)).c_str(), i);
    for (int i = 0; i < 10; ++i) store.setFloatForKey(("ACHIEVEMENT-" + std::to_string(i)).c_str(), 0.1f * i);
}

std::string benchDir() {
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "vornel-bench-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so it needs the string's own
        // buffer.
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern + "/";
    }();
    return dir;
}

// What a save costs the calling (main) thread: save() hands the image to the background
// writer, saveToFile() writes it on the spot, as every save did before the writer (two fsyncs).
void BM_StoreSave(benchmark::State& state, bool handedOver) {
    engine::FileUtils::getInstance()->setWritablePath(benchDir());
    DataEncrypt store;
    fillStore(store);
    const std::string path = DataEncrypt::dataFilePath();
    for (auto _ : state) {
        if (handedOver) {
            store.save();
        } else if (!store.saveToFile(path)) {
            state.SkipWithError("save failed");
        }
    }
    // Waits for the background writer outside the timed loop, as the file must be complete before
    // its size is read.
    DataEncrypt::flushSaves();
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

// save() without the disk: printing, padding, key schedule and encryption.
void BM_StoreEncode(benchmark::State& state) {
    DataEncrypt store;
    fillStore(store);
    aes_key_schedule ks;
    for (auto _ : state) {
        // Printed afresh in each pass because the encryption below overwrites it in place.
        std::string plain = store.plainText();
        const auto key = store.createKey();
        const auto iv = store.createIV();
        aes_setks_encrypt(key.data(), 256, &ks);
        aes_cbc_encrypt(reinterpret_cast<const std::uint8_t*>(plain.data()),
                        reinterpret_cast<std::uint8_t*>(plain.data()), iv.data(), plain.size() / 16, &ks);
        benchmark::DoNotOptimize(plain.data());
    }
}

void BM_StoreReload(benchmark::State& state) {
    engine::FileUtils::getInstance()->setWritablePath(benchDir());
    {
        // A separate store writes the file, so the timed one doesn't start out with the values it
        // is to load.
        DataEncrypt store;
        fillStore(store);
        store.save();
    }
    DataEncrypt store;
    for (auto _ : state) {
        if (store.readFromDataFile() != 1) state.SkipWithError("reload failed");
    }
}

void BM_StoreParse(benchmark::State& state) {
    engine::FileUtils::getInstance()->setWritablePath(benchDir());
    {
        DataEncrypt store;
        fillStore(store);
        store.save();
    }
    // Read once up front, so the loop leaves out the file access that BM_StoreReload includes.
    const auto bytes = engine::FileUtils::getInstance()->getDataFromFile(DataEncrypt::dataFilePath());
    DataEncrypt store;
    for (auto _ : state) {
        if (store.parseXMLData(static_cast<unsigned>(bytes.size()), bytes.data()) != 1) {
            state.SkipWithError("parse failed");
        }
    }
}

// The console table, then ours ÷ OpenSSL for each direction and size measured.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colour codes go only to a terminal, which keeps redirected output plain.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto found = run.counters.find("bytes_per_second");
            // An aggregate's name ends in its kind, such as _median, so it gets an entry of its
            // own and is later paired with OpenSSL's aggregate of the same kind.
            if (found != run.counters.end()) rates[run.benchmark_name()] = found->second.value;
            // With repetitions, the median stands for the case.
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            if (run.run_name.function_name.rfind("Store40Keys/save_", 0) == 0 &&
                (!aggregate || run.aggregate_name == "median"))
                saves[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [name, rate] : rates) {
            if (name.rfind("AES256_CBC_ours/", 0) != 0) continue;
            // The prefix "AES256_CBC_ours/" is 16 characters long, so
            // "AES256_CBC_ours/encrypt/4096" leaves "encrypt/4096" to look up under OpenSSL's
            // prefix. If a filter left out either side, no ratio is printed.
            const std::string theirs = "AES256_CBC_openssl/" + name.substr(16);
            if (auto other = rates.find(theirs); other != rates.end() && other->second > 0) {
                // These are rates, so above 1 means ours is faster: 300 against 1200 MiB/s gives
                // 0.25.
                std::printf("ratio ours / OpenSSL %-24s %.2f  (%.0f vs %.0f MiB/s)\n",
                            name.substr(16).c_str(), rate / other->second, rate / 1048576,
                            other->second / 1048576);
            }
        }
        const auto handed = saves.find("Store40Keys/save_handed_to_writer");
        const auto onCaller = saves.find("Store40Keys/save_written_on_the_caller");
        if (handed != saves.end() && onCaller != saves.end() && onCaller->second > 0) {
            // These are times, so here a ratio below 1 means that handing over is cheaper for the
            // caller.
            std::printf("ratio save handed to the writer / written on the caller %.3f  (%.1f vs %.1f us)\n",
                        handed->second / onCaller->second, handed->second, onCaller->second);
        }
    }

private:
    std::map<std::string, double> rates;
    std::map<std::string, double> saves; // real time per save, in the runs' unit (us)
};

void registerBenchmarks(bool cipherOnly) {
    for (bool encrypt : {true, false}) {
        const std::string direction = encrypt ? "encrypt" : "decrypt";
        // The lambda copies encrypt because it runs long after this loop has ended.
        benchmark::RegisterBenchmark(("AES256_CBC_ours/" + direction).c_str(),
                                     [encrypt](benchmark::State& s) { oursCbc(s, encrypt); })
            ->Arg(4096)
            ->Arg(1 << 20);
        benchmark::RegisterBenchmark(("AES256_CBC_openssl/" + direction).c_str(),
                                     [encrypt](benchmark::State& s) { openSslCbc(s, encrypt); })
            ->Arg(4096)
            ->Arg(1 << 20);
    }
    if (cipherOnly) return;
    // Finalize() looks up both save cases by these exact names and prints their times as us, so
    // names and unit must change together with it.
    benchmark::RegisterBenchmark("Store40Keys/save_handed_to_writer", BM_StoreSave, true)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Store40Keys/save_written_on_the_caller", BM_StoreSave, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Store40Keys/encode_without_disk", BM_StoreEncode)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Store40Keys/reload", BM_StoreReload)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Store40Keys/parse_from_memory", BM_StoreParse)
        ->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char** argv) {
    const char* mask = std::getenv("OPENSSL_ia32cap");
    // Presence alone decides: a mask set by the user, even an empty one, also limits the run to
    // the cipher cases.
    const bool child = mask != nullptr;
    std::printf("== OpenSSL %s\n", child ? (std::string("with OPENSSL_ia32cap=") + mask).c_str()
                                         : "as configured (AES-NI used where the CPU has it)");
    std::fflush(stdout);
    registerBenchmarks(child);
    // The extra element copies argv's closing null pointer, which execv needs. The copy lets the
    // second process receive the same filters and options.
    std::vector<char*> original(argv, argv + argc + 1); // Initialize takes out the flags it reads
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The cipher cases never call benchDir(), so there is no directory to remove on this path.
    if (child) return 0;
    std::error_code ignored;
    std::filesystem::remove_all(benchDir(), ignored);

    // OpenSSL reads the mask once when it starts, so the second comparison needs a new process.
    std::fflush(stdout);
    // Flushing first puts this process's text ahead of the child's when stdout is a file or pipe.
    const pid_t pid = fork();
    if (pid == 0) {
        // Set after the fork, so the parent's own environment stays as it was.
        setenv("OPENSSL_ia32cap", kNoAesNi, 1);
        execv("/proc/self/exe", original.data());
        // Reached only when execv fails; _exit leaves without running the exit handlers inherited
        // from the parent.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Passes on the child's exit code, such as the 127 above, and gives 1 if a signal ended it.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
