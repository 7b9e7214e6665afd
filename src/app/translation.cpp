#include "app/translation.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// In order of precedence: Chinese wins when both files are present. The fonts:
// Noto CJK where fontconfig is (Debian's fonts-noto-cjk), else the one that
// comes with Windows.
const Language kLanguages[] = {
    {"cartkit_chs.qm", "qtbase_zh_CN.qm", "zh_CN", {"Noto Sans CJK SC", "Microsoft YaHei UI"}},
    {"cartkit_jpn.qm", "qtbase_ja.qm", "ja_JP", {"Noto Sans CJK JP", "Meiryo UI"}},
};

void install_qt_translation(QCoreApplication &app, QTranslator &qtTranslator, const QString &name,
                            const QStringList &dirs)
{
    for (const QString &dir : dirs) {
        const QString path = dir + '/' + name;
        if (!dir.isEmpty() && QFile::exists(path) && qtTranslator.load(path)) {
            app.installTranslator(&qtTranslator);
            return;
        }
    }
}

}  // namespace

const Language *install_translation(QCoreApplication &app, QTranslator &translator, QTranslator &qtTranslator,
                                    const QString &dir, const QString &qtTranslationsDir)
{
    for (const Language &language : kLanguages) {
        const QString path = dir + '/' + QLatin1String(language.file);
        if (!QFile::exists(path))
            continue;
        install_qt_translation(app, qtTranslator, QLatin1String(language.qtFile),
                               {dir, QFileInfo(path).canonicalPath(), qtTranslationsDir});
        // A file of ours that does not load leaves the English texts, the same
        // as no file at all.
        if (translator.load(path))
            app.installTranslator(&translator);
        return &language;
    }
    return nullptr;
}

QString qt_translations_dir()
{
    // The one call that Qt 5 and Qt 6 spell differently: Qt 5 has no path(),
    // Qt 6 deprecates location().
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
}

void use_language_fonts_and_locale(const Language &language)
{
    QLocale::setDefault(QLocale(QLatin1String(language.locale)));

    // Text that falls back to another font (the console's, any character the
    // window's font lacks) is matched by fontconfig for its language, which
    // it reads from the environment when it first matches a font. A language
    // the user set for fontconfig stays.
    if (qEnvironmentVariableIsEmpty("FC_LANG"))
        qputenv("FC_LANG", language.locale);

    const QStringList installed = QFontDatabase().families();
    for (const char *family : language.fontFamilies) {
        if (installed.contains(QLatin1String(family), Qt::CaseInsensitive)) {
            QFont font = QApplication::font();
            font.setFamily(QLatin1String(family));
            QApplication::setFont(font);
            return;
        }
    }
}
