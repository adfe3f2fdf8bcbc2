// genCameraOptionGraph: one camera type's graphic options at one quality level.
#pragma once

#include <cstdint>

template <class T> class qpPropertySet;

// What a camera type shows at one quality level: the trees' detail distance, the shadows of buildings, trees
// and street furniture, and the reflections of the landscape and the buildings. Each switch counts only when
// the graphics options allow it too. Its properties nest under the block's name in the parameter set.
class genCameraOptionGraph
{
public:
    genCameraOptionGraph() = default;
    virtual ~genCameraOptionGraph() = default;
    genCameraOptionGraph(const genCameraOptionGraph&) = default;
    genCameraOptionGraph& operator=(const genCameraOptionGraph&) = default;

    // The class's property set, made on first use (null without the property manager).
    static qpPropertySet<genCameraOptionGraph>* GetPropertyTable();

    float GetTreeLODDistance() const { return m_TreeLODDistance; }
    // The switch set and the graphics options' shadows on (shadow level 0).
    bool UseBuildingShadow() const;
    bool UseSpeedTreeShadow() const;
    bool UseMobilierShadow() const;
    // The switch set and the graphics options' water quality high (water level 0).
    bool UseLandscapeReflection() const;
    bool UseBuildingReflection() const;

    // The graphics options' levels the tests read (0 is the highest); the graphics options module gives them.
    using LevelReader = int32_t (*)();
    static void SetShadowLevelReader(LevelReader reader);
    static void SetWaterLevelReader(LevelReader reader);

    float m_TreeLODDistance = 50.0f;
    uint8_t m_BuildingShadow = 1;
    uint8_t m_SpeedTreeShadow = 1;
    uint8_t m_MobilierShadow = 1;
    uint8_t m_LandscapeReflection = 1;
    uint8_t m_BuildingReflection = 1;
};
