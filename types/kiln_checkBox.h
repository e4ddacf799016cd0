#pragma once

#include "kiln_types_export.h"

#include <QCheckBox>

/**
 * The select-all box of list headers. It shows three states, but a user click only toggles between all and none:
 * the partial state is set by code, never reached by a click. No meta-object of its own (it reports QCheckBox's).
 */
class KILN_TYPES_EXPORT kiln_checkBox : public QCheckBox
{
public:
    explicit kiln_checkBox(QWidget* parent = nullptr);
    ~kiln_checkBox() override;

protected:
    void nextCheckState() override;
};
