// sgActor: the actor's construction and its motion.
#include "sgActor.h"

#include "motActorMotion.h"

#include <cstring>

namespace {

qkString FileTitle(const qkString& path)
{
    const char* text = path.c_str();
    const char* start = text;
    for (const char* c = text; *c != '\0'; ++c)
        if (*c == '\\' || *c == '/' || *c == ':')
            start = c + 1;
    const char* dot = std::strrchr(start, '.');
    const size_t length = dot != nullptr ? static_cast<size_t>(dot - start) : std::strlen(start);
    return qkString(std::string(start, length).c_str());
}

} // namespace

sgActor::sgActor(const qkString& modelGraphFile, sgGraphEngine* engine, sgNode* parent, const void*)
    : m_ModelGraphFile(modelGraphFile), m_Engine(engine)
{
    SetName(FileTitle(modelGraphFile));
    if (parent != nullptr)
        SetFather(parent);
}

sgActor::~sgActor() = default;

void sgActor::SetMotion(const boost::shared_ptr<motActorMotion>& motion)
{
    m_Motion = motion;
    m_MotionStart = 0;
}
