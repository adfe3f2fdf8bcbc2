// uniShowInfo: the information display: floating texts, 3-D labels over entities, icon records and the subject.
#pragma once

#include "P3f.h"
#include "qkString.h"
#include "qkVector.h"
#include "uniIconRecord.h"
#include "wdModuleBase.h"

#include <cstdint>

class entBase;
class qgFontDx;
class qkUniString;
class sgNode;
struct uniFloatingText;
struct uniLabel3D;

// The third module of the unit controller: it draws over the city what is not part of the panels, the texts
// that rise from a point (paid costs, hit points, simulation traces), the icons of the scene graph stacked above
// an entity, and the screen icons with which the building colouring marks buildings; and it keeps the entity
// whose information is shown. Its situation data is none. One instance, published while it is ignited.
class uniShowInfo : public wdModuleBase
{
public:
    static constexpr float LABEL_STEP = 450.0f;
    static constexpr float RISE_LIMIT = -400.0f;

    explicit uniShowInfo(wdControllerBase* controller);
    ~uniShowInfo() override;

    // The published module, or null.
    static uniShowInfo* Get();

    bool Ignite(const char* name) override;
    bool Shutdown() override;
    void Reset() override;
    void Process() override {}
    void Render() override;
    // Nothing is saved: false, the base's answer.
    bool Serialize(qkStreamIO& stream) override;
    const char* GetName() override { return "uniShowInfo"; }

    // Floating texts; none while the interface is hidden.
    void AddFloatingText(const P3f& position, const qkUniString& text, uint32_t colour);
    // A value other than 0 as a text without decimals.
    void AddFloatingValue(const P3f& position, float value, uint32_t colour);
    // The trace text, while the trace display is on (0 always).
    int32_t ShowEntityText(const P3f& position, void* data, bool alternateColour);
    void ClearFloatingTexts();

    // 3-D labels.
    uniLabel3D* CreateLabel3D(entBase* entity, sgNode* node, const P3f& offset, const char* file, float value);
    uniLabel3D* AttachGraphicOverEntity(entBase* entity, const char* file);
    void RemoveLabel3D(uniLabel3D* label);
    void PlaceLabels(entBase* entity);
    void SetLabelsVisible(bool visible);
    void ClearLabels3D();

    // Icon records.
    void AddIcon(const qkUniString& text, const P3f& position, uint32_t colour, int32_t farTexture, int32_t nearTexture,
                 int32_t kind);
    void AddIconWithOffsets(const qkUniString& text, const P3f& position, uint32_t colour, int32_t farTexture,
                            int32_t nearTexture, int32_t kind, float farX, float farY, float nearX, float nearY);
    void AddIconPair(const P3f& position, int32_t farTexture, int32_t farSecond, int32_t nearTexture,
                     int32_t nearSecond, int32_t kind);
    void ClearAll();

    // The subject.
    void SetSubject(entBase* entity);
    void ClearSubject();
    void ForgetEntity(entBase* entity);
    entBase* GetSubject() const { return m_Subject; }

    qkString& GetTraceText() { return m_TraceText; }
    bool IsTraceDisplayOn() const;
    void SetTraceDisplay(bool on) { m_TraceDisplay = on; }
    const void* GetLastTraceData() const { return m_LastTraceData; }
    const qkVector<uniFloatingText*>& GetFloatingTexts() const { return m_FloatingTexts; }
    const qkVector<uniLabel3D*>& GetLabels() const { return m_Labels; }
    const qkVector<uniIconRecord>& GetIcons() const { return m_Icons; }
    float GetIconDistance() const { return m_IconDistance; }
    // The frame's real milliseconds, the game clock's unless given (tests).
    void SetFrameTime(float milliseconds) { m_FixedFrameTime = milliseconds; }

private:
    void RenderFloatingTexts();
    void RenderIcons();
    float FrameMilliseconds();

    qkString m_TraceText;
    void* m_LastTraceData = nullptr;
    bool m_TraceDisplay = false;
    qkVector<void*> m_SubjectInfo;
    qkVector<uniFloatingText*> m_FloatingTexts;
    entBase* m_Subject = nullptr;
    qkVector<uniLabel3D*> m_Labels;
    qkVector<uniIconRecord> m_Icons;
    float m_IconDistance = 150.0f;
    qgFontDx* m_LargeFont = nullptr;
    qgFontDx* m_SmallFont = nullptr;
    float m_FixedFrameTime = -1.0f;
    int64_t m_LastPlayTime = -1;
};
