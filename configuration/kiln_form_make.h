#pragma once

#include <QLatin1String>
#include <QWidget>

namespace kiln_form {

/// A child widget of @p parent with its object name (the style sheets' selector), as a Designer form makes it.
template <typename W> W* make(QWidget* parent, const char* name)
{
    auto* widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace kiln_form
