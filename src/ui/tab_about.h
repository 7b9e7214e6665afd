#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QVBoxLayout;

// The "About" page: product name, notice, web site, what the set does and
// where the session log is.
class TabAbout : public QWidget
{
    Q_OBJECT
public:
    explicit TabAbout(QWidget *parent);

    QVBoxLayout *pageLayout;
    QGroupBox *groupBox;
    QLabel *titleLabel;
    QLabel *noticeLabel;
    QLabel *descriptionLabel;
    QLabel *webLabel;
    QLabel *sessionLogLabel;  // where the console's lines are kept
    QVBoxLayout *groupLayout;
};
