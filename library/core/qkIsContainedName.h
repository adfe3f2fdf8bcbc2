// qkIsContainedName: the one check of a name that a data file gives for another file beside it.
#pragma once

// True when the name stays inside the folder it is joined to: not empty, not absolute (no leading '/' or
// '\'), no drive or other ':' and no ".." component. Effect includes, tri-meshes, skins and morphs name
// their files this way; a name that fails is refused, never opened.
bool qkIsContainedName(const char* name);
