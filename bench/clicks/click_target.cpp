// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What bench_clicks clicks, on the X server of $DISPLAY:
//   rondelix_click_target game [sound-off]
//     the real main window with a known deal, a game started and its cue
//     player loaded; the field clicked holds the target, so that clicks pick
//     it up and put it back in turn (each sounds "Auswahl" and changes the
//     status line);
//   rondelix_click_target bare
//     a bare Qt window of the main window's size with a menu bar, whose one
//     field changes a status line on each press.
// Once the window can be clicked it prints "ready <x> <y> <window>": the
// field's centre on the screen and the window's X id.
#include "cueplayer.h"
#include "engine.h"
#include "image.h"
#include "mainwindow.h"
#include "scripted_random.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The bare window's field: a press changes the status line, as a pick-up
// and a putting back change the game's.
class Field final : public QWidget {
public:
    Field(QWidget* parent, QLabel* status) : QWidget(parent), status_(status) { setFixedSize(50, 50); }

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        picked_ = !picked_;
        status_->setText(picked_ ? QStringLiteral("Gültige Auswahl") : QStringLiteral("Rücknahme."));
    }

private:
    QLabel* status_;
    bool picked_ = false;
};

void Announce(QWidget* window, QWidget* field)
{
    const QPoint centre = field->mapToGlobal(QPoint(field->width() / 2, field->height() / 2));
    std::printf("ready %d %d %llu\n", centre.x(), centre.y(),
                static_cast<unsigned long long>(window->winId()));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const bool bare = argc > 1 && std::strcmp(argv[1], "bare") == 0;
    const bool soundOff = argc > 2 && std::strcmp(argv[2], "sound-off") == 0;
    if (bare) {
        QMainWindow window;
        window.setWindowTitle(QStringLiteral("Bare V1.0"));
        QMenu* game = window.menuBar()->addMenu(QStringLiteral("&Spiel"));
        game->addAction(QStringLiteral("&Neu"));
        game->addAction(QStringLiteral("&Beenden"), &window, &QWidget::close);
        window.menuBar()->addMenu(QStringLiteral("&Optionen"))->addAction(QStringLiteral("&Soundeffekte"));
        auto* client = new QWidget(&window);
        client->setFixedSize(700, 525);
        auto* status = new QLabel(QStringLiteral("Rondelix"), client);
        status->setGeometry(528, 490, 168, 20);
        auto* field = new Field(client, status);
        field->move(297, 146);
        window.setCentralWidget(client);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return 1;
        Announce(&window, field);
        return app.exec();
    }

    // The highscore file goes to a folder of its own.
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    rdxtest::ScriptedRandom random;
    random.deal({1, 2, 3, 4, 5, 6, 7, 8}, {2, 3, 4, 5, 6, 7, 8, 1});
    rondelix::TForm1 form(&random);
    form.engine().state().showinfo = false;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    form.findChild<QAction*>(QStringLiteral("Neu1"))->trigger();
    if (soundOff)
        form.findChild<QAction*>(QStringLiteral("Soundeffekte1"))->trigger();
    while (!form.cuePlayer()->isLoaded())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    // Symbol 1, the first target, lies on inner field 1.
    Announce(&form, form.findChild<rondelix::TImage*>(QStringLiteral("f11")));
    return app.exec();
}
