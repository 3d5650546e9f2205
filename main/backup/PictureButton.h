#pragma once

#include <QLabel>

/// A picture that acts as a button: the exit window's confirm and cancel
/// pictures. Screen readers hear it as a push button, by its accessible
/// name, and can press it; the window decides what a mouse click is.
class PictureButton : public QLabel
{
    Q_OBJECT

public:
    explicit PictureButton(QWidget *parent = nullptr);

    /// What a screen reader's press action does.
    void press() { emit pressed(); }

signals:
    void pressed();
};
