#include "kiln_ini_refresher.h"

#include <limits>

kiln_ini_refresher::kiln_ini_refresher()
{
    // No limit: a thread per file being read, so that no read waits for a free thread behind a held one.
    m_pool.setMaxThreadCount(std::numeric_limits<int>::max());
}

void kiln_ini_refresher::start(const QString& file, std::function<void()> read)
{
    if (m_reading.contains(file))
        return;
    m_reading.insert(file);
    m_pool.start(std::move(read));
}

bool kiln_ini_refresher::isReading(const QString& file) const
{
    return m_reading.contains(file);
}

void kiln_ini_refresher::finished(const QString& file)
{
    m_reading.remove(file);
}
