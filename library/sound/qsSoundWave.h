// qsSoundWave: one audible sound of the engine, the base of 2-D samples, 3-D samples and streams.
#pragma once

#include "qsSoundSettings.h"

#include <cstdint>

class qsSoundDatabaseElement;
struct pfSoundSample;
struct pfSoundStream;
struct qsSound3DParams;

// Created by the sound database from one of its entries and addressed by a handle (serial number in the high
// half, slot in the low half). Its audible level is category volume x its volume (x a distance factor for 3-D
// sounds) x 0.0001; fades run on the runtime's ramp filter and end on the update's own count of time. Every
// shared operation works on the one runtime sample of the sound (a stream's own sample for streams).
class qsSoundWave
{
public:
    qsSoundWave();
    virtual ~qsSoundWave();
    qsSoundWave(const qsSoundWave&) = delete;
    qsSoundWave& operator=(const qsSoundWave&) = delete;

    virtual void Release();
    virtual int32_t GetPan();
    virtual bool IsStopped() = 0;
    virtual bool IsPlaying() = 0;
    virtual int32_t GetStatus() = 0;
    virtual bool Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual void Resume() = 0;
    virtual void SetPosition(uint32_t position) = 0;
    virtual void SetPan(int32_t pan);
    virtual void SetPlaybackRate(uint32_t hertz) = 0;
    virtual int32_t GetPriority() { return m_EffectivePriority; }
    virtual bool CreateHandle() = 0;
    virtual void AttachData() = 0;
    virtual void SetVolumeLevel(float level) = 0;
    virtual void OnFrame(float ms) { (void)ms; }

    bool Init(qsSoundDatabaseElement* entry);
    void Prepare();
    void SetVolume(uint8_t percent);
    void SetCategoryVolume(uint8_t percent);
    void SetDistanceVolume(float factor);
    void FadeTo(int32_t durationMs, uint8_t target, uint8_t stopAtEnd);
    // Ends are told by the result: true when the sound has ended and the database should free it.
    bool Update(float seconds);
    void GetVolumeLevels(float& left, float& right) const;

    // 3-D sounds (the others answer from an empty record and ignore what they are given).
    void Get3DParams(qsSound3DParams& params) const;
    void Set3DParams(const qsSound3DParams& params);
    void SetPosition3D(float x, float y, float z);
    void GetPosition3D(float& x, float& y, float& z) const;
    void SetDistances(float minimum, float maximum);
    void GetDistances(float& minimum, float& maximum) const;
    void UpdatePriority(const float listener[3]);

    // Streams (the others answer 0).
    int32_t GetStreamPosition() const;
    int32_t GetStreamRemaining() const;
    void SetStreamMsPosition(int32_t ms);

    int32_t GetHandle() const { return m_Handle; }
    void SetHandle(int32_t handle) { m_Handle = handle; }
    const qsSoundSettings& GetSettings() const { return m_Settings; }
    bool IsStreaming() const { return m_Settings.m_Streaming != 0; }
    bool Is3D() const { return m_Settings.m_Is3D != 0; }
    bool IsReady() const { return m_Ready != 0; }
    uint8_t GetVolume() const { return uint8_t(int8_t(m_Settings.m_Volume)); }
    uint8_t GetCategoryVolume() const { return m_CategoryVolume; }
    int32_t GetStartDelayCounter() const { return m_StartDelayCounter; }
    bool IsFading() const { return m_FadeElapsed != -1; }
    qsSoundDatabaseElement* GetEntry() const { return m_Entry; }
    pfSoundSample* GetSample() const { return m_Sample; }
    pfSoundStream* GetStream() const { return m_Stream; }

protected:
    int32_t m_Handle = -1;
    qsSoundSettings m_Settings;
    uint8_t m_CategoryVolume = 100;
    uint8_t m_Ready = 0;
    qsSoundDatabaseElement* m_Entry = nullptr;
    int32_t m_StartDelayCounter = -1;
    int32_t m_StartDelay = -1;
    int32_t m_EffectivePriority = 100;
    int32_t m_FadeElapsed = -1;
    int32_t m_FadeDuration = -1;
    uint8_t m_FadeStart = 255;
    uint8_t m_FadeTarget = 255;
    uint8_t m_FadeStop = 0;
    pfSoundSample* m_Sample = nullptr;
    pfSoundStream* m_Stream = nullptr;
};

// The engine's driver, which the sounds allocate their samples and open their streams on (null without an
// engine that started).
class pfSoundDriver;
pfSoundDriver* qsGetSoundDriver();
void qsSetSoundDriver(pfSoundDriver* driver);
