// bench_actors: a thousand actors of thirty bones playing and cross-fading motions, one frame of UpdateMotions and
// their bone palettes, against the floor: a plain loop multiplying the same matrices.
#include "motActorMotion.h"
#include "motBinderBank.h"
#include "motMotionFileData.h"
#include "qkMem.h"
#include "qmMatrix.h"
#include "sgActor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int s_Actors = 1000;
constexpr int s_Bones = 30;
constexpr int64_t s_FrameMs = 33;

std::string BoneName(int i)
{
    return i == 0 ? std::string("Bip01") : "Bip01 Bone" + std::to_string(i);
}

// A chain of thirty bones rooted at "Bip01", each 10 units above the one before.
bool ReadSkeleton(sgActor& actor, const qkString&, sgGraphEngine*, sgNode*, const void*)
{
    sgNode* father = &actor;
    for (int i = 0; i < s_Bones; ++i)
    {
        sgNode* bone = qkNEW(sgNode::s_MemCategory, sgNode);
        bone->SetName(BoneName(i).c_str());
        bone->SetLocalPosition(P3f(0.0f, 0.0f, i == 0 ? 100.0f : 10.0f));
        bone->SetFather(father);
        father = bone;
    }
    return true;
}

// A motion turning every bone about z by its own phase over the frames, the root travelling forward.
boost::shared_ptr<motActorMotion> MakeMotion(const char* path, float frames, float turn, motBinderBank& binders)
{
    motMotionFileData data;
    for (int i = 0; i < s_Bones; ++i)
    {
        motNodeTrackData track;
        track.m_Name = BoneName(i).c_str();
        track.m_PositionFirst = static_cast<uint32_t>(data.m_PositionKeys.size());
        track.m_RotationFirst = static_cast<uint32_t>(data.m_RotationKeys.size());
        track.m_ScaleFirst = static_cast<uint32_t>(data.m_ScaleKeys.size());
        for (int k = 0; k <= 4; ++k)
        {
            const float frame = frames * static_cast<float>(k) / 4.0f;
            motVectorKey position;
            position.m_Time = frame * 160.0f;
            position.m_X = i == 0 ? frame * 5.0f : 0.0f;
            position.m_Z = i == 0 ? 100.0f : 10.0f;
            data.m_PositionKeys.push_back(position);
            const float angle = turn * std::sin(static_cast<float>(k + i) * 0.7f);
            motRotationKey rotation;
            rotation.m_Time = position.m_Time;
            rotation.m_Z = std::sin(angle * 0.5f);
            rotation.m_W = std::cos(angle * 0.5f);
            data.m_RotationKeys.push_back(rotation);
            motVectorKey scale;
            scale.m_Time = position.m_Time;
            scale.m_X = scale.m_Y = scale.m_Z = 1.0f;
            data.m_ScaleKeys.push_back(scale);
        }
        track.m_PositionCount = track.m_RotationCount = track.m_ScaleCount = 5;
        data.m_NodeTracks.push_back(track);
    }
    boost::shared_ptr<motActorMotion> motion = qkSHARED_NEW(qkMEM_CAT_DEFAULT, motActorMotion);
    motion->Build(data, path);
    motion->Bind(path, binders);
    motion->BuildNodeLists();
    return motion;
}

struct Crowd
{
    motBinderBank m_Binders;
    boost::shared_ptr<motActorMotion> m_Walk;
    boost::shared_ptr<motActorMotion> m_Wait;
    sgNode m_Root;
    std::vector<sgActor*> m_Actors;
    int64_t m_Time = 0;

    Crowd()
    {
        m_Walk = MakeMotion("walk.anim", 30.0f, 0.6f, m_Binders);
        m_Wait = MakeMotion("wait.anim", 45.0f, 0.2f, m_Binders);
        sgActor::SetSkeletonReader(&ReadSkeleton);
        for (int i = 0; i < s_Actors; ++i)
        {
            sgActor* actor = qkNEW(sgNode::s_MemCategory, sgActor, qkString("Civ_Bench.sg"), nullptr, &m_Root, nullptr);
            actor->SetLocalPosition(P3f(static_cast<float>(i % 40) * 300.0f, static_cast<float>(i / 40) * 300.0f, 0));
            actor->SetMotion(i % 2 == 0 ? m_Walk : m_Wait);
            m_Actors.push_back(actor);
        }
        sgActor::SetSkeletonReader(nullptr);
    }

    // One frame: every actor advances; one actor in thirty changes motion with a fade of 300 ms, so that about a
    // third of the crowd is fading at any time.
    void Frame()
    {
        m_Time += s_FrameMs;
        const int64_t frame = m_Time / s_FrameMs;
        for (int i = 0; i < s_Actors; ++i)
        {
            sgActor* actor = m_Actors[i];
            if ((frame + i) % 30 == 0)
                actor->SetMotionBlend(actor->GetMotion() == m_Walk ? m_Wait : m_Walk, sgMotionPlay_Loop, m_Time,
                                      300.0f);
            actor->UpdateMotions(m_Time);
        }
    }

    // The palettes: every bone's world matrix brought up to date.
    float Palettes() const
    {
        float sum = 0.0f;
        for (const sgActor* actor : m_Actors)
        {
            const sgNode* bone = actor->GetSkeletonRoot();
            while (bone != nullptr)
            {
                sum += bone->GetWorldMatrix().GetTranslation().x;
                bone = bone->GetSon(0);
            }
        }
        return sum;
    }
};

Crowd& TheCrowd()
{
    static Crowd* s_Crowd = new Crowd;
    return *s_Crowd;
}

void BM_ActorsUpdateMotions(benchmark::State& state)
{
    Crowd& crowd = TheCrowd();
    for (auto _ : state)
        crowd.Frame();
    state.counters["actors"] = s_Actors;
}
BENCHMARK(BM_ActorsUpdateMotions)->Unit(benchmark::kMillisecond);

void BM_ActorsPalettes(benchmark::State& state)
{
    Crowd& crowd = TheCrowd();
    for (auto _ : state)
    {
        crowd.Frame();
        benchmark::DoNotOptimize(crowd.Palettes());
    }
}
BENCHMARK(BM_ActorsPalettes)->Unit(benchmark::kMillisecond);

// The floor: the same number of bones, each local matrix built from a sampled value and multiplied by its
// father's world, in flat arrays.
void BM_PlainPaletteLoop(benchmark::State& state)
{
    std::vector<qmMatrix> local(static_cast<size_t>(s_Actors) * s_Bones);
    std::vector<qmMatrix> world(local.size());
    float t = 0.0f;
    for (auto _ : state)
    {
        t += 0.033f;
        for (int a = 0; a < s_Actors; ++a)
        {
            qmMatrix* l = &local[static_cast<size_t>(a) * s_Bones];
            qmMatrix* w = &world[static_cast<size_t>(a) * s_Bones];
            for (int b = 0; b < s_Bones; ++b)
            {
                l[b].RotationAxis(P3f(0.0f, 0.0f, 1.0f), std::sin(t + static_cast<float>(b) * 0.7f) * 0.6f);
                l[b].SetTranslation(P3f(0.0f, 0.0f, 10.0f));
                if (b == 0)
                    w[b] = l[b];
                else
                    w[b].SetProduct(w[b - 1], l[b]);
            }
        }
        benchmark::DoNotOptimize(world.data());
    }
}
BENCHMARK(BM_PlainPaletteLoop)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
