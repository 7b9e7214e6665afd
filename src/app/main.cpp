#include <QApplication>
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

    // Only the executable's own directory is searched: the user chooses a
    // language by putting its file there.
    QTranslator translator;
    install_translation(app, translator, QCoreApplication::applicationDirPath());

    TabDialog dialog(nullptr);
    dialog.show();
    return app.exec();
}
