// RGBA pixel images and PNG files: screenshots and render-test pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Four bytes a pixel, rows from the top of the picture down.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    RgbaImage() = default;
    RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    const std::uint8_t* At(int x, int y) const {
        return &pixels[(static_cast<size_t>(y) * width + x) * 4];
    }
    // Reverses the row order (GL reads rows from the bottom up).
    void FlipRows();
};

// Writes the picture as a PNG; false with a reason when the file cannot be written.
bool WritePng(const std::string& path, const RgbaImage& image, std::string* error = nullptr);
