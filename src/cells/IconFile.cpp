/*
 * Writes an ARGB image as a one-image icon file, and reads icon files by picking the image that
 * best suits a 32 x 32 cell. DecodeIconFile has ChosenImage select an entry from the directory,
 * then passes a PNG on undecoded or lets DecodeBitmap turn a bitmap into pixels. Numbers in the
 * file are little-endian and bitmap rows run from the bottom up, whereas ArgbImage rows run from
 * the top down. When no usable image is found, the result comes back with its initial status.
 */
#include "cells/IconFile.h"

#include <cstring>
#include <optional>

#include "board/Board.h"

namespace varnholm {
namespace {

void Put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Does no bounds check, so the caller must know that all the bytes are there. Bytes 0x20 0x01 give
// 0x0120; the unsigned cast keeps bytes above 0x7F from sign-extending.
std::uint32_t Get(std::string_view b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

// Rows are padded to whole 4-byte units: 33 pixels at 1 bit take 8 bytes, 5 pixels at 24 bits take
// 16.
std::size_t RowBytes(std::uint32_t bits, std::uint32_t width) { return ((bits * width + 31) / 32) * 4; }

// Bounds what a file can make the decoder allocate: at most 1024 x 1024 pixels of 4 bytes.
constexpr int kMaxSide = 1024;

}  // namespace

std::string EncodeIconFile(const ArgbImage& image) {
    const auto w = static_cast<std::uint32_t>(image.width);
    const auto h = static_cast<std::uint32_t>(image.height);
    const std::uint32_t colourBytes = static_cast<std::uint32_t>(RowBytes(32, w) * h);
    const std::uint32_t maskRow = static_cast<std::uint32_t>(RowBytes(1, w));
    const std::uint32_t maskBytes = maskRow * h;
    const std::uint32_t infoSize = 40;

    std::string out;
    // 22 is the 6-byte file header plus one 16-byte directory entry, hence also the offset of the
    // image written below.
    out.reserve(22 + infoSize + colourBytes + maskBytes);
    Put16(out, 0);  // reserved
    Put16(out, 1);  // icon
    Put16(out, 1);  // one image
    // A side of 256 is stored as 0, which ChosenImage reads back as 256.
    out += static_cast<char>(w & 0xFF);
    out += static_cast<char>(h & 0xFF);
    Put16(out, 32);  // colour count and reserved: bit count times planes, as old caches hold it
    Put16(out, 0);   // planes
    Put16(out, 0);   // bit count
    Put32(out, infoSize + colourBytes + maskBytes);
    Put32(out, 22);

    Put32(out, 40);
    Put32(out, w);
    Put32(out, 2 * h);  // colour and mask
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, 0);  // uncompressed
    Put32(out, colourBytes);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);

    // Testing before decrementing visits h - 1 down to 0 and stops; an unsigned row could never
    // fail a test for being below zero.
    for (std::uint32_t row = h; row-- > 0;) {
        for (std::uint32_t x = 0; x < w; ++x) Put32(out, image.pixels[row * w + x]);  // BGRA in memory order
    }
    for (std::uint32_t row = h; row-- > 0;) {
        std::string bits(maskRow, '\0');
        for (std::uint32_t x = 0; x < w; ++x) {
            // The leftmost pixel is the highest bit, so x = 10 sets 0x20 in byte 1. Only fully
            // transparent pixels are masked; partial transparency lives in the alpha channel.
            if ((image.pixels[row * w + x] >> 24) == 0) bits[x / 8] = static_cast<char>(bits[x / 8] | (0x80 >> (x % 8)));
        }
        out += bits;
    }
    return out;
}

namespace {

// The image a cell shows, out of the directory of the file: empty when the directory or the entry is broken.
std::string_view ChosenImage(std::string_view b) {
    if (b.size() < 6 || Get(b, 0, 2) != 0 || Get(b, 2, 2) != 1) return {};
    const std::uint32_t count = Get(b, 4, 2);
    if (count == 0 || b.size() < 6 + 16 * std::size_t{count}) return {};

    // A cell shows 32 x 32: that image, else the smallest larger one, else the
    // largest smaller one. Ties go to the later entry, usually the deeper one.
    const auto rank = [](int side) { return side == 32 ? 0 : side > 32 ? side : 1000 - side; };
    // The start rank is above any real one, so the first entry is always taken. Widths 16, 24, 48
    // and 64 rank 984, 976, 48 and 64, so 48 wins.
    std::size_t best = 0;
    int bestRank = 1 << 20;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t e = 6 + 16 * std::size_t{i};
        const int side = b[e] == 0 ? 256 : static_cast<unsigned char>(b[e]);
        if (rank(side) <= bestRank) {
            bestRank = rank(side);
            best = e;
        }
    }
    const std::size_t size = Get(b, best + 8, 4);
    const std::size_t offset = Get(b, best + 12, 4);
    // Checking the offset first keeps the subtraction from wrapping, and avoids a sum that could
    // overflow.
    if (offset > b.size() || size > b.size() - offset) return {};
    return b.substr(offset, size);
}

// The colours of a bitmap entry, and its transparency from the alpha channel or else the mask.
std::optional<ArgbImage> DecodeBitmap(std::string_view data) {
    // The fixed fields read below all lie within these 40 bytes.
    if (data.size() < 40) return std::nullopt;
    const std::uint32_t headerSize = Get(data, 0, 4);
    const auto width = static_cast<std::int32_t>(Get(data, 4, 4));
    // Counts colour and mask rows together, 64 for an icon 32 high, which is why an odd value is
    // refused.
    const auto doubled = static_cast<std::int32_t>(Get(data, 8, 4));
    const std::uint32_t bits = Get(data, 14, 2);
    const std::uint32_t compression = Get(data, 16, 4);
    std::uint32_t colours = Get(data, 32, 4);
    if (headerSize < 40 || headerSize > data.size() || width <= 0 || width > kMaxSide || doubled <= 0 ||
        doubled > 2 * kMaxSide || doubled % 2 != 0)
        return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;
    if (compression != 0 && !(compression == 3 && bits == 32)) return std::nullopt;
    const auto w = static_cast<std::uint32_t>(width);
    const auto h = static_cast<std::uint32_t>(doubled / 2);

    std::size_t at = headerSize;
    if (compression == 3 && headerSize == 40) at += 12;  // three colour masks follow the header
    std::vector<std::uint32_t> palette;
    if (bits <= 8) {
        // Zero means a full palette, and a larger count is cut to what the bit depth can index, 16
        // for 4 bits.
        if (colours == 0 || colours > (1u << bits)) colours = 1u << bits;
        if (at + 4 * std::size_t{colours} > data.size()) return std::nullopt;
        for (std::uint32_t i = 0; i < colours; ++i) palette.push_back(Get(data, at + 4 * i, 4) & 0xFFFFFF);
        at += 4 * std::size_t{colours};
    }
    const std::size_t colourRow = RowBytes(bits, w);
    const std::size_t maskRow = RowBytes(1, w);
    if (at + colourRow * h > data.size()) return std::nullopt;
    const std::size_t maskAt = at + colourRow * h;
    // A missing or cut-off mask is no error; an image without alpha is then fully opaque.
    const bool hasMask = maskAt + maskRow * h <= data.size();

    ArgbImage image{width, static_cast<int>(h), std::vector<std::uint32_t>(std::size_t{w} * h)};
    bool anyAlpha = false;
    for (std::uint32_t y = 0; y < h; ++y) {
        const std::size_t row = at + colourRow * (h - 1 - y);
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint32_t argb;
            if (bits == 32) {
                argb = Get(data, row + 4 * std::size_t{x}, 4);
                anyAlpha = anyAlpha || (argb >> 24) != 0;
            } else if (bits == 24) {
                argb = 0xFF000000u | Get(data, row + 3 * std::size_t{x}, 3);
            } else {
                const std::size_t bitIndex = std::size_t{x} * bits;
                const unsigned byte = static_cast<unsigned char>(data[row + bitIndex / 8]);
                // Pixels are packed from the high bits down: at 4 bits, x = 5 starts at bit 20, so
                // byte 2 is shifted by 0 and gives its low half.
                const unsigned shift = 8 - bits - bitIndex % 8;
                const unsigned index = (byte >> shift) & ((1u << bits) - 1);
                // An index past a short palette becomes opaque black instead of reading outside
                // the vector.
                argb = 0xFF000000u | (index < palette.size() ? palette[index] : 0);
            }
            image.pixels[std::size_t{y} * w + x] = argb;
        }
    }
    // Images without alpha take their transparency from the mask.
    if (bits < 32 || !anyAlpha) {
        for (std::uint32_t y = 0; y < h; ++y) {
            for (std::uint32_t x = 0; x < w; ++x) {
                std::uint32_t& p = image.pixels[std::size_t{y} * w + x];
                // Opaque first, so a 32-bit image whose alpha is zero throughout doesn't vanish; a
                // set mask bit then clears the alpha but keeps the colour.
                p |= 0xFF000000u;
                if (hasMask) {
                    const unsigned byte = static_cast<unsigned char>(data[maskAt + maskRow * (h - 1 - y) + x / 8]);
                    if (byte & (0x80 >> (x % 8))) p &= 0x00FFFFFFu;
                }
            }
        }
    }
    return image;
}

}  // namespace

DecodedIcon DecodeIconFile(std::string_view b) {
    DecodedIcon result;
    const std::string_view data = ChosenImage(b);
    if (data.empty()) return result;
    if (data.size() >= 8 && data.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) {
        result.status = IconDecode::Png;
        result.png = data;
        return result;
    }
    std::optional<ArgbImage> image = DecodeBitmap(data);
    if (!image) return result;
    result.status = IconDecode::Ok;
    result.image = std::move(*image);
    return result;
}

std::string IconCacheFileName(int cellGroup, int page, int cellIndex) {
    // The page is left out for the function row, so index 4 is "fIcon_4.ico" on any page, while
    // slot 0 of page 3 is "Icon_3_0.ico".
    if (cellGroup == kFunctionRowGroup) return "fIcon_" + std::to_string(cellIndex) + ".ico";
    return "Icon_" + std::to_string(page) + "_" + std::to_string(cellIndex) + ".ico";
}

}  // namespace varnholm
