// gmoSelectionRoad: the road selection panel: the selected segment's type, costs, length, traffic and conversions.
#pragma once

#include "gmoSelectionPanel.h"

#include <cstdint>

class srdMeshSegment;

// The road selection panel, one instance, made and owned by the selection manager. It reads the road manager's
// selected segment when it opens, whatever Show is given, and Hide hides its box. Its buttons upgrade (0 to 1
// to 2, 3 to 1) or downgrade the segment and add or remove its trees (0 and 3), through the road conversion
// edit at the conversion's price; a bridge offers no conversion. After a conversion the selection ends and the
// rebuilt segment is selected again at the old one's midpoint, which opens the panel again.
class gmoSelectionRoad : public gmoSelectionPanel
{
public:
    // The conversion buttons' kinds.
    enum Conversion : int32_t
    {
        UPGRADE = 0,
        DOWNGRADE = 1,
        TREES = 2,
    };

    gmoSelectionRoad();
    ~gmoSelectionRoad() override;
    static gmoSelectionRoad* Get() { return s_Instance; }

    bool Init() override;
    void Show(entBase* ignored) override;
    void Hide() override;

    // The type a conversion of a segment of type t leads to, or -1 when it offers none.
    static int32_t TargetType(Conversion conversion, int32_t type);
    // The conversion of the selected segment; false without a selected segment (the click is not handled).
    bool Convert(Conversion conversion);
    // The traffic text's key of a traffic level: low below 0.2, medium below 0.7, else high.
    static const char* TrafficKey(float traffic);

private:
    void UpdateButtons(const srdMeshSegment& segment);
    static bool OnConversionClick(qoWidget* widget, int32_t button, const qoMouseState* state);

    qoWidget* m_Upgrade = nullptr;
    qoWidget* m_Downgrade = nullptr;
    qoWidget* m_WithTrees = nullptr;
    qoWidget* m_NoTrees = nullptr;
    qoWidget* m_Type = nullptr;
    qoWidget* m_Costs = nullptr;
    qoWidget* m_Traffic = nullptr;
    qoWidget* m_Length = nullptr;

    static inline gmoSelectionRoad* s_Instance = nullptr;
};
