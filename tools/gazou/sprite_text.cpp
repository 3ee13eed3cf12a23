/*
 * Parses a line-based sprite source into a SpriteSheet. Header words set the output file name,
 * sheet size, cell size and key colour. Colour lines bind single characters to palette colours.
 * Each draw line is followed by cell_height rows that are painted into one cell of the sheet
 * image. The whole file is read into memory first, so a draw can consume the rows after it by
 * advancing the shared line index. Parsing stops at the first bad line and names it one-based.
 */
#include "sprite_text.h"

#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace art {

namespace {

// Strips spaces, tabs and carriage returns from both ends, e.g. "  ab\r" gives "ab"; an all-blank
// line becomes empty, and the loop then skips it.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

}  // namespace

bool LoadSpriteText(const std::string& path, const Palette& palette, SpriteSheet& sheet, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);

    std::map<char, Rgb> ink;
    int width = 0, height = 0;
    bool have_key = false;
    // The message adds one to i because i is a zero-based index into lines.
    auto fail = [&](std::size_t i, const std::string& what) {
        error = path + ":" + std::to_string(i + 1) + ": " + what;
        return false;
    };

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string line = Trim(lines[i]);
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "file") {
            words >> sheet.file;
        } else if (word == "size") {
            words >> width >> height;
        } else if (word == "cell") {
            words >> sheet.cell_width >> sheet.cell_height;
        } else if (word == "key") {
            std::string name;
            words >> name;
            if (!palette.Has(name)) return fail(i, "unknown key colour " + name);
            // A later key line overrides an earlier one; have_key only records that one was seen.
            sheet.key = palette[name];
            have_key = true;
        } else if (word == "colour") {
            // colour <char> <palette name>
            std::string ch, name;
            words >> ch >> name;
            if (ch.size() != 1) return fail(i, "a colour is named by one character");
            if (!palette.Has(name)) return fail(i, "unknown colour " + name);
            // Rebinding a character changes its colour for later draws only; pixels already set
            // keep their colour.
            ink[ch[0]] = palette[name];
        } else if (word == "draw") {
            // draw <cell number>, then cell_height rows of cell_width characters
            int cell = -1;
            words >> cell;
            if (width <= 0 || sheet.cell_width <= 0 || !have_key) return fail(i, "size, cell and key come before draw");
            // The image is made at the first draw and filled with the key colour, which is why
            // undrawn cells stay key; a size line after that first draw does not resize it.
            if (sheet.image.width == 0) sheet.image = Image(width, height, sheet.key);
            const int columns = width / sheet.cell_width;
            const int rows = height / sheet.cell_height;
            if (cell < 0 || cell >= columns * rows) return fail(i, "no such cell");
            // Cells are numbered row by row across the sheet: a 64-wide sheet with 16-wide cells
            // has 4 columns, so cell 5 starts at x = 16, y = cell_height.
            const int ox = (cell % columns) * sheet.cell_width, oy = (cell / columns) * sheet.cell_height;
            for (int y = 0; y < sheet.cell_height; ++y) {
                // The grid rows are taken from the shared index, so the outer loop's ++i then
                // moves past the last grid row.
                ++i;
                // i - 1 is the last line that exists, so the message names the final line of the
                // file.
                if (i >= lines.size()) return fail(i - 1, "cell ends early");
                const std::string row = Trim(lines[i]);
                // Rows are trimmed before the width check, so indentation is allowed but a space
                // at either edge of a row is lost.
                if (int(row.size()) != sheet.cell_width)
                    return fail(i, "row has " + std::to_string(row.size()) + " characters, expected " +
                                       std::to_string(sheet.cell_width));
                for (int x = 0; x < sheet.cell_width; ++x) {
                    auto it = ink.find(row[x]);
                    if (it == ink.end()) return fail(i, std::string("character '") + row[x] + "' has no colour");
                    sheet.image.Set(ox + x, oy + y, it->second);
                }
            }
        } else {
            return fail(i, "unknown word " + word);
        }
    }
    // image.width stays 0 until some draw runs, so this also catches a source with no draw line.
    if (sheet.file.empty() || sheet.image.width == 0) {
        error = path + ": needs a file name and at least one drawn cell";
        return false;
    }
    return true;
}

}  // namespace art
