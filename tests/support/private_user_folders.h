#pragma once
// The per-user folders (the save vault, the DAT folder, the remembered
// settings, the session log) of a test's own, never the user's. On Linux they
// are fresh folders that XDG_DATA_HOME, XDG_CONFIG_HOME and XDG_STATE_HOME
// point at; on Windows they are the folder of Qt's test mode, which
// LOCALAPPDATA is pointed at, and what cartkit keeps in it is removed; being
// one place for every test there, the tests that use them take turns
// (cmake/CartkitTest.cmake).

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#ifdef Q_OS_WIN
// Puts the per-user folders of this process in the folder of Qt's test mode,
// out of the user's way; it is the one folder for every test.
inline QString put_user_folders_aside()
{
    QStandardPaths::setTestModeEnabled(true);
    const QString aside = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QDir().mkpath(aside);
    qputenv("LOCALAPPDATA", QDir::toNativeSeparators(aside).toUtf8());
    return aside;
}
#endif

class PrivateUserFolders
{
public:
    PrivateUserFolders()
    {
#ifdef Q_OS_WIN
        dataRoot_ = put_user_folders_aside();
        QFile::remove(dataRoot_ + "/cartkit");  // a test may put a file in the folder's way
        QDir(dataRoot_ + "/cartkit").removeRecursively();
        stateRoot_ = dataRoot_;  // Windows keeps state with the data
        QFile::remove(dataRoot_ + "/cartkit/cartkit.ini");
#else
        qputenv("XDG_DATA_HOME", QFile::encodeName(data_.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
        qputenv("XDG_STATE_HOME", QFile::encodeName(state_.path()));
        dataRoot_ = data_.path();
        stateRoot_ = state_.path();
#endif
    }
    PrivateUserFolders(const PrivateUserFolders &) = delete;
    PrivateUserFolders &operator=(const PrivateUserFolders &) = delete;

    // The per-user data folder: cartkit's own folder is "cartkit" in it.
    const QString &dataRoot() const
    {
        return dataRoot_;
    }
    // The per-user state folder: cartkit's own folder is "cartkit" in it.
    const QString &stateRoot() const
    {
        return stateRoot_;
    }

private:
    QTemporaryDir data_;
    QTemporaryDir config_;
    QTemporaryDir state_;
    QString dataRoot_;
    QString stateRoot_;
};
