#include "tab_about.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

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

    descriptionLabel = new QLabel(
        tr("This program and device, called set, enables to:\n"
           "- make game backups from owned cartridges and play them on PC,\n"
           "- transfer game saves between cartridge and PC,\n"
           "- test written by yourself games directly on console \n"
           "  (rewritable cartridge required).\n"),
        groupBox);
    groupLayout->addWidget(descriptionLabel);

    pageLayout->addWidget(groupBox);
}
