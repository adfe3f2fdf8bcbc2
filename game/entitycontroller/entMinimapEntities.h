// entMinimapEntities: the entities as the terrain's minimap entity layer reads them.
#pragma once

class entBase;
struct tcMinimapEntity;

// The entity controller fills the terrain's minimap entry with a walk of the building and resource lists, and
// marks an entity's ground dirty on the minimap when it is placed in the world, moved or removed.
namespace entMinimapEntities {

// The entity's kind, node, ground rectangle (its footprint without margin), ignore flag, inhabitants' culture
// and its design's service flags.
void Describe(const entBase& entity, tcMinimapEntity& out);
// Adds the entity's ground to the terrain's dirty rectangles (nothing without a terrain).
void MarkDirty(const entBase& entity);
void Connect();
void Disconnect();

} // namespace entMinimapEntities
