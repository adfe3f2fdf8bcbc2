// entConstruction: one construction site, level change or demolition of an entity.
#include "entConstruction.h"

#include "cLinkTable.h"
#include "entBase.h"
#include "entConstructionManager.h"
#include "entScaffoldingSet.h"
#include "entStanding.h"
#include "linkParticleLink.h"
#include "proPrototype.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qmMatrix.h"
#include "sgNode.h"

#include <algorithm>
#include <cmath>

namespace {

template <class T> bool SerializeValue(qkStreamIO& stream, T& value)
{
    return stream.Serialize(&value, sizeof(T), 1) == 1;
}

bool SerializePoint(qkStreamIO& stream, P3f& point)
{
    float values[3] = {point.x, point.y, point.z};
    if (stream.Serialize(values, 4, 3) != 3)
        return false;
    point = P3f(values[0], values[1], values[2]);
    return true;
}

} // namespace

uint64_t entToMilliseconds(float seconds)
{
    // Negative, not-a-number and absurd times count as nothing or as a bounded time.
    if (!(seconds > 0.0f))
        return 0;
    const double milliseconds = static_cast<double>(seconds) * 1000.0;
    return milliseconds >= 1e15 ? uint64_t{1000000000000000} : static_cast<uint64_t>(std::llround(milliseconds));
}

entConstruction::entConstruction(int32_t kind) : m_Kind(kind) {}

entConstruction::~entConstruction()
{
    // The worker figures are filled by the site's look, which no part of the entities makes yet; their puppets
    // go back to the puppet manager with them.
    m_Workers.clear();
    if (m_Owner != nullptr && m_Owner->GetConstruction() == this)
        m_Owner->SetConstruction(nullptr);
}

void entConstruction::Attach(entBase* owner)
{
    m_Owner = owner;
    if (owner == nullptr)
        return;
    if (sgNode* graphic = owner->GetGraphic())
    {
        const float* m = graphic->GetLocalMatrix().GetElements();
        m_InitialTranslation = P3f(m[12], m[13], m[14]);
    }
    m_Position = owner->GetPosition();
}

void entConstruction::TakeOwnerValues()
{
    if (m_Owner == nullptr)
        return;
    m_Duration = m_Owner->GetConstructionDuration();
    m_OwnerValues[0] = m_Owner->GetDestructionDuration();
    m_OwnerValues[1] = m_Owner->GetConstructionCost();
    m_OwnerValues[2] = m_Owner->GetDestructionCost();
}

void entConstruction::SetGraphicTranslation(const P3f& translation)
{
    sgNode* graphic = m_Owner != nullptr ? m_Owner->GetGraphic() : nullptr;
    if (graphic == nullptr)
        return;
    qmMatrix matrix = graphic->GetLocalMatrix();
    float* m = matrix.GetElements();
    m[12] = translation.x;
    m[13] = translation.y;
    m[14] = translation.z;
    graphic->SetLocalMatrix(matrix);
}

void entConstruction::ShowOwner()
{
    if (m_Owner == nullptr)
        return;
    if (sgNode* graphic = m_Owner->GetGraphic())
        graphic->Show();
    if (linkParticleLink* link = m_Owner->GetParticleLink())
        link->Start();
}

void entConstruction::Advance(float seconds)
{
    AdvanceMilliseconds(entToMilliseconds(seconds));
}

void entConstruction::AdvanceMilliseconds(uint64_t milliseconds)
{
    entConstructionManager* manager = entConstructionManager::Get();
    if (m_Owner == nullptr)
    {
        if (manager != nullptr)
            manager->RemoveSite(this);
        return;
    }
    if (m_Kind == KIND_DEMOLITION)
    {
        entBase* owner = m_Owner;
        if (manager != nullptr)
            manager->RemoveSite(this);
        owner->EndConstruction(false);
        owner->Remove();
        return;
    }
    if (manager != nullptr && manager->IsInstant())
        m_ElapsedMilliseconds = entToMilliseconds(m_Duration);
    m_ElapsedMilliseconds += milliseconds;
    m_Elapsed = static_cast<float>(static_cast<double>(m_ElapsedMilliseconds) * 0.001);
    // A site without a duration is complete at its first step, and shows its owner in the same step.
    const bool noDuration = !(m_Duration > 0.0f);
    const float progress = noDuration ? 1.0f : std::min(m_Elapsed / m_Duration, 1.0f);
    m_Progress = progress * 100.0f;
    if (m_Progress >= 75.0f && m_Kind == KIND_LEVEL_CHANGE)
    {
        if (m_Owner->IsKindOf(entCLASS_STANDING))
            static_cast<entStanding*>(m_Owner)->ApplyEvolution();
        m_Kind = KIND_CONSTRUCTION;
        m_LevelChanged = true;
    }
    if (m_Progress >= 50.0f && !m_HalfWay)
    {
        m_HalfWay = true;
        ShowOwner();
        if (!noDuration)
            return;
    }
    if (m_Progress >= 100.0f)
    {
        entBase* owner = m_Owner;
        SetGraphicTranslation(m_InitialTranslation);
        if (manager != nullptr)
            manager->RemoveSite(this);
        owner->EndConstruction(true);
        ShowOwner();
        // A new building finishes its set-up now that it stands: its road, carpet, terrain marks, sight angle
        // and, for a house, its preference period. A house that changed its level was set up when it was built.
        if (!m_LevelChanged)
            owner->ApplyCustomGraphic();
    }
}

void entConstruction::Draw(entScaffoldingSet& scaffolding)
{
    if (m_Owner == nullptr)
        return;
    P3f corners[5];
    m_Owner->GetFootprint(corners, 0.0f, 0.0f);
    corners[4] = corners[0];
    scaffolding.AddOutline(corners, 5, 10.0f);
    if (m_Kind != KIND_CONSTRUCTION && m_Kind != KIND_LEVEL_CHANGE)
        return;
    const proPrototype* prototype = m_Owner->GetPrototype();
    // Every graphic object takes a scaffold: none of them turns it off yet.
    if (prototype == nullptr)
        return;
    const bool house = m_Owner->IsKindOf(entCLASS_STANDING);
    const bool takesScaffold =
        house ? m_Kind == KIND_LEVEL_CHANGE : m_Owner->IsKindOf(entCLASS_BUILDING) && !prototype->m_IsCarpetMotif;
    if (!takesScaffold)
        return;
    const float height = m_Owner->GetHeight();
    float factor = 0.0f;
    if (m_Progress > 75.0f)
    {
        SetGraphicTranslation(m_InitialTranslation);
        factor = (100.0f - m_Progress) * 0.04f;
    }
    else
    {
        factor = m_Progress * 0.013333334f;
        if (m_Kind != KIND_LEVEL_CHANGE)
            SetGraphicTranslation(
                P3f(m_InitialTranslation.x, m_InitialTranslation.y, m_InitialTranslation.z - (1.0f - factor) * height));
    }
    const qmMatrix matrix = m_Owner->GetMatrix();
    const float* m = matrix.GetElements();
    // The footprint's axes, as long as its sides: the width along the building's x axis, the depth along y.
    const float heading = std::atan2(m[1], m[0]);
    const P3f u(std::cos(heading) * prototype->m_GabaritWidth, std::sin(heading) * prototype->m_GabaritWidth, 0.0f);
    const P3f v(-std::sin(heading) * prototype->m_GabaritHeight, std::cos(heading) * prototype->m_GabaritHeight, 0.0f);
    scaffolding.AddScaffolding(m_Position, u, v, factor * height);
}

bool entConstruction::Relink()
{
    void* owner = m_Owner;
    if (cLinkTable* table = cLinkTable::Get())
        table->LinkReference(owner, cLinkKind::Entity);
    else
        owner = nullptr;
    m_Owner = static_cast<entBase*>(owner);
    if (m_Owner == nullptr)
        return false;
    m_Owner->SetConstruction(this);
    TakeOwnerValues();
    return true;
}

bool entConstruction::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    qkSerializeTag tag(stream, RECORD_VERSION);
    const uint32_t version = tag.GetVersion();
    bool ok = version <= RECORD_VERSION;
    if (ok && version >= 1)
        ok = SerializePoint(stream, m_InitialTranslation) && SerializePoint(stream, m_Position);
    if (ok)
    {
        void* owner = m_Owner;
        if (cLinkTable* table = cLinkTable::Get())
            ok = table->SerializeReference(stream, owner);
        else
        {
            uint32_t zero = 0;
            ok = stream.Serialize32(&zero) == 1;
            owner = reading ? nullptr : owner;
        }
        m_Owner = static_cast<entBase*>(owner);
    }
    const int32_t kindBefore = m_Kind;
    uint8_t half = m_HalfWay ? 1 : 0;
    ok = ok && SerializeValue(stream, m_ReservedValue) && SerializeValue(stream, m_Elapsed) &&
         SerializeValue(stream, m_Progress) && SerializeValue(stream, m_Kind) && SerializeValue(stream, half);
    m_HalfWay = half != 0;
    if (reading)
        m_ElapsedMilliseconds = entToMilliseconds(m_Elapsed);
    if (!tag.CheckSectionTag())
        ok = false;
    if (reading && (m_Kind < KIND_DEMOLITION || m_Kind > KIND_LEVEL_CHANGE))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "entConstruction: a site of kind %d", m_Kind);
        // The site keeps the kind of its list, so that what was read still saves as a site.
        m_Kind = kindBefore;
        stream.SetDataError();
        ok = false;
    }
    return ok && !(reading && stream.HasDataError());
}
