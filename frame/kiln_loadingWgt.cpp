#include "kiln_loadingWgt.h"
#include "ui_kiln_loadingWgt.h"

#include <QMovie>

kiln_loadingWgt::kiln_loadingWgt(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::wgtLoading>())
{
    m_ui->setupUi(this);
    OnChangeSkin();
    hide();
}

kiln_loadingWgt::~kiln_loadingWgt() = default;

QMovie* kiln_loadingWgt::movie() const
{
    return m_ui->lblLoading->movie();
}

void kiln_loadingWgt::OnChangeSkin()
{
    // The label does not own its movie: the old one goes with the new one's arrival.
    QMovie* old = m_ui->lblLoading->movie();
    m_ui->lblLoading->clear();
    auto* movie = new QMovie(this);
    movie->setFileName(QStringLiteral(":/other-icon/wait.gif"));
    m_ui->lblLoading->setMovie(movie);
    movie->start();
    delete old;
}
