// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "helpviewer.h"

#include "placement.h"

#include <QApplication>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMimeData>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStyleOption>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace rondelix {

namespace {

// Joins the letters on either side: no line break there, and nothing to see.
constexpr QChar kWordJoiner(0x2060);

// Qt draws a list's bullet one space's width before the text, which in the
// help's font reads as touching the first letter. The space is measured in
// the block's own character format, which no letter of the text uses: a
// font twice as wide there doubles the gap and leaves the bullet as it is.
void WidenBulletGaps(QTextDocument* document)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextList* list = block.textList();
        const auto style = list ? list->format().style() : QTextListFormat::ListStyleUndefined;
        // Numbers are drawn in that font too: only bullets.
        if (style != QTextListFormat::ListDisc && style != QTextListFormat::ListCircle &&
            style != QTextListFormat::ListSquare)
            continue;
        QTextCharFormat wide;
        wide.setFontStretch(200);
        QTextCursor(block).mergeBlockCharFormat(wide);
    }
}

// A path or a file name in <code> (set in a fixed-pitch font) is never
// broken at a line's end: a word joiner stands between each two of its
// characters. (Qt breaks after a slash.)
void KeepCodeWhole(QTextDocument* document)
{
    std::vector<std::pair<int, QTextCharFormat>> joins;  // positions, in order
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!QFontInfo(fragment.charFormat().font()).fixedPitch())
                continue;
            const QString text = fragment.text();
            for (qsizetype i = 1; i < text.size(); ++i) {
                if (text[i] != kWordJoiner && text[i - 1] != kWordJoiner)
                    joins.emplace_back(fragment.position() + int(i), fragment.charFormat());
            }
        }
    }
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (auto it = joins.rbegin(); it != joins.rend(); ++it) {
        cursor.setPosition(it->first);
        cursor.insertText(QString(kWordJoiner), it->second);
    }
    cursor.endEditBlock();
}

// The help's text: each page is set as above when it is shown, and copied
// text is the text as read, without the word joiners.
class HelpBrowser : public QTextBrowser {
public:
    explicit HelpBrowser(QWidget* parent) : QTextBrowser(parent)
    {
        connect(this, &QTextBrowser::sourceChanged, this, [this] {
            WidenBulletGaps(document());
            KeepCodeWhole(document());
        });
    }

protected:
    QMimeData* createMimeDataFromSelection() const override
    {
        auto* copied = new QMimeData;
        copied->setText(textCursor().selection().toPlainText().remove(kWordJoiner));
        return copied;
    }
};

// Fusion marks a focused button only by a slightly bluer outline, which the
// eye does not find. The help's buttons draw the classic dotted frame
// inside, once the keyboard has moved the focus.
class FocusFrameStyle : public QProxyStyle {
public:
    FocusFrameStyle() : QProxyStyle(QApplication::style()->name()) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element != CE_PushButton || !(option->state & State_HasFocus) ||
            !(option->state & State_KeyboardFocusChange))
            return;
        painter->save();
        painter->setPen(QPen(option->palette.color(QPalette::ButtonText), 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(4, 4, -5, -5));
        painter->restore();
    }
};

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(HelpViewer::Title());
    // The help never keeps the program alive: when the main window has
    // closed, the program ends, help or no help.
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_DeleteOnClose, true);

    browser_ = new HelpBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(false);
    browser_->setSearchPaths({QStringLiteral(":/help")});

    contents_ = new QPushButton(QStringLiteral("&Inhalt"), this);
    contents_->setObjectName(QStringLiteral("HelpContents"));
    back_ = new QPushButton(QStringLiteral("&Zurück"), this);
    back_->setObjectName(QStringLiteral("HelpBack"));
    forward_ = new QPushButton(QStringLiteral("&Vorwärts"), this);
    forward_->setObjectName(QStringLiteral("HelpForward"));
    auto* close = new QPushButton(QStringLiteral("&Schließen"), this);
    close->setObjectName(QStringLiteral("HelpClose"));
    // Made after the buttons, so that it outlives them.
    auto* focusFrame = new FocusFrameStyle;
    focusFrame->setParent(this);
    for (QPushButton* button : {contents_, back_, forward_, close}) {
        button->setAutoDefault(false);
        button->setStyle(focusFrame);
    }
    back_->setEnabled(false);
    forward_->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents_);
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_, 1);

    connect(contents_, &QPushButton::clicked, this, &HelpWindow::showContentsPage);
    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QPushButton::setEnabled);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    resize(620, 560);
}

void HelpWindow::showContentsPage()
{
    browser_->setSource(HelpViewer::ContentsUrl());
    // The contents start afresh: Tab goes to their first link, also when they
    // were shown already with a link further down marked.
    browser_->setTextCursor(QTextCursor(browser_->document()));
    browser_->verticalScrollBar()->setValue(0);
}

HelpViewer::HelpViewer(QObject* parent) : QObject(parent) {}

HelpViewer::~HelpViewer() { delete window_.data(); }

void HelpViewer::ShowContents()
{
    if (!window_) {
        window_ = new HelpWindow;
        CentreOnScreen(window_);
    }
    window_->showContentsPage();
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void HelpViewer::Quit()
{
    if (window_)
        window_->close();
}

}  // namespace rondelix
