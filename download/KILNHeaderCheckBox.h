#pragma once

#include "kiln_download_export.h"

#include <QCheckBox>

/**
 * The check box of a header cell. A user click on a three-state box only toggles between checked and unchecked
 * (from the partial state it checks); the partial state is the page's to set. A two-state box steps as QCheckBox.
 */
class KILN_DOWNLOAD_EXPORT KILNHeaderCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit KILNHeaderCheckBox(QWidget* parent = nullptr);
    ~KILNHeaderCheckBox() override;

protected:
    void nextCheckState() override;
};
