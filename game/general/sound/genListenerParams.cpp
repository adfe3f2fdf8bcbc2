// genListenerParams: the property set of a camera type's listener settings and the factors handed to the runtime.
#include "genListenerParams.h"

#include "qkMem.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "qsListener3DParams.h"
#include "qsSoundEngine.h"
#include "qsSoundListener.h"

namespace {

// The class's table while the property manager that owns it lives.
class ListenerParamsTable : public qpPropertySet<genListenerParams>
{
public:
    ListenerParamsTable() { s_Current = this; }
    ~ListenerParamsTable() override
    {
        // A table that has already been replaced must not clear the pointer of its successor.
        if (s_Current == this)
            s_Current = nullptr;
    }
    static inline ListenerParamsTable* s_Current = nullptr;
};

// Reads the runtime listener's whole state, lets the change alter it and writes it back: the factors belong to
// the listener as a whole.
template <class Change> void ChangeListenerState(Change change)
{
    qsSoundEngine* engine = qsSoundEngine::Get();
    qsSoundListener* listener = engine != nullptr ? engine->GetListener() : nullptr;
    if (listener == nullptr)
        return;
    // SetState takes all the factors together, so the current state is read first. Sending a fresh
    // record would reset the factors that the change does not touch.
    qsListener3DParams state;
    // Set before the read, so that a field GetState did not fill would be written back as 1.
    state.m_DistanceFactor = state.m_RolloffFactor = state.m_DopplerFactor = 1.0f;
    listener->GetState(state);
    // The change alters one field: setting Doppler to 2 while roll-off is 0.5 writes back 2 and
    // 0.5.
    change(state);
    listener->SetState(state);
}

} // namespace

qpPropertySet<genListenerParams>* genListenerParams::GetPropertyTable()
{
    if (ListenerParamsTable::s_Current != nullptr)
        return ListenerParamsTable::s_Current;
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    ListenerParamsTable* table = qkNEW(qkMEM_CAT_PROPERTIES, ListenerParamsTable);
    if (table == nullptr)
        return nullptr;
    using C = genListenerParams;
    table->CreateRootProperty();
    // The coefficient is plain data that genListener::Place reads at each placement, so it needs
    // no setter. The two factors below do, because an edit has to reach the runtime at once.
    table->AddProperty("Coeff", &C::m_Coeff, 0,
                       "0.0 => listener is on the camera\n1.0 => listener is on the camera target");
    table->AddProperty<float>("DopplerFactor", &C::GetDopplerFactor, &C::SetDopplerFactor);
    table->AddProperty<float>("RolloffFactor", &C::GetRolloffFactor, &C::SetRolloffFactor);
    manager->RegisterClass(table);
    return table;
}

qpIterator genListenerParams::GetIterator()
{
    qpPropertySet<genListenerParams>* table = GetPropertyTable();
    // A missing manager yields an empty iterator instead of a null table being used.
    return table != nullptr ? table->GetIterator(this) : qpIterator();
}

qpVariable* genListenerParams::FindVariable(const char* path)
{
    qpPropertySet<genListenerParams>* table = GetPropertyTable();
    qpProperty* property = table != nullptr ? table->FindProperty(path) : nullptr;
    return property != nullptr ? property->GetVariable(this) : nullptr;
}

void genListenerParams::SetDopplerFactor(float factor)
{
    // Stored even when no listener exists, so the getter and the INI save still see the value;
    // ChangeListenerState then does nothing.
    m_DopplerFactor = factor;
    ChangeListenerState([factor](qsListener3DParams& state) { state.m_DopplerFactor = factor; });
}

void genListenerParams::SetRolloffFactor(float factor)
{
    // The member is this camera type's own copy, while the runtime holds a single roll-off for all
    // types: the last setter called decides what is heard.
    m_RolloffFactor = factor;
    ChangeListenerState([factor](qsListener3DParams& state) { state.m_RolloffFactor = factor; });
}
