#include "kiln_log.h"

#include <QString>

namespace kiln_log {

void registerMetaTypes()
{
    // Signature-string connections name the type as written in the slot, "const wchar_t*".
    qRegisterMetaType<const wchar_t*>("const wchar_t*");
}

} // namespace kiln_log

namespace {

// Log signals cross threads from the moment the first component exists.
void registerOnLoad()
{
    kiln_log::registerMetaTypes();
}
Q_CONSTRUCTOR_FUNCTION(registerOnLoad)

} // namespace
