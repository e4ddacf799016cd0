// bench_ess_tokenizer: reads a generated 200 MB Elara scene with the analyser's reader and compares the time with
// `wc -w` on the same file. Goal: at most 3 times wc's time.
//   bench_ess_tokenizer [megabytes]

#include "EssSceneAnalyzer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

/// Mostly geometry lines, as real scenes are, with cameras, instances and file parameters between them.
void writeScene(const std::string& path, long megabytes)
{
    std::ofstream scene(path, std::ios::binary);
    const std::string geometry = "\tvector[] \"pos_list\" 0.125 1.5 -2.25 0.125 1.5 -2.25 0.125 1.5 -2.25 0.5\n";
    const long target = megabytes * 1024 * 1024;
    long written = 0;
    for (long block = 0; written < target; ++block) {
        std::string text = "node \"camera\" \"cam" + std::to_string(block % 500)
                           + "\"\n\t\"res_x\" 1920\n\t\"res_y\" 1080\nend\n"
                             "node \"instance\" \"inst"
                           + std::to_string(block) + "\"\n\tref \"element\" \"cam" + std::to_string(block % 500)
                           + "\"\nend\ntoken \"tex_fileName\" \"tex/map_" + std::to_string(block % 1000)
                           + ".png\"\nnode \"poly\" \"mesh" + std::to_string(block) + "\"\n";
        for (int line = 0; line < 200; ++line)
            text += geometry;
        scene << text;
        written += static_cast<long>(text.size());
    }
}

double seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char* argv[])
{
    const long megabytes = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 200;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench_ess_tokenizer";
    std::filesystem::create_directories(folder);
    const std::string scene = (folder / "scene.ess").string();
    writeScene(scene, megabytes);

    // One untimed pass of each warms the page cache for both.
    const std::string wc = "wc -w '" + scene + "' > /dev/null";
    if (std::system(wc.c_str()) != 0) {
        std::cerr << "wc failed\n";
        return 1;
    }
    double best = 1e9;
    double bestWc = 1e9;
    for (int round = 0; round < 3; ++round) {
        auto start = Clock::now();
        ess::EssSceneAnalyzer analyzer(scene, "", "");
        analyzer.parseScene(scene);
        best = std::min(best, seconds(start));
        start = Clock::now();
        if (std::system(wc.c_str()) != 0)
            return 1;
        bestWc = std::min(bestWc, seconds(start));
    }
    std::filesystem::remove_all(folder);
    std::printf("Elara reader on %ld MB: %.3f s (%.0f MB/s); wc -w: %.3f s; ratio %.2f (goal <= 3)\n", megabytes, best,
                static_cast<double>(megabytes) / best, bestWc, best / bestWc);
    return 0;
}
