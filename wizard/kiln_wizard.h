#pragma once

#include "kiln_wizard_export.h"

#include <memory>

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class QPushButton;

namespace Ui {
class wizard;
}

/**
 * The first-run guide: six full-size pictures shown over the main window, with buttons to go forward, back, skip
 * the rest or finish. The pictures (":/wizard/<cs|ct|en>/s<n>.png" of the skin) and the button rows follow the
 * language. It shows itself when built and emits sigExit() when it closes; it writes no setting.
 */
class KILN_WIZARD_EXPORT kiln_wizard : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_wizard)

public:
    /// @p language is the translation file name (as stored under "kiln.general/language").
    explicit kiln_wizard(QString language, QWidget* parent = nullptr);
    ~kiln_wizard() override;

    /// The window that a drag on the guide moves (the guide itself while none is set).
    void setMainWindow(QWidget* window);
    /// The index of the page shown (0..5).
    int currentPage() const;
    /// The picture folder chosen for the language: "cs", "ct" or "en".
    QString pictureFolder() const { return m_folder; }

Q_SIGNALS:
    /// The guide closed (skip, finish or any close).
    void sigExit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void next();
    void previous();
    void changeSkin(QString strLanguage);

private:
    QWidget* moveTarget();
    /// Moves and widens the pages' button rows for the pictures of the chosen language.
    void placeButtonRows();

    const std::unique_ptr<Ui::wizard> m_ui;
    QPoint m_dragOffset;
    QList<QPushButton*> m_buttons;
    QPointer<QWidget> m_mainWindow;
    QString m_folder;
};
