#pragma once

#include "kiln_download_export.h"

#include <QLabel>

/**
 * The label of the download cells: shows its translated text cut with an ellipsis to its width, with the whole
 * text as tool tip, and cuts again when resized or when the language changes. Texts go through setText(), which
 * hides QLabel's own.
 */
class KILN_DOWNLOAD_EXPORT ElideLabel : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ElideLabel)

public:
    explicit ElideLabel(QWidget* parent = nullptr);
    ElideLabel(const QString& text, QWidget* parent = nullptr);
    ~ElideLabel() override;

    void setText(const QString& text);
    /// Takes effect at the next text, resize or language change.
    void setElideMode(Qt::TextElideMode mode) { m_mode = mode; }
    /// The translated text before cutting.
    QString fullText() const { return m_fullText; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString cut(const QString& text) const;

    Qt::TextElideMode m_mode = Qt::ElideRight;
    QString m_source;
    QString m_fullText;
};
