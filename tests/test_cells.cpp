/*
 * Checks what a cell shows and stores: shortened titles, image and caption rectangles, icon files
 * in the ICO layout, and cache names built from a cell's position. All cases but the last compare
 * function results with fixed values and touch no files. The icon cases make their bytes in
 * memory, either by encoding a generated sample or by hand, and then decode them. The last case
 * needs a board and a temporary folder, because moving a cell also deletes cached icons.
 */
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "cells/ButtonGeometry.h"
#include "cells/CellCommands.h"
#include "cells/IconFile.h"
#include "cells/TitleRules.h"

using namespace varnholm;
using namespace varnholm::testing;

// Two rules act in turn. A title of at most 10 UTF-16 units stays whole. A longer one is cut to a
// width of 10, where a wide unit counts two, and gets "..". So "中文abcdefghi" has 11 units and
// keeps 2 + 2 + 6 = 10 columns, "中文abcdef".
TEST(ShortenTitle, CountsUtf16UnitsAndWideCharactersDouble) {
    struct Case { const char* title; const char* caption; };
    const Case cases[] = {
        {"", ""},
        {"abcdefghij", "abcdefghij"},
        {"abcdefghijk", "abcdefghij.."},
        {"abcdefghijkl", "abcdefghij.."},
        {"六个中文字符", "六个中文字符"},                  // 6 units: whole, however wide
        {"十个中文字符十个中文", "十个中文字符十个中文"},  // exactly 10
        {"十一个中文字符十一个中", "十一个中文.."},        // 11 Chinese keep 5
        {"中文abcdefghi", "中文abcdef.."},                // 2 Chinese + 9 ASCII
        {"a中b文c字d符e号f", "a中b文c字d.."},
        {"😀😀😀😀😀😀", "😀😀.."},  // pairs count two units each and are never split
    };
    for (const Case& c : cases) EXPECT_EQ(ShortenTitle(c.title), c.caption) << c.title;
}

TEST(ShortenTitle, TooltipHasTitleThenTarget) {
    EXPECT_EQ(CellTooltip("记事本", "/usr/bin/gedit"), "记事本\n/usr/bin/gedit");
}

TEST(ButtonGeometry, ImageAboveCaptionOrCentredWithout) {
    const Rect item{0, 0, 70, 60};
    // The first flag means there is no caption, the second that the button is pressed. Across, the
    // image is centred: (70 - 32) / 2 = 19.
    ImagePlacement withCaption = PlaceImage(item, 32, 32, false, false);
    EXPECT_EQ(withCaption.image.left, 19);
    EXPECT_EQ(withCaption.image.top, 3);
    EXPECT_EQ(withCaption.captionArea, (Rect{0, 32, 70, 60}));

    // Without a caption the image is centred downwards too: (60 - 32) / 2 = 14, and the whole item
    // becomes the caption area.
    ImagePlacement alone = PlaceImage(item, 32, 32, true, false);
    EXPECT_EQ(alone.image.left, 19);
    EXPECT_EQ(alone.image.top, 14);
    EXPECT_EQ(alone.captionArea, item);

    // Pressing moves the image one pixel right and down.
    ImagePlacement pressed = PlaceImage(item, 32, 32, false, true);
    EXPECT_EQ(pressed.image.left, 20);
    EXPECT_EQ(pressed.image.top, 4);
    EXPECT_EQ(pressed.captionArea, withCaption.captionArea);  // the caption shifts when it is drawn

    // an image wider than the button moves left; truncation is toward zero
    EXPECT_EQ(PlaceImage(Rect{0, 0, 47, 40}, 48, 48, false, false).image.left, 0);
    // (45 - 48) / 2 is -1.5, which integer division makes -1; rounding down would give -2.
    EXPECT_EQ(PlaceImage(Rect{0, 0, 45, 40}, 48, 48, false, false).image.left, -1);
}

TEST(ButtonGeometry, CaptionBlockCentredInItsArea) {
    const Rect area{0, 32, 70, 60};
    // The area is 70 wide and 28 high, so a 40 x 14 block starts at 0 + 30 / 2 = 15 and 32 + 14 /
    // 2 = 39. Odd remainders are cut: for 41 x 15 the offsets are 29 / 2 = 14 and 13 / 2 = 6,
    // giving 14 and 38. Pressed adds one to each edge.
    EXPECT_EQ(PlaceCaption(area, 40, 14, false), (Rect{15, 39, 55, 53}));
    EXPECT_EQ(PlaceCaption(area, 40, 14, true), (Rect{16, 40, 56, 54}));
    EXPECT_EQ(PlaceCaption(area, 41, 15, false), (Rect{14, 38, 55, 53}));
}

namespace {

// Reads four bytes, lowest first. The cast to unsigned char keeps bytes of 0x80 and above from
// being sign-extended into the higher bits. The caller must make sure that at + 3 is inside the
// string.
std::uint32_t Le32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

// Puts x into red and y into green, so a flipped or shifted image cannot compare equal by
// accident. Every fifth diagonal is fully transparent, stored as 0. Sides must stay at 256 or less
// for the coordinates to fit their bytes.
ArgbImage Sample(int w, int h) {
    ArgbImage image{w, h, std::vector<std::uint32_t>(std::size_t(w) * h)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.pixels[std::size_t(y) * w + x] = (x + y) % 5 == 0 ? 0 : 0xFF000000u | (x << 16) | (y << 8) | 0x40;
    return image;
}

}  // namespace

TEST(IconFile, CacheLayoutOfA32By32Icon) {
    const std::string file = EncodeIconFile(Sample(32, 32));
    // 22 bytes of directory, 40 of header, 32 * 32 * 4 = 4096 of colour and 32 * 4 = 128 of mask
    // make 4286.
    ASSERT_EQ(file.size(), 4286u);
    const unsigned char expectedHeader[] = {0, 0, 1, 0, 1, 0, 32, 32, 32, 0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < sizeof expectedHeader; ++i)
        EXPECT_EQ(static_cast<unsigned char>(file[i]), expectedHeader[i]) << "byte " << i;
    EXPECT_EQ(Le32(file, 14), 4264u);   // bytes in resource
    EXPECT_EQ(Le32(file, 18), 22u);     // image offset
    EXPECT_EQ(Le32(file, 22), 40u);     // header size
    EXPECT_EQ(Le32(file, 26), 32u);     // width
    // The height counts the colour rows and the mask rows together.
    EXPECT_EQ(Le32(file, 30), 64u);     // height, doubled
    EXPECT_EQ(Le32(file, 34), 0x00200001u);  // planes 1, bit count 32
    EXPECT_EQ(Le32(file, 42), 4096u);   // image size
    // bottom row first: the first colour pixel is (0, 31)
    EXPECT_EQ(Le32(file, 62), Sample(32, 32).pixels[31 * 32]);
    // mask of the bottom row: pixel (x, 31) is transparent when (x + 31) % 5 == 0, first at x = 4
    EXPECT_EQ(static_cast<unsigned char>(file[62 + 4096]), 0x08);
}

TEST(IconFile, ReadsBackWhatItWrites) {
    // The widths test the mask padding, since each row is filled up to 4 bytes: 48 pixels need 6
    // bytes and take 8, 20 pixels need 3 and take 4. The 20 x 7 image also shows up any mix-up of
    // width and height.
    for (auto [w, h] : {std::pair{32, 32}, std::pair{48, 48}, std::pair{16, 16}, std::pair{20, 7}}) {
        const ArgbImage image = Sample(w, h);
        const DecodedIcon decoded = DecodeIconFile(EncodeIconFile(image));
        ASSERT_EQ(decoded.status, IconDecode::Ok) << w;
        EXPECT_EQ(decoded.image, image) << w << "x" << h;
    }
}

TEST(IconFile, ReadsAPalettedIconWithItsMask) {
    // A 2 x 2, 1-bit icon: palette black / white, top-left pixel masked out.
    std::string f("\0\0\1\0\1\0\2\2\2\0\1\0\1\0\0\0\0\0\0\0\0\0", 22);
    // Header 40, palette 2 * 4, two colour rows and two mask rows. A row of two 1-bit pixels still
    // takes 4 bytes, so the total is 64.
    f[14] = static_cast<char>(40 + 8 + 8 + 8);
    f[18] = 22;
    auto put32 = [&f](std::uint32_t v) { for (int i = 0; i < 4; ++i) f += static_cast<char>(v >> (8 * i)); };
    // The height is 4 for an image of 2 rows, again with the mask counted in. 0x00010001 holds one
    // plane and a bit count of 1.
    put32(40); put32(2); put32(4); put32(0x00010001); put32(0); put32(8); put32(0); put32(0); put32(0); put32(0);
    put32(0x000000); put32(0xFFFFFF);  // palette
    // The leftmost pixel is the highest bit of the first byte: 0x40 is 01 in the top two bits, so
    // palette entry 0, then 1.
    put32(0x40);  // bottom row: black, white
    put32(0x80);  // top row: white, black
    put32(0x00);  // mask of the bottom row: nothing
    put32(0x80);  // mask of the top row: the first pixel is transparent
    const DecodedIcon decoded = DecodeIconFile(f);
    ASSERT_EQ(decoded.status, IconDecode::Ok);
    // The result has the top row first. The masked pixel keeps its white colour and loses only its
    // alpha.
    EXPECT_EQ(decoded.image.pixels, (std::vector<std::uint32_t>{0x00FFFFFF, 0xFF000000, 0xFF000000, 0xFFFFFFFF}));
}

TEST(IconFile, HandsPngImagesOnAndRejectsDamage) {
    // The length is given because the text contains zero bytes. The entry names 0x0c = 12 bytes at
    // offset 0x16 = 22, directly behind the directory.
    std::string png("\0\0\1\0\1\0\0\0\0\0\1\0\x20\0\x0c\0\0\0\x16\0\0\0", 22);
    // What follows the signature is not a real PNG, so the decoder must pass the bytes on without
    // reading them as an image.
    png += std::string("\x89PNG\r\n\x1a\nrest", 12);
    const DecodedIcon decoded = DecodeIconFile(png);
    EXPECT_EQ(decoded.status, IconDecode::Png);
    EXPECT_EQ(decoded.png.size(), 12u);

    const std::string good = EncodeIconFile(Sample(32, 32));
    // Empty, cut after the directory header, cut twice inside the colour rows (which run from byte
    // 62 to 4158), and complete but with type 2 instead of 1.
    const std::string damaged[] = {"", good.substr(0, 6), good.substr(0, 100), good.substr(0, 2000),
                                   std::string("\0\0\2\0", 4) + good.substr(4)};
    for (const std::string& bytes : damaged) EXPECT_EQ(DecodeIconFile(bytes).status, IconDecode::Invalid);
}

// An ordinary multi-size .ico whose entries are PNG images named by their side.
std::string MultiSizeIcon(std::initializer_list<int> sides) {
    std::string header("\0\0\1\0", 4);
    header += static_cast<char>(sides.size());
    header += '\0';
    std::string data;
    // Offsets in the entries count from the start of the file, so the header and all entries must
    // be included before the first payload.
    const std::size_t dataStart = 6 + 16 * sides.size();
    for (int side : sides) {
        const std::string payload = std::string("\x89PNG\r\n\x1a\n", 8) + "side" + std::to_string(side);
        const std::uint32_t offset = static_cast<std::uint32_t>(dataStart + data.size());
        const std::uint32_t size = static_cast<std::uint32_t>(payload.size());
        // One byte cannot hold 256, so the format writes it as 0. The fields not set here stay
        // zero.
        char entry[16] = {static_cast<char>(side == 256 ? 0 : side), static_cast<char>(side == 256 ? 0 : side)};
        for (int k = 0; k < 4; ++k) entry[8 + k] = static_cast<char>(size >> (8 * k));
        for (int k = 0; k < 4; ++k) entry[12 + k] = static_cast<char>(offset >> (8 * k));
        header.append(entry, 16);
        data += payload;
    }
    return header + data;
}

TEST(IconFile, AMultiSizeIconGivesItsImageClosestToTheCellsSize) {
    struct Case { std::initializer_list<int> sides; std::string chosen; };
    const Case cases[] = {
        {{16, 32, 48, 256}, "side32"},
        {{256, 64, 16}, "side64"},   // no 32: the smallest larger one
        {{16, 24}, "side24"},        // all smaller: the largest
        {{256}, "side256"},
    };
    for (const Case& c : cases) {
        const std::string bytes = MultiSizeIcon(c.sides);
        const DecodedIcon decoded = DecodeIconFile(bytes);
        ASSERT_EQ(decoded.status, IconDecode::Png);
        // Skips the 8-byte signature, leaving the name that tells which entry was taken.
        EXPECT_EQ(decoded.png.substr(8), c.chosen);
    }
}

// For group 1 the page is left out of the name, so page 7 and position 0 give "fIcon_0.ico". Group
// 2 puts the page before the position.
TEST(IconFile, CacheNamesByPosition) {
    EXPECT_EQ(IconCacheFileName(1, 7, 0), "fIcon_0.ico");
    EXPECT_EQ(IconCacheFileName(1, 1, 11), "fIcon_11.ico");
    EXPECT_EQ(IconCacheFileName(2, 10, 33), "Icon_10_33.ico");
    EXPECT_EQ(IconCacheFileName(2, 2, 12), "Icon_2_12.ico");
}

TEST(CellDrag, MovingACellAcrossPagesTakesItsHotkeyAndDropsIconCaches) {
    TempDir dir;
    const std::string icons = dir.path().string();
    Board board = DefaultBoard();
    board.GridCell(2, 0) = {"/a", "FILE", "a", {65, 2}, 2100};
    board.GridCell(3, 4) = {"/old", "FILE", "old", {66, 3}, 2204};
    WriteText(dir / "Icon_2_0.ico", "x");
    WriteText(dir / "Icon_3_4.ico", "x");
    // Combines the target page with the source position. It belongs to neither cell, so it must
    // survive the move.
    WriteText(dir / "Icon_3_0.ico", "kept");

    // The moved cell replaces the one at the target, including its hotkey and id, and the source
    // is left empty with id 0. The caches of both positions are deleted, as neither matches its
    // cell any longer.
    EXPECT_TRUE(MoveCell(board, icons, {kGridGroup, 0}, {kGridGroup, 4}, 2, 3));
    EXPECT_EQ(board.GridCell(3, 4), (Cell{"/a", "FILE", "a", {65, 2}, 2100}));
    EXPECT_FALSE(board.GridCell(2, 0).InUse());
    EXPECT_EQ(board.GridCell(2, 0).hotkeyId, 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "Icon_2_0.ico"));
    EXPECT_FALSE(std::filesystem::exists(dir / "Icon_3_4.ico"));
    EXPECT_TRUE(std::filesystem::exists(dir / "Icon_3_0.ico"));

    // onto itself: nothing changes
    EXPECT_FALSE(MoveCell(board, icons, {kGridGroup, 4}, {kGridGroup, 4}, 3, 3));
    EXPECT_TRUE(board.GridCell(3, 4).InUse());
    // The function row does not depend on the page, so pages 2 and 5 still name the same cell and
    // nothing moves.
    EXPECT_FALSE(MoveCell(board, icons, {kFunctionRowGroup, 1}, {kFunctionRowGroup, 1}, 2, 5));

    CopyCell(board, icons, {kGridGroup, 4}, {kFunctionRowGroup, 0}, 3, 1);
    EXPECT_EQ(board.functionRow[0], board.GridCell(3, 4));
}

