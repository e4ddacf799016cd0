#pragma once

class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTableView;
class QWidget;

/**
 * The static widget tree of the render-job page: a splitter with the job panel (tool bar with the operation or
 * filter buttons and the search box, the job table, its page-bar box) and the side panel (close, frame and
 * job-information buttons, the lower table, its page-bar box). Object names are the skin's selectors.
 */
struct kiln_ui_form
{
    QHBoxLayout* horizontalLayout_6 = nullptr;
    QSplitter* splitter = nullptr;
    QGroupBox* grbJobs = nullptr;
    QGridLayout* gridLayout = nullptr;
    QGroupBox* grbJobPageBar = nullptr;
    QHBoxLayout* horizontalLayout_4 = nullptr;
    QTableView* tbvAssignment = nullptr;
    QGroupBox* grbJobToolBar = nullptr;
    QHBoxLayout* horizontalLayout_9 = nullptr;
    QGroupBox* grbJobOp = nullptr;
    QHBoxLayout* horizontalLayout_8 = nullptr;
    QGroupBox* grbJobFilter = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QGroupBox* grbJobSearch = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLineEdit* lneSearch = nullptr;
    QPushButton* btnSearch = nullptr;
    QGroupBox* grbInfo = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QTableView* tbvInfo = nullptr;
    QGroupBox* grbInfoOp = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QPushButton* btnInfoClose = nullptr;
    QPushButton* btnFrame = nullptr;
    QPushButton* btnJobInfo = nullptr;
    QGroupBox* grbInfoPageBar = nullptr;
    QHBoxLayout* horizontalLayout_5 = nullptr;

    void setupUi(QWidget* page);
    void retranslateUi(QWidget* page);
};
