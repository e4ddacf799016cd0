#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "ModalDialogDriver.h"

/// Answers every select-project dialog that comes up: picks a project, may tick "Don't prompt me again.", and
/// accepts or closes it; records what each one showed, and when, counted from the answerer's start.
class ProjectAnswerer : public QObject
{
public:
    struct Shown
    {
        QString current;
        QString pool;
        int entries = 0;
        qint64 atMs = 0;
    };

    ProjectAnswerer()
    {
        connect(&m_poll, &QTimer::timeout, this, &ProjectAnswerer::answer);
        m_poll.start(10);
        m_clock.start();
    }
    void set(const QString& projectId, bool tick, bool accept)
    {
        m_projectId = projectId;
        m_tick = tick;
        m_accept = accept;
    }
    const QList<Shown>& shown() const { return m_shown; }

private:
    void answer()
    {
        QWidget* dialog = ModalDialogDriver::activeModal("kiln_selectproject");
        if (!dialog || !dialog->isVisible())
            return;
        auto* projects = dialog->findChild<QComboBox*>("comboBox_projects");
        for (int i = 0; i < projects->count(); ++i) {
            if (projects->itemData(i).toStringList().value(0) == m_projectId)
                projects->setCurrentIndex(i);
        }
        m_shown.append({dialog->findChild<QLabel*>("label_proj")->text(),
                        dialog->findChild<QLabel*>("label_nodepopl")->text(), projects->count(), m_clock.elapsed()});
        dialog->findChild<QCheckBox*>("checkBox")->setChecked(m_tick);
        dialog->findChild<QPushButton*>(m_accept ? "btn_apply" : "btn_close")->click();
    }

    QTimer m_poll;
    QElapsedTimer m_clock;
    QString m_projectId;
    bool m_tick = false;
    bool m_accept = true;
    QList<Shown> m_shown;
};
