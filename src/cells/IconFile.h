#pragma once
// The icon cache: one single-image icon file per cell position, in the byte
// layout that older caches hold, and a reader for those files and ordinary
// .ico files.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnholm {

// Straight (not premultiplied) 0xAARRGGBB pixels, top row first.
struct ArgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    friend bool operator==(const ArgbImage&, const ArgbImage&) = default;
};

// A one-image icon file at 32 bits per pixel: file header, directory entry,
// the 40-byte image header with its height doubled, colour rows, mask rows.
std::string EncodeIconFile(const ArgbImage& image);

enum class IconDecode { Ok, Png, Invalid };

struct DecodedIcon {
    IconDecode status = IconDecode::Invalid;
    ArgbImage image;          // when Ok
    std::string_view png;     // the embedded PNG stream, when Png
};

// Reads the largest image of an icon file. Bitmap images of 1, 4, 8, 24 and
// 32 bits are decoded here; a PNG image is handed back for a PNG decoder.
DecodedIcon DecodeIconFile(std::string_view bytes);

// "fIcon_3.ico" for a function-key cell, "Icon_2_12.ico" for page 2, slot 12.
std::string IconCacheFileName(int cellGroup, int page, int cellIndex);

}  // namespace varnholm
