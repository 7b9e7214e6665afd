#pragma once

#include "job_thread.h"

class ReadRamThread : public JobThread
{
    Q_OBJECT
public:
    explicit ReadRamThread(QObject *parent = nullptr);

    int saveSize = 0;
    int saveType = 0;
    // False: an output that could not be completed is removed, not kept as
    // "<name>.part" (a backup is whole or nothing).
    bool keepIncomplete = true;
    // When set, a save read whole is also kept in the save vault, in this
    // game's folder.
    QString vaultGame;

protected:
    JobKind kind() const override { return JobKind::SaveRead; }
    void run() override;

private:
    void keepInVault();
};
