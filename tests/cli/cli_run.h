#pragma once
// Running the real cartkit-cli binary from a test (CARTKIT_CLI names it),
// against an emulator on a fresh directory, and the images it is given.
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

#include "emu_fixture.h"
#include "qtest_start.h"
#include "run_program.h"
#include "test_files.h"
#include "test_images.h"

struct Header {
    uint8_t publisher, colour, gameId, version, romCode, saveCode, flags, mapper;
};

// Bytes that differ from bank to bank, the same for the same seed.
inline QByteArray noise(int size, int seed)
{
    QByteArray bytes(size, '\0');
    uint32_t x = 0x85EBCA6Bu * uint32_t(seed);
    for (char &b : bytes) {
        x = x * 1664525u + 1013904223u;
        b = char(x >> 24);
    }
    return bytes;
}

// A ROM image of romBytes ending in header h and a correct checksum.
inline QByteArray game(int romBytes, const Header &h, int seed = 1)
{
    QByteArray image = noise(romBytes, seed);
    put_header(image, {h.publisher, h.colour, h.gameId, h.version, h.romCode, h.saveCode, h.flags, h.mapper});
    return image;
}

// Every key of o and of the objects in it (and in its arrays of objects), an
// inner one as "outer.inner".
inline QStringList json_keys(const QJsonObject &o, const QString &prefix = QString())
{
    QStringList keys;
    for (auto it = o.begin(); it != o.end(); ++it) {
        keys << prefix + it.key();
        QJsonArray inside = it.value().isArray() ? it.value().toArray() : QJsonArray{it.value()};
        for (const QJsonValue &value : inside)
            if (value.isObject())
                keys += json_keys(value.toObject(), prefix + it.key() + '.');
    }
    keys.removeDuplicates();
    return keys;
}

// The keys the help lists below heading, in the same form: each level of
// objects two columns further in.
inline QStringList help_keys(const QString &help, const QString &heading)
{
    QStringList keys;
    QStringList outer;
    const QString section = help.section(heading + '\n', 1).section("\n\n", 0, 0);
    for (const QString &line : section.split('\n')) {
        const QRegularExpressionMatch m = QRegularExpression("^((?:  )+)([A-Za-z0-9]+)\\b").match(line);
        if (!m.hasMatch())
            continue;
        const int depth = m.captured(1).size() / 2 - 1;
        if (depth > outer.size())
            continue;  // a wrapped description
        outer = outer.mid(0, depth);
        keys << (outer + QStringList{m.captured(2)}).join('.');
        outer << m.captured(2);
    }
    return keys;
}

inline QString sha1(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

inline QString md5(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

struct Run {
    int status = -1;  // -1 when killed by a signal
    int signal = 0;   // the signal that ended it
    QString failure;  // why it has no status: timed out, failed to start
    QString out;
    QString err;
    QByteArray rawOut;
};

// An emulator on a fresh directory; "@name" options become files written there.
class Device
{
public:
    Device(const QStringList &options, const QMap<QString, QByteArray> &files = {})
    {
        std::vector<std::string> args;
        for (const QString &o : options)
            args.push_back(o.startsWith('@') ? dir.filePath(o.mid(1)).toStdString() : o.toStdString());
        for (auto it = files.begin(); it != files.end(); ++it)
            written = written && write_file(dir.filePath(it.key()), it.value());
        emu = std::make_unique<EmuFixture>(args);
    }
    bool start(std::string *why) { return written && emu->start(why); }
    QString mount() const { return QString::fromStdString(emu->mountPoint()); }
    QString log() const { return QString::fromStdString(emu->readLog()); }
    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    std::unique_ptr<EmuFixture> emu;

private:
    bool written = true;
};

inline QProcess *start_cli(const QString &mount, const QStringList &args, const QString &workDir = QString())
{
    auto *p = new QProcess;
    if (!workDir.isEmpty())
        p->setWorkingDirectory(workDir);
    QStringList all;
    if (!mount.isEmpty())
        all << "--device" << mount;
    start_program(*p, CARTKIT_CLI, all + args);
    return p;
}

inline Run finish(QProcess *p, int timeoutMs = 120000)
{
    Run r;
    if (!wait_for_end(*p, timeoutMs)) {
        r.failure = QString("no end within %1 ms").arg(timeoutMs);
        p->kill();
        wait_for_end(*p, 30000);
    } else if (p->error() == QProcess::FailedToStart) {
        r.failure = p->errorString();
    } else if (p->exitStatus() == QProcess::NormalExit) {
        r.status = p->exitCode();
    } else {
        r.signal = p->exitCode();  // Qt gives the signal's number for a crash
    }
    r.rawOut = p->readAllStandardOutput();
#ifdef Q_OS_WIN
    // The CLI writes UTF-8 there, whatever the code page.
    r.out = QString::fromUtf8(r.rawOut);
    r.err = QString::fromUtf8(p->readAllStandardError());
#else
    r.out = QString::fromLocal8Bit(r.rawOut);
    r.err = QString::fromLocal8Bit(p->readAllStandardError());
#endif
#ifdef Q_OS_WIN
    // Text streams end their lines with CR LF there; images stay raw.
    r.out.replace("\r\n", "\n");
    r.err.replace("\r\n", "\n");
#endif
    delete p;
    return r;
}

inline Run cli(const QString &mount, const QStringList &args, const QString &workDir = QString())
{
    return finish(start_cli(mount, args, workDir));
}

inline QString describe(const Run &r)
{
    return QString("status %1 signal %2 %3\nstdout:\n%4\nstderr:\n%5")
        .arg(r.status)
        .arg(r.signal)
        .arg(r.failure, r.out, r.err);
}

// Waits until the emulator's log holds text (a held command), for at most
// 30 s; the tests that send signals use it.
inline bool wait_for_log(const Device &device, const QString &text)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 30000) {
        if (device.log().contains(text))
            return true;
        QThread::msleep(5);
    }
    return false;
}

#define EXPECT_STATUS(run, expected) QVERIFY2((run).status == (expected), qPrintable(describe(run)))
