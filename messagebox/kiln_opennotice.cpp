#include "kiln_opennotice.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QUrl>

#include "kiln_messagebox_dialog.h"
#include "kiln_urlopener.h"

namespace {

void tell(QWidget* parent, const QString& sentence, const QString& address)
{
    kiln_messagebox_dialog box(parent);
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("label_text"))) {
        // An address or a path, never markup; the user copies it from here.
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    box.setText(sentence + QLatin1Char('\n') + address);
    box.setButtonVisible(QStringLiteral("cancel"), false);
    box.exec();
}

} // namespace

bool kiln_opennotice::openLink(QWidget* parent, const QString& url, const QString& shown)
{
    if (kiln_urlopener::openServiceUrl(url))
        return true;
    tell(parent,
         QCoreApplication::translate("kiln_opennotice",
                                     "No program opened the link. Copy its address into your browser:"),
         shown.isEmpty() ? url : shown);
    return false;
}

bool kiln_opennotice::openFolder(QWidget* parent, const QString& path)
{
    const QString folder = QDir::cleanPath(path);
    if (kiln_urlopener::openUrl(QUrl::fromLocalFile(folder)))
        return true;
    tell(parent, QCoreApplication::translate("kiln_opennotice", "No program opened the folder. Its path:"),
         QDir::toNativeSeparators(folder));
    return false;
}
