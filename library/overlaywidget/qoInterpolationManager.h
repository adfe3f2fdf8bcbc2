// qoInterpolationManager: the running widget animations, started when added and advanced once a frame.
#pragma once

#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

class qoInterpolation;
class qoWidget;

// Keeps the listed animations in the order they were added, advances each once per frame with the real and
// the game frame time (seconds), and stops and takes out those that have ended, deleting the ones whose
// delete-when-done flag is set (they are made with qkNEW). Removal during a walk is deferred to its end, so
// the walk never follows a freed entry.
class qoInterpolationManager
{
public:
    // The memory category of the animations the overlay makes ("Overlay").
    static constexpr uint32_t s_MemCategory = 29;

    qoInterpolationManager();
    // Deletes every listed animation whose delete-when-done flag is set, without stopping it.
    ~qoInterpolationManager();
    qoInterpolationManager(const qoInterpolationManager&) = delete;
    qoInterpolationManager& operator=(const qoInterpolationManager&) = delete;

    // Nothing for an animation already listed; otherwise elapsed := 0, running, Start, appended.
    void Add(qoInterpolation* animation);
    // Stop, not running; when listed it is taken out (and deleted when its flag says so). Null does nothing.
    void Remove(qoInterpolation* animation);
    // Removes every animation of the widget, so that none outlives the widget it acts on.
    void RemoveWidget(const qoWidget* widget);
    void Update(float realTime, float gameTime);
    // The first listed animation of the widget and kind, or null.
    qoInterpolation* Find(const qoWidget* widget, int32_t kind) const;
    bool HasType(int32_t kind) const;
    uint32_t GetCount() const;

private:
    void Release(qoInterpolation* animation);

    void Unindex(qoInterpolation* animation);

    // Entries are null once taken out during a walk; the walk erases them at its end.
    std::list<qoInterpolation*> m_List;
    // The listed animations of each widget in list order, so that the drawing's rotation lookup for every
    // widget does not walk the whole list.
    std::unordered_map<const qoWidget*, std::vector<qoInterpolation*>> m_ByWidget;
    int32_t m_Walking = 0;
};
