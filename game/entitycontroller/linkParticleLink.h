// linkParticleLink: one particle emitter that belongs to an entity, a customized graphic or a saynete.
#pragma once

class entBase;
class sgNode;

// A particle-system node of the scene graph with its optional gravity and wind forces, its life time and its
// optional owner. The linked-particle manager owns the links; the system node belongs to the graph it was attached
// to; the force nodes, which are in no graph, belong to the link.
class linkParticleLink
{
public:
    linkParticleLink() = default;
    // Clears the owner's particle-link field and frees the force nodes.
    ~linkParticleLink();
    linkParticleLink(const linkParticleLink&) = delete;
    linkParticleLink& operator=(const linkParticleLink&) = delete;

    // One frame: a pending restart, the time callback, the elapsed time; the link is pushed to the manager's
    // finished vector when its life time is over or its system no longer lives. A link advanced by its owner is
    // left alone: its owner advances the system and gives the link back.
    void Update(float delta, double time);
    // Shows or hides the system node; nothing without a system.
    void Start();
    void Stop();

    sgNode* GetSystem() const { return m_System; }
    void SetSystem(sgNode* system) { m_System = system; }
    sgNode* GetWind() const { return m_Wind; }
    void SetWind(sgNode* wind) { m_Wind = wind; }
    sgNode* GetGravity() const { return m_Gravity; }
    void SetGravity(sgNode* gravity) { m_Gravity = gravity; }
    float GetElapsed() const { return m_Elapsed; }
    void SetElapsed(float elapsed) { m_Elapsed = elapsed; }
    float GetLifeTime() const { return m_LifeTime; }
    void SetLifeTime(float lifeTime) { m_LifeTime = lifeTime; }
    bool IsKept() const { return m_Keep; }
    void SetKeep(bool keep) { m_Keep = keep; }
    // A saynete's system hangs below the saynete's root, whose time pass advances it on the game clock, the clock
    // the particle nodes read; the manager's frames, on the game-mode clock, must not advance it a second time.
    bool IsAdvancedByOwner() const { return m_AdvancedByOwner; }
    void SetAdvancedByOwner(bool byOwner) { m_AdvancedByOwner = byOwner; }
    bool IsRestartPending() const { return m_RestartPending; }
    void SetRestartPending(bool pending) { m_RestartPending = pending; }
    entBase* GetOwner() const { return m_Owner; }
    // Makes the entity the owner and points its particle-link field at this link.
    void SetOwner(entBase* owner);
    // The owner is going (or gave the link back): the link forgets it without touching it.
    void ForgetOwner() { m_Owner = nullptr; }

private:
    sgNode* m_System = nullptr;
    sgNode* m_Wind = nullptr;
    sgNode* m_Gravity = nullptr;
    float m_Elapsed = 0.0f;
    float m_LifeTime = -1.0f;
    bool m_Keep = false;
    entBase* m_Owner = nullptr;
    bool m_RestartPending = false;
    bool m_AdvancedByOwner = false;
};
