// ess_analyzer: analyses one Elara scene file and writes the result file the client reads.
//   ess_analyzer -f <scene file> -o <result file> [-proj <project folder>]
// Prints nothing; exits 0 when the result file was written, -1 otherwise.

#include "EssSceneAnalyzer.h"

#include <cstring>
#include <string>

int main(int argc, char* argv[])
{
    std::string scenePath;
    std::string outputPath;
    std::string projectFolder;
    // An option takes the next argument whatever it holds; one left without a value counts as absent.
    for (int i = 1; i + 1 < argc; ++i) {
        std::string* target = nullptr;
        if (std::strcmp(argv[i], "-f") == 0)
            target = &scenePath;
        else if (std::strcmp(argv[i], "-o") == 0)
            target = &outputPath;
        else if (std::strcmp(argv[i], "-proj") == 0)
            target = &projectFolder;
        if (target)
            *target = argv[++i];
    }
    ess::EssSceneAnalyzer analyzer(scenePath, outputPath, projectFolder);
    return analyzer.run() ? 0 : -1;
}
