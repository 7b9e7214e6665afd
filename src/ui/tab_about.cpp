#include "ui/tab_about.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/session_log.h"

TabAbout::TabAbout(QWidget *parent) : QWidget(parent)
{
    pageLayout = new QVBoxLayout(this);
    setWindowTitle(tr("About"));

    groupBox = new QGroupBox(tr("Kovra Cartridge Driver/Dumper"), this);
    groupLayout = new QVBoxLayout(groupBox);

    titleLabel = new QLabel(tr("Wonderswan Cartridge Dumper"), groupBox);
    groupLayout->addWidget(titleLabel);

    // A legal notice reads the same in every language.
    noticeLabel = new QLabel(QStringLiteral("cartkit " CARTKIT_VERSION "\nCopyright (C) 2026 The cartkit developers"),
                             groupBox);
    groupLayout->addWidget(noticeLabel);

    webLabel = new QLabel(tr("Web site: <a href=\"https://cartkit.github.io/\">https://cartkit.github.io/</a>"),
                          groupBox);
    webLabel->setOpenExternalLinks(true);
    groupLayout->addWidget(webLabel);

    descriptionLabel = new QLabel(tr("This program and device, called set, enables to:\n"
                                     "- make game backups from owned cartridges and play them on PC,\n"
                                     "- transfer game saves between cartridge and PC,\n"
                                     "- test written by yourself games directly on console \n"
                                     "  (rewritable cartridge required).\n"),
                                  groupBox);
    groupLayout->addWidget(descriptionLabel);

    //: %1 the folder of the session log's day files.
    sessionLogLabel = new QLabel(tr("Session log: %1").arg(QDir::toNativeSeparators(SessionLog::folder())), groupBox);
    // A folder's name is shown as it stands, and can be copied.
    sessionLogLabel->setTextFormat(Qt::PlainText);
    sessionLogLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    groupLayout->addWidget(sessionLogLabel);

    pageLayout->addWidget(groupBox);
}
