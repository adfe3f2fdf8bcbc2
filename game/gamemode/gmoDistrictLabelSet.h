// gmoDistrictLabelSet: the district labels over the city, so far their open and closed state.
#pragma once

// The labels of the districts (price, state, buy button) drawn over the city while the district view is on;
// owned by the panel manager, which switches them. So far it keeps whether they are open; the labels come
// with the district labels themselves.
class gmoDistrictLabelSet
{
public:
    gmoDistrictLabelSet();
    virtual ~gmoDistrictLabelSet();
    gmoDistrictLabelSet(const gmoDistrictLabelSet&) = delete;
    gmoDistrictLabelSet& operator=(const gmoDistrictLabelSet&) = delete;

    static gmoDistrictLabelSet* Get() { return s_Instance; }

    bool Init() { return true; }
    void Open() { m_Open = true; }
    // restoreCamera: the camera goes back to where it was before the labels opened.
    void Close(bool restoreCamera)
    {
        m_Open = false;
        m_CameraRestored = restoreCamera;
    }
    bool IsOpen() const { return m_Open; }
    bool WasCameraRestored() const { return m_CameraRestored; }

private:
    bool m_Open = false;
    bool m_CameraRestored = false;
    static inline gmoDistrictLabelSet* s_Instance = nullptr;
};
