// uniDemolition: the demolition of the selected object by the construction panel's demolition tool.
#pragma once

// Demolishes what the selection holds for the current player: an entity through the demolition order (game
// command 5), a road segment or a ground carpet through the world edits, with the cost booked to the player's
// demolition budget. The refusals the player should know of show their message.
class uniDemolition
{
public:
    uniDemolition() = default;
    virtual ~uniDemolition() = default;
    uniDemolition(const uniDemolition&) = delete;
    uniDemolition& operator=(const uniDemolition&) = delete;

    // True when a demolition order was given or refused with a message.
    bool DemolishSelection();
};
