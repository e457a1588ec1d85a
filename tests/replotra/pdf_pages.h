/*
 * The helpers run the tools through RunCommand or std::system and parse their text or PPM output.
 * A failure never throws from here: it gives the default values instead (pages -1, an empty
 * string, an empty raster), and the tests check for those.
 */
#pragma once
// Looks at PDF files the way a reader outside the program does, with
// poppler's tools: the page count and size (pdfinfo), the text (pdftotext)
// and the pixels of a page (pdftoppm).

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace velmora::test {

struct PdfInfo {
    int pages = -1;  // -1: pdfinfo could not read the file
    double width = 0;  // points
    double height = 0;
};

// Reads the command's standard output to the end. The exit status is ignored, and a failed popen
// gives an empty string.
inline std::string RunCommand(const std::string& command) {
    std::string out;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

inline PdfInfo ReadPdfInfo(const std::string& pdf) {
    PdfInfo info;
    const std::string out = RunCommand("pdfinfo '" + pdf + "' 2>/dev/null");
    const auto pages = out.find("Pages:");
    if (pages == std::string::npos) return info;
    // The 6 skips the text "Pages:"; std::stoi then skips the spaces before the number.
    info.pages = std::stoi(out.substr(pages + 6));
    const auto size = out.find("Page size:");
    // If the line does not match, sscanf leaves width and height at 0.
    if (size != std::string::npos) std::sscanf(out.c_str() + size, "Page size: %lf x %lf", &info.width, &info.height);
    return info;
}

inline std::string PdfText(const std::string& pdf, int page) {
    const std::string p = std::to_string(page);
    // The output file "-" sends the text to standard output; -f and -l with the same number limit
    // it to that one page.
    return RunCommand("pdftotext -f " + p + " -l " + p + " -layout '" + pdf + "' - 2>/dev/null");
}

struct Raster {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    struct Pixel {
        int r, g, b;
    };
    // Rows are stored top to bottom, 3 bytes a pixel; x and y must lie inside the raster.
    Pixel At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    bool Blue(int x, int y) const {
        const Pixel p = At(x, y);
        return p.b > 150 && p.r < 110 && p.g < 110;
    }
    bool Dark(int x, int y) const {
        const Pixel p = At(x, y);
        return p.r < 80 && p.g < 80 && p.b < 80;
    }
};

// Page `page` (from 1) at `dpi`; an empty raster when it could not be made.
inline Raster RenderPdfPage(const std::string& pdf, int page, int dpi, const std::string& prefix) {
    Raster raster;
    const std::string p = std::to_string(page);
    const std::string command = "pdftoppm -r " + std::to_string(dpi) + " -f " + p + " -l " + p +
                                " -singlefile '" + pdf + "' '" + prefix + "' 2>/dev/null";
    // -singlefile makes pdftoppm write prefix.ppm with no page number in the name, which is the
    // file opened next.
    if (std::system(command.c_str()) != 0) return raster;
    std::FILE* file = std::fopen((prefix + ".ppm").c_str(), "rb");
    if (!file) return raster;
    int maxValue = 0;
    // A maximum of 255 means one byte a channel, the only form read here.
    if (std::fscanf(file, "P6 %d %d %d", &raster.width, &raster.height, &maxValue) == 3 && maxValue == 255) {
        // Skips the single whitespace byte between the header and the binary pixels.
        std::fgetc(file);
        raster.rgb.resize(static_cast<std::size_t>(raster.width) * static_cast<std::size_t>(raster.height) * 3);
        if (std::fread(raster.rgb.data(), 1, raster.rgb.size(), file) != raster.rgb.size()) raster = Raster{};
    } else {
        raster = Raster{};
    }
    std::fclose(file);
    return raster;
}

}  // namespace velmora::test
