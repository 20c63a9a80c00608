// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Answers the modal windows that the code under test opens.
//
// Queue the answers first, then call the code that opens the boxes; each
// box that becomes the active modal widget is recorded and answered with the
// next answer in the queue. A box for which no answer is queued is recorded
// as unexpected and closed, so that a test fails instead of hanging.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <functional>

namespace rdxtest {

struct SeenBox {
    QString className;  // e.g. "rondelix::TForm2"
    QString objectName;
    QString title;
    QString text;         // a message box's text, an input box's prompt
    QStringList buttons;  // button texts in their order on screen
    QString defaultButton;
    QString icon;        // "Warning", "Critical", "Information", "Question" or ""
    QRect geometry;      // frame geometry when it was answered
    int maxLength = -1;  // an input box's field limit
    QString fieldText;   // an input box's field when it opened
    bool fieldSelected = false;
};

inline QString IconName(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Warning: return QStringLiteral("Warning");
    case QMessageBox::Critical: return QStringLiteral("Critical");
    case QMessageBox::Information: return QStringLiteral("Information");
    case QMessageBox::Question: return QStringLiteral("Question");
    default: return QString();
    }
}

inline QAbstractButton* FindButton(QWidget* box, const QString& text)
{
    const auto buttons = box->findChildren<QAbstractButton*>();
    for (QAbstractButton* b : buttons) {
        if (b->text() == text || b->objectName() == text)
            return b;
    }
    return nullptr;
}

inline QList<QAbstractButton*> VisibleButtons(QWidget* box)
{
    QList<QAbstractButton*> list;
    for (QAbstractButton* b : box->findChildren<QAbstractButton*>()) {
        if (b->isVisibleTo(box))
            list.append(b);
    }
    // Left to right, then top to bottom, as a player reads them.
    std::sort(list.begin(), list.end(), [box](QAbstractButton* a, QAbstractButton* b) {
        const QPoint pa = a->mapTo(box, QPoint());
        const QPoint pb = b->mapTo(box, QPoint());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return list;
}

// Types text into a widget one character at a time, as the keyboard does,
// also characters beyond Latin-1 (QTest::keyClicks takes Latin-1 only).
inline void TypeText(QWidget* widget, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString one(text[i]);
        if (text[i].isHighSurrogate() && i + 1 < text.size())
            one += text[++i];
        const char16_t c = one[0].unicode();
        Qt::Key key = Qt::Key_unknown;
        if (c >= 'a' && c <= 'z')
            key = Qt::Key(Qt::Key_A + (c - 'a'));
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ')
            key = Qt::Key(c);
        QTest::sendKeyEvent(QTest::Click, widget, key, one, Qt::NoModifier);
    }
}

class ModalAnswerer : public QObject {
public:
    using Action = std::function<void(QWidget*)>;

    ModalAnswerer()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
        timer_.start();
    }

    // Queues an answer for the next modal window.
    ModalAnswerer& then(Action action)
    {
        actions_.push_back(std::move(action));
        return *this;
    }
    ModalAnswerer& click(const QString& button)
    {
        return then([button](QWidget* w) {
            QAbstractButton* b = FindButton(w, button);
            QVERIFY2(b, qPrintable(QStringLiteral("no button ") + button));
            QTest::mouseClick(b, Qt::LeftButton);
        });
    }
    ModalAnswerer& yes() { return click(QStringLiteral("&Ja")); }
    ModalAnswerer& no() { return click(QStringLiteral("&Nein")); }
    ModalAnswerer& ok() { return click(QStringLiteral("OK")); }
    ModalAnswerer& key(Qt::Key key)
    {
        return then([key](QWidget* w) {
            QWidget* target = w->focusWidget() ? w->focusWidget() : w;
            QTest::keyClick(target, key);
        });
    }
    ModalAnswerer& escape() { return key(Qt::Key_Escape); }
    ModalAnswerer& enter() { return key(Qt::Key_Return); }
    // Closes the box as its close box or the window manager would.
    ModalAnswerer& closeBox()
    {
        return then([](QWidget* w) { w->close(); });
    }
    // Types into an input box's field, then presses its button.
    ModalAnswerer& type(const QString& text, const QString& button = QStringLiteral("OK"))
    {
        return then([text, button](QWidget* w) {
            auto* edit = w->findChild<QLineEdit*>();
            QVERIFY(edit);
            TypeText(edit, text);
            if (!button.isEmpty()) {
                QAbstractButton* b = FindButton(w, button);
                QVERIFY(b);
                QTest::mouseClick(b, Qt::LeftButton);
            }
        });
    }

    const QList<SeenBox>& seen() const { return seen_; }
    int unexpected() const { return unexpected_; }
    std::size_t pending() const { return actions_.size(); }
    QStringList titles() const
    {
        QStringList t;
        for (const SeenBox& b : seen_)
            t << b.title;
        return t;
    }

private:
    void poll()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w == last_ && w->isVisible() && ++stuck_ > 400) {
            // The answer did not close it (a failed check inside the answer,
            // say): close it so that the test reports instead of hanging.
            ++unexpected_;
            stuck_ = 0;
            Dismiss(w);
            return;
        }
        if (!w || !w->isVisible() || w->property("rdxAnswered").toBool())
            return;
        // Keys and shortcuts reach only the active window, and a box shown on
        // a busy machine becomes active a little later: wait for it (at most
        // a second, so that a box that never does is answered all the same).
        if (!w->isActiveWindow() && ++waitingForActive_ < 200)
            return;
        waitingForActive_ = 0;
        last_ = w;
        stuck_ = 0;
        w->setProperty("rdxAnswered", true);
        seen_.append(describe(w));
        if (actions_.empty()) {
            ++unexpected_;
            // Nothing was expected: get rid of it without answering Yes.
            Dismiss(w);
            return;
        }
        Action action = std::move(actions_.front());
        actions_.pop_front();
        action(w);
    }

    // Ends a box as "No" would, or any other modal window; also one that
    // refuses Escape and the close box.
    static void Dismiss(QWidget* w)
    {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->escapeButton())
            box->escapeButton()->click();
        else if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->done(QDialog::Rejected);
        else
            w->hide();
    }

    static SeenBox describe(QWidget* w)
    {
        SeenBox s;
        s.className = QString::fromLatin1(w->metaObject()->className());
        s.objectName = w->objectName();
        s.title = w->windowTitle();
        s.geometry = w->frameGeometry();
        for (QAbstractButton* b : VisibleButtons(w))
            s.buttons << b->text();
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            s.text = box->text();
            s.icon = IconName(box->icon());
            if (box->defaultButton())
                s.defaultButton = box->defaultButton()->text();
        } else {
            if (auto* prompt = w->findChild<QLabel*>(QStringLiteral("Prompt")))
                s.text = prompt->text();
            for (auto* b : w->findChildren<QPushButton*>()) {
                if (b->isDefault())
                    s.defaultButton = b->text();
            }
        }
        if (auto* edit = w->findChild<QLineEdit*>()) {
            s.maxLength = edit->maxLength();
            s.fieldText = edit->text();
            s.fieldSelected = edit->hasSelectedText() && edit->selectedText() == edit->text();
        }
        return s;
    }

    QTimer timer_;
    QPointer<QWidget> last_;
    int stuck_ = 0;
    int waitingForActive_ = 0;
    std::deque<Action> actions_;
    QList<SeenBox> seen_;
    int unexpected_ = 0;
};

}  // namespace rdxtest
