#include "kiln_messagebox.h"

kiln_messagebox::kiln_messagebox() = default;

kiln_messagebox::~kiln_messagebox() = default;
