#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "information_request.h"
#include "tab_dialog.h"
#include "translation.h"

int main(int argc, char *argv[])
{
    if (answer_information_request(argc, argv))
        return 0;

    QApplication app(argc, argv);
    QApplication::setStyle("fusion");
    // The window carries no icon of its own: the desktop finds icon and name
    // through the installed desktop entry of this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(CARTKIT_APP_ID));

    // Our translation is looked for only in the executable's own directory:
    // the user chooses a language by putting its file there. Qt's own
    // translation only follows it.
    QTranslator translator;
    QTranslator qtTranslator;
    const Language *language =
        install_translation(app, translator, qtTranslator, QCoreApplication::applicationDirPath(),
                            QLibraryInfo::location(QLibraryInfo::TranslationsPath));
    if (language)
        use_language_fonts_and_locale(*language);

    TabDialog dialog(nullptr);
    dialog.show();
    return app.exec();
}
