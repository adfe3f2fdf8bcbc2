// proFindPrototype: finding a prototype by name among the loaded ones.
#pragma once

class proPrototype;

// The tree manager first, then the building manager; null when neither holds the name (or neither exists).
proPrototype* proFindPrototype(const char* name);
