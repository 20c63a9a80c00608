// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "program.h"

#include "mainwindow.h"

#include <QApplication>

namespace rondelix {

int RunRondelix(QApplication& app, RandomSource* random)
{
    TForm1 form(random);
    if (form.startupAborted())
        return 1;
    // The program ends with its main window, whatever else is still open.
    QObject::connect(&form, &TForm1::closingConfirmed, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    form.show();
    return app.exec();
}

}  // namespace rondelix
