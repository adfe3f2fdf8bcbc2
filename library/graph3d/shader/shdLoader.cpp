// shdLoader: the loader base: its references, the shader and pass under construction.
#include "shdLoader.h"

#include "qkMem.h"
#include "shdPass.h"
#include "shdStdShader.h"

shdLoader::~shdLoader()
{
    // The folder first, then the three references, the last made first.
    m_TextureFolder = qkString();
    m_Third.reset();
    m_Pass.reset();
    m_Shader.reset();
}

bool shdLoader::MustRebuild(const shdContext*)
{
    return false;
}

void shdLoader::CreateShader(Ref& result)
{
    m_Shader = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdStdShader);
    result = m_Shader;
}

boost::shared_ptr<shdPass> shdLoader::AddPass()
{
    m_Pass = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass);
    if (m_Shader)
        m_Shader->AddPass(m_Pass);
    return m_Pass;
}
