// Packs the screen images written as text under screens/ into their stored
// form and writes them out as C++ (see screens/README.md for the format).
//
//   pack_screens OUTPUT.cpp IMAGE.screen...
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/console/screen_image.h"
#include "platform/cp437.h"
#include "tools/generated_source.h"

namespace {

// Every problem in a screen source is raised as this; main prints it after the file name and exits
// with 1.
struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// id names both the ImageId case and the k-prefixed array in the generated C++, so main rejects a
// repeat.
struct Source {
    std::string id;
    kw::ScreenImage image;
};

// Splits on whitespace and converts each word in the given base. A word with leftover characters,
// or one stoi rejects as invalid or out of range, throws SourceError. For example, "1a 2" gives
// {26, 2} in base 16 but fails on 1a in base 10.
std::vector<int> ParseNumbers(const std::string& text, int base) {
    std::istringstream in(text);
    std::vector<int> out;
    std::string word;
    while (in >> word) {
        std::size_t used = 0;
        int v = 0;
        try {
            v = std::stoi(word, &used, base);
        } catch (const std::logic_error&) {
            used = 0;
        }
        if (used != word.size()) throw SourceError("not a number: " + word);
        out.push_back(v);
    }
    return out;
}

// Strips blanks, tabs and carriage returns from both ends; an all-blank line becomes empty.
std::string Trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// Reads `height` lines of one layer; `lineNo` counts lines for messages.
std::vector<std::string> Layer(std::istream& in, int height, int& lineNo) {
    std::vector<std::string> lines;
    std::string line;
    // Stops at height rows or at end of input; running short throws, so a layer cut off by end of
    // file is caught.
    while (static_cast<int>(lines.size()) < height && std::getline(in, line)) {
        ++lineNo;
        // Dropping a trailing CR lets files with CR LF line ends give the same rows.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    if (static_cast<int>(lines.size()) != height)
        throw SourceError("line " + std::to_string(lineNo) + ": layer has fewer rows than the height");
    return lines;
}

// Reads name: value header lines until characters:, then height character rows, a colours: line
// and height colour rows. After those, only blank lines may follow. Each colour character is
// looked up in keys to give one attribute byte per cell.
Source Parse(std::istream& in) {
    Source src;
    kw::ScreenImage& image = src.image;
    std::map<char, int> keys;
    bool sawPalette = false;
    int lineNo = 0;
    std::string line;
    auto fail = [&](const std::string& what) { throw SourceError("line " + std::to_string(lineNo) + ": " + what); };

    while (std::getline(in, line)) {
        ++lineNo;
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        auto colon = line.find(':');
        if (colon == std::string::npos) fail("expected 'name: value'");
        const std::string name = line.substr(0, colon);
        const std::string value = Trim(line.substr(colon + 1));
        if (name == "image") {
            src.id = value;
        } else if (name == "position" || name == "size") {
            auto v = ParseNumbers(value, 10);
            if (v.size() != 2) fail(name + " takes two numbers");
            if (name == "position") {
                image.row = v[0];
                image.column = v[1];
            } else {
                image.width = v[0];
                image.height = v[1];
            }
        } else if (name == "palette") {
            sawPalette = true;
            // "none" still counts as seen but leaves image.palette empty, which makes keys read as
            // hex attribute bytes.
            if (value == "none") continue;
            auto v = ParseNumbers(value, 16);
            if (v.size() != 20) fail("a palette has 20 attribute bytes");
            kw::Palette p;
            for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint8_t>(v[i]);
            image.palette = p;
        } else if (name == "key") {
            // "key: X value": value is a colour index (decimal) with a palette,
            // an attribute byte (hex) without one.
            if (value.size() < 3 || value[1] != ' ') fail("expected 'key: <character> <value>'");
            if (!sawPalette) fail("palette must come before the keys");
            // With a palette, "key: A 3" means colour index 3; without one, "key: A 1F" is
            // attribute 0x1F = 31.
            auto v = ParseNumbers(value.substr(2), image.palette ? 10 : 16);
            if (v.size() != 1) fail("a key has one value");
            if (image.palette ? (v[0] < 1 || v[0] > 20) : (v[0] < 0 || v[0] > 255)) fail("key value out of range");
            // A repeated key character replaces its earlier value.
            keys[value[0]] = v[0];
        } else if (name == "characters") {
            break;
        } else {
            fail("unknown header field " + name);
        }
    }
    if (src.id.empty() || !sawPalette) fail("image and palette are required");
    // Positions are 1-based: an image at column 61 with width 20 ends at 61 + 20 - 1 = 80.
    if (image.width < 1 || image.height < 1 || image.row < 1 || image.column < 1 ||
        image.row + image.height - 1 > kw::kRows || image.column + image.width - 1 > kw::kColumns)
        fail("the image does not fit the 80 x 25 page");

    for (const auto& text : Layer(in, image.height, lineNo)) {
        std::string bytes = kw::cp437::FromUtf8(text);
        // FromUtf8 turns glyphs the code page lacks into '?': catch that here.
        if (kw::cp437::ToUtf8(bytes) != text) fail("a character has no code page 437 glyph");
        if (static_cast<int>(bytes.size()) > image.width) fail("row wider than the image");
        // Short character rows are padded with blanks to the width, while colour rows get no
        // padding and must match it exactly.
        bytes.resize(static_cast<std::size_t>(image.width), ' ');
        image.chars.insert(image.chars.end(), bytes.begin(), bytes.end());
    }
    // The marker must be the line right after the character rows; it is counted here because Layer
    // counts only the rows it reads.
    if (!std::getline(in, line) || Trim(line) != "colours:") fail("expected 'colours:' after the characters");
    ++lineNo;
    for (const auto& text : Layer(in, image.height, lineNo)) {
        if (static_cast<int>(text.size()) != image.width) fail("colour row is not as wide as the image");
        for (char k : text) {
            auto found = keys.find(k);
            if (found == keys.end()) fail(std::string("no key for colour '") + k + "'");
            image.attrs.push_back(static_cast<std::uint8_t>(found->second));
        }
    }
    while (std::getline(in, line)) {
        ++lineNo;
        if (!Trim(line).empty()) fail("text after the colour layer");
    }
    return src;
}

// Writes each byte as a decimal initialiser with a trailing comma, sixteen to a line.
std::string CppArray(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out += (i % 16 == 0) ? "\n    " : " ";
        out += std::to_string(bytes[i]) + ",";
    }
    return out;
}

// Emits one constexpr array per image, kIds listing the ids in argument order, and storedImage as
// a switch over them. An id with no case reaches the out_of_range throw at run time.
std::string Generate(const std::vector<Source>& sources) {
    std::ostringstream out;
    out << "// Generated by pack_screens from screens/*.screen: edit those files, not this one.\n"
           "#include <array>\n#include <stdexcept>\n\n#include \"common/console/screen_image.h\"\n\n"
           "namespace kw {\n\nnamespace {\n\n";
    for (const auto& s : sources)
        out << "constexpr std::uint8_t k" << s.id << "[] = {" << CppArray(s.image.encode()) << "\n};\n\n";
    out << "constexpr std::array kIds = {";
    for (const auto& s : sources) out << "\n    ImageId::" << s.id << ",";
    out << "\n};\n\n}  // namespace\n\n"
           "std::span<const std::uint8_t> storedImage(ImageId id) {\n    switch (id) {\n";
    for (const auto& s : sources) out << "        case ImageId::" << s.id << ": return k" << s.id << ";\n";
    out << "    }\n    throw std::out_of_range(\"no stored image for this id\");\n}\n\n"
           "std::span<const ImageId> storedImageIds() { return kIds; }\n\n}  // namespace kw\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: pack_screens OUTPUT.cpp IMAGE.screen...\n";
        return 2;
    }
    std::vector<Source> sources;
    std::set<std::string> ids;
    // Any failing source ends the run before anything is written, so the output is only replaced
    // once every source parses and round-trips.
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i]);
        try {
            if (!in) throw SourceError("cannot open");
            sources.push_back(Parse(in));
            if (!ids.insert(sources.back().id).second) throw SourceError("image " + sources.back().id + " twice");
            // Prove the stored bytes decode to what was written.
            auto back = kw::ScreenImage::decode(sources.back().image.encode());
            // Only the character and attribute layers are compared after decoding.
            if (back.chars != sources.back().image.chars || back.attrs != sources.back().image.attrs)
                throw SourceError("packed image does not decode back");
        } catch (const std::exception& e) {
            std::cerr << argv[i] << ": " << e.what() << "\n";
            return 1;
        }
    }
    // The result is WriteGeneratedSource's status: 0, or 1 when the file could not be written or
    // renamed into place.
    return kw::WriteGeneratedSource(argv[1], Generate(sources));
}
