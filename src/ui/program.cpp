// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "program.h"

#include "dialogs.h"
#include "embeddedpictures.h"
#include "mainwindow.h"
#include "windowsystem.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>

namespace rondelix {

bool PrepareApplication(QApplication& app)
{
    // The X11 window class follows the application name; fixed here, it no
    // longer depends on the name the program file was started by.
    QCoreApplication::setApplicationName(QStringLiteral("rondelix"));
    QGuiApplication::setDesktopFileName(kDesktopFileName);

    // Every size of the icon theme (":/appicon/<n>x<n>/apps/..."), decoded
    // when the program was built: neither a PNG decoder nor Qt's image
    // plugins are loaded for it.
    QApplication::setWindowIcon(EmbeddedIcon(QStringLiteral(":/appicon/")));

    auto* qtGerman = new QTranslator(&app);
    if (!qtGerman->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qtGerman;
        return false;
    }
    QCoreApplication::installTranslator(qtGerman);
    return true;
}

bool ScreenIsLargeEnough(const QSize& screen) { return screen.width() >= 800 && screen.height() >= 600; }

int RunRondelix(QApplication& app, RandomSource* random)
{
    // The first step of the window's start-up, taken before the window is
    // made: on a screen too small the program says so and ends, and nothing
    // of the window (nor the highscore file it would write) comes to be.
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !ScreenIsLargeEnough(screen->size())) {
        ShowMessageBox(nullptr, BoxKind::Error,
                       QStringLiteral("Dieses Programm benötigt zur Ausführung eine "
                                      "Bildschirmauflösung von mindestens 800 x 600 Pixel. Bitte "
                                      "ändern Sie zuvor die entsprechenden Einstellungen in der "
                                      "Systemsteuerung."),
                       BoxButtons::Ok);
        return 1;
    }
    TForm1 form(random);
    // The main window is centred on the screen as it is shown, which needs
    // the window manager's frame round it; asked now, the answer comes while
    // the window is made ready.
    RequestFrameExtents(&form);
    // The program ends with its main window, whatever else is still open.
    QObject::connect(&form, &TForm1::closingConfirmed, &app, &QApplication::quit, Qt::QueuedConnection);
    form.show();
    return app.exec();
}

}  // namespace rondelix
