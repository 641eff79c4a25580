/*
 * Reverses image rows in place and encodes images as PNG into a stream it opens itself, which
 * stb_image_write reaches through a callback because its own file output is compiled out. A file
 * that could not be completed is removed again.
 */
#include "platform/backends/gl/png_writer.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

#include <cstdio>

// Swaps rows from the outside in: of 5 rows, 0 goes with 4 and 1 with 3, and the middle one stays.
void RgbaImage::FlipRows() {
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(pixels.begin() + static_cast<long>(y * row),
                         pixels.begin() + static_cast<long>((y + 1) * row),
                         pixels.begin() + static_cast<long>((height - 1 - y) * row));
}

namespace {
// The callback cannot return a failure. A short write sets the stream's error flag, which WritePng
// reads afterwards.
void AppendToFile(void* context, void* data, int size) {
    auto* file = static_cast<std::FILE*>(context);
    std::fwrite(data, 1, static_cast<size_t>(size), file);
}
} // namespace

bool WritePng(const std::string& path, const RgbaImage& image, std::string* error) {
    if (image.empty() ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        if (error) *error = "no picture to write";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    const int ok = stbi_write_png_to_func(AppendToFile, file, image.width, image.height, 4,
                                          image.pixels.data(), image.width * 4);
    // Buffered bytes may fail to reach the disk as late as the flush or the close, so both results
    // count. The close stands on its own line so that it runs whatever came before.
    const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
    const bool closed = std::fclose(file) == 0;
    if (!ok || !flushed || !closed) {
        if (error) *error = "cannot write " + path + " (disk full?)";
        std::remove(path.c_str());
        return false;
    }
    return true;
}
