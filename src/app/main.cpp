#include <QApplication>
#include <QTranslator>

#include "app/information_request.h"
#include "app/translation.h"
#include "ui/console_view.h"
#include "ui/session_log.h"
#include "ui/setting_wsc.h"
#include "ui/tab_dialog.h"
#include "ui/tab_wsc.h"
#include "ui/user_settings.h"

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
    const Language *language = install_translation(app, translator, qtTranslator,
                                                   QCoreApplication::applicationDirPath(), qt_translations_dir());
    if (language)
        use_language_fonts_and_locale(*language);

    TabDialog dialog(nullptr);
    // The burn type and the verify choice carry over from the last run.
    dialog.workbench->setting->keepChoicesIn(user_settings().release());
    // What the console shows is kept on disk, should the window go.
    dialog.workbench->console->keepLinesIn(std::make_unique<SessionLog>(SessionLog::folder()));
    dialog.show();
    return app.exec();
}
