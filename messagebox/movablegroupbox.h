#pragma once

#include "MovableGroupBox.h"
#include "kiln_messagebox_export.h"

/// The title bar as the scene-analysis forms name it: a MovableGroupBox with the base behaviour.
class KILN_MESSAGEBOX_EXPORT movablegroupbox : public MovableGroupBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(movablegroupbox)

public:
    explicit movablegroupbox(QWidget* parent = nullptr);
    ~movablegroupbox() override;
};
