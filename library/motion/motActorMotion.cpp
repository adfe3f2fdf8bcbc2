// motActorMotion: reading a motion from its file, turning its records into channels and filing them per node.
#include "motActorMotion.h"

#include "motBinder.h"
#include "motBinderBank.h"
#include "motCompoundMotion.h"
#include "motFloatMotion.h"
#include "motGroupMotion.h"
#include "motMotionFileData.h"
#include "motMovieMotion.h"
#include "motMultiCurveMotion.h"
#include "motSequence.h"
#include "motTransformMotion.h"
#include "motVectorMotion.h"
#include "qkFile.h"
#include "qkMem.h"
#include "qkPath.h"
#include "qkReportError.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// The keys first ... first + count - 1 of the pool that lie inside it, in pool order.
template <class Curve, class Key>
void AddPoolKeys(Curve& curve, const qkVector<Key>& pool, uint32_t first, uint32_t count)
{
    // The sum is made in 64 bits, so a large first plus count cannot wrap round to a small end.
    // With a pool of 10 keys, first 8 and count 5, end is min(13, 10) = 10 and keys 8 and 9 are
    // added; a first at or past the size adds nothing.
    const uint64_t size = pool.size();
    const uint64_t end = std::min<uint64_t>(uint64_t(first) + count, size);
    for (uint64_t i = first; i < end; ++i)
        curve.AddKey(pool[static_cast<size_t>(i)]);
}

template <class Curve, class Key> void AddKeys(Curve& curve, const qkVector<Key>& keys)
{
    for (const Key& key : keys)
        curve.AddKey(key);
}

template <class T, class... Args> boost::shared_ptr<T> NewChannel(Args&&... args)
{
    return qkSHARED_NEW(qkMEM_CAT_DEFAULT, T, std::forward<Args>(args)...);
}

// One channel of the given kind per named track record (float or vector), with its keys.
template <class Channel, class Record>
void AddTracks(motActorMotion::ChannelList& out, const qkVector<Record>& list, int32_t kind)
{
    for (const Record& record : list)
    {
        auto channel = NewChannel<Channel>(kind);
        channel->m_NodeName = record.m_Name;
        channel->m_SecondName = record.m_SecondName;
        AddKeys(channel->m_Curve, record.m_Keys);
        out.push_back(channel);
    }
}

void AddCurves(motActorMotion::ChannelList& out, const qkVector<motCurveTrackData>& list, int32_t kind)
{
    for (const motCurveTrackData& record : list)
    {
        auto channel = NewChannel<motFloatMotion>(kind);
        channel->m_NodeName = record.m_Name;
        AddKeys(channel->m_Curve, record.m_Keys);
        out.push_back(channel);
    }
}

void AddGroups(motActorMotion::ChannelList& out, const qkVector<motGroupTrackData>& list, int32_t subKind)
{
    for (const motGroupTrackData& record : list)
    {
        // The five tracks fill channels inside the group, and only the group itself enters the
        // list, so the inner channels are not filed under nodes of their own.
        auto channel = NewChannel<motGroupMotion>();
        channel->m_NodeName = record.m_Name;
        channel->m_Text = record.m_Text;
        channel->m_SubKind = subKind;
        for (int i = 0; i < 5; ++i)
        {
            channel->m_Channels[i].m_NodeName = record.m_Tracks[i].m_Name;
            channel->m_Channels[i].m_SecondName = record.m_Tracks[i].m_SecondName;
            AddKeys(channel->m_Channels[i].m_Curve, record.m_Tracks[i].m_Keys);
        }
        out.push_back(channel);
    }
}

} // namespace

motActorMotion::motActorMotion(const qkString& name, int64_t length)
    : m_LastFrame(static_cast<float>(static_cast<double>(length) * FRAMES_PER_SECOND / 1000.0)), m_Name(name)
{
}

motActorMotion::~motActorMotion()
{
    Clear();
}

void motActorMotion::Clear()
{
    // The kept entries point at lists inside m_NodeLists, so they go before those lists do. The
    // binder, name and frame range stay as they are.
    ClearKept();
    m_Channels.clear();
    m_NodeLists.clear();
    qkDELETE(m_Sequences);
    // The null pointer lets Clear run again, as it does in the destructor, without deleting the
    // sequences twice.
    m_Sequences = nullptr;
}

int64_t motActorMotion::GetLength() const
{
    // The length counts from frame 0, not from m_FirstFrame: a last frame of 45 at 30 frames per
    // second gives 1500 ms. A negative, infinite or NaN result, such as a rate of 0 produces,
    // becomes 0.
    const double ms = static_cast<double>(m_LastFrame) / m_FramesPerSecond * 1000.0;
    return std::isfinite(ms) && ms > 0.0 ? static_cast<int64_t>(std::llround(ms)) : 0;
}

bool motActorMotion::Load(const qkString& path)
{
    qkFile file;
    // A file that cannot be opened leaves the present motion untouched, because Build, which
    // clears it, runs only after reading.
    if (!file.Open(path.c_str(), "rb"))
    {
        qkREPORT(qkERR_ASSERT, "motion file<%s> not found", path.c_str());
        return false;
    }
    motMotionFileData data;
    file.SetMode(qkSTREAM_MODE_READ);
    data.Serialize(file);
    file.Close();
    Build(data, path);
    return true;
}

void motActorMotion::Build(const motMotionFileData& data, const qkString& path)
{
    Clear();
    qkGetFileTitle(m_Name, path);

    // The sum covers the lists that become channels below, so that appending them needs no
    // reallocation. Sequence tracks are left out because they go to m_Sequences. A newly added
    // channel list belongs in this sum too.
    size_t hint = data.m_NodeTracks.size() + data.m_CurvesA.size() + data.m_CurvesB.size() +
                  data.m_CompoundTracks.size() + data.m_MultiCurveTracks.size() + data.m_CurvesC.size() +
                  data.m_MovieTracks.size() + data.m_F1.size() + data.m_F2.size() + data.m_F3.size() +
                  data.m_F4.size() + data.m_F5.size() + data.m_F6.size() + data.m_V1.size() + data.m_V2.size() +
                  data.m_V3.size() + data.m_V4.size() + data.m_V5.size() + data.m_F7To14[0].size() +
                  data.m_F7To14[1].size() + data.m_F7To14[3].size();
    for (const auto& groups : data.m_Groups)
        hint += groups.size();
    m_Channels.reserve(hint);

    for (const motNodeTrackData& record : data.m_NodeTracks)
    {
        auto channel = NewChannel<motTransformMotion>();
        channel->m_NodeName = record.m_Name;
        // Node tracks hold no keys of their own: each record names a range by first index and
        // count in the pools shared by the whole file, and AddPoolKeys cuts that range to the
        // pool.
        AddPoolKeys(channel->m_Position, data.m_PositionKeys, record.m_PositionFirst, record.m_PositionCount);
        AddPoolKeys(channel->m_Rotation, data.m_RotationKeys, record.m_RotationFirst, record.m_RotationCount);
        AddPoolKeys(channel->m_Scale, data.m_ScaleKeys, record.m_ScaleFirst, record.m_ScaleCount);
        m_Channels.push_back(channel);
    }
    AddCurves(m_Channels, data.m_CurvesA, motKIND_CURVE_A);
    AddCurves(m_Channels, data.m_CurvesB, motKIND_CURVE_B);
    for (const motCompoundTrackData& record : data.m_CompoundTracks)
    {
        auto channel = NewChannel<motCompoundMotion>();
        channel->m_NodeName = record.m_Name;
        AddKeys(channel->m_CurveA, record.m_Keys1);
        AddKeys(channel->m_CurveB, record.m_Keys2);
        AddKeys(channel->m_CurveC, record.m_Keys3);
        AddKeys(channel->m_CurveD, record.m_Keys4);
        AddKeys(channel->m_CurveE, record.m_Keys5);
        m_Channels.push_back(channel);
    }
    for (const motMultiCurveTrackData& record : data.m_MultiCurveTracks)
    {
        auto channel = NewChannel<motMultiCurveMotion>();
        channel->m_NodeName = record.m_Name;
        // The elements are sized before the loop, so curve i of the record always lands in element
        // i.
        channel->m_Elements.resize(record.m_Curves.size());
        for (size_t i = 0; i < record.m_Curves.size(); ++i)
            AddKeys(channel->m_Elements[i].m_Curve, record.m_Curves[i]);
        m_Channels.push_back(channel);
    }
    AddCurves(m_Channels, data.m_CurvesC, motKIND_VISIBILITY);
    for (const motMovieTrackData& record : data.m_MovieTracks)
    {
        auto channel = NewChannel<motMovieMotion>();
        channel->m_NodeName = record.m_Name;
        channel->m_Text = record.m_Text;
        const float frames = static_cast<float>(record.m_FrameCount);
        // A rate of 0 or one that is not a number would put the end key at no finite time: it goes at 0.
        const float end = std::isfinite(record.m_Rate) && record.m_Rate != 0.0f
                              ? motFloatCurve::TICKS_PER_FRAME * frames / record.m_Rate
                              : 0.0f;
        // The movie curve has two keys: a default one, then one whose value is the frame count. 60
        // frames at a rate of 2 put the second key at 30 * TICKS_PER_FRAME.
        motFloatKey first, last;
        // A tiny rate other than 0 can still overflow the division to infinity, hence the second
        // check.
        last.m_Time = std::isfinite(end) ? end : 0.0f;
        last.m_Value = frames;
        channel->m_Curve.AddKey(first);
        channel->m_Curve.AddKey(last);
        m_Channels.push_back(channel);
    }
    // The order of these calls matters: BuildNodeLists walks m_Channels from front to back, so
    // channels of one node keep this order in the list handed to callers.
    AddTracks<motFloatMotion>(m_Channels, data.m_F3, motKIND_F3);
    AddTracks<motVectorMotion>(m_Channels, data.m_V1, motKIND_V1);
    AddTracks<motVectorMotion>(m_Channels, data.m_V2, motKIND_V2);
    AddTracks<motVectorMotion>(m_Channels, data.m_V3, motKIND_V3);
    AddTracks<motFloatMotion>(m_Channels, data.m_F1, motKIND_GRAVITY);
    AddTracks<motFloatMotion>(m_Channels, data.m_F2, motKIND_WIND);
    AddTracks<motFloatMotion>(m_Channels, data.m_F4, motKIND_F4);
    AddTracks<motFloatMotion>(m_Channels, data.m_F5, motKIND_F5);
    AddTracks<motFloatMotion>(m_Channels, data.m_F6, motKIND_F6);
    AddTracks<motVectorMotion>(m_Channels, data.m_V4, motKIND_V4);
    AddTracks<motVectorMotion>(m_Channels, data.m_V5, motKIND_V5);
    AddGroups(m_Channels, data.m_Groups[0], 0);
    // The sub-kind is not the array index: list 1 gets sub-kind 2 and list 2 gets sub-kind 1.
    AddGroups(m_Channels, data.m_Groups[1], 2);
    AddGroups(m_Channels, data.m_Groups[2], 1);
    AddTracks<motFloatMotion>(m_Channels, data.m_F7To14[0], motKIND_F7);
    AddTracks<motFloatMotion>(m_Channels, data.m_F7To14[1], motKIND_F8);
    // Element i goes with kind number 7 + i, so element 3 is F10.
    AddTracks<motFloatMotion>(m_Channels, data.m_F7To14[3], motKIND_F10);

    m_FirstFrame = 0.0f;
    m_LastFrame = 0.0f;
    if (!m_Channels.empty())
    {
        // The start is seeded from a real channel, as a minimum begun at 0 could never rise above
        // 0. Channels covering 5 to 20 and 10 to 40 give the range 5 to 40. The end is begun at 0
        // and so never falls below it.
        m_FirstFrame = m_Channels[0]->GetStartFrame();
        for (const Channel& channel : m_Channels)
        {
            m_FirstFrame = std::min(m_FirstFrame, channel->GetStartFrame());
            m_LastFrame = std::max(m_LastFrame, channel->GetEndFrame());
        }
    }

    if (!data.m_SequenceTracks.empty())
    {
        // Clear has already deleted the previous sequences, so this assignment loses nothing.
        m_Sequences = qkNEW(qkMEM_CAT_DEFAULT, motSequence);
        if (m_Sequences)
            m_Sequences->Fill(data.m_SequenceTracks);
    }

    // Binding comes before BuildNodeLists, which takes the number of lists and each channel's
    // place from the binder.
    if (motBinderBank* bank = motBinderBank::GetInstance())
        Bind(path, *bank);
    BuildNodeLists();
}

void motActorMotion::Bind(const qkString& path, motBinderBank& bank)
{
    qkString title;
    qkGetFileTitle(title, path);
    // Kept lists were found through the previous binder, so they are dropped before it is
    // replaced. The node lists still follow the old indices until BuildNodeLists runs.
    ClearKept();
    m_Binder = bank.Get(title);
    // A null binder is a valid outcome: the node lists then stay empty and each lookup gives
    // m_Empty.
    if (!m_Binder)
        return;
    // The returned index is not used here; BuildNodeLists looks the names up again with Find once
    // this loop has gone through all channels.
    for (const Channel& channel : m_Channels)
        m_Binder->GetIndex(channel->m_NodeName);
}

void motActorMotion::BuildNodeLists()
{
    ClearKept();
    m_NodeLists.clear();
    if (!m_Binder)
        return;
    // There is one list per binder index, empty for nodes that this motion does not move. The
    // lists share the channels with m_Channels and do not copy them.
    m_NodeLists.resize(m_Binder->GetCount());
    for (const Channel& channel : m_Channels)
    {
        const int32_t* index = m_Binder->Find(channel->m_NodeName);
        // The sign is tested before the cast, which would turn a negative index into a huge one. A
        // channel whose name has no usable index stays in m_Channels but is in no node list.
        if (index && *index >= 0 && static_cast<size_t>(*index) < m_NodeLists.size())
            m_NodeLists[static_cast<size_t>(*index)].push_back(channel);
    }
}

const motActorMotion::ChannelList& motActorMotion::GetNodeMotions(const qkString& nodeName) const
{
    if (!m_Binder)
        return m_Empty;
    const int32_t* index = m_Binder->Find(nodeName);
    // The size check covers an index beyond the lists as they were last built. The returned
    // reference holds until the lists are cleared or rebuilt.
    if (index && *index >= 0 && static_cast<size_t>(*index) < m_NodeLists.size())
        return m_NodeLists[static_cast<size_t>(*index)];
    return m_Empty;
}

void motActorMotion::ClearKept() const
{
    // With no slots left, the next GetNodeMotionsKept call starts again with a fresh table.
    m_Kept.clear();
    m_KeptCount = 0;
}

namespace {

size_t KeptSlot(const qkString* key, size_t mask)
{
    // The mask picks a slot, so the table size must be a power of two. The address is multiplied
    // first because aligned addresses share their low bits and would crowd into few slots.
    return size_t((uint64_t(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

} // namespace

const motActorMotion::ChannelList& motActorMotion::GetNodeMotionsKept(const qkString& nodeName) const
{
    // At most half the slots are ever used, so each probe loop below is sure to meet an empty one.
    // With 64 slots, 32 keys fit; the next call finds 33 * 2 = 66 > 64 and grows to 128. Growing
    // before the lookup also keeps the slot reference taken later valid.
    if ((m_KeptCount + 1) * 2 > m_Kept.size())
    {
        // Grown to twice the slots (64 at first), every kept list moved to its new slot.
        qkVector<KeptList> old;
        old.swap(m_Kept);
        m_Kept.resize(old.empty() ? 64 : old.size() * 2);
        const size_t mask = m_Kept.size() - 1;
        for (KeptList& kept : old)
            if (kept.m_Key != nullptr)
            {
                size_t slot = KeptSlot(kept.m_Key, mask);
                while (m_Kept[slot].m_Key != nullptr)
                    slot = (slot + 1) & mask;
                m_Kept[slot] = std::move(kept);
            }
    }
    const size_t mask = m_Kept.size() - 1;
    size_t slot = KeptSlot(&nodeName, mask);
    // The key is the address of the caller's string, which spares hashing its text. Entries are
    // never removed singly, so an empty slot proves that the address is not in the table.
    while (m_Kept[slot].m_Key != nullptr && m_Kept[slot].m_Key != &nodeName)
        slot = (slot + 1) & mask;
    KeptList& kept = m_Kept[slot];
    if (kept.m_Key == nullptr)
    {
        kept.m_Key = &nodeName;
        ++m_KeptCount;
    }
    // The same address may later hold another name, so the text is compared with the saved copy
    // and the list is looked up again when they differ. A name without motions is kept as well,
    // pointing at m_Empty.
    if (kept.m_List == nullptr || std::strcmp(kept.m_Text.c_str(), nodeName.c_str()) != 0)
    {
        kept.m_Text = nodeName;
        kept.m_List = &GetNodeMotions(nodeName);
    }
    return *kept.m_List;
}

void motActorMotion::FireSequences(sgActor* actor, float fromMs, float toMs) const
{
    // The caller's times are in milliseconds, while the sequences are fired over a range of
    // frames, so both ends are converted. A motion without sequence tracks does nothing here.
    if (m_Sequences)
        m_Sequences->Fire(actor, GetFrameAt(fromMs), GetFrameAt(toMs));
}
