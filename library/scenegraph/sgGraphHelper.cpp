// sgGraphHelper: the helper's time source and its publication.
#include "sgGraphHelper.h"

#include "qkMem.h"
#include "sgNode.h"
#include "sgTimeSource.h"

// Gives each helper one time source to own, made here when null is handed in; the destructor
// empties the published slot before deleting that source, so the slot isn't left pointing at freed
// memory.
sgGraphHelper::sgGraphHelper(sgGraphEngine* engine) : sgGraphHelper(engine, nullptr) {}

sgGraphHelper::sgGraphHelper(sgGraphEngine* engine, sgTimeSource* source)
    : m_Engine(engine), m_TimeSource(source != nullptr ? source : qkNEW(sgNode::s_MemCategory, sgTimeSource))
{
    if (sgTimeSource::s_Published == nullptr)
        sgTimeSource::s_Published = m_TimeSource;
}

sgGraphHelper::~sgGraphHelper()
{
    if (sgTimeSource::s_Published == m_TimeSource)
        sgTimeSource::s_Published = nullptr;
    qkDELETE(m_TimeSource);
}
