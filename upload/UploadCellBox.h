#pragma once

class QGroupBox;
class QWidget;

namespace upload_page {

/**
 * The box a table cell widget sits in: @p first on the left, 4 pixels and @p second when given, then an expanding
 * spacer. With @p limitHeight both widgets are at most 20 pixels high (the job table's rows). The box has no
 * parent: the table takes it with setCellWidget().
 */
QGroupBox* cellBox(QWidget* first, QWidget* second, bool limitHeight);

} // namespace upload_page
