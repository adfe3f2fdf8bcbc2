// entConstruction: one construction site, level change or demolition of an entity.
#pragma once

#include "P3f.h"
#include "qkVector.h"

#include <cstdint>

class entBase;
class entScaffoldingSet;
class linkParticleLink;
class qkStreamIO;

// Seconds of simulated time as whole milliseconds (0 for no time, bounded for absurd ones).
uint64_t entToMilliseconds(float seconds);

// A site that advances with the simulation's time: it raises its owner out of the ground, shows it half-way and
// tells it at the end that it is built (kind 1) and lets it finish its set-up, applies a house's new level at 75
// percent (kind 2), or removes its owner at its first step (kind 0). The construction manager owns every site.
class entConstruction
{
public:
    enum Kind : int32_t
    {
        KIND_DEMOLITION = 0,
        KIND_CONSTRUCTION = 1,
        KIND_LEVEL_CHANGE = 2,
    };
    static constexpr uint32_t RECORD_VERSION = 1;

    explicit entConstruction(int32_t kind = KIND_CONSTRUCTION);
    ~entConstruction();
    entConstruction(const entConstruction&) = delete;
    entConstruction& operator=(const entConstruction&) = delete;

    // Records the owner, its graphic's translation and its position.
    void Attach(entBase* owner);
    // Takes the owner's construction duration and its destruction duration and costs.
    void TakeOwnerValues();
    // One step of the site by that many seconds of simulated time (counted in whole milliseconds, so that the
    // site advances alike however the time is cut into steps).
    void Advance(float seconds);
    void AdvanceMilliseconds(uint64_t milliseconds);
    // The footprint outline and, for buildings that take one, the scaffold; lowers the graphic while it rises.
    void Draw(entScaffoldingSet& scaffolding);
    // After a load: the saved owner reference becomes the entity again, which becomes this site's owner.
    // False when the owner no longer resolves.
    bool Relink();
    bool Serialize(qkStreamIO& stream);

    entBase* GetOwner() const { return m_Owner; }
    int32_t GetKind() const { return m_Kind; }
    void SetKind(int32_t kind) { m_Kind = kind; }
    float GetPercent() const { return m_Progress; }
    float GetElapsed() const { return m_Elapsed; }
    float GetDuration() const { return m_Duration; }
    bool IsHalfWay() const { return m_HalfWay; }
    // True once a level change applied its new level: the site ends as kind 1 but the house was set up before.
    bool WasLevelChange() const { return m_LevelChanged; }
    const P3f& GetInitialTranslation() const { return m_InitialTranslation; }
    const P3f& GetAttachPosition() const { return m_Position; }
    float GetReservedValue() const { return m_ReservedValue; }
    const float* GetOwnerValues() const { return m_OwnerValues; }
    entBase* GetCompanion() const { return m_Companion; }
    void SetCompanion(entBase* entity) { m_Companion = entity; }
    linkParticleLink* GetParticleLink() const { return m_ParticleLink; }
    void SetParticleLink(linkParticleLink* link) { m_ParticleLink = link; }
    // Forgets the companion and the particle link (the manager hands them on before it deletes the site).
    void ReleaseCompanions()
    {
        m_Companion = nullptr;
        m_ParticleLink = nullptr;
    }

private:
    void ShowOwner();
    void SetGraphicTranslation(const P3f& translation);

    // The site's worker figures: each object with its puppet, released with the site.
    struct WorkerObject
    {
        void* m_Object = nullptr;
        void* m_Puppet = nullptr;
    };
    qkVector<WorkerObject> m_Workers;
    entBase* m_Companion = nullptr;
    linkParticleLink* m_ParticleLink = nullptr;
    entBase* m_Owner = nullptr;
    float m_ReservedValue = 0.0f;
    float m_Elapsed = 0.0f;
    uint64_t m_ElapsedMilliseconds = 0;
    float m_Progress = 0.0f;
    int32_t m_Kind = KIND_CONSTRUCTION;
    bool m_HalfWay = false;
    bool m_LevelChanged = false;
    float m_Duration = 0.0f;
    float m_OwnerValues[3] = {0.0f, 0.0f, 0.0f};
    P3f m_InitialTranslation;
    P3f m_Position;
};
