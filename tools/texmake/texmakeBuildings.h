// texmakeBuildings: the sample building's materials for the game's building shader, and their textures.
#pragma once

#include <string>

// Writes FOLDER/Shaders/<name>.stdmat for every material of the sample building and their pictures under
// FOLDER/Textures; false, with the file named on the error output, when one cannot be written.
bool texmakeBuildings(const std::string& folder);

// The building materials' names, in the order they are written; count from texmakeBuildingCount.
const char* texmakeBuildingName(unsigned index);
unsigned texmakeBuildingCount();
