// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The yardstick of the start-up benchmark: a bare Qt window of the main
// window's size, with a menu bar, and nothing else.
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare V1.0"));
    QMenu* game = window.menuBar()->addMenu(QStringLiteral("&Spiel"));
    game->addAction(QStringLiteral("&Neu"));
    game->addAction(QStringLiteral("&Beenden"), &window, &QWidget::close);
    window.menuBar()->addMenu(QStringLiteral("&Optionen"))->addAction(QStringLiteral("&Soundeffekte"));
    window.menuBar()->addMenu(QStringLiteral("&Hilfe"))->addAction(QStringLiteral("&Programminfo"));
    auto* client = new QWidget(&window);
    client->setFixedSize(700, 525);
    window.setCentralWidget(client);
    window.show();
    return app.exec();
}
