#include "movablegroupbox.h"

movablegroupbox::movablegroupbox(QWidget* parent)
    : MovableGroupBox(parent)
{
}

movablegroupbox::~movablegroupbox() = default;
