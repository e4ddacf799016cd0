#pragma once

#include "kiln_types_export.h"

class QAbstractSpinBox;
class QLineEdit;

/// Widths at which number fields (frames, sizes, minutes, rates) show their numbers whole in their font and style.
namespace kiln_numberfield {

/// Fixes @p edit's width to show @p digits digits and a sign, or to its present width when that is wider.
KILN_TYPES_EXPORT void fitDigits(QLineEdit* edit, int digits);

/// Fixes @p spin's width to show its smallest and largest values, or to its present width when that is wider.
KILN_TYPES_EXPORT void fitRange(QAbstractSpinBox* spin);

} // namespace kiln_numberfield
