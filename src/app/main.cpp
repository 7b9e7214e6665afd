#include <QApplication>
#include <QTranslator>

#include "tab_dialog.h"
#include "translation.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle("fusion");

    // Only the executable's own directory is searched: the user chooses a
    // language by putting its file there.
    QTranslator translator;
    install_translation(app, translator, QCoreApplication::applicationDirPath());

    TabDialog dialog(nullptr);
    dialog.show();
    return app.exec();
}
