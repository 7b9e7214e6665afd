#include "tab_dialog.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "tab_about.h"
#include "tab_wsc.h"

QString build_date_text(const char *compilerDate)
{
    // The compiler pads a one-digit day with a space.
    QString date = QString::fromLatin1(compilerDate);
    date.replace(QLatin1String("  "), QLatin1String(" "));
    return date;
}

TabDialog::TabDialog(QWidget *parent) : QDialog(parent)
{
    // Only the words are translated; the date is the build's own.
    setWindowTitle(tr("Kovra Driver 1.0 build - ") + build_date_text(__DATE__));

    tabWidget = new QTabWidget;
    tabWidget->addTab(new TabWSC(nullptr), tr("WSC"));
    tabWidget->addTab(new TabAbout(nullptr), tr("About"));

    QVBoxLayout *layout = new QVBoxLayout;
    layout->addWidget(tabWidget);
    setLayout(layout);
}
