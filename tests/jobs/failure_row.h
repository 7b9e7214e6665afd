#pragma once
// The columns of a reader's failure table (the dump's, the save read's):
// declared in its _data function, fetched in the test.

#include <QString>
#include <QStringList>
#include <QtTest>

struct FailureRow {
    QStringList emuOptions;  // besides the cartridge's ROM
    QString output;          // relative to the test's folder, or absolute
    QString message;         // a line the job must give
    int bytesLeft;           // in "<output>.part"; -1: none may exist

    static void addColumns()
    {
        QTest::addColumn<QStringList>("emuOptions");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("bytesLeft");
    }

    // The row of the test function running.
    static FailureRow fetch()
    {
        QFETCH(QStringList, emuOptions);
        QFETCH(QString, output);
        QFETCH(QString, message);
        QFETCH(int, bytesLeft);
        return {emuOptions, output, message, bytesLeft};
    }
};
