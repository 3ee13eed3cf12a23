// The named colours of assets/images/palette.txt.
#pragma once
#include <map>
#include <string>

#include "raster.h"

namespace art {

class Palette {
public:
    // Reads "name red green blue" lines; '#' starts a comment.
    bool Load(const std::string& path, std::string& error);
    // The colour of a name; aborts the build with a message for an unknown one,
    // since a misspelt colour is a mistake in the sources.
    Rgb operator[](const std::string& name) const;
    bool Has(const std::string& name) const { return colours_.count(name) != 0; }

private:
    std::map<std::string, Rgb> colours_;
};

}  // namespace art
