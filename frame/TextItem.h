#pragma once

#include "kiln_amfclient_frame_export.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

class QPainter;
class QWidget;

/// One entry of the ticker's painted presentation: a line of text drawn by its owner. Dies with its owner.
class KILN_AMFCLIENT_FRAME_EXPORT TextItem : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextItem)

public:
    explicit TextItem(QWidget* owner);
    ~TextItem() override;

    void setText(const QString& text);
    QString text() const { return m_text; }
    /// Measures the text as a single line in the default font.
    void adjustSize();
    /// Moves the rectangle's top-left, the start of the text's baseline.
    void move(const QPoint& point);
    QRect rect() const { return m_rect; }
    void draw(QPainter* painter) const;

private Q_SLOTS:
    void destroy();

private:
    QPointer<QWidget> m_owner;
    QRect m_rect;
    QString m_text;
};
