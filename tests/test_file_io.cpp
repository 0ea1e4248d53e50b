/*
 * Exercises saving, reading and clean-up on real files, each test in a temporary folder of its
 * own. A save writes a new file beside the target and renames it into place, so the tests check
 * the old text, the new text and the number of files left behind. A stamp taken at reading time
 * can be handed to the save, which then refuses if the file has changed since. Failures part-way
 * through are produced in forked children under a file size limit, because that limit would
 * otherwise bind the whole test program.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BoardTestSupport.h"
#include "common/FileIo.h"

using namespace varnholm;
using namespace varnholm::testing;

namespace {

// Counts the entries directly inside the folder, subfolders included; the empty braces make the
// end iterator. A count above the expected one reveals a leftover new file.
std::size_t FileCount(const std::filesystem::path& dir) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

}  // namespace

// The old text is far longer than the new one, so writing over it without truncating would leave a
// tail of x. The mode 0640 is set explicitly to show that the replacement takes over the old
// file's permissions.
TEST(WriteFileAtomically, ReplacesTheWholeFileAndKeepsItsPermissions) {
    TempDir dir;
    const std::string path = dir / "shortcuts.xml";
    WriteText(path, std::string(10000, 'x'));
    chmod(path.c_str(), 0640);
    ASSERT_TRUE(WriteFileAtomically(path, "short").ok);
    EXPECT_EQ(ReadText(path), "short");
    struct stat st {};
    stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(FileCount(dir.path()), 1u);  // no temporary left behind
}

TEST(WriteFileAtomically, AFailedWriteLeavesThePreviousFileWhole) {
    TempDir dir;
    const std::string path = dir / "shortcuts.xml";
    WriteText(path, "previous");
    // A child limited to tiny files fails part-way through the write.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Exceeding the limit raises SIGXFSZ, which kills a process by default. Ignored, it lets
        // the write fail with an error instead, so the save's own failure path runs and can clean
        // up.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4, 4};
        setrlimit(RLIMIT_FSIZE, &limit);
        IoResult r = WriteFileAtomically(path, std::string(100000, 'n'));
        // _exit leaves without destructors or exit handlers, so the child does not run clean-up
        // that belongs to the parent. Code 0 means that the save failed and its error named the
        // file.
        _exit(!r.ok && r.error.find(path) != std::string::npos ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // WEXITSTATUS has a meaning only after a normal exit, so that is asserted first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should fail and name the file";
    EXPECT_EQ(ReadText(path), "previous");
    EXPECT_EQ(FileCount(dir.path()), 1u);
}

TEST(WriteFileAtomically, ReportsAFolderThatDoesNotExist) {
    TempDir dir;
    const IoResult r = WriteFileAtomically(dir / "no/such/shortcuts.xml", "x");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("shortcuts.xml"), std::string::npos);
}

TEST(WriteFileAtomically, FollowsASymbolicLink) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "dotfiles");
    WriteText(dir / "dotfiles/shortcuts.xml", "old");
    // The link's text is relative and counts from the folder the link is in. A rename onto the
    // link's own path would replace the link, so the save has to find the file behind it and
    // replace that one.
    std::filesystem::create_symlink("dotfiles/shortcuts.xml", dir.path() / "shortcuts.xml");
    ASSERT_TRUE(WriteFileAtomically(dir / "shortcuts.xml", "new", Durability::Unflushed).ok);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "shortcuts.xml"));
    EXPECT_EQ(ReadText(dir / "dotfiles/shortcuts.xml"), "new");
}

TEST(WriteFileAtomically, AnEditThatLandsWhileWeWriteIsKept) {
    TempDir dir;
    const std::string path = dir / "shortcuts.xml";
    WriteText(path, "as we read it");
    // This stamp records the file as it was read. Passing it to the save makes the write
    // conditional: a file that no longer matches is left alone and changedOnDisk tells this from
    // other failures.
    const FileStamp read = StampOf(path);
    ASSERT_TRUE(WriteFileAtomically(dir / "editor.tmp", "the editor's", Durability::Unflushed).ok);
    std::filesystem::rename(dir / "editor.tmp", path);  // an editor's save, between our read and our rename
    const IoResult saved = WriteFileAtomically(path, "ours", Durability::Flushed, &read);
    EXPECT_FALSE(saved.ok);
    EXPECT_TRUE(saved.changedOnDisk);
    EXPECT_EQ(ReadText(path), "the editor's");
    EXPECT_EQ(FileCount(dir.path()), 1u);  // our new file is gone again
    const IoResult written = WriteFileAtomically(path, "ours", Durability::Flushed, &saved.written);
    EXPECT_FALSE(written.ok);  // a refused write stamps nothing as ours
    // A fresh stamp of the editor's version lets the same save through, which is how a caller
    // replaces a changed file knowingly.
    const FileStamp theirs = StampOf(path);
    const IoResult ours = WriteFileAtomically(path, "ours", Durability::Flushed, &theirs);
    ASSERT_TRUE(ours.ok);
    EXPECT_EQ(ours.written, StampOf(path));  // the stamp of what we wrote, taken before it was in place
    // A default stamp stands for absence. It matches new.xml, which does not exist yet, but not
    // new2.xml, which the unconditional write has just created.
    const FileStamp none;                   // a file that was not there when we read ...
    EXPECT_TRUE(WriteFileAtomically(dir / "new.xml", "ours", Durability::Unflushed, &none).ok);
    EXPECT_TRUE(WriteFileAtomically(dir / "new2.xml", "x", Durability::Unflushed).ok);
    EXPECT_TRUE(WriteFileAtomically(dir / "new2.xml", "ours", Durability::Unflushed, &none).changedOnDisk);  // ... nor now
}

TEST(WriteFileAtomically, ALinkToAnythingButOurOwnRegularFileIsRefusedAndNothingChanges) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "folder");
    WriteText(dir / "theirs", "their text");
    // Only root can give a file to another user, so the foreign-owner case is a real one only
    // then. Root could also write to that file, so its refusal comes from the ownership check and
    // not from a denied permission.
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown((dir / "theirs").c_str(), 65534, 65534), 0);
    }
    struct Case { const char* name; std::string points; };
    const Case cases[] = {
        {"device", "/dev/null"},
        {"folder", dir / "folder"},
        {"dangling", dir / "nowhere/at/all.xml"},
        {"missing", dir / "missing.xml"},
        {"theirs", root ? dir / "theirs" : "/etc/hostname-of-nobody"},
    };
    for (const Case& c : cases) {
        const std::string link = dir / (std::string("link-") + c.name);
        std::filesystem::create_symlink(c.points, link);
        const IoResult saved = WriteFileAtomically(link, "board", Durability::Unflushed);
        EXPECT_FALSE(saved.ok) << c.name;
        EXPECT_NE(saved.error.find("链接"), std::string::npos) << saved.error;
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << c.name;
    }
    // A refused save must not create the file a link points to, nor leave anything inside a linked
    // folder.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.xml"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "folder"));
    EXPECT_EQ(ReadText(dir / "theirs"), "their text");
    // Run as root, a rename through the link could replace /dev/null with a regular file, so its
    // being a character device is checked explicitly.
    struct stat null {};
    ASSERT_EQ(stat("/dev/null", &null), 0);
    EXPECT_TRUE(S_ISCHR(null.st_mode));
}

// Missing is a status of its own, so a caller can tell a first start from a file that exists but
// cannot be read. The long file checks that reading goes on to the end: 200000 + 3 bytes.
TEST(ReadWholeFile, TellsMissingFromUnreadable) {
    TempDir dir;
    EXPECT_EQ(ReadWholeFile(dir / "missing").status, ReadStatus::Missing);
    const ReadResult folder = ReadWholeFile(dir.path().string());
    EXPECT_EQ(folder.status, ReadStatus::Failed);
    EXPECT_FALSE(folder.error.empty());
    WriteText(dir / "f", std::string(200000, 'a') + "end");
    EXPECT_EQ(ReadWholeFile(dir / "f").content.size(), 200003u);
}

TEST(JoinPath, PutsOneSeparatorBetween) {
    EXPECT_EQ(JoinPath("/data", "shortcuts.xml"), "/data/shortcuts.xml");
    EXPECT_EQ(JoinPath("/data/", "shortcuts.xml"), "/data/shortcuts.xml");
    // The root folder already ends in the separator, so the result must not become "//x".
    EXPECT_EQ(JoinPath("/", "x"), "/x");
}

TEST(WriteFileAtomically, ANewFileGetsTheUsualModeWithoutTouchingTheUmask) {
    TempDir dir;
    // umask can only be read by setting it, and it is shared by the whole process. This call keeps
    // the old value; the second one puts it back and returns what was in force until then. With
    // 027 the usual 0666 becomes 0640.
    const mode_t mask = umask(027);
    ASSERT_TRUE(WriteFileAtomically(dir / "new.xml", "x").ok);
    EXPECT_EQ(umask(mask), 027u);  // still what we set: nobody changed it meanwhile
    struct stat st {};
    ASSERT_EQ(stat((dir / "new.xml").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(ReadWholeFile, OnlyRegularFilesOfASaneSizeAndNeverWaitsOnAPipe) {
    TempDir dir;
    ASSERT_EQ(mkfifo((dir / "fifo.xml").c_str(), 0600), 0);
    ASSERT_EQ(truncate(((dir / "huge.xml").c_str()), 0), -1);  // not there yet
    WriteText(dir / "huge.xml", "");
    // One byte above the limit is the smallest size that has to be refused.
    ASSERT_EQ(truncate((dir / "huge.xml").c_str(), kMaxReadSize + 1), 0);  // sparse: costs no disk
    struct Case { std::string path; std::string reason; };
    // /dev/zero never ends and reports a size of 0, so a size limit alone would not stop it; the
    // file type has to be checked.
    const Case cases[] = {
        {dir / "fifo.xml", "不是普通文件"},
        {"/dev/zero", "不是普通文件"},
        {dir / "huge.xml", "文件过大"},
        {dir.path().string(), "这是一个文件夹"},
    };
    for (const Case& c : cases) {
        const ReadResult read = ReadWholeFile(c.path);  // a pipe with no writer would block a plain open
        EXPECT_EQ(read.status, ReadStatus::Failed) << c.path;
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << read.error;
        EXPECT_NE(read.error.find(c.path), std::string::npos) << read.error;
        EXPECT_TRUE(read.content.empty());
    }
    EXPECT_EQ(ReadWholeFile(dir / "missing.xml").status, ReadStatus::Missing);
}

TEST(RemoveStaleNewFiles, OnlyOurOwnUnfinishedSavesGo) {
    TempDir dir;
    // Only a listed name followed by ".new-" and two numbers counts as an unfinished save. That
    // spares "new-backup", which has no numbers, and other.xml, which is not in the list passed
    // below.
    for (const char* name : {"shortcuts.xml.new-123-4", "timeExecutes.xml.new-9-0", "shortcuts.xml.new-backup",
                             "shortcuts.xml.backup", "shortcuts.xml", "other.xml.new-1-2"})
        WriteText(dir / name, "x");
    // A folder stays even though its name fits the pattern, which is why the expected count is 2
    // and not 3.
    std::filesystem::create_directory(dir.path() / "shortcuts.xml.new-5-6");
    EXPECT_EQ(RemoveStaleNewFiles(dir.path().string(), {"shortcuts.xml", "timeExecutes.xml"}), 2);
    EXPECT_FALSE(std::filesystem::exists(dir / "shortcuts.xml.new-123-4"));
    EXPECT_FALSE(std::filesystem::exists(dir / "timeExecutes.xml.new-9-0"));
    for (const char* kept : {"shortcuts.xml.new-backup", "shortcuts.xml.backup", "shortcuts.xml", "other.xml.new-1-2",
                             "shortcuts.xml.new-5-6"})
        EXPECT_TRUE(std::filesystem::exists(dir / kept)) << kept;
}

TEST(WriteFileAtomically, ASaveKilledPartWayLeavesAFileTheNextStartRemoves) {
    TempDir dir;
    const std::string path = dir / "shortcuts.xml";
    WriteText(path, "previous");
    const pid_t child = fork();
    if (child == 0) {
        // The limit of 4096 bytes lies well below the 1 << 20 bytes written, so the signal strikes
        // after the new file has been created and before the rename.
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        signal(SIGXFSZ, SIG_DFL);  // killed by the limit, as by a power cut, mid-write
        WriteFileAtomically(path, std::string(1 << 20, 'y'));
        // Reached only if the write did not kill the child; the WIFSIGNALED check in the parent
        // then fails.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(ReadText(path), "previous");
    EXPECT_EQ(FileCount(dir.path()), 2u);  // the unfinished new file
    // The kill left the save no chance to clean up after itself, so the removal at the next start
    // has to find the file by its name. The finished shortcuts.xml stays.
    EXPECT_EQ(RemoveStaleNewFiles(dir.path().string(), {"shortcuts.xml"}), 1);
    EXPECT_EQ(FileCount(dir.path()), 1u);
}
