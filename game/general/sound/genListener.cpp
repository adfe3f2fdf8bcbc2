// genListener: the listener's placement by camera type, its INI keys and its property set.
#include "genListener.h"

#include "fwkGlobalSettings.h"
#include "genCameraEx.h"
#include "genCameraModule.h"
#include "genCameraParams.h"
#include "qgEngineDx.h"
#include "qgShape3D.h"
#include "qkINI.h"
#include "qkIniEditable.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkString.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "qsSoundEngine.h"
#include "qsSoundListener.h"

#include <cmath>

namespace {

// The class's table while the property manager that owns it lives.
class ListenerTable : public qpPropertySet<genListener>
{
public:
    ListenerTable() { s_Current = this; }
    ~ListenerTable() override
    {
        // Clears the pointer only when it still names this table, so a newer table is not lost.
        if (s_Current == this)
            s_Current = nullptr;
    }
    static inline ListenerTable* s_Current = nullptr;
};

} // namespace

qpPropertySet<genListener>* genListener::GetPropertyTable()
{
    if (ListenerTable::s_Current != nullptr)
        return ListenerTable::s_Current;
    qpPropertyManager* manager = qpPropertyManager::Get();
    // The parameters' table is fetched first because the twelve aggregations below are built on
    // it. Both nulls are tested before the allocation, so a failure here leaves nothing half
    // built.
    qpPropertySet<genListenerParams>* params = genListenerParams::GetPropertyTable();
    if (manager == nullptr || params == nullptr)
        return nullptr;
    ListenerTable* table = qkNEW(qkMEM_CAT_PROPERTIES, ListenerTable);
    if (table == nullptr)
        return nullptr;
    using C = genListener;
    table->CreateRootProperty();
    table->AddProperty("Show", &C::m_Show, 0, "Show the listener");
    // All twelve entries share the one parameter set and differ in the member they point to and in
    // their name. A property added to genListenerParams therefore shows up under every camera
    // type.
    table->AddAggregation(params, &C::m_Up, "Up");
    table->AddAggregation(params, &C::m_Street, "Street");
    table->AddAggregation(params, &C::m_Neighbour, "Neighbour");
    table->AddAggregation(params, &C::m_Game, "Game");
    table->AddAggregation(params, &C::m_HighGame, "HighGame");
    table->AddAggregation(params, &C::m_Mappy, "Mappy");
    table->AddAggregation(params, &C::m_FirstPerson, "FirstPerson");
    table->AddAggregation(params, &C::m_ThirdPerson, "ThirdPerson");
    table->AddAggregation(params, &C::m_SevenDollar, "SevenDollar");
    table->AddAggregation(params, &C::m_PostalCard, "PostalCard");
    table->AddAggregation(params, &C::m_Free, "Free");
    table->AddAggregation(params, &C::m_Fps, "FPS");
    // Registered last, when the table is complete; the manager owns it from here on.
    manager->RegisterClass(table);
    return table;
}

qpIterator genListener::GetIterator()
{
    qpPropertySet<genListener>* table = GetPropertyTable();
    // Without a table the caller gets a default-built iterator, not one bound to this object.
    return table != nullptr ? table->GetIterator(this) : qpIterator();
}

qpVariable* genListener::FindVariable(const char* path)
{
    qpPropertySet<genListener>* table = GetPropertyTable();
    qpProperty* property = table != nullptr ? table->FindProperty(path) : nullptr;
    // The property belongs to the class and is shared by all listeners; GetVariable ties it to
    // this object.
    return property != nullptr ? property->GetVariable(this) : nullptr;
}

genListenerParams& genListener::GetParams(int32_t cameraType)
{
    // LoadFromINI and SaveToINI also come through here with their key number, so changing a case
    // changes which camera type an INI key belongs to.
    switch (cameraType)
    {
    case GCM_CAMERA_STREET:
        return m_Street;
    case GCM_CAMERA_NEIGHBOUR:
        return m_Neighbour;
    case GCM_CAMERA_GAME:
        return m_Game;
    case GCM_CAMERA_MAPPY:
        return m_Mappy;
    case GCM_CAMERA_FIRST_PERSON:
        return m_FirstPerson;
    case GCM_CAMERA_SEVEN_DOLLAR:
        return m_SevenDollar;
    case GCM_CAMERA_POSTAL_CARD:
        return m_PostalCard;
    case GCM_CAMERA_THIRD_PERSON:
        return m_ThirdPerson;
    case GCM_CAMERA_HIGH_GAME:
        return m_HighGame;
    case GCM_CAMERA_UP:
        return m_Up;
    case GCM_CAMERA_FPS:
        return m_Fps;
    default:
        return m_Free;
    }
}

void genListener::Update()
{
    genCameraModule* module = genCameraModule::Get();
    genCameraEx* camera = module != nullptr ? module->GetCurrentCamera() : nullptr;
    // Without a camera the listener stays where the last Place put it.
    if (camera == nullptr)
        return;
    Place(camera->GetPosition(), camera->GetTarget(), camera->GetRenderCamera().GetUp(),
          int32_t(module->GetCurrentCameraType()));
}

void genListener::Place(const P3f& eye, const P3f& target, const P3f& up, int32_t cameraType)
{
    // The view keeps its full length, because the coefficient is a fraction of the distance from
    // eye to target. With the eye at (0, 0, 0), the target at (0, 0, 1000) and a coefficient of
    // 0.7, the listener stands at (0, 0, 700).
    const P3f view = target - eye;
    const float length = std::sqrt(view.x * view.x + view.y * view.y + view.z * view.z);
    // An eye that sits on its target has no direction, and dividing by its zero length would give
    // no usable vector. Such a camera faces along +z and its listener stands on the eye.
    const P3f face = length > 0.0f ? view * (1.0f / length) : P3f(0.0f, 0.0f, 1.0f);
    const genListenerParams& params = GetParams(cameraType);
    m_Position = eye + view * params.m_Coeff;
    // The position is stored before the engine is asked for, so GetPosition and the debug marker
    // follow the camera even without sound.
    qsSoundEngine* engine = qsSoundEngine::Get();
    qsSoundListener* listener = engine != nullptr ? engine->GetListener() : nullptr;
    if (listener == nullptr)
        return;
    // World units to sound units; the runtime is handed the camera's up negated.
    listener->SetPosition(m_Position.x * 0.01f, m_Position.y * 0.01f, m_Position.z * 0.01f);
    // Directions are not scaled as the position is: the example at (0, 0, 700) reaches the runtime
    // as position (0, 0, 7) with face (0, 0, 1).
    listener->SetOrientation(face.x, face.y, face.z, -up.x, -up.y, -up.z);
}

void genListener::LoadFromINI()
{
    qkINI* ini = fwkGetGlobalSettings();
    qkString key;
    // Stops at INI_TYPE_COUNT, one short of TYPE_COUNT, so the type without keys keeps the values
    // it has.
    for (int32_t i = 0; i < INI_TYPE_COUNT; ++i)
    {
        genListenerParams& params = GetParams(i);
        // Without global settings the defaults are written out explicitly, so calling this again
        // also resets values changed in the meantime.
        if (ini == nullptr)
        {
            params.m_Coeff = genListenerParams::DEFAULT_COEFF;
            params.SetDopplerFactor(genListenerParams::DEFAULT_FACTOR);
            params.SetRolloffFactor(genListenerParams::DEFAULT_FACTOR);
            continue;
        }
        key.Sprintf("sndListenerCoeff_%d", i);
        params.m_Coeff = ini->GetFloat("SOUND", key.c_str(), genListenerParams::DEFAULT_COEFF);
        key.Sprintf("sndDopplerFactor_%d", i);
        // The setters are used instead of the members because they also pass the factor to the
        // runtime listener. As there is one listener for all types, it ends the loop with the
        // factors of the last type read.
        params.SetDopplerFactor(ini->GetFloat("SOUND", key.c_str(), genListenerParams::DEFAULT_FACTOR));
        key.Sprintf("sndRolloffFactor_%d", i);
        params.SetRolloffFactor(ini->GetFloat("SOUND", key.c_str(), genListenerParams::DEFAULT_FACTOR));
    }
}

bool genListener::SaveToINI(const char* path)
{
    qkIniEditable ini;
    // Loading the existing file first lets the keys below be changed inside it. A failed load
    // returns without a report, unlike a failed save.
    if (!ini.Load(qkString(path), true, false))
        return false;
    qkString key;
    for (int32_t i = 0; i < INI_TYPE_COUNT; ++i)
    {
        // The key names must match those of LoadFromINI, or the saved values would not be read
        // back.
        genListenerParams& params = GetParams(i);
        key.Sprintf("sndListenerCoeff_%d", i);
        ini.SetFloat("SOUND", key.c_str(), params.m_Coeff);
        key.Sprintf("sndDopplerFactor_%d", i);
        ini.SetFloat("SOUND", key.c_str(), params.GetDopplerFactor());
        key.Sprintf("sndRolloffFactor_%d", i);
        ini.SetFloat("SOUND", key.c_str(), params.GetRolloffFactor());
    }
    if (!ini.Save(true))
    {
        qkREPORT(qkERR_FAILED, "Unable to save '%s'.\nFile is write-protected", path);
        return false;
    }
    return true;
}

void genListener::DrawDebug() const
{
    qgEngineDx* engine = qgEngineDx::Get();
    // The marker uses the position in world units, before the scaling that Place applies for the
    // runtime.
    if (m_Show && engine != nullptr)
        engine->GetShape3D().DrawSphere(m_Position, MARKER_RADIUS, MARKER_COLOUR);
}
