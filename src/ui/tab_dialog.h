#pragma once

#include <QDialog>
#include <QString>
#include <memory>

class QCloseEvent;
class QTabWidget;
class TabVault;
class TabWSC;

// How closing the window during a transfer is confirmed. The default asks
// with a question box; tests put their own answer in its place.
class CloseQuestion
{
public:
    virtual ~CloseQuestion() = default;
    // True: stop the transfer and close; false: keep going.
    virtual bool stopAndClose(QWidget *parent, const QString &title, const QString &text) = 0;
};

// The main window: the workbench tab, the save vault's tab and the About tab. It never vanishes
// while a transfer runs: Esc does not close it, and a close during a job
// asks first and, when the user stops the job, waits until it has ended.
class TabDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TabDialog(QWidget *parent);

    // Takes ownership; null restores the question box.
    void setCloseQuestion(CloseQuestion *question);

    QTabWidget *tabWidget;
    TabWSC *workbench;
    TabVault *vault;

public slots:
    // Esc rejects a dialog; this window closes only through close().
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void closeIfStopped();

    std::unique_ptr<CloseQuestion> closeQuestion;
    bool closeWhenStopped = false;
};

// A compiler date ("Dec  4 2016") as the title shows it ("Dec 4 2016").
QString build_date_text(const char *compilerDate);
