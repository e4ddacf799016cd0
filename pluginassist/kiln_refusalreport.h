#pragma once

// Tells of refused connections in a bounded number of log lines: one line, with their count, for each window in
// which any were refused, so that a flood of them cannot grow the log.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class kiln_refusalreport : public QObject
{
    Q_OBJECT

public:
    explicit kiln_refusalreport(QObject* parent = nullptr);

    /// The window opens with the first refusal after a line was written.
    void setWindowMs(int milliseconds) { m_window.setInterval(milliseconds); }
    /// Counts a refused connection whose other end belongs to @p owner (-1: none found).
    void add(qint64 owner);
    /// Writes the line of the open window now, if any refusal is not told yet.
    void flush();

Q_SIGNALS:
    void line(const QString& text);

private:
    QTimer m_window;
    QElapsedTimer m_open;
    int m_count = 0;
    qint64 m_firstOwner = -1;
};
