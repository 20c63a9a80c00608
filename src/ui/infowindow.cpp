// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "infowindow.h"

#include "flatbutton.h"
#include "fonts.h"
#include "image.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QWindow>

namespace rondelix {
namespace {

const QColor kBlack(0, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kLime(0, 255, 0);

void FillBlack(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, kBlack);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The window manager's frame of the program's other windows, as the best
// guess for this one's before it is mapped.
QMargins KnownFrame(const QWidget* self)
{
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w == self || !w->isVisible())
            continue;
        const QRect frame = w->frameGeometry();
        const QRect client = w->geometry();
        if (frame != client)
            return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                            frame.right() - client.right(), frame.bottom() - client.bottom());
    }
    return QMargins();
}

}  // namespace

FixedDialog::FixedDialog(const QString& caption, QSize clientSize, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(caption);
    setFixedSize(clientSize);
    setSizeGripEnabled(false);
    setModal(true);
    setFont(MsSansSerif(11));
}

void FixedDialog::showEvent(QShowEvent* event)
{
    // Centred on the screen, frame included. Where the platform cannot
    // tell the frame before the window is mapped (X11), the frame of the
    // program's other windows is the best guess.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        if (frame.isNull())
            frame = KnownFrame(this);
        const QSize outer = size().grownBy(frame);
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
    }
    QDialog::showEvent(event);
}

TForm2::TForm2(QWidget* parent) : FixedDialog(QStringLiteral("Programminfo"), QSize(400, 425), parent)
{
    setObjectName(QStringLiteral("Form2"));
    FillBlack(this);

    Image1 = new TImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 400, 300);
    Image1->setAutoSize(true);
    Image1->setPicture(TPicture::fromResource(QStringLiteral(":/info.png")));

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    Label2->setText(CreditText());
    Label2->setFont(MsSansSerif(11, true));
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    {
        QPalette palette = Label2->palette();
        palette.setColor(QPalette::WindowText, kYellow);
        Label2->setPalette(palette);
    }
    Label2->setAutoFillBackground(false);
    Label2->setGeometry(8, 280, QFontMetrics(Label2->font()).horizontalAdvance(Label2->text()), 13);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 384, 400, 41);
    FillBlack(Panel1);

    SpeedButton1 = new FlatSpeedButton(QStringLiteral("OK"), Panel1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(144, 0, 105, 33);
    SpeedButton1->setFont(MsSansSerif(24, true));
    SpeedButton1->setTextColor(kLime);
    connect(SpeedButton1, &FlatSpeedButton::clicked, this, &TForm2::SpeedButton1Click);
}

QString TForm2::CreditText()
{
    return QString::fromUtf8("© 2026 Rondelix-Team");
}

void TForm2::SpeedButton1Click()
{
    closeByButton();
}

}  // namespace rondelix
