// motSeqManager: the lookup of sequence factories.
#include "motSeqManager.h"

#include "motSequenceData.h"
#include "motSequenceEvent.h"
#include "motSequenceFactory.h"
#include "qkCString.h"
#include "qkGlobals.h"
#include "qkMem.h"

namespace {

// Holds the program's one manager, made on demand, and resolves a sequence element to a factory by
// name. Items and events both go through the same lookup, so an element's item and its events come
// from the same factory as long as the list does not change.
motSeqManager* s_Instance = nullptr;

} // namespace

motSeqManager::~motSeqManager()
{
    // Clears the pointer only for the shared manager; destroying another instance leaves it in
    // place.
    if (s_Instance == this)
        s_Instance = nullptr;
}

motSeqManager* motSeqManager::GetInstance()
{
    if (s_Instance == nullptr)
    {
        s_Instance = qkNEW(qkMEM_CAT_DEFAULT, motSeqManager);
        // A failed allocation registers nothing, and the next call tries again.
        if (s_Instance != nullptr)
            qkGlobals::AddSingleton(s_Instance);
    }
    return s_Instance;
}

boost::shared_ptr<motSequenceFactory> motSeqManager::FindFactory(const motSequenceData& element) const
{
    const char* name = element.m_Name.c_str();
    const bool empty = name == nullptr || *name == 0;
    for (const boost::shared_ptr<motSequenceFactory>& factory : m_Factories)
    {
        if (!factory)
            continue;
        const qkString other = factory->GetName();
        const bool otherEmpty = other.GetLength() == 0;
        // Two empty names match, an empty and a filled one never do, and "Walk" matches "WALK".
        if (empty ? otherEmpty : !otherEmpty && qkStrICmp(name, other.c_str()) == 0)
            return factory;
    }
    return boost::shared_ptr<motSequenceFactory>();
}

motSequenceItem* motSeqManager::CreateSequence(const motSequenceData& element)
{
    boost::shared_ptr<motSequenceFactory> factory = FindFactory(element);
    return factory ? factory->CreateSequence() : nullptr;
}

motSequenceEvent* motSeqManager::CreateEvent(const motSequenceData& element, uint32_t key, const qkString& text)
{
    boost::shared_ptr<motSequenceFactory> factory = FindFactory(element);
    if (!factory)
        return nullptr;
    motSequenceEvent* event = factory->CreateEvent(text);
    if (event != nullptr)
        event->m_Key = key;
    return event;
}
