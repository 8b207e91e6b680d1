// The contacts database at its largest, 32,767 records: the sort by postcode, a search of
// every name, and the purge on closing, each on a real file in a temporary folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "contacts/contact_database.h"
#include "contacts/contact_record.h"

namespace scrivex {
namespace {

constexpr int kRecords = ContactDatabase::kMaxRecords;

// A folder for one benchmark, removed with its files.
class BenchFolder {
  public:
    BenchFolder() {
        // mkdtemp overwrites the six X's in place, so the pattern must be a writable string and is
        // copied to path_ only once the folder exists.
        std::string pattern = (std::filesystem::temp_directory_path() / "scrivex-bench-XXXXXX");
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~BenchFolder() {
        // With an error_code a failed removal is ignored; an exception leaving a destructor would
        // end the program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// Records in reverse postcode order, every `markEvery`-th one marked (0: none).
std::string bigFile(int markEvery) {
    std::string out;
    out.reserve(static_cast<std::size_t>(kRecords) * kContactRecordLength);
    for (int i = 0; i < kRecords; ++i) {
        ContactRecord r = ContactRecord::blank();
        storeField(r, 0, "Contact number " + std::to_string(i));
        char zip[16];
        // Zero padding makes byte order match numeric order: record 0 gets "0032767" and the last
        // "0000001", so the sort has to reverse the whole file.
        std::snprintf(zip, sizeof zip, "%07d", kRecords - i);
        storeField(r, 5, zip);
        storeField(r, 2, "1 Long Street");
        // Testing markEvery first avoids a division by zero. With 2, records 0, 2, ... 32766 are
        // marked: 16,384 go and 16,383 stay.
        if (markEvery > 0 && i % markEvery == 0) r.DelMark = 'X';
        out += r.bytes();
    }
    return out;
}

void writeData(const BenchFolder& dir, const std::string& bytes) {
    // The unnamed stream closes at the end of this statement, so the bytes are written out before
    // the database opens the file.
    std::ofstream(dir.path() + "/Contact.DAT", std::ios::binary | std::ios::trunc) << bytes;
}

void BM_SortByPostcode(benchmark::State& state) {
    BenchFolder dir;
    const std::string bytes = bigFile(0);
    for (auto _ : state) {
        state.PauseTiming();
        // The sort leaves the file in order, so each iteration needs the reversed records back.
        writeData(dir, bytes);
        ContactDatabase db(dir.path());
        db.OpenDatabase();
        state.ResumeTiming();
        db.SortByPostcode();
        state.PauseTiming();
        db.CloseDatabase();
        state.ResumeTiming();
    }
}
// Wall-clock time also counts waiting for the disk, which CPU time would leave out.
BENCHMARK(BM_SortByPostcode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FindNameNoMatch(benchmark::State& state) {
    BenchFolder dir;
    writeData(dir, bigFile(0));
    ContactDatabase db(dir.path());
    db.OpenDatabase();
    int position = 0;
    // No stored name contains "nobody", so no match can end the search early. Searching changes
    // nothing, so one open file serves every iteration.
    for (auto _ : state) benchmark::DoNotOptimize(db.findName("nobody", 1, kRecords, &position));
    db.CloseDatabase();
}
BENCHMARK(BM_FindNameNoMatch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PurgeOnClose(benchmark::State& state) {
    BenchFolder dir;
    const std::string bytes = bigFile(2);
    for (auto _ : state) {
        state.PauseTiming();
        // The purge drops the marked records, so they must be restored before the next timed
        // close.
        writeData(dir, bytes);
        ContactDatabase db(dir.path());
        db.OpenDatabase();
        state.ResumeTiming();
        db.CloseDatabase();
    }
}
BENCHMARK(BM_PurgeOnClose)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace scrivex
