// mkanim: writes a motion file (.anim) from a text list of its tracks and keys.
//
//   mkanim <list.txt> <out.anim>
//
// The list holds one heading line per track record and, after it, the lines of its keys; '#' starts a comment
// and double quotes hold a name with blanks. Headings: "version N" (100 to 114, default 114); "node NAME"
// with pos/rot/scale keys (T X Y Z, rotations T X Y Z W); "curveA|curveB|curveC NAME" with keys (T V);
// "compound NAME" with key1, key2, key3, key5 (T V) and key4 (T X Y Z); "multicurve NAME" with "curve" lines
// each followed by its keys; "float F1..F14 NAME" (T V); "vector V1..V5 NAME" (T X Y Z); "group G1..G3 NAME
// text=T" and "obsolete NAME text=T" (the group list of the versions before 114), each with "member 1..5
// NAME" lines followed by keys; "movie NAME text=T frames=N rate=R flag=F"; "framelist NAME" with "frame NAME
// WORD" and ten numbers; "sequence NAME" with "element NAME" and "entry KEY TEXT" lines; "string TEXT".
// Headings take options second=TEXT and value=N; node headings words=A,B,C.
#include "mkanimText.h"
#include "mkanimWriter.h"
#include "motMotionFileData.h"
#include "qkStreamBin.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: mkanim <list.txt> <out.anim>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "mkanim: cannot open %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();

    int result = 0;
    {
        motMotionFileData data;
        qkVector<motGroupTrackData> obsolete;
        uint32_t version = 0;
        std::string error;
        if (!mkanimReadText(text.str(), data, obsolete, version, error))
        {
            std::fprintf(stderr, "mkanim: %s: %s\n", argv[1], error.c_str());
            return 1;
        }
        qkStreamBin stream;
        stream.SetMode(qkSTREAM_MODE_WRITE);
        std::ofstream out(argv[2], std::ios::binary);
        if (!mkanimWrite(data, obsolete, version, stream) || !out ||
            !out.write(reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetLength()))
        {
            std::fprintf(stderr, "mkanim: cannot write %s\n", argv[2]);
            result = 1;
        }
    }
    return result;
}
