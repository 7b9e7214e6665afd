#pragma once

#include <QString>
#include <QThread>
#include <atomic>

class ReadRamThread : public QThread
{
    Q_OBJECT
public:
    explicit ReadRamThread(QObject *parent = nullptr);

    std::atomic<bool> stopFlag{false};
    QString fileName;
    int saveSize = 0;
    int saveType = 0;
signals:
    void log(QString text);
    void set_progress(int ile, int max);
    void error(int err);

public slots:
    void canceled();

protected:
    void run() override;
};
