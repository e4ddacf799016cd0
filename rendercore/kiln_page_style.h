#pragma once

#include "kiln_rendercore_export.h"

#include <QColor>
#include <QHash>
#include <QJsonObject>
#include <QPixmap>
#include <QString>

/**
 * One style object of the render-job page: the JSON text a skin sets through a "qproperty-" entry, parsed once,
 * with its colours and images looked up by key. Colours are parsed on first use and kept, so painting a table asks
 * no parser per cell.
 */
class KILN_RENDERCORE_EXPORT kiln_page_style
{
public:
    /// Replaces the object by @p text; text that is not a JSON object leaves an empty object.
    void setText(const QString& text);
    /// The object as indented JSON text.
    QString text() const;
    QJsonObject object() const { return m_object; }

    bool contains(const QString& key) const { return m_object.contains(key); }
    /// The colour under @p key; an invalid colour when the key is absent.
    QColor color(const QString& key) const;
    /// The image whose path is under @p key; a null pixmap when the key is absent or the file does not load.
    QPixmap pixmap(const QString& key) const;
    /// The integer under @p key; 0 when absent.
    int integer(const QString& key) const;

    /**
     * Reads a colour text: rgba(r, g, b, a) or rgb(r, g, b) with decimal components (blanks allowed, letters in
     * either case), "#" with 8 hexadecimal digits (red, green, blue, alpha) or with 6 (red, green, blue). Alpha
     * defaults to 255 and the other components to 0, so a text of no such form gives opaque black.
     */
    static QColor parseColor(const QString& text);
    /// The key of a check state's image: "icon-checked" for 2, "icon-unchecked" for 0, "icon-partially" otherwise.
    static QString checkStateKey(int state);

private:
    QJsonObject m_object;
    mutable QHash<QString, QColor> m_colors;
    mutable QHash<QString, QPixmap> m_pixmaps;
};
