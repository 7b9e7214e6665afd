#pragma once

#include <QString>

class QCoreApplication;
class QTranslator;

// Installs the Chinese translation found in dir, else the Japanese one; only
// whether the file exists decides, and at most the one translator is
// installed. Returns whether it was.
bool install_translation(QCoreApplication &app, QTranslator &translator, const QString &dir);
