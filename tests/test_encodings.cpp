// Settings files in the encodings people hand over, through varnholm-files:
// each is read as it says it is, refused when it is not valid in it, and
// always written back as UTF-8 that a strict parser takes.
#include <gtest/gtest.h>
#include <iconv.h>

#include <sstream>

#include "BoardTestSupport.h"
#include "StrictXml.h"
#include "files/FilesCommand.h"
#include "settings/Encoding.h"

using namespace varnholm;
using namespace varnholm::testing;

namespace {

// Turns a board into UTF-8 text, re-encodes it with iconv and runs the files command on it inside
// the test process. Declared puts an XML declaration before the text and Encode then converts both
// together, so the declaration is in the file's own encoding. Files gives back the exit code and
// both streams, which the tests compare with the run on a plain UTF-8 copy, or search for the
// reason of a refusal. The last two tests cover characters that XML forbids and the offsets
// FirstInvalidUtf8 returns.
std::string Encode(const std::string& utf8, const char* to) {
    iconv_t cd = iconv_open(to, "UTF-8");
    // Room for the longest result: "<a>" gets 3 * 4 + 8 = 20 bytes and needs 6 as UTF-16LE.
    std::string out(utf8.size() * 4 + 8, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size(), outLeft = out.size();
    char* o = out.data();
    const std::size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    // iconv returns -1 when a character has no place in the target, which would make the fixture
    // itself wrong. ASSERT cannot stand here because the function returns a value.
    EXPECT_NE(r, static_cast<std::size_t>(-1)) << to;
    // outLeft counts the unused bytes; without the cut, the text would end in NULs.
    out.resize(out.size() - outLeft);
    return out;
}

std::string Declared(const std::string& encoding) {
    return std::string("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>\n";
}

struct CommandRun {
    int code;
    std::string out, err;
};

CommandRun Files(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = RunFilesCommand(args, out, err);
    return {code, out.str(), err.str()};
}

// The title goes into both the cell and the page title, so non-ASCII text stands in several places
// of the document.
std::string BoardText(const std::string& title, const std::string& path) {
    Board board = DefaultBoard();
    board.GridCell(1, 0) = {path, "FILE", title, {'A', 6}, 2000};
    board.pageTitles[0] = title;
    return BoardFile::Document(board);
}

}  // namespace

TEST(Encodings, EachFileIsReadAsItSaysAndWrittenBackAsUtf8) {
    TempDir dir;
    const std::string simplified = BoardText("记事本", "/home/用户/文档/笔记.txt");
    const std::string traditional = BoardText("記事本", "/home/用戶/文件/筆記.txt");
    const std::string latin = BoardText("café", "/home/zoë/naïve.txt");
    struct Case { const char* name; std::string bytes; const std::string& same; };
    // The UTF-16LE and UTF-16BE converters write no byte order mark, so two cases insert it after
    // encoding. The last case has neither mark nor declaration, so only its bytes tell what it is.
    const Case cases[] = {
        {"utf8", simplified, simplified},
        {"utf8-bom", "\xEF\xBB\xBF" + simplified, simplified},
        {"utf8-declared", Declared("UTF-8") + simplified, simplified},
        {"gbk", Encode(Declared("GBK") + simplified, "GBK"), simplified},
        {"gb2312-lower", Encode(Declared("gb2312") + simplified, "GB2312"), simplified},
        {"gb18030", Encode(Declared("GB18030") + simplified, "GB18030"), simplified},
        {"big5", Encode(Declared("Big5") + traditional, "BIG5"), traditional},
        {"latin1", Encode(Declared("ISO-8859-1") + latin, "ISO-8859-1"), latin},
        {"utf16le-bom", Encode(Declared("UTF-16") + simplified, "UTF-16LE").insert(0, "\xFF\xFE"), simplified},
        {"utf16be-bom", Encode(Declared("UTF-16") + simplified, "UTF-16BE").insert(0, "\xFE\xFF"), simplified},
        {"utf16le-no-bom", Encode(simplified, "UTF-16LE"), simplified},
    };
    for (const Case& c : cases) {
        const std::string in = dir / (std::string(c.name) + ".xml");
        const std::string reference = dir / (std::string(c.name) + ".ref.xml");
        const std::string out = dir / (std::string(c.name) + ".out.xml");
        WriteText(in, c.bytes);
        WriteText(reference, c.same);
        const CommandRun read = Files({"dump-board", in});
        ASSERT_EQ(read.code, 0) << c.name << ": " << read.err;
        // The dump must equal that of the UTF-8 reference, so the input's encoding leaves no trace
        // in it.
        EXPECT_EQ(read.out, Files({"dump-board", reference}).out) << c.name;
        ASSERT_EQ(Files({"write-board", in, out}).code, 0) << c.name;
        const std::string written = ReadText(out);
        // Byte for byte: a declaration in the input is not carried over.
        EXPECT_EQ(written, c.same) << c.name << ": written as UTF-8 without a declaration";
        EXPECT_TRUE(StrictlyWellFormed(written)) << c.name;
    }
}

TEST(Encodings, AFileNotValidInItsEncodingIsRefusedWithTheReason) {
    TempDir dir;
    const std::string simplified = BoardText("记事本", "/home/用户/笔记.txt");
    struct Case { const char* name; std::string bytes; const char* reason; };
    // Each reason is a part of the message to look for. A lone 0x81 begins a two-byte character
    // that never ends, and "<" adds an odd byte to UTF-16. The suffix //TRANSLIT would ask iconv
    // to approximate characters instead of failing.
    const Case cases[] = {
        {"gbk-undeclared", Encode(simplified, "GBK"), "不是有效的 UTF-8"},
        {"gbk-cut", Encode(Declared("GBK") + simplified, "GBK") + "\x81", "不是有效的 GB18030"},
        {"unknown", Declared("KLINGON-8") + simplified, "KLINGON-8"},
        {"utf16-odd", Encode(simplified, "UTF-16LE") + "<", "UTF-16LE"},
        // A crafted name of half a megabyte took iconv half a minute; no real name is that long.
        {"huge-name", Declared(std::string(512 * 1024, 'A')) + simplified, "编码名称无效"},
        {"odd-name", Declared("GBK//TRANSLIT") + simplified, "编码名称无效"},
    };
    for (const Case& c : cases) {
        const std::string in = dir / (std::string(c.name) + ".xml");
        WriteText(in, c.bytes);
        const CommandRun read = Files({"dump-board", in});
        EXPECT_EQ(read.code, 2) << c.name;
        // Nothing may be printed before the refusal, not even the part that could be read.
        EXPECT_TRUE(read.out.empty()) << c.name;
        EXPECT_NE(read.err.find(c.reason), std::string::npos) << c.name << ": " << read.err;
        EXPECT_NE(read.err.find(in), std::string::npos) << c.name << ": " << read.err;
    }
}

TEST(Encodings, ControlCharactersAndBadBytesNeverReachTheWrittenFile) {
    TempDir dir;
    // XML 1.0 forbids U+0001 and U+001B even as references; the file is still read.
    WriteText(dir / "in.xml",
              "<NewDataSet><shortcuts><type>1</type><index>0</index><path>/bin/true</path><path>FILE</path>"
              "<text>a&#1;b&#x1B;c</text><modifier>0</modifier><virtualKeyCode>0</virtualKeyCode>"
              "<hotkeyId>0</hotkeyId></shortcuts></NewDataSet>");
    ASSERT_EQ(Files({"write-board", dir / "in.xml", dir / "out.xml"}).code, 0);
    const std::string written = ReadText(dir / "out.xml");
    EXPECT_TRUE(StrictlyWellFormed(written));
    // EF BF BD is U+FFFD, one for each forbidden character. The literals are split because "b" and
    // "c" are hex digits and would be taken into the escape before them.
    EXPECT_NE(written.find("<text>a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c</text>"), std::string::npos) << written;
    // written once more, nothing changes
    ASSERT_EQ(Files({"write-board", dir / "out.xml", dir / "again.xml"}).code, 0);
    EXPECT_EQ(ReadText(dir / "again.xml"), written);
}

TEST(Encodings, TheDecoderSaysWhereUtf8GoesWrong) {
    EXPECT_EQ(FirstInvalidUtf8("plain 中文"), std::string::npos);
    EXPECT_EQ(FirstInvalidUtf8("ab\xC0\xAF"), 2u);  // an overlong "/"
    // The first two bytes of a three-byte character: the offset is that of its lead byte, not of
    // the place where the third is missing.
    EXPECT_EQ(FirstInvalidUtf8("\xE4\xB8"), 0u);
}
