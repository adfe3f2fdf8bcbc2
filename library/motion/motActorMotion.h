// motActorMotion: one motion that actors play: its channels, frame range, sequences and per-node channel lists.
#pragma once

#include "qkBoost.h"
#include "qkString.h"
#include "qkVector.h"

#include <cstdint>

class motBinder;
class motBinderBank;
class motMotion;
class motMotionFileData;
class motSequence;
class sgActor;

// A motion shared by every actor that plays it; the bank and the actors hold it by counted reference. Once
// loaded it is only read: nodes evaluate the channels of their name, actors ask its times.
class motActorMotion
{
public:
    using Channel = boost::shared_ptr<motMotion>;
    using ChannelList = qkVector<Channel>;

    static constexpr float FRAMES_PER_SECOND = 30.0f;

    motActorMotion() = default;
    // A motion of that name lasting that many milliseconds and animating nothing (its last frame is set from
    // the length); for callers and tests that need a motion of a given length without a file.
    motActorMotion(const qkString& name, int64_t length);
    virtual ~motActorMotion();
    motActorMotion(const motActorMotion&) = delete;
    motActorMotion& operator=(const motActorMotion&) = delete;

    // Reads the motion file (mounted archives first, then the disk). A file that does not open is reported
    // ("motion file<%s> not found") and leaves the motion as it was (false). Otherwise the record is read
    // (damage is reported by the reader and what arrived is used), converted into channels, bound through
    // the binder of the file's title, and the motion takes the file's title as its name (true).
    bool Load(const qkString& path);
    // Builds the channels from a record already read, then binds under the path's title; Load's second half.
    void Build(const motMotionFileData& data, const qkString& path);

    // Takes the binder of the path's title from the bank and gives every channel's node name its index.
    void Bind(const qkString& path, motBinderBank& bank);
    // One list per binder index, each holding the channels of that node name in load order.
    void BuildNodeLists();
    // The channels of a node name; the empty list for names the motion has no list for.
    const ChannelList& GetNodeMotions(const qkString& nodeName) const;
    // The same for a name held where it stays (a node's name pooled in the scene graph's registry): the answer is
    // kept by the name's address, checked against its text, so that posing a skeleton frame after frame looks
    // each bone's name up in the binder once.
    const ChannelList& GetNodeMotionsKept(const qkString& nodeName) const;
    // Hands the interval, converted to frames, to the sequence list; nothing without one.
    void FireSequences(sgActor* actor, float fromMs, float toMs) const;

    // Milliseconds: the last frame at the motion's rate (the first frame does not enter it).
    float GetDuration() const { return m_LastFrame / m_FramesPerSecond * 1000.0f; }
    float GetFrameAt(float ms) const { return m_FramesPerSecond * ms * 0.001f; }
    // The duration rounded to whole milliseconds; 0 means nothing to play.
    int64_t GetLength() const;

    const qkString& GetName() const { return m_Name; }
    const ChannelList& GetChannels() const { return m_Channels; }
    const boost::shared_ptr<motBinder>& GetBinder() const { return m_Binder; }
    uint32_t GetNodeListCount() const { return static_cast<uint32_t>(m_NodeLists.size()); }
    const motSequence* GetSequences() const { return m_Sequences; }

    float m_FirstFrame = 0.0f;
    float m_LastFrame = 0.0f;
    float m_FramesPerSecond = FRAMES_PER_SECOND;

private:
    void Clear();

    ChannelList m_Channels;
    motSequence* m_Sequences = nullptr;
    qkString m_Name;
    boost::shared_ptr<motBinder> m_Binder;
    qkVector<ChannelList> m_NodeLists;
    ChannelList m_Empty;
    // The kept lists by the address of the name asked for, in a table of open addressing (a power of two of
    // slots, at most half of them used), with the text the list was found for.
    struct KeptList
    {
        const qkString* m_Key = nullptr;
        qkString m_Text;
        const ChannelList* m_List = nullptr;
    };
    void ClearKept() const;
    mutable qkVector<KeptList> m_Kept;
    mutable size_t m_KeptCount = 0;
};

qkSHARED_DECLARE(motActorMotion);
