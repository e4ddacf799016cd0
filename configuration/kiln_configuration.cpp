#include "kiln_configuration.h"

kiln_configuration::kiln_configuration() = default;
kiln_configuration::~kiln_configuration() = default;
