// CustomizeInstance: the customization graphics that one placed building drew from its template.
#pragma once

#include "CustomizePart.h"
#include "qkVString.h"
#include "qkVector.h"

#include <cstdint>

class CustomizeRepro;
class proPrototype;
class qkStreamIO;
class sgGraphEngine;
class sgNode;

// The parts of one placed building, each the graphic on one dummy of its model. Its entity owns it and
// registers it with the customizable graphics, which switch its parts between day and night. Its block is
// saved with the entity; the parts' scene objects are built again from the names and indices it keeps.
class CustomizeInstance
{
public:
    CustomizeInstance() = default;
    ~CustomizeInstance();
    CustomizeInstance(const CustomizeInstance&) = delete;
    CustomizeInstance& operator=(const CustomizeInstance&) = delete;

    // Deletes every part's node (which detaches it from its father) and hands its linked particle back, lets
    // the particle manager release what it was given, then destroys every part and empties the list. The
    // graph that the nodes hang in must still be alive: an entity clears its instance before its graph goes.
    void Clear();
    // Tints every mesh under each part's node and actor: the tint switch and colour, and the shading flag set
    // while the tint is off. Entities highlight their building this way.
    void SetTint(uint32_t colour, uint8_t on);
    // Switches the tint off and clears the shading flag of the same meshes.
    void ClearTint();
    // Appends to out each dummy name of the template's elements that contains the pattern (case-sensitive)
    // and that no part of the instance occupies (compared without regard to case); returns out's length.
    uint32_t FreeDummies(const char* pattern, const CustomizeRepro& repro, qkVString& out) const;
    // Draws the prototype of the catalogue list (category, list) with the chance through the customizable
    // graphics, and appends a part for it when one is drawn, filled by AttachPart (empty when the entity
    // graph has no such dummy).
    void AddPart(sgGraphEngine& engine, sgNode* entityGraph, const qkString& dummyName, int32_t category, int32_t list,
                 int32_t chance, int32_t kind);
    // Fills the part for the dummy of the entity graph: nothing when the graph has no node of that name;
    // otherwise what the part showed before is let go, it takes the names, indices and kind, and the graphic
    // of the prototype is built: a linked particle for a particle prototype, else the sector graphics' model
    // (its node the first one loaded), with the motion of its ".anim" file on its first actor and the culture
    // kind for a culture's graphic. What was loaded hangs at the dummy's matrix (a propeller's turned to the
    // wind): under the scene's root in the editor's preview, else in the entity graph's fade-alpha group of
    // its level (the entity graph itself while there are no fade groups). An unknown prototype or a model
    // that does not load leaves the part without graphic.
    void AttachPart(sgGraphEngine& engine, sgNode* entityGraph, const qkString& dummyName,
                    const qkString& prototypeName, int32_t category, int32_t list, CustomizePart& part, int32_t kind);
    // A decoration part for the prototype at the dummy (catalogue indices -1), appended whether the dummy was
    // found or not; the street furniture's decoration manager gives the decoration kind.
    void AddDecorationPart(sgGraphEngine& engine, sgNode* entityGraph, const qkString& dummyName,
                           const proPrototype& prototype, int32_t kind);
    // Attaches every part again with its own dummy, prototype, indices and kind (after a situation is loaded).
    void Reattach(sgGraphEngine& engine, sgNode* entityGraph);
    // Removes every part of the decoration kind, deleting its node and handing its particle back.
    void RemoveDecorationParts();
    // Each culture part with a node is shown while the city has citizens of the culture its prototype's name
    // begins with, hidden while it has none; nothing while there is no citizen manager.
    void UpdateCultureVisibility();
    // The motion of every part's actor advanced to the time (milliseconds) times the game clock's time factor
    // (1 without a clock).
    void UpdateAnimations(int64_t time);
    // Every part's day or night look.
    void SetNight(sgGraphEngine& engine);
    void SetDay(sgGraphEngine& engine);
    // The instance block: a tagged section of version 0 with the part count and each part's record.
    // Reading replaces the parts only when the whole block was read; a count that cannot fit in what is left
    // of the stream is refused with a report. False on a cut or refused block.
    bool Serialize(qkStreamIO& stream);

    void AppendPart(const CustomizePart& part) { m_Parts.push_back(part); }
    uint32_t GetPartCount() const { return static_cast<uint32_t>(m_Parts.size()); }
    const CustomizePart& GetPart(uint32_t index) const { return m_Parts[index]; }
    CustomizePart& GetPart(uint32_t index) { return m_Parts[index]; }

private:
    qkVector<CustomizePart> m_Parts;
};
