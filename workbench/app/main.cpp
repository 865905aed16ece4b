// Brumora: the desktop workbench of the Quorvel engine.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "workbench/app/brumora_app.h"
#include "workbench/app/commands.h"

int main(int argc, char* argv[]) {
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(brumora::AppName());
    QApplication::setOrganizationName(brumora::CBrumoraApp::RegistryKey());

    // The framework's own dialogs (files, printing) in Italian, as the rest
    // of the program.
    QTranslator translator;
    if (translator.load(QLocale(QLocale::Italian), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&translator);

    brumora::CBrumoraApp app;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (!app.InitInstance(arguments)) return app.ExitInstance(1);
    app.ShowMainWindow();
    return app.ExitInstance(QApplication::exec());
}
