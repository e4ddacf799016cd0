#include "kiln_title_fit.h"

#include <QtGlobal>

int kiln_title_fit::width(int laidOut, int titleNeeds)
{
    return qMax(laidOut, titleNeeds);
}
