/*
 * Checks how timed-run records turn into XML text and back, and how that text is loaded from and
 * saved to a file. The months, days, hours and minutes are masks with one byte per index, and the
 * document holds each as its set indexes joined by underscores, so the mask tests come first and
 * the document tests build on that text. Records are made in memory and compared after the round
 * trip. Only the last test touches the disk, in a TempDir of its own.
 */
#include <gtest/gtest.h>

#include "BoardTestSupport.h"

using namespace varnholm;
using namespace varnholm::testing;

namespace {

// Sets the two texts only; whatever else a test needs differs from TimedRun's defaults and must be
// set after the call.
TimedRun Record(std::string command, std::string title) {
    TimedRun run;
    run.commandOrApplication = std::move(command);
    run.title = std::move(title);
    return run;
}

// Finds the first element by plain text search, so entities come back undecoded and a tag with
// attributes is not found. An element written as <name/> gives an empty string and an absent one
// gives "<missing>", which lets a test tell the two apart.
std::string Field(const std::string& doc, const std::string& name) {
    const std::size_t open = doc.find("<" + name + ">");
    if (open == std::string::npos) return doc.find("<" + name + "/>") != std::string::npos ? "" : "<missing>";
    // The 2 covers the angle brackets: for "title" the text starts 7 characters after the "<".
    const std::size_t start = open + name.size() + 2;
    return doc.substr(start, doc.find("</" + name + ">") - start);
}

}  // namespace

TEST(MaskText, WritesSetIndexesJoinedByUnderscore) {
    std::array<std::uint8_t, 12> months{};
    EXPECT_EQ(MaskToText(months), "");
    // Indexes are written as they stand, counted from 0, so the twelfth month appears as 11.
    months[0] = months[5] = months[11] = 1;
    EXPECT_EQ(MaskToText(months), "0_5_11");
    months.fill(1);
    EXPECT_EQ(MaskToText(months), "0_1_2_3_4_5_6_7_8_9_10_11");
}

TEST(MaskText, ReadingIgnoresPiecesOutsideTheMaskOrWithoutANumber) {
    struct Case { const char* text; std::vector<int> set; };
    // The mask has 31 places, so 30 is the last index that counts and 31 is dropped. A piece that
    // fails costs only itself: "-1_0" still sets 0, and a number too large for an int still lets
    // the 7 after it through. Leading space, a plus sign and trailing letters are tolerated, as "
    // 4x_+5" shows.
    const Case cases[] = {
        {"", {}}, {"0_14", {0, 14}}, {"30", {30}}, {"31", {}}, {"-1_0", {0}}, {"1__3", {1, 3}},
        {"_", {}}, {"a_2", {2}}, {" 4x_+5", {4, 5}}, {"99999999999_7", {7}}, {"7_7", {7}},
    };
    for (const Case& c : cases) {
        std::array<std::uint8_t, 31> days{};
        MaskFromText(c.text, days);
        std::vector<int> set;
        for (int i = 0; i < 31; ++i)
            if (days[i]) set.push_back(i);
        EXPECT_EQ(set, c.set) << c.text;
    }
}

TEST(TimeExecutesFile, WritesTheDocumentFieldByField) {
    TimedRun run = Record("/usr/bin/backup --all", "备份");
    run.workMode = WorkMode::RunOnce;
    // The last month and day with the first hour and minute: an index counted from 1 would show
    // here as 12, 31 or 1.
    run.workMonth[11] = 1;
    run.workDay[30] = 1;
    run.workHour[0] = 1;
    run.workMinute[0] = 1;
    // The order of the elements matters as much as their names, because reading goes by position.
    // An empty description is still written, as a closed tag, so that the record keeps its eight
    // children.
    EXPECT_EQ(TimedRunsFile::Document({run}),
              "<TIMEEXECUTES><timeExecute><commandOrApplication>/usr/bin/backup --all</commandOrApplication>"
              "<title>备份</title><workMode>1</workMode><workMonth>11</workMonth><workDay>30</workDay>"
              "<workHour>0</workHour><workMinute>0</workMinute><description/></timeExecute></TIMEEXECUTES>");
    EXPECT_EQ(TimedRunsFile::Document({}), "<TIMEEXECUTES/>");
}

TEST(TimeExecutesFile, RoundTripKeepsTheListAndItsOrder) {
    TimedRunList list;
    for (int i = 0; i < 5; ++i) {
        // The spaces at both ends must not be trimmed, and the ampersand and angle brackets must
        // be escaped on writing and restored on reading.
        TimedRun run = Record(" https://example.org/?a=1&b=<" + std::to_string(i) + "> ", "标题 " + std::to_string(i));
        run.workMode = i % 3;
        // A description made of a lone tab must survive too; a reader that drops text of white
        // space only would return it empty.
        run.description = i % 2 ? "\t" : "";
        // Sets minutes 0, 11, 22, 33 and 44 in turn, so records that changed places would compare
        // unequal.
        run.workMinute[static_cast<std::size_t>(i * 11)] = 1;
        run.workDay.fill(1);
        list.push_back(run);
    }
    list[4].workMode = 7;  // only a hand-edited file holds this; it is kept as read
    // Starts with a record in it, so the comparison also proves that parsing replaces the list
    // instead of adding to it.
    TimedRunList again{Record("stale", "replaced")};
    ASSERT_TRUE(TimedRunsFile::Parse(TimedRunsFile::Document(list), again).ok);
    EXPECT_EQ(again, list);
    ASSERT_TRUE(TimedRunsFile::Parse("<TIMEEXECUTES/>", again).ok);
    EXPECT_TRUE(again.empty());
}

TEST(TimeExecutesFile, ReadsChildrenByPositionAndSkipsOtherElements) {
    TimedRunList list;
    // Four candidates, two accepted. The first has eight children but a capital T in its name, and
    // the third has a single child; both are passed over without an error. The fourth has eight
    // children with mostly foreign names and is read, since only their position counts. The root's
    // name is not checked either.
    ASSERT_TRUE(TimedRunsFile::Parse(
                    "<Root><TimeExecute><a>x</a><b/><c/><d/><e/><f/><g/><h/></TimeExecute><!-- c -->"
                    "<timeExecute><title>T</title><commandOrApplication>C</commandOrApplication>"
                    "<workMode> \t2abc</workMode><workMonth>0_99</workMonth><workDay/><workHour>23</workHour>"
                    "<workMinute>59</workMinute><description>D</description></timeExecute>"
                    "<timeExecute><commandOrApplication>short</commandOrApplication></timeExecute>"
                    "<timeExecute><a>c</a><b>t</b><workMode>x</workMode><c/><d/><e/><f/><g/></timeExecute></Root>",
                    list)
                    .ok);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].commandOrApplication, "T");  // swapped elements land in the wrong fields
    EXPECT_EQ(list[0].title, "C");
    // The white space before the 2 and the letters after it are ignored.
    EXPECT_EQ(list[0].workMode, WorkMode::Invalid);
    // The text was 0_99, and 99 lies beyond the twelve months.
    EXPECT_EQ(MaskToText(list[0].workMonth), "0");
    EXPECT_EQ(MaskToText(list[0].workHour), "23");
    EXPECT_EQ(MaskToText(list[0].workMinute), "59");
    EXPECT_EQ(list[0].description, "D");
    // The text x holds no number and falls back to Loop.
    EXPECT_EQ(list[1].workMode, WorkMode::Loop);
}

TEST(TimeExecutesFile, LoadingMissingOrBrokenFilesKeepsTheList) {
    TempDir dir;
    TimedRunList list{Record("keep", "me")};
    // A file that does not exist counts as success and leaves the list alone.
    EXPECT_TRUE(TimedRunsFile::Load(list, dir.path().string(), kTimeExecutesFileName).ok);
    ASSERT_EQ(list.size(), 1u);

    WriteText(dir / kTimeExecutesFileName, "<TIMEEXECUTES><timeExecute>");
    const IoResult broken = TimedRunsFile::Load(list, dir.path().string(), kTimeExecutesFileName);
    EXPECT_FALSE(broken.ok);
    // The message has to name the file, so the user can tell which one could not be read.
    EXPECT_NE(broken.error.find("timeExecutes.xml"), std::string::npos) << broken.error;
    ASSERT_EQ(list.size(), 1u);

    // Saving over the broken file works, and the load after it replaces the kept record with the
    // two saved ones.
    ASSERT_TRUE(TimedRunsFile::Save({Record("a", "b"), Record("c", "d")}, dir.path().string(),
                                       kTimeExecutesFileName).ok);
    ASSERT_TRUE(TimedRunsFile::Load(list, dir.path().string(), kTimeExecutesFileName).ok);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].title, "d");
    EXPECT_EQ(Field(ReadText(dir / kTimeExecutesFileName), "description"), "");
}
