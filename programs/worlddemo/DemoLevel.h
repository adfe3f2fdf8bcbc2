// DemoLevel: the campaign level of --level, laid from its description over the loaded map.
#pragma once

#include <string>

// A campaign level from its description (an INI file, data/Levels/src): [LEVEL] Money (the first player's money),
// Title and Brief (the title-brief module's keys), Scripts (the scenario projects the level compiles after its
// load, whose InitGame and InitObjectifs it runs once), and [BORDER] Point0, Point1, ... ("x y" in world units):
// the district border, laid as the closed line through the points by the world edits. The map under it is the one
// loaded before (a mapmake map); --save writes the level.
class DemoLevel
{
public:
    // Lays the level; false, with a line on stderr, when the description cannot be read or a step is refused.
    static bool Lay(const std::string& path);
};
