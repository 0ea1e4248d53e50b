/*
 * Drives the files command in-process and checks its exit code, standard output and standard
 * error. Files() hands an argument list to RunFilesCommand and collects the three results in a
 * CommandRun, so a test can tell a result from a complaint. Inputs are shared fixtures or files
 * made in a TempDir, and written files are read back as text. JsonString, the quoting used for
 * JSON text, is also tested directly.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "BoardTestSupport.h"
#include "files/FilesCommand.h"

using namespace varnholm;
using namespace varnholm::testing;

namespace {

struct CommandRun {
    int code;
    std::string out;
    std::string err;
};

// The list starts at the subcommand, with no program name before it. Each call has fresh streams,
// so nothing printed by an earlier run can satisfy a later check.
CommandRun Files(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = RunFilesCommand(args, out, err);
    return {code, out.str(), err.str()};
}

}  // namespace

TEST(FilesCommand, DumpBoardPrintsCellsOptionsTitlesAndTabs) {
    const CommandRun run = Files({"dump-board", DataFile("sample-board.xml")});
    ASSERT_EQ(run.code, 0) << run.err;
    // The whole text is compared, so key order and the final newline count too. Modifiers 6 is
    // Ctrl (2) plus Alt (4), and 78 is the letter N. Page 1 with the title Work gets the label
    // 1-Work; an untitled page keeps its bare digit, and the tenth page's digit is 0.
    EXPECT_EQ(run.out,
              "{\"functionRow\":[{\"index\":0,\"path\":\"/usr/bin/notepad\",\"kind\":\"FILE\",\"title\":\"notepad\","
              "\"modifiers\":6,\"virtualKeyCode\":78,\"hotkeyId\":1000}],"
              "\"grid\":[{\"page\":1,\"slot\":12,\"path\":\"/opt/Tools\",\"kind\":\"FOLDER\",\"title\":\"Tools\","
              "\"modifiers\":0,\"virtualKeyCode\":0,\"hotkeyId\":0}],"
              "\"callUpHotkey\":{\"virtualKeyCode\":192,\"modifiers\":2},"
              "\"options\":{\"autoSave\":1,\"autoStart\":1,\"closeMinimizing\":true,\"addToContextMenu\":true,"
              "\"dragDropMode\":false,\"topmost\":true,\"keepCentred\":false,\"minimizeInTaskbar\":true},"
              "\"pageTitles\":[\"Work\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"],"
              "\"tabLabels\":[\"1-Work\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"0\"]}\n");
}

TEST(FilesCommand, DumpBoardListsCellsAwayFromTheirDefaultsEvenWithoutAPath) {
    const CommandRun run = Files({"dump-board", DataFile("older-layout.xml")});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("{\"index\":11,\"path\":\"/usr/bin/true\",\"kind\":\"FILE\",\"title\":\"真\""),
              std::string::npos);
    // Two layers of escaping: the file holds C:\x\y.txt, JSON doubles each backslash, and the C++
    // literal doubles them again.
    EXPECT_NE(run.out.find("{\"page\":2,\"slot\":0,\"path\":\"C:\\\\x\\\\y.txt\",\"kind\":\"FILE\",\"title\":\"y\""),
              std::string::npos);
    EXPECT_NE(run.out.find("\"autoStart\":0,"), std::string::npos);
    // The closing brackets in the searched text pin this label as the last one, the tenth page's.
    EXPECT_NE(run.out.find("\"0-杂项\"]}"), std::string::npos);
}

TEST(FilesCommand, WriteBoardNormalisesAHandEditedFile) {
    TempDir dir;
    const std::string out = dir / "out.xml";
    const CommandRun run = Files({"write-board", DataFile("older-layout.xml"), out});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(run.out.empty());
    const std::string written = ReadText(out);
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(written.rfind("<NewDataSet><shortcuts><type>1</type><index>11</index>", 0), 0u) << written;
    // a second pass changes nothing
    ASSERT_EQ(Files({"write-board", out, dir / "again.xml"}).code, 0);
    EXPECT_EQ(ReadText(dir / "again.xml"), written);
}

TEST(FilesCommand, TimedRunsDumpAndWrite) {
    TempDir dir;
    const CommandRun dump = Files({"dump-timed", DataFile("timed.xml")});
    ASSERT_EQ(dump.code, 0) << dump.err;
    EXPECT_EQ(dump.out.rfind(
              "{\"timeExecutes\":[{\"commandOrApplication\":\"/usr/bin/backup --all\",\"title\":\"备份\","
              "\"workMode\":1,\"workMonth\":[0,5,11],\"workDay\":[0,14],\"workHour\":[8,20],\"workMinute\":[0],"
              "\"description\":\"\"},", 0), 0u) << dump.out;
    ASSERT_EQ(Files({"write-timed", DataFile("timed.xml"), dir / "t.xml"}).code, 0);
    // This fixture must stay in exactly the form the writer produces, because the round trip is
    // compared byte for byte.
    EXPECT_EQ(ReadText(dir / "t.xml"), ReadText(DataFile("timed.xml")));
}

TEST(FilesCommand, UnreadableInputExitsTwoWithTheReasonAndNothingOnStdout) {
    TempDir dir;
    WriteText(dir / "bad.xml", "<NewDataSet><shortcuts>");
    // Existing content shows whether a failing write command truncates its output before it has
    // read its input.
    WriteText(dir / "out.xml", "untouched");
    const std::vector<std::vector<std::string>> commands = {
        {"dump-board", dir / "bad.xml"},
        {"dump-timed", dir / "bad.xml"},
        {"dump-board", dir / "missing.xml"},
        {"write-board", dir / "bad.xml", dir / "out.xml"},
        {"write-timed", dir / "missing.xml", dir / "out.xml"},
    };
    for (const auto& args : commands) {
        const CommandRun run = Files(args);
        EXPECT_EQ(run.code, 2) << args[0];
        EXPECT_TRUE(run.out.empty());
        // In each of these commands args[1] is the input, so the message must name the file that
        // could not be read.
        EXPECT_NE(run.err.find(args[1]), std::string::npos) << run.err;
    }
    EXPECT_EQ(ReadText(dir / "out.xml"), "untouched");
}

TEST(FilesCommand, FailedWriteIsReported) {
    TempDir dir;
    const CommandRun run = Files({"write-board", DataFile("sample-board.xml"), dir / "no/such/out.xml"});
    EXPECT_NE(run.code, 0);
    EXPECT_NE(run.err.find("out.xml"), std::string::npos);
    // The writer must not create missing parent folders on the way to a failure.
    EXPECT_FALSE(std::filesystem::exists(dir / "no"));
}

TEST(FilesCommand, BadUsage) {
    // In turn: no arguments at all, a missing input, an unknown command and a missing output.
    for (const auto& args : std::vector<std::vector<std::string>>{{}, {"dump-board"}, {"frobnicate", "x"},
                                                                    {"write-board", "in"}}) {
        const CommandRun run = Files(args);
        EXPECT_NE(run.code, 0);
        EXPECT_NE(run.err.find("usage"), std::string::npos);
    }
}

TEST(JsonString, EscapesControlsAndReplacesInvalidUtf8) {
    EXPECT_EQ(JsonString("a\"b\\c\n\t\x01"), "\"a\\\"b\\\\c\\n\\t\\u0001\"");
    EXPECT_EQ(JsonString("中文"), "\"中文\"");
    // Each invalid byte gets its own U+FFFD: one for the stray FF, two for the first two bytes of
    // a cut-off three-byte character.
    EXPECT_EQ(JsonString("x\xff" "y\xe4\xb8"), "\"x\xEF\xBF\xBDy\xEF\xBF\xBD\xEF\xBF\xBD\"");
}

TEST(FilesCommand, HelpGoesToStandardOutputAndAWrongCommandStillExits64) {
    const CommandRun help = Files({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("usage: varnholm-files dump-board FILE"), std::string::npos);
    EXPECT_TRUE(help.err.empty());
    // Help counts only when it stands alone; with an extra argument it is a usage error.
    EXPECT_EQ(Files({"--help", "extra"}).code, 64);
    EXPECT_EQ(Files({"frobnicate"}).code, 64);
}
