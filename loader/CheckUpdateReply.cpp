#include "CheckUpdateReply.h"

CheckUpdateReply& CheckUpdateReply::instance()
{
    static CheckUpdateReply reply;
    return reply;
}

void CheckUpdateReply::reset()
{
    instance() = CheckUpdateReply();
}
