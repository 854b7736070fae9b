// Reading a report's PDF back through the PDF utilities: its page count, a page's text, the
// words of each line, and a page rendered as an image.
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/testkit.h"

namespace pdf_reading {

inline long pages(const std::string& pdf) {
    const auto r = testkit::run_command("pdfinfo " + testkit::shell_word(pdf));
    const auto at = r.out.find("Pages:");
    if (r.status != 0 || at == std::string::npos) return -1;
    return std::stol(r.out.substr(at + 6));
}

// One page's text as the layout reading gives it.
inline std::string text(const std::string& pdf, long page) {
    const std::string n = std::to_string(page);
    return testkit::run_command("pdftotext -layout -f " + n + " -l " + n + " " +
                                testkit::shell_word(pdf) + " -")
        .out;
}

// The words of each line that holds any (runs of blanks do not count).
inline std::vector<std::vector<std::string>> line_words(const std::string& text) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (!w.empty()) lines.push_back(std::move(w));
    }
    return lines;
}

// A page rendered at 50 dots per inch in grey: its size and its pixels, row by row.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    // Pixels darker than half grey in the rectangle (in dots from the corner).
    long dark(int x0, int y0, int x1, int y1) const {
        long n = 0;
        for (int y = y0; y < y1 && y < height; ++y)
            for (int x = x0; x < x1 && x < width; ++x)
                if (pixels[static_cast<std::size_t>(y * width + x)] < 128) ++n;
        return n;
    }
};

inline Image render(const std::string& pdf, const std::string& stem, long page = 1) {
    const std::string n = std::to_string(page);
    Image img;
    testkit::run_command("pdftoppm -gray -r 50 -f " + n + " -l " + n + " -singlefile " +
                         testkit::shell_word(pdf) + " " + testkit::shell_word(stem));
    std::ifstream in(stem + ".pgm", std::ios::binary);
    std::string magic;
    int max = 0;
    in >> magic >> img.width >> img.height >> max;
    in.get();
    img.pixels.resize(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height));
    in.read(reinterpret_cast<char*>(img.pixels.data()),
            static_cast<std::streamsize>(img.pixels.size()));
    return img;
}

// The width and height a PNG file states.
inline std::pair<int, int> png_size(const std::string& png) {
    std::ifstream in(png, std::ios::binary);
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    const auto be = [&h](int at) {
        return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3];
    };
    return {be(16), be(20)};
}

}  // namespace pdf_reading
