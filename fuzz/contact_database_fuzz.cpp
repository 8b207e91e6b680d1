// Opens a contacts data file of arbitrary bytes and length in a folder of its own and runs a
// scripted series of reads, writes, finds, sorts, reopenings and closings (with the purge)
// on it, checking every step against a model of the file kept in memory: what a read gives,
// what the file holds afterwards, what the backup holds after a purge, and that no
// temporary file is left behind. A failing step must leave the file as it was.
//
// The input (read from its end by FuzzedDataProvider): the set-up (the letter case of the
// data file's name, whether it exists, is a link, or is stretched to near the record limit,
// and what stands at the backup's name), the number of steps and their script of operation
// bytes and arguments; the rest is the data file.
#include <dirent.h>
#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "contacts/contact_database.h"
#include "contacts/contact_record.h"
#include "fuzz_support.h"
#include "platform/base/errors.h"
#include "platform/base/letter_case.h"

namespace {

using fuzzing::check;
using fuzzing::readFile;
using fuzzing::writeFile;

using scrivex::ContactDatabase;
using scrivex::ContactRecord;
using scrivex::PlatformError;

constexpr std::int64_t kLength = scrivex::kContactRecordLength;

// One folder for the whole run, emptied before every input.
const std::string& folder() {
    static const std::string path = fuzzing::makeRunFolder();
    return path;
}

void removeTree(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) {
        if (DIR* d = ::opendir(path.c_str())) {
            std::vector<std::string> names;
            while (const dirent* e = ::readdir(d)) {
                std::string n = e->d_name;
                if (n != "." && n != "..") names.push_back(n);
            }
            ::closedir(d);
            for (const std::string& n : names) removeTree(path + "/" + n);
        }
        ::rmdir(path.c_str());
    } else {
        ::unlink(path.c_str());
    }
}

std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> out;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") out.push_back(n);
        }
        ::closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::int64_t roundedCount(std::int64_t bytes) {
    std::int64_t whole = bytes / kLength;
    std::int64_t rest = bytes % kLength;
    if (rest * 2 > kLength || (rest * 2 == kLength && whole % 2 != 0)) ++whole;
    return whole;
}

// Record n (from 1) as a read gives it: the stored bytes, spaces for any that are missing.
std::string recordAt(const std::string& file, std::int64_t n) {
    std::string out(kLength, ' ');
    std::int64_t at = (n - 1) * kLength;
    if (at < static_cast<std::int64_t>(file.size())) {
        std::size_t have =
            std::min<std::size_t>(kLength, file.size() - static_cast<std::size_t>(at));
        out.replace(0, have, file, static_cast<std::size_t>(at), have);
    }
    return out;
}

// The model of the file after a sort: whole records in stable order of their postcode
// bytes, compared unsigned; a trailing fragment stays at the end.
std::string sorted(const std::string& file) {
    const std::size_t whole = file.size() / kLength;
    const std::size_t zip = offsetof(ContactRecord, Zip);
    std::vector<std::size_t> order(whole);
    for (std::size_t i = 0; i < whole; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::memcmp(file.data() + a * kLength + zip, file.data() + b * kLength + zip,
                           sizeof(ContactRecord::Zip)) < 0;
    });
    std::string out;
    out.reserve(file.size());
    for (std::size_t i : order) out.append(file, i * kLength, kLength);
    out.append(file, whole * kLength);
    return out;
}

// The model of the file after the purge: every counted record not marked, in order.
std::string purged(const std::string& file) {
    std::string out;
    const std::int64_t count = roundedCount(static_cast<std::int64_t>(file.size()));
    for (std::int64_t n = 1; n <= count; ++n) {
        const std::size_t mark = static_cast<std::size_t>(n * kLength - 1);
        // A short last record reads with spaces, so it is kept.
        if (mark >= file.size() || file[mark] == ' ') out += recordAt(file, n);
    }
    return out;
}

bool anyStoredMark(const std::string& file) {
    for (std::size_t at = kLength - 1; at < file.size(); at += kLength)
        if (file[at] != ' ') return true;
    return false;
}

// Temporary files are hidden: none may be left after a step, whatever the step did.
void checkNoLeftovers(const std::string& dir) {
    for (const std::string& n : namesIn(dir)) {
        if (n[0] == '.') std::fprintf(stderr, "left behind: %s\n", n.c_str());
        check(n[0] != '.');
    }
}

struct Harness {
    std::string dir = folder();
    std::string dataName = "Contact.DAT";
    std::string dataPath;       // the name the data file has in the folder (maybe a link)
    std::string backupPath;     // where the backup is read from
    bool backupChecked = true;  // false when the backup's name is not a plain file of ours
    std::string model;
    bool open = false;
    ContactDatabase db{dir};

    // The whole file, or for a stretched one after a step that changes one record at most, its
    // length, its last records and the record written (reading megabytes each step would
    // stall the fuzzer).
    bool stretched = false;
    std::int64_t written = 0;  // the record the step wrote, from 1; 0 for none
    void checkFile(bool whole = true) {
        if (stretched && !whole) {
            struct stat st {};
            check(::stat(dataPath.c_str(), &st) == 0);
            check(st.st_size == static_cast<off_t>(model.size()));
            const std::size_t tail = std::min<std::size_t>(model.size(), 4 * kLength);
            int fd = ::open(dataPath.c_str(), O_RDONLY);
            check(fd >= 0);
            std::string end(tail, '\0');
            check(::pread(fd, end.data(), tail, static_cast<off_t>(model.size() - tail)) ==
                  static_cast<ssize_t>(tail));
            check(end == model.substr(model.size() - tail));
            if (written > 0) {
                const std::size_t at = static_cast<std::size_t>(written - 1) * kLength;
                std::string record(kLength, '\0');
                ssize_t got = ::pread(fd, record.data(), kLength, static_cast<off_t>(at));
                check(got >= 0);
                record.resize(static_cast<std::size_t>(got));
                check(record == model.substr(at, kLength));
            }
            ::close(fd);
        } else {
            bool exists = false;
            std::string now = readFile(dataPath, &exists);
            check(exists);
            check(now == model);
        }
        checkNoLeftovers(dir);
    }
};

const char* const kDataNames[] = {"Contact.DAT", "contact.dat", "CONTACT.DAT", "Contact.Dat"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::uint8_t setup = in.ConsumeIntegral<std::uint8_t>();
    const int backupKind = in.ConsumeIntegralInRange<int>(0, 6);
    const int steps = in.ConsumeIntegralInRange<int>(0, 24);
    std::vector<std::uint8_t> script =
        in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 512));
    std::string file = in.ConsumeRemainingBytesAsString();

    removeTree(folder());
    check(::mkdir(folder().c_str(), 0700) == 0);

    Harness h;
    const bool missing = (setup & 4) != 0;
    // A missing file is made under the first form of the name.
    h.dataName = missing ? kDataNames[0] : kDataNames[setup & 3];
    const bool asLink = (setup & 8) != 0;
    // Rare: each step then reads and compares megabytes.
    const bool stretched = (setup >> 2) == 0x3C;
    h.dataPath = h.dir + "/" + h.dataName;
    if (missing) {
        file.clear();
    } else {
        std::string real = asLink ? h.dir + "/real.dat" : h.dataPath;
        writeFile(real, file);
        if (stretched) {
            h.stretched = true;
            // Zero bytes up to about the most records a count can hold, then the input again.
            // The count then passes the limit when the input adds 331 bytes or more.
            std::int64_t near = 32767 * kLength - 200;
            check(::truncate(real.c_str(), 0) == 0 && ::truncate(real.c_str(), near) == 0);
            int fd = ::open(real.c_str(), O_WRONLY | O_APPEND);
            check(fd >= 0 &&
                  ::write(fd, file.data(), file.size()) == static_cast<ssize_t>(file.size()));
            ::close(fd);
            file = std::string(static_cast<std::size_t>(near), '\0') + file;
        }
        if (asLink) check(::symlink("real.dat", h.dataPath.c_str()) == 0);
    }
    // What stands at the backup's name: nothing, an old backup, a folder, a link to the data
    // file, a second hard link of it, a link to a file yet to be made, a link into a missing
    // folder.
    h.backupPath = h.dir + "/Contact.BAK";
    const std::string realData = asLink ? h.dir + "/real.dat" : h.dataPath;
    switch (missing && backupKind == 4 ? 0 : backupKind) {
        case 1:
            writeFile(h.backupPath, "old backup");
            break;
        case 2:
            check(::mkdir(h.backupPath.c_str(), 0700) == 0);
            break;
        case 3:
            check(::symlink(h.dataName.c_str(), h.backupPath.c_str()) == 0);
            break;
        case 4:
            check(::link(realData.c_str(), h.backupPath.c_str()) == 0);
            break;
        case 5:
            check(::symlink("gone.bak", h.backupPath.c_str()) == 0);
            break;
        case 6:
            check(::symlink("nowhere/x.bak", h.backupPath.c_str()) == 0);
            break;
    }
    h.backupChecked = backupKind != 2 && backupKind != 3 && backupKind != 6;
    h.model = file;

    auto openIt = [&] {
        try {
            h.db.OpenDatabase();
        } catch (const PlatformError& e) {
            // Only a file of more records than a count holds is refused here.
            check(roundedCount(static_cast<std::int64_t>(h.model.size())) >
                  ContactDatabase::kMaxRecords);
            check(e.number() == scrivex::kErrOverflow);
            h.open = false;
            h.checkFile(false);
            return;
        }
        check(roundedCount(static_cast<std::int64_t>(h.model.size())) <=
              ContactDatabase::kMaxRecords);
        check(h.db.RecordCount == roundedCount(static_cast<std::int64_t>(h.model.size())));
        h.open = true;
        h.checkFile(false);
    };
    openIt();

    // Closing the window, with the purge when a mark was ticked or a stored record is marked.
    auto closeIt = [&] {
        const bool rebuild = h.db.DeleteCount > 0 || anyStoredMark(h.model);
        const std::string before = h.model;
        bool failed = false;
        try {
            h.db.CloseDatabase();
        } catch (const PlatformError&) {
            failed = true;
        }
        h.open = false;
        check(!h.db.isOpen());
        // Only a backup's name that cannot take the old file makes the purge fail.
        check(!failed || (rebuild && !h.backupChecked));
        if (rebuild && !failed) {
            h.model = purged(before);
            if (h.backupChecked) {
                bool exists = false;
                check(readFile(h.backupPath, &exists) == before);
                check(exists);
            }
        }
        h.checkFile();
    };

    std::size_t at = 0;
    auto next = [&]() -> std::uint8_t { return at < script.size() ? script[at++] : 0; };
    auto text = [&](std::size_t max) {
        std::size_t n = std::min<std::size_t>(next() % (max + 1), script.size() - at);
        std::string s(reinterpret_cast<const char*>(script.data() + at), n);
        at += n;
        return s;
    };

    // A stretched file takes a tenth of a second a step: a few steps show its limits.
    const int stepCount = h.stretched ? std::min(steps, 3) : steps;
    for (int step = 0; step < stepCount && h.open; ++step) {
        h.written = 0;
        const std::uint8_t op = next();
        const std::int64_t count = roundedCount(static_cast<std::int64_t>(h.model.size()));
        // A record number near the file's end, or now and then one far off.
        auto recordNumber = [&] {
            std::uint8_t b = next();
            if (b >= 250) return static_cast<std::int32_t>(b - 253) * 1000;
            return static_cast<std::int32_t>(count - 3 + b % 8);
        };
        switch (op % 7) {
            case 0: {  // read
                h.db.CurrentRecord = recordNumber();
                if (h.db.CurrentRecord < 1) {
                    try {
                        h.db.ReadRecord();
                        check(false);
                    } catch (const PlatformError& e) {
                        check(e.number() == scrivex::kErrBadRecordNumber);
                    }
                } else {
                    h.db.ReadRecord();
                    check(h.db.RecordBuffer.bytes() == recordAt(h.model, h.db.CurrentRecord));
                }
                break;
            }
            case 1: {  // change the buffer's fields or mark and write it
                ContactRecord r = h.db.RecordBuffer;
                const int fields = next() % 3;
                for (int f = 0; f < fields; ++f) {
                    int field = next() % scrivex::kContactFieldCount;
                    scrivex::storeField(r, field, text(70));
                    check(scrivex::showField(r, field).size() <=
                          static_cast<std::size_t>(scrivex::kContactFields[field].width));
                }
                if (next() & 1) r.DelMark = static_cast<char>(next());
                h.db.RecordBuffer = r;
                h.db.CurrentRecord = recordNumber();
                const std::int64_t n = h.db.CurrentRecord;
                const std::string bytes = r.bytes();
                if (n < 1 || n > count + 1 || n > ContactDatabase::kMaxRecords) {
                    try {
                        h.db.WriteRecord();
                        check(false);
                    } catch (const PlatformError& e) {
                        check(e.number() == scrivex::kErrBadRecordNumber);
                    }
                } else {
                    h.db.WriteRecord();
                    std::int64_t offset = (n - 1) * kLength;
                    if (offset > static_cast<std::int64_t>(h.model.size()))
                        h.model.append(static_cast<std::size_t>(offset) - h.model.size(), ' ');
                    if (h.model.size() < static_cast<std::size_t>(offset + kLength))
                        h.model.resize(static_cast<std::size_t>(offset + kLength));
                    h.model.replace(static_cast<std::size_t>(offset), kLength, bytes);
                }
                break;
            }
            case 2:  // sort
                h.db.SortByPostcode();
                h.model = sorted(h.model);
                break;
            case 3: {  // find a name
                std::string wanted = text(12);
                int first = recordNumber();
                int last = recordNumber();
                int position = 0;
                int found = h.db.findName(wanted, first, last, &position);
                check(found == 0 || (found >= std::max(first, 1) && found <= last));
                // The first name in the range that holds the text, in capitals, wins.
                const std::string capitals = scrivex::upperCase(wanted);
                auto nameOf = [&](std::int64_t n) {
                    return scrivex::upperCase(recordAt(h.model, n).substr(0, 60));
                };
                const int stop = found > 0 ? found : last + 1;
                for (int n = std::max(first, 1); n < stop && !capitals.empty(); ++n)
                    check(nameOf(n).find(capitals) == std::string::npos);
                if (found > 0) {
                    check(!capitals.empty() && position >= 1);
                    check(nameOf(found).find(capitals) == static_cast<std::size_t>(position - 1));
                }
                break;
            }
            case 4:  // close and open again by the same path
                h.db.reopenDatabase();
                check(h.db.RecordCount == roundedCount(static_cast<std::int64_t>(h.model.size())));
                break;
            case 5:  // the mark box ticked or unticked
                h.db.DeleteCount =
                    static_cast<std::int16_t>(h.db.DeleteCount + (next() & 1 ? 1 : -1));
                break;
            case 6:  // close the window (with the purge) and open it again
                closeIt();
                openIt();
                break;
        }
        // A sort moves records anywhere; a write or read changes at most the last ones.
        if (h.open) h.checkFile(op % 7 == 2);
    }
    if (h.open) closeIt();
    return 0;
}
