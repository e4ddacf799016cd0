// Fuzz target for the Elara scene reader: scene text from outside must never crash the analyser, whatever it holds
// (ends of file inside blocks, one-character names, huge numbers, bytes that are not UTF-8).

#include "EssSceneAnalyzer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ess::EssSceneAnalyzer analyzer("fuzz/scene.ess", "", "fuzz/project");
    analyzer.parseSceneText(reinterpret_cast<const char*>(data), size);
    analyzer.queueIncludes();
    analyzer.assignCameraInstances();
    analyzer.resolveFiles(analyzer.fileNames());
    const std::string text = analyzer.resultText();
    return text.empty() ? -1 : 0;
}
