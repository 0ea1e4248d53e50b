/*
 * Pins down the text helpers with tables of input and expected result: decimal parsing, titles and
 * folders taken from paths, and offsets into UTF-8. The helpers are called directly and share no
 * state, so each row stands alone. Bad numbers yield a value instead of an error, and backslashes
 * separate names only in Windows-style paths.
 */
#include <gtest/gtest.h>

#include "common/Text.h"

using namespace varnholm;

TEST(ParseDecimal, FollowsTheClassicConversion) {
    struct Case { const char* text; std::int32_t value; };
    // Reading stops at the first character that does not fit, and values out of range clamp to the
    // nearest limit instead of wrapping.
    const Case cases[] = {
        {"0", 0}, {"42", 42}, {"  \t12abc", 12}, {"+7", 7}, {"-5", -5}, {"", 0}, {"abc", 0},
        {"- 5", 0}, {"1 2", 1}, {"007", 7}, {"2147483647", 2147483647}, {"99999999999999999999", 2147483647},
        {"-2147483648", -2147483647 - 1}, {"-99999999999", -2147483647 - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseDecimal(c.text), c.value) << '"' << c.text << '"';
}

TEST(ParseDecimal, Low16KeepsTheLowBits) {
    // Unlike the clamping above, this wraps: 70000 gives 4464.
    EXPECT_EQ(ParseLow16("70000"), 70000 - 65536);
    EXPECT_EQ(ParseLow16("-1"), 0xFFFF);
    EXPECT_EQ(ParseLow16("65535"), 0xFFFF);
}

TEST(TitleFromPath, TakesTheLastNameWithoutItsExtension) {
    struct Case { const char* path; const char* title; };
    const Case cases[] = {
        {"C:\\Games\\chess.exe", "chess"}, {"D:\\a\\report.2012.doc", "report.2012"},
        {"/home/u/notes.txt", "notes"}, {"/usr/bin/gedit", "gedit"}, {"plain", "plain"},
        {"C:\\dir.v2\\noext", "noext"}, {"/home/u/.bashrc", ""}, {"", ""},
        {"https://example.org/index.html", "index"},
        // On Linux "\\" is a character of a name, not a separator.
        {"/home/u/a\\b.txt", "a\\b"}, {"a\\b.txt", "a\\b"}, {"\\\\server\\share\\x.doc", "x"},
    };
    for (const Case& c : cases) EXPECT_EQ(TitleFromPath(c.path), c.title) << c.path;
}

TEST(FolderOf, OnlyWindowsPathsSplitAtBackslashes) {
    struct Case { const char* path; const char* folder; };
    // A root keeps its separator, since "C:" alone would not name the root folder.
    const Case cases[] = {
        {"/home/u/notes/a\\b.txt", "/home/u/notes"}, {"/run.sh", "/"}, {"/opt/tools/run.sh", "/opt/tools"},
        {"C:\\Games\\chess.exe", "C:\\Games"}, {"C:\\chess.exe", "C:\\"}, {"d:/x/y.txt", "d:/x"},
        {"a\\b.txt", ""}, {"notes", ""}, {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
}

TEST(Utf8Offset, CountsCodePointsNotBytes) {
    EXPECT_EQ(Utf8Offset("bt281", 2), 2u);
    // Each of the two characters takes three bytes, hence 6.
    EXPECT_EQ(Utf8Offset("按钮281", 2), 6u);
    EXPECT_EQ(Utf8Offset("b", 2), std::string::npos);
}
