#include "MessageBoxCapture.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

MessageBoxCapture::MessageBoxCapture(const QString& answerButton)
    : m_answer(answerButton)
{
    qApp->installEventFilter(this);
}

MessageBoxCapture::~MessageBoxCapture()
{
    qApp->removeEventFilter(this);
}

bool MessageBoxCapture::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()
        && qstrcmp(watched->metaObject()->className(), "kiln_messagebox_dialog") == 0) {
        auto* box = static_cast<QWidget*>(watched);
        const auto text = [box](const char* name) {
            const QLabel* label = box->findChild<QLabel*>(QString::fromLatin1(name));
            return label && !label->isHidden() ? label->text() : QString();
        };
        Shown shown;
        shown.title = text("label_title");
        shown.windowTitle = box->windowTitle();
        shown.text = text("label_text");
        shown.subText = text("label_2");
        shown.errorTitle = text("label_title_ex");
        shown.hasParent = box->parentWidget() != nullptr;
        for (const char* name : {"btn_ok", "btn_cancel"}) {
            const QPushButton* button = box->findChild<QPushButton*>(QString::fromLatin1(name));
            if (button && button->isVisibleTo(box))
                shown.visibleButtons.append(QString::fromLatin1(name));
        }
        m_shown.append(shown);
        if (!m_answer.isEmpty()) {
            const QString answer = m_answer;
            QPointer<QWidget> guard(box);
            // Answer once the box's own event loop runs.
            QTimer::singleShot(0, box, [guard, answer]() {
                if (!guard)
                    return;
                if (auto* button = guard->findChild<QPushButton*>(answer))
                    button->click();
            });
        }
    }
    return QObject::eventFilter(watched, event);
}
