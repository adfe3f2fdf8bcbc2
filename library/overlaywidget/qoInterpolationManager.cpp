// qoInterpolationManager: adding, removing and advancing the widget animations.
#include "qoInterpolationManager.h"

#include "qkMem.h"
#include "qoInterpolation.h"

#include <algorithm>
#include <vector>

// Runs the widget animations: Add starts and lists one, Update advances the list and takes out
// what has ended, Remove takes one out early. A listed animation stands both in m_List, which
// gives the order of the walk, and in m_ByWidget, which serves Find, so the two have to change
// together. While m_Walking is above 0, Remove only nulls the list entry, which keeps the
// iterators held by Update valid.
qoInterpolationManager::qoInterpolationManager() = default;

qoInterpolationManager::~qoInterpolationManager()
{
    for (qoInterpolation* animation : m_List)
        if (animation != nullptr && animation->IsDeleteWhenDone())
            qkDELETE(animation);
}

void qoInterpolationManager::Add(qoInterpolation* animation)
{
    if (animation == nullptr || std::find(m_List.begin(), m_List.end(), animation) != m_List.end())
        return;
    animation->Restart();
    animation->SetRunning(true);
    // Start runs before the animation is listed, so Find and HasType do not see it until Start has
    // returned.
    animation->Start();
    m_List.push_back(animation);
    m_ByWidget[animation->GetWidget()].push_back(animation);
}

void qoInterpolationManager::Unindex(qoInterpolation* animation)
{
    auto it = m_ByWidget.find(animation->GetWidget());
    if (it == m_ByWidget.end())
        return;
    std::vector<qoInterpolation*>& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), animation), list.end());
    // An emptied entry is dropped so that the map keeps no key for a widget without animations.
    if (list.empty())
        m_ByWidget.erase(it);
}

void qoInterpolationManager::Release(qoInterpolation* animation)
{
    if (animation->IsDeleteWhenDone())
        qkDELETE(animation);
}

void qoInterpolationManager::Remove(qoInterpolation* animation)
{
    if (animation == nullptr)
        return;
    animation->Stop();
    animation->SetRunning(false);
    auto it = std::find(m_List.begin(), m_List.end(), animation);
    // An animation that is not listed has been stopped by now but is not deleted, whatever its
    // flag says.
    if (it == m_List.end())
        return;
    if (m_Walking > 0)
        *it = nullptr;
    else
        m_List.erase(it);
    // Has to come before Release, since it reads the widget from the animation.
    Unindex(animation);
    Release(animation);
}

void qoInterpolationManager::RemoveWidget(const qoWidget* widget)
{
    // Searches afresh after each removal, because Remove changes the widget's vector and may erase
    // it; -1 matches every kind.
    for (qoInterpolation* animation = Find(widget, -1); animation != nullptr; animation = Find(widget, -1))
        Remove(animation);
}

void qoInterpolationManager::Update(float realTime, float gameTime)
{
    ++m_Walking;
    std::vector<std::list<qoInterpolation*>::iterator> ended;
    // Animations appended by a Start or Stop during the walk are visited in the same pass.
    for (auto it = m_List.begin(); it != m_List.end(); ++it)
    {
        qoInterpolation* animation = *it;
        if (animation == nullptr || animation->Update(realTime, gameTime))
            continue;
        // Update may have removed the animation itself.
        if (*it == nullptr)
            continue;
        animation->Stop();
        animation->SetRunning(false);
        // Ended entries stay listed until the walk is over, so a later Stop can still remove one;
        // it then finds its entry nulled and is not released twice.
        ended.push_back(it);
    }
    --m_Walking;
    for (auto it : ended)
    {
        qoInterpolation* animation = *it;
        if (animation == nullptr)
            continue; // removed by a later Stop of the walk, and released there
        *it = nullptr;
        Unindex(animation);
        Release(animation);
    }
    // When Update is called from within a walk, the inner call leaves the nulls to the outer one,
    // whose iterator may stand on such an entry.
    if (m_Walking == 0)
        m_List.remove(nullptr);
}

qoInterpolation* qoInterpolationManager::Find(const qoWidget* widget, int32_t kind) const
{
    auto it = m_ByWidget.find(widget);
    if (it == m_ByWidget.end())
        return nullptr;
    for (qoInterpolation* animation : it->second)
        if (kind < 0 || animation->GetKind() == kind)
            return animation;
    return nullptr;
}

bool qoInterpolationManager::HasType(int32_t kind) const
{
    for (qoInterpolation* animation : m_List)
        if (animation != nullptr && animation->GetKind() == kind)
            return true;
    return false;
}

uint32_t qoInterpolationManager::GetCount() const
{
    return static_cast<uint32_t>(std::count_if(m_List.begin(), m_List.end(), [](auto* a) { return a != nullptr; }));
}
