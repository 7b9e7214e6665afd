#include "translation.h"

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>

bool install_translation(QCoreApplication &app, QTranslator &translator, const QString &dir)
{
    for (const char *name : {"/cartkit_chs.qm", "/cartkit_jpn.qm"}) {
        const QString path = dir + QLatin1String(name);
        if (QFile::exists(path)) {
            // A file that does not load leaves the English texts, the same as
            // no file at all.
            translator.load(path);
            app.installTranslator(&translator);
            return true;
        }
    }
    return false;
}
