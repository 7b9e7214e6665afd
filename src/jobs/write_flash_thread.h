#pragma once

#include <QString>
#include <QThread>
#include <atomic>

class WriteFlashThread : public QThread
{
    Q_OBJECT
public:
    explicit WriteFlashThread(QObject *parent = nullptr);

    std::atomic<bool> stopFlag{false};
    QString fileName;
    bool verify = false;
    bool stableMode = true;
    int fileSize = 0;

    // Time limits, replaceable so that tests need not wait for them.
    int eraseLimitMs = 80000;
    int bankLimitMs = 5000;
signals:
    void log(QString text);
    void set_progress(int ile, int max);
    void error(int err);

public slots:
    void canceled();

protected:
    void run() override;
};
