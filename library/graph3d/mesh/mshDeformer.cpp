// mshDeformer: the source and output of a mesh deformer.
#include "mshDeformer.h"

#include "qgTriMeshdata.h"
#include "qkBoost.h"

mshDeformer::~mshDeformer() = default;

void mshDeformer::SetSource(const boost::shared_ptr<qgTriMeshdata>& source)
{
    m_Source.Set(source);
    boost::shared_ptr<qgTriMeshdata> output = qkSHARED_NEW(23, qgTriMeshdata);
    if (source)
        *output = *source;
    m_Output.Set(output);
}
