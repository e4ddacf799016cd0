#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace ess {

/**
 * Reads a scene file word by word, as a stream extraction into a string splits it (runs of characters without
 * white space), and takes or drops the rest of the current line. Reads the file in large blocks, so the cost per
 * word stays close to a plain scan of the bytes.
 */
class EssWordReader
{
public:
    /// Reads from an open file, which the caller keeps and closes.
    explicit EssWordReader(std::FILE* file);
    /// Reads from a buffer that outlives the reader.
    EssWordReader(const char* data, std::size_t size);

    EssWordReader(const EssWordReader&) = delete;
    EssWordReader& operator=(const EssWordReader&) = delete;

    /// True when no character is left.
    bool atEnd();
    /// The next word; empty when only white space was left.
    std::string nextWord();
    /// Everything up to the next line break (not included), which is consumed.
    std::string restOfLine();
    /// Consumes everything up to and including the next line break.
    void dropLine();

private:
    bool refill();

    std::FILE* m_file = nullptr;
    std::vector<char> m_block;
    const char* m_pos = nullptr;
    const char* m_end = nullptr;
};

} // namespace ess
