#include "kiln_maker_choice.h"

kiln_maker_choice::kiln_maker_choice(const QString& maker)
    : m_maker(maker)
{
}

bool kiln_maker_choice::confirm(const QString& typed, QString* reported)
{
    const QString text = typed.trimmed();
    if (text == m_maker)
        return false;
    m_maker = text;
    *reported = text.isEmpty() ? none() : text;
    return true;
}

bool kiln_maker_choice::clear(QString* reported)
{
    if (m_maker.isEmpty())
        return false;
    m_maker.clear();
    *reported = none();
    return true;
}
