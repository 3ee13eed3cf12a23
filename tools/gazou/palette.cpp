/*
 * Loads the palette file into a name-to-colour map, which the painters then query by name, exiting
 * the program on any name it lacks.
 */
#include "palette.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace art {

bool Palette::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so the error message names the file's real
        // line.
        ++number;
        // Without a '#', find gives npos and the whole line is kept.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string name;
        int r, g, b;
        if (!(words >> name)) continue;
        if (!(words >> r >> g >> b) || r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) {
            error = path + ":" + std::to_string(number) + ": expected a name and three values 0-255";
            return false;
        }
        // A repeated name takes the colour of its last line.
        colours_[name] = MakeRgb(r, g, b);
    }
    return true;
}

Rgb Palette::operator[](const std::string& name) const {
    auto it = colours_.find(name);
    if (it == colours_.end()) {
        std::fprintf(stderr, "unknown colour '%s' (not in palette.txt)\n", name.c_str());
        std::exit(1);
    }
    return it->second;
}

}  // namespace art
