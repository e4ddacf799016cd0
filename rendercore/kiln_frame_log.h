#pragma once

#include "kiln_rendercore_export.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTextBrowser;

/// Shows the render log of one task, as plain text: the log is the service's text and may hold anything.
class KILN_RENDERCORE_EXPORT kiln_frame_log : public QDialog
{
    Q_OBJECT

public:
    kiln_frame_log(const QString& log, QWidget* parent = nullptr);
    ~kiln_frame_log() override;

    QString text() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* m_title;
    QTextBrowser* m_text;
    QPushButton* m_ok;
};
