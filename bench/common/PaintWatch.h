#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

/// Notes the first paint of a widget after arm(); the click itself may
/// already run the event loop, so the watch is armed before it.
class PaintWatch : public QObject
{
public:
    void arm(QWidget *widget)
    {
        m_painted = false;
        m_widget = widget;
        widget->installEventFilter(this);
    }
    void wait()
    {
        while (!m_painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        m_widget->removeEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_painted = true;
        return false;
    }

private:
    bool m_painted = false;
    QWidget *m_widget = nullptr;
};
