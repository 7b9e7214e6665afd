#pragma once

#include <QString>
#include <QThread>
#include <atomic>

class WriteRamThread : public QThread
{
    Q_OBJECT
public:
    explicit WriteRamThread(QObject *parent = nullptr);

    std::atomic<bool> stopFlag{false};
    QString fileName;
    bool verify = false;
    int fileSize = 0;
signals:
    void log(QString text);
    void set_progress(int ile, int max);
    void error(int err);

public slots:
    void canceled();

protected:
    void run() override;
};
