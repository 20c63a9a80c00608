// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "program.h"

#include "mainwindow.h"

#include <QApplication>
#include <QDirIterator>
#include <QIcon>
#include <QImageReader>
#include <QLibraryInfo>
#include <QTranslator>

namespace rondelix {

bool PrepareApplication(QApplication& app)
{
    // The X11 window class follows the application name; fixed here, it no
    // longer depends on the name the program file was started by.
    QCoreApplication::setApplicationName(QStringLiteral("rondelix"));
    QGuiApplication::setDesktopFileName(kDesktopFileName);

    // Every size of the icon theme, compiled in under ":/appicon/<n>x<n>/apps".
    QIcon icon;
    QDirIterator it(QStringLiteral(":/appicon"), {QStringLiteral("*.png")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        icon.addFile(file, QImageReader(file).size());
    }
    QApplication::setWindowIcon(icon);

    auto* qtGerman = new QTranslator(&app);
    if (!qtGerman->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qtGerman;
        return false;
    }
    QCoreApplication::installTranslator(qtGerman);
    return true;
}

int RunRondelix(QApplication& app, RandomSource* random)
{
    TForm1 form(random);
    if (form.startupAborted())
        return 1;
    // The program ends with its main window, whatever else is still open.
    QObject::connect(&form, &TForm1::closingConfirmed, &app, &QApplication::quit, Qt::QueuedConnection);
    form.show();
    return app.exec();
}

}  // namespace rondelix
