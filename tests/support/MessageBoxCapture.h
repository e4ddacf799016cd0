#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

/**
 * Records every kiln_messagebox_dialog that is shown while the capture lives (title, window title, text, sub text,
 * visible buttons) and answers it with a chosen button ("btn_ok", "btn_cancel", "btn_close"; empty leaves it open).
 * Works from the event filter, so code under test that calls exec() returns with the given answer.
 */
class MessageBoxCapture : public QObject
{
    Q_OBJECT

public:
    struct Shown
    {
        QString title;
        QString windowTitle;
        QString text;
        QString subText;
        QString errorTitle;
        QStringList visibleButtons;
        bool hasParent = false; ///< the box stands over a window of its caller
    };

    explicit MessageBoxCapture(const QString& answerButton = QStringLiteral("btn_ok"));
    ~MessageBoxCapture() override;

    void setAnswer(const QString& buttonName) { m_answer = buttonName; }
    const QList<Shown>& shown() const { return m_shown; }
    int count() const { return m_shown.size(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_answer;
    QList<Shown> m_shown;
};
