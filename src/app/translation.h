#pragma once

#include <QString>

class QCoreApplication;
class QTranslator;

// A language the window can be shown in besides its English source texts.
struct Language {
    const char *file;             // our translation, looked for beside the executable
    const char *qtFile;           // Qt's own texts (file dialogs, context menus)
    const char *locale;           // formats, and the glyph forms of the Han characters
    const char *fontFamilies[2];  // the first one installed shows the window's texts
};

// Installs the Chinese translation found in dir, else the Japanese one; only
// whether our file exists decides. With it, Qt's own translation for the same
// language is installed on qtTranslator when found: in dir, in the directory
// that really holds our file (dir may hold only a link to it), or in
// qtTranslationsDir. Returns the language installed, or null: then nothing
// is installed and the texts stay English.
const Language *install_translation(QCoreApplication &app, QTranslator &translator, QTranslator &qtTranslator,
                                    const QString &dir, const QString &qtTranslationsDir);

// Where Qt's own translations were installed with it.
QString qt_translations_dir();

// Makes the locale and the fonts follow the language, so that Han characters
// take the glyph forms the language's readers expect. Before the first window.
void use_language_fonts_and_locale(const Language &language);
