// entBuilder: the entity builder, which connects unlinked buildings to every new road segment.
#pragma once

class srdMeshSegment;

// The road manager tells the builder of every segment it creates; each building of the entity manager that
// has no road segment tries to connect to it. One instance, published while it lives.
class entBuilder
{
public:
    entBuilder();
    ~entBuilder();
    entBuilder(const entBuilder&) = delete;
    entBuilder& operator=(const entBuilder&) = delete;

    static entBuilder* Get();
    void ConnectToRoad(srdMeshSegment* segment);
};
