#pragma once
// Turns Ctrl-C (SIGINT) into a Qt signal on the main thread, through a
// self-pipe, for as long as the object lives; then the old handler returns.

#include <QObject>

#include <csignal>

class QSocketNotifier;

class SigintWatch : public QObject
{
    Q_OBJECT
public:
    explicit SigintWatch(QObject *parent = nullptr);
    ~SigintWatch() override;

    // True when Ctrl-C was pressed and not yet reported; clears it.
    bool takePending();

signals:
    void interrupted();

private:
    void onReadable();

    QSocketNotifier *notifier_ = nullptr;
    struct sigaction previous_ {};
    bool installed_ = false;
};
