/*
 * Pins the XML form of the board in both directions. Document turns a board into text, and
 * ApplyDocument lays a document over a board that already has content, handing back a result and
 * the cell hotkeys it met. Most read tests put a few hand-made records under a root element, read
 * them over a default board and compare what changed. The write tests compare exact text or read
 * the text back, and the last two go through files in a temporary directory.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BoardTestSupport.h"

using namespace varnholm;
using namespace varnholm::testing;
using ::testing::ElementsAre;

namespace {

// The part of the file that follows the cells and precedes the titles, holding the default hotkey
// and options. It is compared as text, so a changed default, name or order of elements fails here.
// autoSave is a number in the board (0 or 1) but is written as true or false like the others.
const std::string kDefaultTail =
    "<hotkey><name>hotkey_virtualKeyCode</name><value>192</value></hotkey>"
    "<hotkey><name>hotkey_modifiers</name><value>2</value></hotkey>"
    "<option><name>option_autoSave</name><value>true</value></option>"
    "<option><name>option_autoStart</name><value>true</value></option>"
    "<option><name>option_closeMinimizing</name><value>true</value></option>"
    "<option><name>option_addToContextMenu</name><value>true</value></option>"
    "<optionsAtMainForm><name>CheckBoxDragDropMode</name><value>false</value></optionsAtMainForm>"
    "<optionsAtMainForm><name>CheckBoxTopmost</name><value>true</value></optionsAtMainForm>"
    "<optionsAtMainForm><name>CheckBoxKeepMainFormInScreenCenter</name><value>false</value></optionsAtMainForm>"
    "<optionsAtMainForm><name>CheckBoxMinimizeInTaskbar</name><value>true</value></optionsAtMainForm>";

// Titles are written for all pages, with indexes from 0; an empty one becomes a self-closing
// element instead of being left out.
std::string EmptyTitles() {
    std::string s;
    for (int i = 0; i < kPageCount; ++i) s += "<tabPageTitle><index>" + std::to_string(i) + "</index><title/></tabPageTitle>";
    return s;
}

// What a read hands back beside the board.
struct Seen {
    // One entry for each cell record in the numbered layout, in document order, including cells
    // without a key. Records of the older button-name layout add none.
    std::vector<CellHotkeyRecord> hotkeys;
};

// The board comes in by value, so the caller's own stays as it was and the changes are in the
// returned copy. A failed read is reported without ending the test, and the board is still
// returned.
Board Read(const std::string& document, Seen& seen, Board board = DefaultBoard()) {
    BoardRead read = BoardFile::ApplyDocument(document, board);
    EXPECT_TRUE(read.result.ok) << read.result.error;
    seen.hotkeys = std::move(read.hotkeys);
    return board;
}

// For tests that look at the board alone: reads over the defaults and drops the hotkeys.
Board Read(const std::string& document) {
    Seen seen;
    return Read(document, seen);
}

std::string Wrap(const std::string& children) { return "<NewDataSet>" + children + "</NewDataSet>"; }

// The first path element is the target and the second the kind, so their order matters. Page index
// and slot are text, which lets a test pass values no board has; the index counts from 0, so "0"
// is page 1. The path goes in unescaped and must already be valid XML text.
std::string GridRecord(const std::string& pageIndex, const std::string& slot, const std::string& path) {
    return "<shortcuts><type>2</type><activatedTabPageIndex>" + pageIndex + "</activatedTabPageIndex><index>" +
           slot + "</index><path>" + path + "</path><path>FILE</path><text>t</text><modifier>2</modifier>"
           "<virtualKeyCode>65</virtualKeyCode><hotkeyId>2001</hotkeyId></shortcuts>";
}

// A function-row record has no page index, because the row is the same on every page; index 0 is
// F1.
std::string FunctionRecord(const std::string& index, const std::string& path) {
    return "<shortcuts><type>1</type><index>" + index + "</index><path>" + path +
           "</path><path>FILE</path><text>t</text><modifier>0</modifier><virtualKeyCode>0</virtualKeyCode>"
           "<hotkeyId>0</hotkeyId></shortcuts>";
}

}  // namespace

TEST(WriteBoard, SampleBoardIsWrittenByteForByte) {
    Board board = DefaultBoard();
    board.functionRow[0] = {"/usr/bin/notepad", "FILE", "notepad", {78, 6}, 1000};
    board.GridCell(1, 12) = {"/opt/Tools", "FOLDER", "Tools", {0, 0}, 0};
    board.pageTitles[0] = "Work";
    // A comparison of the whole text also catches changes in white space, escaping and element
    // order, which a round trip would let through.
    EXPECT_EQ(BoardFile::Document(board), ReadText(DataFile("sample-board.xml")));
}

TEST(WriteBoard, EmptyBoardHasOnlyHotkeysOptionsAndTitles) {
    Board board = DefaultBoard();
    board.functionRow[3].title = "title without a path";  // not in use, so not written
    EXPECT_EQ(BoardFile::Document(board), "<NewDataSet>" + kDefaultTail + EmptyTitles() + "</NewDataSet>");
}

TEST(WriteBoard, LastGridCellIsPageIndexNineSlot33) {
    Board board = DefaultBoard();
    board.GridCell(10, 33) = {"/x", "FILE", "x", {0, 0}, 0};
    const std::string doc = BoardFile::Document(board);
    // Page 10 is stored as index 9; read back, 9 * 34 + 33 gives flat cell 339.
    EXPECT_NE(doc.find("<type>2</type><activatedTabPageIndex>9</activatedTabPageIndex><index>33</index>"),
              std::string::npos);
    EXPECT_EQ(Read(doc).grid[339], board.grid[339]);
}

TEST(WriteBoard, RoundTripKeepsEveryFieldOfAFullBoard) {
    Board board = DefaultBoard();
    for (int row = 0; row < kFunctionKeyCount; ++row)
        board.functionRow[row] = {"/usr/bin/app" + std::to_string(row), "FILE", "应用 " + std::to_string(row),
                                  {static_cast<std::uint16_t>(0x70 + row), static_cast<std::uint16_t>(row % 8)},
                                  1000 + row};
    // The values carry what XML must escape or could lose: ampersand, angle brackets, quotes,
    // leading blanks, a trailing tab and characters outside ASCII. The negative ids show that the
    // sign is kept.
    for (int flat = 0; flat < kGridCellCount; ++flat)
        board.grid[flat] = {"https://例子.org/?q=a&b=<" + std::to_string(flat) + ">", "SITE",
                            "  空白 \"" + std::to_string(flat) + "\"\t",
                            {static_cast<std::uint16_t>(flat), static_cast<std::uint16_t>(flat % 8)}, -flat};
    board.callUpHotkey = {0x20, 0x05};
    board.options = {0, 0, false, false, true, false, true, false};
    // Odd pages get a title with a leading blank, even ones an empty title, so both forms of the
    // title element are read back.
    for (int i = 0; i < kPageCount; ++i) board.pageTitles[i] = i % 2 ? " 页 " + std::to_string(i) : "";

    Seen target;
    const Board again = Read(BoardFile::Document(board), target);
    EXPECT_EQ(again.functionRow, board.functionRow);
    EXPECT_EQ(again.grid, board.grid);
    EXPECT_EQ(again.callUpHotkey, board.callUpHotkey);
    EXPECT_EQ(again.options, board.options);
    EXPECT_EQ(again.pageTitles, board.pageTitles);
    // 12 function keys and 340 grid cells make 352 entries; a cell whose key code is 0 is counted
    // as well.
    EXPECT_EQ(target.hotkeys.size(), static_cast<std::size_t>(kFunctionKeyCount + kGridCellCount));
}

TEST(WriteBoard, WhiteSpaceAndLineBreaksInValuesSurvive) {
    Board board = DefaultBoard();
    // Values of nothing but white space need care, since an XML reader may drop such text as
    // indentation. The three blanks also count as a path, so the cell is in use and gets written.
    board.functionRow[0] = {"   ", "FILE", "\t", {0, 0}, 0};
    // XML turns a raw carriage return, alone or before a line feed, into a line feed on reading.
    // These values come back unchanged only if the writer puts each carriage return down as a
    // character reference.
    board.functionRow[1] = {"/a\r\nb\r", "FILE", "line\rbreak\n", {0, 0}, 0};
    board.pageTitles[4] = "  ";
    const Board again = Read(BoardFile::Document(board));
    EXPECT_EQ(again.functionRow[0].path, "   ");
    EXPECT_EQ(again.functionRow[0].title, "\t");
    EXPECT_EQ(again.functionRow[1], board.functionRow[1]);
    EXPECT_EQ(again.pageTitles[4], "  ");
}

// A kind this version does not know (a file written elsewhere, a later version)
// is told apart from the three, and a save writes it back as it was spelt.
TEST(ReadBoard, AKindOfAnotherSpellingIsKeptAndWrittenBack) {
    Board board = DefaultBoard();
    // The spelling is matched exactly, with no trimming and no change of case: "folder" and "
    // FILE" are Other, though they look close to a known kind.
    const struct { const char* spelling; CellKind::Value value; } kinds[] = {
        {"FILE", CellKind::File}, {"FOLDER", CellKind::Folder}, {"SITE", CellKind::Site},
        {"folder", CellKind::Other}, {"APPLICATION", CellKind::Other}, {" FILE", CellKind::Other},
    };
    for (int row = 0; row < 6; ++row) board.functionRow[row] = {"/opt/x" + std::to_string(row), kinds[row].spelling, "x", {0, 0}, 0};
    const Board again = Read(BoardFile::Document(board));
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(again.functionRow[row].kind.value(), kinds[row].value) << kinds[row].spelling;
        EXPECT_EQ(again.functionRow[row].kind.spelling(), kinds[row].spelling);
    }
    // Writing the board that was read gives the same text, so repeated saves do not wear an
    // unknown kind away.
    EXPECT_EQ(BoardFile::Document(again), BoardFile::Document(board));
}

TEST(ReadBoard, SampleFileFillsBoardTabsAndHotkeys) {
    Seen target;
    const Board board = Read(ReadText(DataFile("sample-board.xml")), target);
    // The outer parentheses are needed: without them the preprocessor would split the braced list
    // at its commas into extra macro arguments.
    EXPECT_EQ(board.functionRow[0], (Cell{"/usr/bin/notepad", "FILE", "notepad", {78, 6}, 1000}));
    EXPECT_EQ(board.GridCell(1, 12), (Cell{"/opt/Tools", "FOLDER", "Tools", {0, 0}, 0}));
    EXPECT_EQ(board.pageTitles[0], "Work");
    EXPECT_EQ(TabLabel(0, board.pageTitles[0]), "1-Work");
    using H = CellHotkeyRecord;
    EXPECT_THAT(target.hotkeys, ElementsAre(H{{78, 6}, 1000}, H{{0, 0}, 0}));  // in the file's order
}

TEST(ReadBoard, OptionValuesAreTrueOnlyForTrueInAnyCase) {
    struct Case { const char* value; bool on; };
    const Case cases[] = {{"true", true}, {"TRUE", true}, {"True", true}, {"tRuE", true},
                          {"yes", false}, {"1", false}, {"", false}, {" true", false}, {"truex", false}};
    for (const Case& c : cases) {
        const std::string v = c.value;
        Board board = DefaultBoard();
        // Each option starts as the opposite of what is expected, so a pass means the value in the
        // file set it and it was not merely left alone.
        board.options.closeMinimizing = !c.on;
        board.options.dragDropMode = !c.on;
        board.options.autoSave = c.on ? 0 : 1;
        board = Read(Wrap("<option><name>option_closeMinimizing</name><value>" + v + "</value></option>"
                          "<option><name>option_autoSave</name><value>" + v + "</value></option>"
                          "<optionsAtMainForm><name>CheckBoxDragDropMode</name><value>" + v +
                          "</value></optionsAtMainForm>"));
        EXPECT_EQ(board.options.closeMinimizing, c.on) << v;
        EXPECT_EQ(board.options.dragDropMode, c.on) << v;
        EXPECT_EQ(board.options.autoSave, c.on ? 1 : 0) << v;
    }
}

TEST(ReadBoard, NumbersUseTheDecimalConversionAndKeepLow16Bits) {
    // Numbers are read as atoi does: leading blanks are skipped and reading stops at the first
    // character that is not a digit, so " 2x" is 2 and "0x41" is 0. Key codes and modifiers keep
    // their low 16 bits: 65538 is 0x10002 and becomes 2, -1 becomes 0xFFFF. The hotkey id is not
    // cut and stays -7.
    const Board board = Read(Wrap(
        "<shortcuts><type>1</type><index> 2x</index><path>/p</path><path>FILE</path><text/>"
        "<modifier>65538</modifier><virtualKeyCode>-1</virtualKeyCode><hotkeyId>-7</hotkeyId></shortcuts>"
        "<hotkey><name>hotkey_virtualKeyCode</name><value>0x41</value></hotkey>"
        "<hotkey><name>hotkey_modifiers</name><value>  4</value></hotkey>"));
    EXPECT_EQ(board.functionRow[2].hotkey.modifiers, 2);
    EXPECT_EQ(board.functionRow[2].hotkey.virtualKeyCode, 0xFFFF);
    EXPECT_EQ(board.functionRow[2].hotkeyId, -7);
    EXPECT_EQ(board.callUpHotkey, (HotkeyCode{0, 4}));
}

TEST(ReadBoard, ReadsOnTopOfTheBoardWithoutClearing) {
    Board board = DefaultBoard();
    board.GridCell(2, 5).path = "/kept";
    board.pageTitles[3] = "kept";
    Seen target;
    // Page index 0 and slot 1 name the cell at page 1, slot 1; the other cells and titles must
    // come through as they were.
    board = Read(Wrap(GridRecord("0", "1", "/new")), target, board);
    EXPECT_EQ(board.GridCell(2, 5).path, "/kept");
    EXPECT_EQ(board.pageTitles[3], "kept");
    EXPECT_EQ(board.GridCell(1, 1).path, "/new");
}

TEST(ReadBoard, RecordsOutsideTheBoardOrTooShortTouchNothing) {
    // Each record is to be ignored for its own reason: an index outside the board, a missing
    // child, an unknown type, an element name in another case or a button name that leads to no
    // cell. The type is compared as text, so " 1" is not 1, although an index may have a leading
    // blank. The extreme integers are there because multiplying a page index by 34, or taking 1
    // from the lowest value, would overflow if done before the range check.
    const std::string records[] = {
        GridRecord("10", "0", "/x"), GridRecord("-1", "0", "/x"), GridRecord("0", "34", "/x"),
        GridRecord("0", "-1", "/x"), GridRecord("-2147483648", "0", "/x"), GridRecord("2147483647", "0", "/x"),
        FunctionRecord("12", "/x"), FunctionRecord("-1", "/x"),
        "<shortcuts><type>1</type><index>0</index><path>/x</path></shortcuts>",
        "<shortcuts><type>2</type><activatedTabPageIndex>0</activatedTabPageIndex><index>0</index>"
        "<path>/x</path><path>FILE</path><text/><modifier/><virtualKeyCode/></shortcuts>",
        "<shortcuts><type>3</type><index>0</index><path>/x</path><path>FILE</path><text/><modifier/>"
        "<virtualKeyCode/><hotkeyId/></shortcuts>",
        "<shortcuts><type> 1</type><index>0</index><path>/x</path><path>FILE</path><text/><modifier/>"
        "<virtualKeyCode/><hotkeyId/></shortcuts>",
        "<shortcuts/>", "<shortcuts>text only</shortcuts>",
        "<tabPageTitle><index>10</index><title>x</title></tabPageTitle>",
        "<tabPageTitle><index>-1</index><title>x</title></tabPageTitle>",
        "<tabPageTitle><index>0</index></tabPageTitle>",
        "<hotkey><name>hotkey_modifiers</name></hotkey>",
        "<option><name>option_autoSave</name></option>",
        "<Shortcuts><type>1</type><index>0</index><path>/x</path><path>FILE</path><text/><modifier/>"
        "<virtualKeyCode/><hotkeyId/></Shortcuts>",
        "<shortcuts><buttonName>bt1</buttonName><path>/x</path></shortcuts>",
        "<shortcuts><buttonName>btF0</buttonName><path>/x</path></shortcuts>",
        "<shortcuts><buttonName>btF13</buttonName><path>/x</path></shortcuts>",
        "<shortcuts><buttonName>btF-2147483648</buttonName><path>/x</path></shortcuts>",
        "<shortcuts><buttonName>btX81</buttonName><path>/x</path></shortcuts>",
        "<shortcuts><buttonName>bt2113</buttonName><path>/x</path></shortcuts>",  // "q" labels no slot
        "<shortcuts><buttonName>bt</buttonName><path>/x</path></shortcuts>",
    };
    // Comparing every part of the board with the defaults also shows a record that landed in the
    // wrong place, not just one that was accepted.
    const Board defaults = DefaultBoard();
    for (const std::string& record : records) {
        Seen target;
        const Board board = Read(Wrap(record), target);
        EXPECT_EQ(board.functionRow, defaults.functionRow) << record;
        EXPECT_EQ(board.grid, defaults.grid) << record;
        EXPECT_EQ(board.pageTitles, defaults.pageTitles) << record;
        EXPECT_EQ(board.callUpHotkey, defaults.callUpHotkey) << record;
        EXPECT_EQ(board.options, defaults.options) << record;
        EXPECT_TRUE(target.hotkeys.empty()) << record;
    }
}

TEST(ReadBoard, TabTitlesAreReadByTheirIndex) {
    Board old = DefaultBoard();
    old.pageTitles[4] = "Old";
    old.pageTitles[5] = "Kept";
    Seen target;
    // The records are out of order and leave pages out, so a reader that went by position instead
    // of index would put the titles on the wrong pages.
    const Board board = Read(Wrap("<tabPageTitle><index>9</index><title>Misc</title></tabPageTitle>"
                                  "<tabPageTitle><index>2</index><title>Games</title></tabPageTitle>"
                                  "<tabPageTitle><index>4</index><title/></tabPageTitle>"),
                             target, old);
    EXPECT_EQ(board.pageTitles[9], "Misc");
    EXPECT_EQ(board.pageTitles[2], "Games");
    EXPECT_EQ(board.pageTitles[4], "");      // an empty title in the file empties it
    EXPECT_EQ(board.pageTitles[5], "Kept");  // a page the file does not name keeps its title
}

// Older records name a button instead of giving type and index, and they carry no kind. The kind
// is taken from the disk, which is why a real folder is made first.
TEST(ReadBoard, OlderLayoutByButtonName) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "Games");
    const std::string folder = dir / "Games";
    // A grid name is "bt", one digit for the page and the character code of the key. "bt281" is
    // page 2 and code 81, Q, so slot 0; in "bt047" the digit 0 stands for page 10 and 47 is the
    // slash, slot 33. "btF12" is the last cell of the function row.
    const Board board = Read(Wrap(
        "<shortcuts><buttonName>bt281</buttonName><path>C:\\x\\y.txt</path><text/></shortcuts>"
        "<shortcuts><buttonName>btF12</buttonName><path>/usr/bin/true</path><text>真</text></shortcuts>"
        "<shortcuts><buttonName>bt047</buttonName><path>" + folder + "</path></shortcuts>"
        "<shortcuts><buttonName>bt939</buttonName></shortcuts>"));
    // Without a title, the cell takes the file name less its extension, here "y", even from a path
    // with backslashes. Nothing is on this disk at that path, so the kind falls back to FILE.
    EXPECT_EQ(board.GridCell(2, 0), (Cell{"C:\\x\\y.txt", "FILE", "y", {0, 0}, 0}));
    EXPECT_EQ(board.functionRow[11], (Cell{"/usr/bin/true", "FILE", "真", {0, 0}, 0}));
    EXPECT_EQ(board.GridCell(10, 33), (Cell{folder, "FOLDER", "Games", {0, 0}, 0}));
    EXPECT_EQ(board.GridCell(9, 22).kind, "FILE");  // "'" with neither path nor title
    EXPECT_FALSE(board.GridCell(9, 22).InUse());
}

// An older record says nothing about a hotkey, so path, kind and title are replaced while the
// cell's key and id stay. As no hotkey was read, none is reported either.
TEST(ReadBoard, OlderLayoutKeepsTheCellsHotkey) {
    Board board = DefaultBoard();
    board.functionRow[0] = {"/old", "FILE", "old", {65, 2}, 1000};
    Seen target;
    board = Read(Wrap("<shortcuts><buttonName>btF1</buttonName><path>/new</path><text>new</text></shortcuts>"),
                 target, board);
    EXPECT_TRUE(target.hotkeys.empty());
    EXPECT_EQ(board.functionRow[0], (Cell{"/new", "FILE", "new", {65, 2}, 1000}));
}

TEST(ReadBoard, HandIndentedFileWithCommentsAndUnknownElements) {
    // The root may have any name, and comments, unknown elements and the indentation between
    // children are passed over. A hotkey element with an unknown name must not reach the call-up
    // hotkey.
    const Board board = Read(
        "<?xml version=\"1.0\"?>\n<Anything>\n  <!-- mine -->\n  <unknown><a/></unknown>\n"
        "  <shortcuts>\n    <type>1</type>\n    <index>5</index>\n    <path>/bin/ls</path>\n"
        "    <path>FILE</path>\n    <text>ls</text>\n    <modifier>0</modifier>\n"
        "    <virtualKeyCode>0</virtualKeyCode>\n    <hotkeyId>0</hotkeyId>\n  </shortcuts>\n"
        "  <hotkey><name>unknown</name><value>1</value></hotkey>\n</Anything>\n");
    EXPECT_EQ(board.functionRow[5], (Cell{"/bin/ls", "FILE", "ls", {0, 0}, 0}));
    EXPECT_EQ(board.callUpHotkey, kDefaultCallUpHotkey);
}

TEST(ReadBoard, UnreadableDocumentsChangeNothingAndSayWhy) {
    // The last document breaks off inside a record: the whole text has to parse before the board
    // is touched, or a truncated file would leave it half changed.
    const char* documents[] = {"", "   ", "<NewDataSet>", "<!-- only a comment -->", "<a></b>", "not xml at all",
                               "<NewDataSet><shortcuts><type>1</type>"};
    for (const char* document : documents) {
        Board board = DefaultBoard();
        board.functionRow[1].path = "/kept";
        const BoardRead read = BoardFile::ApplyDocument(document, board);
        EXPECT_FALSE(read.result.ok) << document;
        // The message names the board file, so whoever sees it knows which file could not be read.
        EXPECT_NE(read.result.error.find("shortcuts.xml"), std::string::npos) << read.result.error;
        EXPECT_EQ(board.functionRow[1].path, "/kept");
        EXPECT_TRUE(read.hotkeys.empty());
    }
}

TEST(WriteBoard, WritesAFileThatReadsBack) {
    TempDir dir;
    Board board = DefaultBoard();
    // The id fits the cell: 2000 + 3 * 100 + 7 for page 4, slot 7.
    board.GridCell(4, 7) = {"/bin/echo", "FILE", "echo", {0x45, 3}, 2307};
    ASSERT_TRUE(BoardFile::Write(board, dir / kBoardFileName).ok);

    Board again = DefaultBoard();
    // The name is spelt out here while the write used the constant, which pins the file's name as
    // well.
    ASSERT_TRUE(BoardFile::Read(dir / "shortcuts.xml", again).result.ok);
    EXPECT_EQ(again.GridCell(4, 7), board.GridCell(4, 7));
    // A missing file is a failed read, not an empty board.
    EXPECT_FALSE(BoardFile::Read(dir / "missing.xml", again).result.ok);
}

// Escaped, a board read from a 1 MB file can grow past what the reader takes:
// it is never written, and the file on disk stays as it was.
TEST(WriteBoard, ABoardTheReaderWouldRefuseIsNotWritten) {
    TempDir dir;
    Board board = DefaultBoard();
    board.GridCell(1, 0) = {"/small", "FILE", "small", {0, 0}, 0};
    ASSERT_TRUE(BoardFile::Write(board, dir / kBoardFileName).ok);
    const std::string before = ReadText(dir / kBoardFileName);
    // The 33 cells hold 130,000 ampersands each, and each is five bytes once escaped: about 21
    // million bytes, far over the limit of 4 MB.
    for (int slot = 1; slot < kSlotsPerPage; ++slot)
        board.GridCell(1, slot) = {"/" + std::string(130000, '&'), "FILE", "amp", {0, 0}, 0};  // &amp; each
    const IoResult written = BoardFile::Write(board, dir / kBoardFileName);
    EXPECT_FALSE(written.ok);
    EXPECT_NE(written.error.find("4 MB"), std::string::npos) << written.error;
    // The size has to be checked before the existing file is opened for writing, or the refused
    // save would already have emptied it.
    EXPECT_EQ(ReadText(dir / kBoardFileName), before);
}
