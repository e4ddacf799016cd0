#pragma once

#include "kiln_upload_export.h"

#include <QTableWidget>

/**
 * The upload page's tables: a QTableWidget that says when its vertical scroll bar reaches the bottom (the page
 * and the file pane then show the next batch of rows) and carries the row height and the colour styles that the
 * skin's style sheet sets as properties.
 */
class KILN_UPLOAD_EXPORT kiln_tablewidget : public QTableWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_tablewidget)
    Q_PROPERTY(int allRowHeight READ allRowHeight WRITE setAllRowHeight)
    Q_PROPERTY(QString progressBarStyle READ progressBarStyle WRITE setProgressBarStyle)
    Q_PROPERTY(QString statusStyle READ statusStyle WRITE setStatusStyle)

public:
    explicit kiln_tablewidget(QWidget* parent = nullptr);
    ~kiln_tablewidget() override;

    /// Height in pixels of a job row (30 until the style sheet sets it).
    int allRowHeight() const { return m_allRowHeight; }
    void setAllRowHeight(int height) { m_allRowHeight = height; }
    /// JSON object text with the progress bar colours.
    QString progressBarStyle() const { return m_progressBarStyle; }
    void setProgressBarStyle(const QString& style) { m_progressBarStyle = style; }
    /// JSON object text with the status colours.
    QString statusStyle() const { return m_statusStyle; }
    void setStatusStyle(const QString& style) { m_statusStyle = style; }

Q_SIGNALS:
    /// The vertical scroll bar moved to @p position (every change).
    void sigSliderChanged(int position);
    /// The vertical scroll bar reached its maximum.
    void sigReachedBottom();

private Q_SLOTS:
    void onSliderChanged(int position);

private:
    int m_allRowHeight = 30;
    QString m_progressBarStyle;
    QString m_statusStyle;
};
