// qgTextureLoader: the base of the objects that the engine's texture bank asks to load textures.
#pragma once

// A loader of one kind of texture (the terrain's, the engine's own, the game shader set's), kept by the
// engine's texture bank for the whole run. The loading operations come with the texture subsystem; what the
// frame's start-up needs is that the bank holds and finally destroys each loader.
class qgTextureLoader
{
public:
    qgTextureLoader() = default;
    virtual ~qgTextureLoader() = default;
    qgTextureLoader(const qgTextureLoader&) = delete;
    qgTextureLoader& operator=(const qgTextureLoader&) = delete;
};
