// proPlacedEntity: what the prototypes' puppets, scenes and doodad grid know of a placed entity.
#include "proPlacedEntity.h"

// Out of line, so that the face's type information lives with the prototypes.
proPlacedEntity::~proPlacedEntity() = default;
