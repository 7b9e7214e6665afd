#pragma once

#include <QDialog>
#include <QString>

class QTabWidget;

// The main window: the workbench tab and the About tab.
class TabDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TabDialog(QWidget *parent);

    QTabWidget *tabWidget;
};

// A compiler date ("Dec  4 2016") as the title shows it ("Dec 4 2016").
QString build_date_text(const char *compilerDate);
