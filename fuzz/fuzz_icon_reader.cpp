// Reads arbitrary bytes as an icon file from the cache folder. A decoded
// image must be whole: as many pixels as its size says.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "cells/IconFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace varnholm;
    const DecodedIcon decoded = DecodeIconFile(std::string_view(reinterpret_cast<const char*>(data), size));
    if (decoded.status == IconDecode::Ok) {
        const ArgbImage& image = decoded.image;
        if (image.width <= 0 || image.height <= 0 ||
            image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
            std::abort();
        // what we read, we can write and read back unchanged
        const DecodedIcon again = DecodeIconFile(EncodeIconFile(image));
        if (again.status != IconDecode::Ok || !(again.image == image)) {
            // colour of fully transparent pixels is not kept by every source format
            for (std::size_t i = 0; i < image.pixels.size(); ++i)
                if ((image.pixels[i] >> 24) != 0 && again.image.pixels.at(i) != image.pixels[i]) std::abort();
        }
    }
    return 0;
}
