// texmakeMaterials: the sample standard materials of each kind the builder makes, and their textures.
#pragma once

#include <string>

// Writes FOLDER/Shaders/<name>.stdmat for every sample material and their pictures under FOLDER/Textures (the
// folder the shader bank reads a material's textures from); false, with the file named on the error output,
// when one cannot be written.
bool texmakeMaterials(const std::string& folder);

// The sample materials' names, in the order they are written; count from texmakeMaterialCount.
const char* texmakeMaterialName(unsigned index);
unsigned texmakeMaterialCount();
