#pragma once

#include <QString>
#include <QThread>
#include <atomic>

class ReadROMThread : public QThread
{
    Q_OBJECT
public:
    explicit ReadROMThread(QObject *parent = nullptr);

    std::atomic<bool> stopFlag{false};
    QString fileName;
    int dumpSize = 0;
signals:
    void log(QString text);
    void set_progress(int ile, int max);
    void error(int err);

public slots:
    void canceled();

protected:
    void run() override;
};
