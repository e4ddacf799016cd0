#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QStringList>
#include <QTabBar>
#include <QTextDocument>

/**
 * Finds the texts that a user sees on a widget tree and that are still English after a switch to another language:
 * a text is English when a Latin word of two or more letters is left once names, units, numbers, paths and
 * addresses are taken out. Texts of hidden widgets are not looked at.
 */
class TranslationWalk
{
public:
    /// @p names: texts that stay as they are in every language (product, application and user names, units).
    explicit TranslationWalk(QStringList names)
        : m_names(std::move(names))
    {
        m_names.removeAll(QString());
        // The longest first, so that a name inside a longer one goes as a whole.
        std::sort(m_names.begin(), m_names.end(),
                  [](const QString& a, const QString& b) { return a.size() > b.size(); });
    }

    /// Every English text under @p root, each as "object name: text".
    QStringList englishTexts(QWidget* root) const
    {
        QStringList found;
        QList<QWidget*> widgets = root->findChildren<QWidget*>();
        widgets.prepend(root);
        for (QWidget* widget : qAsConst(widgets)) {
            if (!widget->isVisible())
                continue;
            for (const QString& text : shownTexts(widget)) {
                if (isEnglish(text))
                    found << QStringLiteral("%1 (%2): %3")
                                 .arg(widget->objectName(), QString::fromLatin1(widget->metaObject()->className()),
                                      text);
            }
        }
        found.removeDuplicates();
        return found;
    }

    /// The English entries of @p menu and of its sub-menus, the widgets that some entries show included.
    QStringList englishTexts(QMenu* menu) const
    {
        QStringList found = englishTexts(static_cast<QWidget*>(menu));
        for (QAction* action : menu->actions()) {
            if (action->isVisible() && isEnglish(action->text()))
                found << QStringLiteral("menu: ") + action->text();
            if (action->menu())
                found << englishTexts(action->menu());
        }
        return found;
    }

    bool isEnglish(QString text) const
    {
        if (Qt::mightBeRichText(text)) {
            QTextDocument document;
            document.setHtml(text);
            text = document.toPlainText();
        }
        text.remove(QLatin1Char('&'));
        for (const QString& name : m_names)
            text.remove(name, Qt::CaseInsensitive);
        static const QRegularExpression addresses(
            QStringLiteral(
                R"((https?://\S+|\S+@\S+|[A-Za-z]:[\\/]\S*|(~|\.)?/\S*|\S+\.(exe|qm|ini|json|log|ma|mb|max|c4d|hip|ess|project)\b))"),
            QRegularExpression::CaseInsensitiveOption);
        text.remove(addresses);
        // Identifiers and numbered names (hashes, "Camera001", frame names) are not words.
        static const QRegularExpression numbered(QStringLiteral(R"([\w.-]*\d[\w.-]*)"));
        text.remove(numbered);
        static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
        return text.contains(word);
    }

private:
    static QStringList shownTexts(QWidget* widget)
    {
        QStringList texts;
        if (widget->isWindow())
            texts << widget->windowTitle();
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts << label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts << button->text();
        else if (auto* box = qobject_cast<QGroupBox*>(widget))
            texts << box->title();
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            texts << (edit->text().isEmpty() ? edit->placeholderText() : QString());
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            texts << combo->currentText();
        else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
        } else if (auto* header = qobject_cast<QHeaderView*>(widget))
            texts << headerTexts(header);
        else if (auto* view = qobject_cast<QAbstractItemView*>(widget))
            texts << cellTexts(view);
        return texts;
    }

    /// The texts of the cells of a page of rows, as the cells and their tool tips show them.
    static QStringList cellTexts(QAbstractItemView* view)
    {
        QStringList texts;
        const QAbstractItemModel* model = view->model();
        for (int row = 0; model && row < qMin(model->rowCount(), 30); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                texts << index.data(Qt::DisplayRole).toString() << index.data(Qt::ToolTipRole).toString();
            }
        }
        return texts;
    }

    static QStringList headerTexts(QHeaderView* header)
    {
        QStringList texts;
        const QAbstractItemModel* model = header->model();
        for (int section = 0; model && section < header->count(); ++section) {
            if (!header->isSectionHidden(section))
                texts << model->headerData(section, header->orientation(), Qt::DisplayRole).toString();
        }
        return texts;
    }

    QStringList m_names;
};
