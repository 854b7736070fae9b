// The provisions' file of queued lines: every row comes back as it was kept, in any order,
// with rows kept after others were read, from a file no folder lists, or from memory when
// no file can be made.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "legal/provisions/line_file.h"

namespace {

// The names a folder lists, "." and ".." apart.
std::vector<std::string> listed(const std::string& folder) {
    std::vector<std::string> out;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..") out.push_back(n);
        }
        ::closedir(d);
    }
    return out;
}

// Sets TMPDIR for the length of a scope.
struct TempFolder {
    std::string before;
    bool had = false;
    explicit TempFolder(const std::string& folder) {
        if (const char* v = std::getenv("TMPDIR")) {
            had = true;
            before = v;
        }
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TempFolder() {
        if (had) {
            ::setenv("TMPDIR", before.c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }
};

TEST(ProvisionLineFile, EveryRowComesBackAsKeptInAFileNoFolderListsOrInMemory) {
    char made[] = "/tmp/nomina-line-file-test-XXXXXX";
    ASSERT_NE(::mkdtemp(made), nullptr);
    const std::string folder = made;
    for (const std::string& tmpdir : {folder, folder + "/no-such-folder"}) {
        SCOPED_TRACE(tmpdir);
        TempFolder scope(tmpdir);
        DEMLA::LineFile f;
        // Rows of many sizes (empty, one byte, some larger than the file's blocks), with
        // every byte value, so that writes and reads cross the blocks' edges.
        std::mt19937 random(7);
        std::vector<std::string> rows;
        std::vector<std::uint64_t> places;
        for (int i = 0; i < 3000; ++i) {
            const std::size_t n = i % 500 == 0 ? 200000 : (i % 7 == 0 ? 0 : random() % 900);
            std::string row(n, '\0');
            for (char& c : row) c = static_cast<char>(random() & 0xff);
            std::uint64_t at = 0;
            ASSERT_TRUE(f.put(row, at)) << f.error();
            rows.push_back(row);
            places.push_back(at);
            // Some rows are read back while others are still being kept.
            if (i % 1000 == 999) {
                std::string back;
                ASSERT_TRUE(
                    f.get(places[i / 2], static_cast<std::uint32_t>(rows[i / 2].size()), back));
                EXPECT_EQ(back, rows[i / 2]);
            }
        }
        // Nothing of it is listed in the folder.
        EXPECT_TRUE(listed(folder).empty());
        std::vector<std::size_t> order(rows.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), random);
        for (std::size_t i : order) {
            std::string back;
            ASSERT_TRUE(f.get(places[i], static_cast<std::uint32_t>(rows[i].size()), back))
                << i << " " << f.error();
            ASSERT_EQ(back, rows[i]) << i;
        }
        // A place beyond what was kept is refused, not read; and nothing is trusted after.
        std::string back;
        EXPECT_FALSE(f.get(places.back() + rows.back().size(), 1, back));
        EXPECT_FALSE(f.error().empty());
        EXPECT_FALSE(f.get(places[0], static_cast<std::uint32_t>(rows[0].size()), back));
        // Reset, it starts afresh.
        f.reset();
        std::uint64_t at = 99;
        ASSERT_TRUE(f.put("otra", at));
        EXPECT_EQ(at, 0u);
        ASSERT_TRUE(f.get(at, 4, back));
        EXPECT_EQ(back, "otra");
    }
    EXPECT_TRUE(listed(folder).empty());
    ::rmdir(folder.c_str());
}

// A file that refuses the bytes (here: past the process's file size limit, as on a full disk)
// fails the row that meets it and every row after it, with the reason; nothing is taken for
// kept.
TEST(ProvisionLineFile, AFileThatRefusesItsBytesFailsWithTheReason) {
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    auto* handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 100000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    DEMLA::LineFile f;
    const std::string row(1000, 'x');
    std::uint64_t at = 0;
    int kept = 0;
    bool failed = false;
    for (int i = 0; i < 1000 && !failed; ++i) {
        if (f.put(row, at)) {
            ++kept;
        } else {
            failed = true;
        }
    }
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, handler);
    EXPECT_TRUE(failed);
    EXPECT_LT(kept, 200);
    EXPECT_FALSE(f.error().empty());
    EXPECT_FALSE(f.put(row, at));
}

}  // namespace
