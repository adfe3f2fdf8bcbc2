// pfGLQuery: the GL device's occlusion and vertex statistics queries.
#include "pfGLQuery.h"

#include "pfGLContext.h"
#include "pfGLDevice.h"

// Must be defined before the GL header is included, which otherwise leaves out the declarations of
// the functions called below.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <cstring>

// m_Active refers to the device's own slot, so all queries of one type see the same running query.
pfGLQuery::pfGLQuery(pfNullDevice& device, uint32_t type, pfGLContext& context, pfGLQuery** active)
    : pfNullQuery(device, type), m_Context(context), m_Active(active[type == pfD3DQUERYTYPE_OCCLUSION ? 0 : 1])
{
    m_Context.MakeCurrent();
    glGenQueries(1, &m_Name);
}

pfGLQuery::~pfGLQuery()
{
    m_Context.MakeCurrent();
    // Ending a running query clears the device's slot, which would otherwise keep pointing at a
    // destroyed object.
    if (m_Active == this)
        End();
    glDeleteQueries(1, &m_Name);
}

uint32_t pfGLQuery::Target() const
{
    return GetType() == pfD3DQUERYTYPE_OCCLUSION ? GL_SAMPLES_PASSED : GL_PRIMITIVES_GENERATED;
}

void pfGLQuery::End()
{
    glEndQuery(Target());
    m_Active = nullptr;
    m_Begun = false;
    m_Ended = true;
    m_Counted = true;
}

pfHRESULT pfGLQuery::Issue(uint32_t flags)
{
    m_Context.MakeCurrent();
    // The begin is handled before the end, so a call with both flags starts a count and closes it
    // at once.
    if (flags & pfD3DISSUE_BEGIN)
    {
        if (m_Active != nullptr)
            m_Active->End();
        glBeginQuery(Target(), m_Name);
        m_Active = this;
        m_Begun = true;
        m_Ended = false;
    }
    if (flags & pfD3DISSUE_END)
    {
        if (m_Active == this)
            End();
        else
        {
            m_Ended = true;
            m_Counted = false;
        }
    }
    return pfD3D_OK;
}

bool pfGLQuery::Answer(std::vector<uint8_t>& bytes)
{
    // With nothing counted the answer is ready at once: GL is not asked and the caller's bytes
    // stay as they were.
    if (!m_Counted)
        return true;
    m_Context.MakeCurrent();
    GLuint available = 0;
    glGetQueryObjectuiv(m_Name, GL_QUERY_RESULT_AVAILABLE, &available);
    if (available == 0)
    {
        // The answer comes once GL has run the draws counted: send them on rather than wait.
        glFlush();
        return false;
    }
    GLuint count = 0;
    glGetQueryObjectuiv(m_Name, GL_QUERY_RESULT, &count);
    // Occlusion answers the samples, vertex statistics the primitives rendered and no extra clipping ones.
    const uint32_t value = count;
    // Four bytes are written whatever the vector's size, so the caller must have sized it.
    std::memcpy(bytes.data(), &value, 4);
    return true;
}

std::unique_ptr<pfNullQuery> pfGLDevice::MakeQuery(uint32_t type)
{
    if (type == pfD3DQUERYTYPE_RESOURCEMANAGER)
        return pfNullDevice::MakeQuery(type);
    return std::make_unique<pfGLQuery>(*this, type, *m_Context, m_ActiveQueries);
}
