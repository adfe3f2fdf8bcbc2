// simBookmarkCitoyenManager: the bookmarked citizens (slot 10 of the simulation controller).
#pragma once

#include "wdModuleBase.h"

// Keeps the citizens that the player bookmarked; the bookmarks come with the citizen identities.
// The one instance is published through a global pointer while it lives.
class simBookmarkCitoyenManager : public wdModuleBase
{
public:
    explicit simBookmarkCitoyenManager(wdControllerBase* controller);
    ~simBookmarkCitoyenManager() override;

    // The published instance, or null.
    static simBookmarkCitoyenManager* Get();

    const char* GetName() override { return "simBookmarkCitoyenManager"; }
};
