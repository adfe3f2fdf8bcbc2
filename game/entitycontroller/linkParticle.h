// linkParticle: the manager of the particle emitters that belong to the game rather than to a scene file.
#pragma once

#include "qkString.h"
#include "qkVector.h"

#include <cstdint>
#include <list>

class linkParticleLink;
class qmMatrix;
class sgForceField;
class sgNode;

// Owns every particle link in creation order, advances them each frame and deletes the finished ones after the
// update (a link pushed twice is deleted once). One instance, published while it lives; the entity controller
// makes it, makes its default gravity after every controller exists, advances it and deletes it.
class linkParticle
{
public:
    linkParticle();
    // As Reset.
    ~linkParticle();
    linkParticle(const linkParticle&) = delete;
    linkParticle& operator=(const linkParticle&) = delete;

    static linkParticle* Get();

    // The default gravity from "default.gravity" when the virtual file table knows it, rotated by pi about y
    // and attached to the sector graph's root; an empty one otherwise.
    void CreateDefaultGravity();
    linkParticleLink* NewLink();
    // Loads and starts the link's emitter; false (with a log line) when the file is missing or of an unknown
    // format, and the link then has no system.
    bool Setup(linkParticleLink& link, const char* fileName, const qmMatrix& matrix, float lifeTime, sgNode* parent,
               bool withWind, bool withGravity);
    void PushFinished(linkParticleLink* link);
    // The first link whose system is the node is pushed to the finished vector.
    void FinishBySystem(const sgNode* node);
    void UpdateAll(float delta, double time);
    void DeleteFinished();
    // Every link's owner cleared and every link deleted.
    void Reset();

    uint32_t GetLinkCount() const { return static_cast<uint32_t>(m_Links.size()); }
    bool HasLink(const linkParticleLink* link) const;
    const qkVector<linkParticleLink*>& GetFinished() const { return m_Finished; }
    sgNode* GetDefaultGravity() const { return m_DefaultGravity; }
    bool IsDefaultGravityLoaded() const { return m_DefaultGravityLoaded; }
    // The finished links deleted so far (over the manager's life).
    uint32_t GetDeletedCount() const { return m_Deleted; }

private:
    // The sector graph owns the default gravity once attached; the manager forgets it when the graph goes first.
    static void ForgetDefaultGravity(void* manager, sgForceField* node);

    std::list<linkParticleLink*> m_Links;
    qkVector<linkParticleLink*> m_Finished;
    sgNode* m_DefaultGravity = nullptr;
    bool m_DefaultGravityLoaded = false;
    uint32_t m_Deleted = 0;
};
