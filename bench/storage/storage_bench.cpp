// Cost of saving (Set + Flush, with its fsyncs) and opening a store that holds a 10 KB record.

#include "platform/core/log.h"
#include "platform/storage/preference_store.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace engine {
namespace {

constexpr std::size_t kRecordBytes = 10 * 1024;

// A folder made with mkdtemp under $TMPDIR (or /tmp), removed at the end.
class ScratchFolder {
  public:
    ScratchFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                              "/sd-storage-bench-XXXXXX";
        // mkdtemp rewrites the six X characters in place, so pattern holds the real name only
        // after the call. On failure path_ stays empty, and the destructor then removes nothing.
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A JSON-looking record of exactly kRecordBytes, with quotes that need escaping.
std::string MakeRecord(char fill) {
    // The opening is 21 characters long and the loop stops at 10238, which leaves room for the
    // closing quote and brace to make exactly 10240. A quote goes in whenever the length is a
    // multiple of 64, from 64 up to 10176, so 159 of them.
    std::string record = R"({"day": 7, "notes": ")";
    while (record.size() < kRecordBytes - 2)
        record += (record.size() % 64 == 0) ? '"' : fill;
    return record + "\"}";
}

void BM_Write10KBRecord(benchmark::State& state) {
    // Declared before the store, so it is destroyed after it and the folder outlives the store
    // that writes there.
    ScratchFolder folder;
    std::optional<PreferenceStore> store = PreferenceStore::Open(folder.Path());
    if (!store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    // Both records are built before the loop, which keeps their construction out of the timing.
    const std::string records[2] = {MakeRecord('a'), MakeRecord('b')};
    std::size_t next = 0;
    for (auto _ : state) {
        store->SetString("save.record", records[next]);
        next ^= 1;  // alternate so every Flush really writes
        if (!store->Flush()) {
            state.SkipWithError("flush failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kRecordBytes));
}
BENCHMARK(BM_Write10KBRecord)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

void BM_Open10KBRecord(benchmark::State& state) {
    ScratchFolder folder;
    {
        // The inner block ends this store's life before the timed loop opens the same folder
        // again.
        std::optional<PreferenceStore> store = PreferenceStore::Open(folder.Path());
        if (!store) {
            state.SkipWithError("cannot open the store");
            return;
        }
        store->SetString("save.record", MakeRecord('a'));
        store->SetInt("day", 7);
        store->SetFloat("volume", 0.8f);
        store->Flush();
    }
    for (auto _ : state) {
        // The store is local to the iteration, so its destruction is timed along with the opening
        // and one lookup.
        std::optional<PreferenceStore> store = PreferenceStore::Open(folder.Path());
        benchmark::DoNotOptimize(store->GetString("save.record").size());
    }
}
BENCHMARK(BM_Open10KBRecord)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace engine

int main(int argc, char** argv) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    // Initialize has already taken out the flags it knows; anything left over is a mistyped
    // argument and ends the run with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
