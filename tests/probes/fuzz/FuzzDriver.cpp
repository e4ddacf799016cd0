// Runs the fuzz target over deterministic mutations of seed scenes, for builds without libFuzzer.
//   fuzz_ess_parser <iterations> <seed file>...

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// Pieces that steer mutations into the reader's statements.
const char* const kTokens[] = {"node",
                               "\"camera\"",
                               "\"instance\"",
                               "ref",
                               "\"element\"",
                               "end",
                               "\"res_x\"",
                               "\"res_y\"",
                               "token",
                               "parse2",
                               "\"tex_fileName\"",
                               "\"",
                               "\n",
                               " ",
                               "99999999999999999999",
                               "\xff\xfe"};

std::string mutate(std::string text, std::mt19937& random)
{
    const int steps = 1 + static_cast<int>(random() % 4);
    for (int step = 0; step < steps; ++step) {
        const std::size_t at = text.empty() ? 0 : random() % (text.size() + 1);
        switch (random() % 5) {
        case 0:
            if (!text.empty() && at < text.size())
                text[at] = static_cast<char>(random() % 256);
            break;
        case 1:
            text.insert(at, kTokens[random() % (sizeof(kTokens) / sizeof(kTokens[0]))]);
            break;
        case 2:
            text.erase(at, random() % 16);
            break;
        case 3:
            text.resize(at);
            break;
        default:
            if (!text.empty())
                text.insert(at, text.substr(random() % text.size(), random() % 32));
            break;
        }
    }
    return text;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::cerr << "usage: fuzz_ess_parser <iterations> <seed file>...\n";
        return 2;
    }
    std::vector<std::string> seeds;
    for (int i = 2; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    const long iterations = std::strtol(argv[1], nullptr, 10);
    std::mt19937 random(20261226);
    for (long i = 0; i < iterations; ++i) {
        const std::string input = mutate(seeds[static_cast<std::size_t>(i) % seeds.size()], random);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    }
    std::cout << iterations << " inputs read\n";
    return 0;
}
