#pragma once

#include "kiln_configuration_export.h"

/// The settings library's named class; it holds nothing.
class KILN_CONFIGURATION_EXPORT kiln_configuration
{
public:
    kiln_configuration();
    ~kiln_configuration();
    kiln_configuration(const kiln_configuration&) = default;
    kiln_configuration& operator=(const kiln_configuration&) = default;
};
