// entGroup: an entity drawn as a set of separately placed part objects (bridges and forests derive from it).
#include "entGroup.h"

#include "entInterfaceHooks.h"
#include "entManager.h"
#include "proFindPrototype.h"
#include "proPrototype.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkStreamIO.h"
#include "qkVString.h"
#include "secGraphModule.h"
#include "secGraphicVH.h"
#include "sgNode.h"
#include "wdMessageCodes.h"

namespace {

// A saved 4 × 4 transform: 16 floats.
constexpr uint32_t MATRIX_BYTES = 64;

// The count of a saved vector, refused when its elements (of at least minBytes each) cannot fit in what the
// stream still holds, so that a damaged count reserves nothing.
bool SerializeCount(qkStreamIO& stream, uint32_t& count, uint32_t minBytes, const char* what)
{
    if (stream.Serialize32(&count) != 1)
        return false;
    // Dividing avoids the wrap of a 32-bit product: 0x04000000 elements of 64 bytes would multiply
    // to 0 and pass. With 100 bytes left and 64 per element, the limit is 1 and a count of 2 is
    // refused. A minBytes of 0 skips the test, so the caller must bound that count in another way.
    if (stream.GetMode() == qkSTREAM_MODE_READ && minBytes > 0 && count > stream.GetRemaining() / minBytes)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "entGroup: %u %s run past the record", count, what);
        stream.SetDataError();
        return false;
    }
    return true;
}

} // namespace

entGroup::~entGroup()
{
    RemoveAllParts();
}

entBase* entGroup::CreateInstance() const
{
    return qkNEW(qkMEM_CAT_DEFAULT, entGroup);
}

bool entGroup::ChangePrototype(proPrototype* prototype, uint32_t variant)
{
    (void)prototype;
    (void)variant;
    return false;
}

bool entGroup::PayConstructionCost(bool free, int32_t player)
{
    (void)free;
    (void)player;
    return false;
}

void entGroup::Remove()
{
    entGetInterfaceHooks().m_Unselect(this);
    // The deletion is only queued, so the graphics are hidden here at once; the part objects stay
    // allocated until the destructor frees them.
    if (entManager* manager = entManager::Get())
        manager->QueueDestruction(this);
    HideGraphics();
    MarkRemoving();
}

bool entGroup::SetAnimationState(uint32_t state)
{
    m_AnimationState = state;
    return true;
}

void entGroup::AddPart(sgNode* graphic, proPrototype* prototype)
{
    // A null graphic is refused before either vector grows, which keeps them parallel and lets the
    // loops over the parts use each pointer unchecked.
    if (graphic == nullptr)
        return;
    // Each part gets a record of its own, because DeletePartObject frees one per part. It casts
    // the user data back to this type, so nothing else may be stored there.
    entPickRecord* owner = qkNEW(qkMEM_CAT_DEFAULT, entPickRecord);
    owner->m_Owner = this;
    graphic->SetUserData(owner);
    m_Parts.push_back(graphic);
    m_PartPrototypes.push_back(prototype);
    if (secGraphModule* sectors = secGraphModule::Get())
        sectors->InsertInQuadTree(graphic);
}

void entGroup::DeletePartObject(sgNode* part)
{
    if (part == nullptr)
        return;
    if (entPickRecord* owner = static_cast<entPickRecord*>(part->GetUserData()))
        qkDELETE(owner);
    // The record is already freed, so the link is cleared before the node goes through its
    // detachment and deletion.
    part->SetUserData(nullptr);
    part->SetFather(nullptr);
    qkDELETE(part);
}

void entGroup::RemovePart(uint32_t index)
{
    // The index must be below the part count; it is not checked. Removing part 1 of A, B, C puts C
    // at 1, so a loop that removes parts should run from the back or stay on the same index.
    DeletePartObject(m_Parts[index]);
    m_Parts.erase(m_Parts.begin() + index);
    m_PartPrototypes.erase(m_PartPrototypes.begin() + index);
}

void entGroup::RemoveAllParts()
{
    for (sgNode* part : m_Parts)
        DeletePartObject(part);
    m_Parts.clear();
    m_PartPrototypes.clear();
}

void entGroup::ReinsertGraphics()
{
    secGraphModule* sectors = secGraphModule::Get();
    if (sectors == nullptr)
        return;
    if (GetGraphic() != nullptr)
        sectors->InsertInQuadTree(GetGraphic());
    for (sgNode* part : m_Parts)
        sectors->InsertInQuadTree(part);
}

bool entGroup::Serialize(qkStreamIO& stream)
{
    return entBase::Serialize(stream) && SerializeParts(stream);
}

bool entGroup::SerializeParts(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    uint32_t marker = 0;
    if (stream.Serialize32(&marker) != 1)
        return false;
    // Writing always puts 0 here. When another value is read, the call succeeds and the group
    // keeps the parts it had.
    if (marker != 0)
        return true;
    uint32_t count = GetPartCount();
    qkVector<uint32_t> ids;
    qkVString names;
    qkVector<qmMatrix> matrices;
    if (!reading)
        for (uint32_t i = 0; i < count; ++i)
        {
            const proPrototype* prototype = m_PartPrototypes[i];
            // A part without a prototype still writes an id and a name, so that the vectors keep
            // equal lengths.
            ids.push_back(prototype != nullptr ? static_cast<uint32_t>(prototype->m_InternalID) : 0u);
            names.push_back(prototype != nullptr ? prototype->GetName() : qkString(""));
            matrices.push_back(m_Parts[i]->GetLocalMatrix());
        }
    // Each of the three vectors repeats the part count: a vector of another length is a damaged record.
    uint32_t idCount = count;
    // The part count has no elements directly behind it and goes unbounded here; the id count is
    // held to 4 bytes each, and the equality test below then bounds both.
    if (!SerializeCount(stream, count, 0, "parts") || !SerializeCount(stream, idCount, 4, "prototype ids"))
        return false;
    if (reading && idCount != count)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "entGroup: %u prototype ids for %u parts", idCount, count);
        stream.SetDataError();
        return false;
    }
    // The ids are read to keep the stream in step, but loading does not use them: the prototypes
    // are found by name.
    ids.resize(idCount);
    if (idCount > 0 && stream.Serialize(ids.data(), 4, idCount) != idCount)
        return false;
    if (!names.Serialize(stream))
        return false;
    uint32_t matrixCount = static_cast<uint32_t>(matrices.size());
    if (!SerializeCount(stream, matrixCount, MATRIX_BYTES, "transforms"))
        return false;
    // Both lengths are tested before the loading loop, which indexes names and matrices by the
    // part count.
    if (reading && (names.size() != count || matrixCount != count))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "entGroup: %u names and %u transforms for %u parts",
                 static_cast<uint32_t>(names.size()), matrixCount, count);
        stream.SetDataError();
        return false;
    }
    matrices.resize(matrixCount);
    for (qmMatrix& matrix : matrices)
        if (stream.Serialize(matrix.GetElements(), 4, 16) != 16)
            return false;
    if (!reading)
        return true;
    // The old parts go only once the whole record has been read and checked, so a failed read
    // leaves the group's parts as they were.
    RemoveAllParts();
    for (uint32_t i = 0; i < count; ++i)
    {
        // All bytes are consumed by now, so skipping a part cannot upset the stream. Three saved
        // parts with one unknown prototype leave two, and later indices differ from the saved
        // ones.
        proPrototype* prototype = proFindPrototype(names[i].c_str());
        if (prototype == nullptr)
        {
            qkREPORT(wdMSG_ERROR, "Error loading prototype:%s", names[i].c_str());
            continue;
        }
        // A prototype whose graphic does not load gives no part; the others load.
        sgNode* loaded = secGraphicVH::LoadGraphicGroup(*prototype, 0, 0);
        sgNode* part = loaded != nullptr ? loaded->GetSon(0) : nullptr;
        if (part == nullptr)
        {
            qkREPORT(wdMSG_ERROR, "Cannot load graphic object");
            if (loaded != nullptr)
                qkDELETE(loaded);
            continue;
        }
        // Only the first son is kept. It is detached before the loaded group is deleted, so that
        // it holds no link to a freed father.
        part->SetFather(nullptr);
        qkDELETE(loaded);
        // The transform is set before AddPart, which inserts the part into the quad tree and so
        // must find it at its saved place.
        part->SetLocalMatrix(matrices[i]);
        AddPart(part, prototype);
    }
    return true;
}
