#include "kiln_ui_form.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QSplitter>
#include <QTableView>

namespace {

template <typename T> T* named(T* object, const char* name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

QHBoxLayout* boxLayout(QWidget* parent, const char* name, int spacing, int left, int right)
{
    auto* layout = named(new QHBoxLayout(parent), name);
    layout->setSpacing(spacing);
    layout->setContentsMargins(left, 0, right, 0);
    return layout;
}

QGridLayout* gridLayout(QWidget* parent, const char* name)
{
    auto* layout = named(new QGridLayout(parent), name);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

/// What both tables share: no focus, whole-row extended selection, no grid, no row numbers, rows 40 high.
void setUpTable(QTableView* table)
{
    table->setMinimumSize(0, 0);
    table->setFocusPolicy(Qt::NoFocus);
    table->setAlternatingRowColors(true);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setShowGrid(false);
    table->setSortingEnabled(false);
    table->setWordWrap(false);
    table->horizontalHeader()->setHighlightSections(false);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setDefaultSectionSize(40);
}

QPushButton* fixedButton(QWidget* parent, const char* name, bool checkable)
{
    auto* button = named(new QPushButton(parent), name);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setCheckable(checkable);
    return button;
}

} // namespace

void kiln_ui_form::setupUi(QWidget* page)
{
    if (page->objectName().isEmpty())
        page->setObjectName(QStringLiteral("kiln_ui"));
    page->resize(906, 583);
    horizontalLayout_6 = boxLayout(page, "horizontalLayout_6", 0, 0, 0);
    splitter = named(new QSplitter(page), "splitter");
    splitter->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    splitter->setOrientation(Qt::Horizontal);

    grbJobs = named(new QGroupBox(splitter), "grbJobs");
    grbJobs->setMinimumSize(0, 0);
    gridLayout = ::gridLayout(grbJobs, "gridLayout");
    grbJobPageBar = named(new QGroupBox(grbJobs), "grbJobPageBar");
    horizontalLayout_4 = boxLayout(grbJobPageBar, "horizontalLayout_4", 0, 16, 16);
    gridLayout->addWidget(grbJobPageBar, 2, 0, 1, 4);
    tbvAssignment = named(new QTableView(grbJobs), "tbvAssignment");
    setUpTable(tbvAssignment);
    tbvAssignment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    tbvAssignment->horizontalHeader()->setCascadingSectionResizes(true);
    tbvAssignment->verticalHeader()->setHighlightSections(true);
    gridLayout->addWidget(tbvAssignment, 1, 0, 1, 4);

    grbJobToolBar = named(new QGroupBox(grbJobs), "grbJobToolBar");
    horizontalLayout_9 = boxLayout(grbJobToolBar, "horizontalLayout_9", 6, 0, 0);
    grbJobOp = named(new QGroupBox(grbJobToolBar), "grbJobOp");
    horizontalLayout_8 = boxLayout(grbJobOp, "horizontalLayout_8", 6, 0, 0);
    horizontalLayout_9->addWidget(grbJobOp);
    grbJobFilter = named(new QGroupBox(grbJobToolBar), "grbJobFilter");
    horizontalLayout = boxLayout(grbJobFilter, "horizontalLayout", 6, 0, 0);
    horizontalLayout_9->addWidget(grbJobFilter);
    horizontalLayout_9->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    grbJobSearch = named(new QGroupBox(grbJobToolBar), "grbJobSearch");
    grbJobSearch->setFixedSize(217, 26);
    horizontalLayout_2 = boxLayout(grbJobSearch, "horizontalLayout_2", 0, 11, 11);
    lneSearch = named(new QLineEdit(grbJobSearch), "lneSearch");
    horizontalLayout_2->addWidget(lneSearch);
    btnSearch = named(new QPushButton(grbJobSearch), "btnSearch");
    btnSearch->setMinimumSize(0, 0);
    btnSearch->setMaximumWidth(22);
    btnSearch->setIcon(QIcon(QStringLiteral(":/assign/resource/search.png")));
    horizontalLayout_2->addWidget(btnSearch);
    horizontalLayout_9->addWidget(grbJobSearch);
    gridLayout->addWidget(grbJobToolBar, 0, 2, 1, 1);

    grbInfo = named(new QGroupBox(splitter), "grbInfo");
    grbInfo->setMinimumSize(340, 0);
    gridLayout_2 = ::gridLayout(grbInfo, "gridLayout_2");
    tbvInfo = named(new QTableView(grbInfo), "tbvInfo");
    setUpTable(tbvInfo);
    gridLayout_2->addWidget(tbvInfo, 1, 0, 1, 2);
    grbInfoOp = named(new QGroupBox(grbInfo), "grbInfoOp");
    horizontalLayout_3 = boxLayout(grbInfoOp, "horizontalLayout_3", 0, 0, 0);
    btnInfoClose = fixedButton(grbInfoOp, "btnInfoClose", false);
    horizontalLayout_3->addWidget(btnInfoClose);
    horizontalLayout_3->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnFrame = fixedButton(grbInfoOp, "btnFrame", true);
    horizontalLayout_3->addWidget(btnFrame);
    btnJobInfo = fixedButton(grbInfoOp, "btnJobInfo", true);
    horizontalLayout_3->addWidget(btnJobInfo);
    gridLayout_2->addWidget(grbInfoOp, 0, 1, 1, 1);
    grbInfoPageBar = named(new QGroupBox(grbInfo), "grbInfoPageBar");
    horizontalLayout_5 = boxLayout(grbInfoPageBar, "horizontalLayout_5", 0, 16, 16);
    gridLayout_2->addWidget(grbInfoPageBar, 2, 0, 1, 2);

    splitter->addWidget(grbJobs);
    splitter->addWidget(grbInfo);
    horizontalLayout_6->addWidget(splitter);
    retranslateUi(page);
}

void kiln_ui_form::retranslateUi(QWidget* page)
{
    btnSearch->setToolTip(QCoreApplication::translate("kiln_ui", "Search"));
    page->setWindowTitle(QCoreApplication::translate("kiln_ui", "kiln_ui"));
    lneSearch->setPlaceholderText(QCoreApplication::translate("kiln_ui", "search"));
    btnInfoClose->setText(QCoreApplication::translate("kiln_ui", "<< close"));
    btnFrame->setText(QCoreApplication::translate("kiln_ui", "frame"));
    btnJobInfo->setText(QCoreApplication::translate("kiln_ui", "job info"));
}
