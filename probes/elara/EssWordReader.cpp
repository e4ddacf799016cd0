#include "EssWordReader.h"

#include <cstring>

namespace ess {

namespace {

constexpr std::size_t kBlockSize = 1 << 20;

// The white space of a stream extraction in the classic locale.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

EssWordReader::EssWordReader(std::FILE* file)
    : m_file(file)
    , m_block(kBlockSize)
{
}

EssWordReader::EssWordReader(const char* data, std::size_t size)
    : m_pos(data)
    , m_end(data + size)
{
}

bool EssWordReader::refill()
{
    if (!m_file)
        return false;
    const std::size_t got = std::fread(m_block.data(), 1, m_block.size(), m_file);
    m_pos = m_block.data();
    m_end = m_pos + got;
    return got > 0;
}

bool EssWordReader::atEnd()
{
    return m_pos == m_end && !refill();
}

std::string EssWordReader::nextWord()
{
    while (true) {
        while (m_pos != m_end && isBlank(*m_pos))
            ++m_pos;
        if (m_pos != m_end || !refill())
            break;
    }
    std::string word;
    while (m_pos != m_end || refill()) {
        const char* start = m_pos;
        while (m_pos != m_end && !isBlank(*m_pos))
            ++m_pos;
        word.append(start, m_pos);
        if (m_pos != m_end)
            break;
    }
    return word;
}

std::string EssWordReader::restOfLine()
{
    std::string line;
    while (m_pos != m_end || refill()) {
        const void* found = std::memchr(m_pos, '\n', static_cast<std::size_t>(m_end - m_pos));
        if (found) {
            const char* lineEnd = static_cast<const char*>(found);
            line.append(m_pos, lineEnd);
            m_pos = lineEnd + 1;
            break;
        }
        line.append(m_pos, m_end);
        m_pos = m_end;
    }
    return line;
}

void EssWordReader::dropLine()
{
    while (m_pos != m_end || refill()) {
        const void* found = std::memchr(m_pos, '\n', static_cast<std::size_t>(m_end - m_pos));
        if (found) {
            m_pos = static_cast<const char*>(found) + 1;
            return;
        }
        m_pos = m_end;
    }
}

} // namespace ess
