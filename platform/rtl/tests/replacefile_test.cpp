// The file replacer: every step that can fail is made to fail in turn; until the rename the old
// file stays as it was and no temporary is left. Its users (string lists, ini files) report the
// failure and keep their old file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <set>

#include "failingfs.h"
#include "inifiles.h"
#include "replacefile.h"
#include "sysutils.h"
#include "tempfolder.h"
#include "testhelpers.h"

using testsupport::FailingFileSystem;
using testsupport::TempFolder;

namespace {

// Gathers the folder's names as a set, so the order in which the system lists them does not
// matter; the tests compare it with the names that should remain, which shows whether a temporary
// was left behind.
std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        out.insert(e.path().filename().string());
    return out;
}

// One case of the step test: its label (also the test name), whether an old file exists
// beforehand, and the policy handed to the replacement.
struct Target {
    const char* what;
    bool exists;
    TReplacePolicy policy;
};

void PrintTo(const Target& t, std::ostream* os) { *os << t.what; }

class ReplaceFileSteps : public ::testing::TestWithParam<Target> {};

// A first run that fails nothing counts the steps a successful replacement takes. Each later run
// then fails exactly one of them, from step 1 to the last, in a fresh folder.
TEST_P(ReplaceFileSteps, EveryFailingStepLeavesTheOldFile) {
    const Target& t = GetParam();
    // Each run starts from the same state: "old" at mode 0640. A mode that differs from a new
    // file's default shows whether the replacement touched the old file's permissions.
    auto prepare = [&](const TempFolder& dir) {
        const std::string file = dir.File("data.txt");
        if (t.exists) {
            WriteBytes(file, "old");
            ::chmod(file.c_str(), 0640);
        }
        return file;
    };
    int steps = 0;
    {
        TempFolder dir;
        const std::string file = prepare(dir);
        FailingFileSystem fs;
        ASSERT_TRUE(ReplaceFileBytes(file, "new", t.policy));
        EXPECT_EQ(ReadBytes(file), "new");
        steps = fs.Steps;
    }
    // A lower bound, so that a count that went wrong (for example 0) cannot pass the loop with
    // nothing tested.
    ASSERT_GE(steps, 7);
    for (int failAt = 1; failAt <= steps; ++failAt) {
        SCOPED_TRACE("failing step " + std::to_string(failAt) + " of " + std::to_string(steps));
        TempFolder dir;
        const std::string file = prepare(dir);
        FailingFileSystem fs(failAt);
        const bool ok = bool(ReplaceFileBytes(file, "new", t.policy));
        ASSERT_TRUE(fs.Failed);
        // The test takes the last counted step to be the folder sync. Its failure still reports
        // success, because the rename has already put the new bytes in place.
        if (failAt == steps) { // syncing the folder, after the rename: the file is replaced
            EXPECT_TRUE(ok);
            EXPECT_EQ(ReadBytes(file), "new");
            continue;
        }
        EXPECT_FALSE(ok);
        // The old file must keep both its bytes and its 0640 bits.
        if (t.exists) {
            EXPECT_EQ(ReadBytes(file), "old");
            struct stat st {};
            ::stat(file.c_str(), &st);
            EXPECT_EQ(st.st_mode & 07777, 0640u);
        }
        // Only the old file, or nothing when there was none: no temporary may remain after any
        // failure.
        EXPECT_EQ(Names(dir.Path()), t.exists ? std::set<std::string>{"data.txt"} : std::set<std::string>{});
    }
}

// {true, false} sets ThroughLinks and leaves InPlaceWhenFolderIsClosed off. The name generator
// turns each label into the test's name.
INSTANTIATE_TEST_SUITE_P(Targets, ReplaceFileSteps,
                         ::testing::Values(Target{"existing", true, {}}, Target{"new", false, {}},
                                           Target{"existing_through_links", true, {true, false}}),
                         [](const auto& info) { return std::string(info.param.what); });

// A file at mode 0444 and a folder are both refused. The listing shows that neither refusal
// created a temporary.
TEST(ReplaceFile, ReadOnlyOrNonRegularTargetIsRefused) {
    TempFolder dir;
    const std::string file = dir.File("ro.txt");
    WriteBytes(file, "old");
    ::chmod(file.c_str(), 0444);
    EXPECT_FALSE(ReplaceFileBytes(file, "new"));
    EXPECT_EQ(ReadBytes(file), "old");
    std::filesystem::create_directory(dir.File("folder"));
    EXPECT_FALSE(ReplaceFileBytes(dir.File("folder"), "new"));
    EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"folder", "ro.txt"}));
}

// A process that has ended and been reaped: nothing of its own can be in use.
pid_t EndedProcess() {
    // The child leaves at once through _Exit, skipping the exit handlers it inherited. waitpid
    // reaps it, so its pid names no running process.
    const pid_t child = ::fork();
    if (child == 0)
        std::_Exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// What replacements killed midway left beside the file: the next replacement removes the temporaries
// of processes that have ended, and keeps those of running ones and every name that only looks alike.
TEST(ReplaceFile, RemovesTheTemporariesOfEndedProcessesOnly) {
    TempFolder dir;
    const std::string dead = std::to_string(EndedProcess());
    // The parent of the test process is still running, so its temporaries must stay.
    const std::string live = std::to_string(::getppid());
    const std::string self = std::to_string(::getpid());
    struct Leftover {
        std::string name;
        bool removed;
    };
    // The expectations cover only names of the form "data.txt.~<pid>-<digits>" whose pid has
    // ended: both "-0" and "-17" go. A running pid (parent or self), an empty or non-digit
    // counter, a suffix such as ".bak", no counter at all, a leading zero, a sign, pid 0, a pid
    // too long for any process, and another base name are all kept.
    const Leftover leftovers[] = {
        {"data.txt.~" + dead + "-0", true},
        {"data.txt.~" + dead + "-17", true},
        {"data.txt.~" + live + "-0", false},
        {"data.txt.~" + self + "-3", false},
        {"data.txt.~" + dead + "-", false},
        {"data.txt.~" + dead + "-1x", false},
        {"data.txt.~" + dead + "-0.bak", false},
        {"data.txt.~" + dead, false},
        {"data.txt.~0" + dead + "-0", false},
        {"data.txt.~-" + dead + "-0", false},
        {"data.txt.~0-0", false},
        {"data.txt.~99999999999999999999-0", false},
        {"data.txt~" + dead + "-0", false},
        {"xdata.txt.~" + dead + "-0", false},
        {"data.tx.~" + dead + "-0", false},
        {"other.txt.~" + dead + "-0", false},
    };
    for (const Leftover& l : leftovers)
        WriteBytes(dir.File(l.name), "left");
    const std::string file = dir.File("data.txt");
    WriteBytes(file, "old");
    ASSERT_TRUE(ReplaceFileBytes(file, "new"));
    EXPECT_EQ(ReadBytes(file), "new");
    for (const Leftover& l : leftovers) {
        SCOPED_TRACE(l.name);
        EXPECT_EQ(std::filesystem::exists(dir.File(l.name)), !l.removed);
    }
}

// Why a replacement failed: the system's error of the refused or failing step, in the user's words.
struct Refusal {
    const char* what;
    std::function<std::string(const TempFolder&)> target; // prepares the folder, gives the path
    int failAt;                                           // a failing step (0: none)
    bool closedFolder;                                    // the target's folder takes no files
    int error;
    const char* reason;
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.what; }

class ReplaceFileRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(ReplaceFileRefusals, TellTheSystemsReason) {
    const Refusal& r = GetParam();
    TempFolder dir;
    const std::string path = r.target(dir);
    // std::optional builds each test file system only when the case asks for it.
    std::optional<testsupport::ClosedFolderFileSystem> closed;
    std::optional<FailingFileSystem> failing;
    if (r.closedFolder)
        closed.emplace(dir.Path());
    if (r.failAt)
        failing.emplace(r.failAt);
    const TReplaceResult result = ReplaceFileBytes(path, "new");
    EXPECT_FALSE(result);
    EXPECT_EQ(result.Error, r.error);
    // WriteFailureText must give the whole message: the fixed prefix, the path as given, then the
    // reason.
    EXPECT_EQ(WriteFailureText(path, result.Error), "Не удалось записать файл " + path + ": " + r.reason);
}

// Mode 0444 removes write permission, so the replacement refuses with EACCES before writing
// anything.
std::string ReadOnlyFile(const TempFolder& dir) {
    WriteBytes(dir.File("ro.txt"), "old");
    ::chmod(dir.File("ro.txt").c_str(), 0444);
    return dir.File("ro.txt");
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, ReplaceFileRefusals,
    ::testing::Values(Refusal{"ReadOnlyFile", ReadOnlyFile, 0, false, EACCES, "Отказано в доступе"},
                      Refusal{"Folder",
                              [](const TempFolder& d) {
                                  std::filesystem::create_directory(d.File("sub"));
                                  return d.File("sub");
                              },
                              0, false, EISDIR, "Указанный путь является папкой"},
                      Refusal{"ParentIsAFile",
                              [](const TempFolder& d) {
                                  // "plain" is a regular file, so a path through it as a folder
                                  // yields ENOTDIR.
                                  WriteBytes(d.File("plain"), "");
                                  return d.File("plain/new.txt");
                              },
                              0, false, ENOTDIR, "Системе не удается найти указанный путь"},
                      Refusal{"MissingFolder", [](const TempFolder& d) { return d.File("missing/new.txt"); },
                              0, false, ENOENT, "Не удается найти указанный файл"},
                      Refusal{"FolderTakesNoFiles", [](const TempFolder& d) { return d.File("new.txt"); }, 0,
                              true, EACCES, "Отказано в доступе"},
                      Refusal{"FailedWrite", [](const TempFolder& d) { return d.File("new.txt"); }, 3, false,
                              EIO, "Запрос не был выполнен из-за ошибки ввода/вывода на устройстве"}),
    [](const auto& info) { return std::string(info.param.what); });

// The writers on top: a failure at any step is reported and leaves file and memory as they were.
TEST(ReplaceFile, IniAndStringListWritersReportAFailedStep) {
    TempFolder dir;
    const std::string ini = dir.File("a.ini");
    WriteBytes(ini, "[S]\r\na=1\r\n");
    TIniFile f(ini);
    TStringList list;
    list.Add("x");
    // Every step from 1 to 6 is failed for each writer in turn. The inner block ends the ini
    // writer's fs before the string list gets its own.
    for (int failAt = 1; failAt <= 6; ++failAt) {
        {
            FailingFileSystem fs(failAt);
            EXPECT_THROW(f.WriteString("S", "a", "2"), EIniFileException) << failAt;
        }
        FailingFileSystem fs(failAt);
        EXPECT_THROW(list.SaveToFile(dir.File("list.txt")), EFCreateError) << failAt;
    }
    // After every failure the ini still reads 1, both in memory and on disk, and list.txt was
    // never created.
    EXPECT_EQ(f.ReadString("S", "a", ""), "1");
    EXPECT_EQ(ReadBytes(ini), "[S]\r\na=1\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("list.txt")));
}

} // namespace
