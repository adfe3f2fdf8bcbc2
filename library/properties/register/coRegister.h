// coRegister: the start-up registration of value types and class descriptors, and the core services' start and stop.
#pragma once

#include <cstdint>

// The program's version text, read for the version line and by the game's main screen.
extern char g_VersionText[16];

// The registration module of the game and the editor. RegisterClasses runs once at start-up, before any world
// controller exists, and StartLibrary right after it; StopLibrary undoes both when the program exits.
class coRegister
{
public:
    // Starts the property manager, registers the value types, the engine groups, the game classes in their
    // fixed order (an aggregated class before the class that aggregates it), logs the version line, registers
    // the widget classes and seeds the random stream.
    static void RegisterClasses();
    // Creates the tool strings and the save folder, mounts the data files into the virtual file table and
    // publishes a link table; false when the data files cannot be mounted.
    static bool StartLibrary();
    // Destroys the frame window object, frees what StartLibrary made, shuts down the frame window module, the
    // tab manager and the profiler, and stops the property manager with every descriptor.
    static void StopLibrary();
    // Names and sizes the ten memory categories of the game's controllers (the editor does it first thing).
    static void NameMemoryCategories();

    // The compile date of this module: month abbreviation, day padded with a space to two characters, year.
    static const char* GetBuildDate();
};
