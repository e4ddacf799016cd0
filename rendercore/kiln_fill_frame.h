#pragma once

#include "kiln_rendercore_export.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

/**
 * Asks the service to render chosen frames of a job again. Business type 1 takes a single frame; any other a frame
 * list of at most 1000 frames. 3ds Max jobs may be split into blocks. Input errors show as tool tips at the field.
 */
class KILN_RENDERCORE_EXPORT kiln_fill_frame : public QDialog
{
    Q_OBJECT

public:
    kiln_fill_frame(QWidget* parent, int businessType, const QString& jobType);
    ~kiln_fill_frame() override;

    /// The job to repair; a different job clears the fields first.
    void setJobInfo(const QString& jobId, const QString& jobName);
    /// The last validation message shown (empty when none), for the tests.
    QString lastMessage() const { return m_lastMessage; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void fitLabels();
    void onOkClicked();
    bool isValidFrameList(const QString& list);
    void showMessage(QLineEdit* field, const char* text);

    QString m_jobId;
    int m_businessType = 0;
    QString m_jobType;
    QString m_lastMessage;
    QLabel* m_title = nullptr;
    QLabel* m_jobNameLabel = nullptr;
    QLabel* m_frameLabel = nullptr;
    QLabel* m_blocksLabel = nullptr;
    QLineEdit* m_jobName = nullptr;
    QLineEdit* m_frames = nullptr;
    QGroupBox* m_blocksGroup = nullptr;
    QComboBox* m_blocks = nullptr;
    QPushButton* m_ok = nullptr;
};
