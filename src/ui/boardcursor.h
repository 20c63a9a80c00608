// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The keyboard cursor of the board: a frame drawn just outside one field's
// box, moved with the arrow keys, and Space or Return for what a click on
// that field does. It also makes the fields reachable for assistive tools:
// the field under the cursor holds the keyboard focus, and every field
// offers the accessible press action.
//
//   auto* cursor = new BoardCursor(board, fields, window);
//   connect(cursor, &BoardCursor::activated, window, [=](FieldId f) { f18Click(f); });
//
// The frame is a child of the board picture, so it lies beneath the fields
// and only ever shows where no field is. It appears with the first arrow
// key, Space or Return (on the inner field of position 8, north), and a
// mouse click on a field hides it again until the next key.
#pragma once

#include "engine.h"

#include <QWidget>

#include <array>

namespace rondelix {

class TImage;

class BoardCursor : public QWidget {
    Q_OBJECT
public:
    // The frame's bands from the outside in: a dark edge, a light line, a
    // dark edge, in device-independent pixels.
    static constexpr int kDarkEdge = 1;
    static constexpr int kLightLine = 2;
    static constexpr int kWidth = 2 * kDarkEdge + kLightLine;
    static QColor darkColor() { return QColor(0, 0, 0); }
    static QColor lightColor() { return QColor(255, 255, 255); }
    // The line of the frame around the held piece, which lies just outside
    // the cursor's frame and shows while the cursor does.
    static QColor heldColor() { return QColor(255, 255, 0); }

    // `board` is the picture beneath the fields and their sibling;
    // `fields` are the field images by FieldId::index(). Keys are taken
    // from `window` and the fields.
    BoardCursor(TImage* board, const std::array<TImage*, kFields>& fields, QWidget* window);

    // The field the cursor is on (or was on, while hidden).
    FieldId field() const { return field_; }
    TImage* image(FieldId field) const { return field.valid() ? fields_[field.index()] : nullptr; }
    // The field that image shows, or an invalid one.
    FieldId fieldOf(const QObject* image) const;

    // Shows the cursor on that field and gives the field the focus.
    void moveTo(FieldId field);
    // Gives the cursor's field the focus, the frame staying as it is: where
    // the board's keys go and a screen reader reads, after a window closed.
    void focusField();
    // The held piece (an invalid field: none).
    void setHeld(FieldId field);
    FieldId held() const { return heldField_; }

    // What Space and Return do on the field (also the accessible press):
    // nothing while a modal window is open.
    void press(FieldId field);

    // The cursor of the board that the field image belongs to, or null.
    static BoardCursor* of(const QObject* image);

signals:
    // Space or Return on the field, or the accessible press action.
    void activated(rondelix::FieldId field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool keyPressed(QKeyEvent* event);
    void showCursor();
    void hideCursor();
    void place();
    void placeHeld();

    QWidget* window_;
    TImage* board_;
    std::array<TImage*, kFields> fields_;
    FieldId field_{1, 8};
    FieldId heldField_;
    QWidget* held_ = nullptr;
    const QObject* pressedField_ = nullptr;
};

}  // namespace rondelix
