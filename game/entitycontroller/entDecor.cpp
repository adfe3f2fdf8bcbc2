// entDecor: a decoration building and its record.
#include "entDecor.h"

#include "entKindBlock.h"
#include "qkMem.h"

// Makes default-built decorations and carries their record through the stream, the building's part
// first and the empty block after it.
entBase* entDecor::CreateInstance() const
{
    return qkNEW(qkMEM_CAT_DEFAULT, entDecor);
}

bool entDecor::Serialize(qkStreamIO& stream)
{
    bool found = false;
    return entBuilding::Serialize(stream) &&
           entSerializeKindBlock(stream, BLOCK_VERSION, BLOCK_VERSION, nullptr, 0, found);
}
