#pragma once

#include "bench/common/PaintWatch.h"
#include "test/window/HotSpot.h"
#include "test/window/TestWindow.h"
#include "tests/common/Children.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <vector>

/// Starts the test in \a window, then times each step to the next item
/// painted: first moved by the counter alone (no store, the anchor), then by
/// a click on an option (the answer stored).
inline void MeasureItemSteps(TestWindow &window, std::vector<double> *anchors, std::vector<double> *clicks)
{
    PaintWatch watch;
    watch.arm(child<QLabel>(&window, "Pic1_1"));
    window.StartTest();
    watch.wait();
    QLineEdit *counter = child<QLineEdit>(&window, QStringLiteral("Txt1"));
    QElapsedTimer t;
    for (int item = 1; item < 36; ++item) {
        watch.arm(child<QLabel>(&window, QStringLiteral("Pic1_%1").arg(item + 1)));
        t.restart();
        counter->setText(QString::number(item + 1));
        watch.wait();
        anchors->push_back(t.nsecsElapsed() / 1e6);
    }
    watch.arm(child<QLabel>(&window, QStringLiteral("Pic1_1")));
    counter->setText(QStringLiteral("1"));
    watch.wait();
    for (int item = 1; item < 36; ++item) {
        HotSpot *spot = child<HotSpot>(&window, QStringLiteral("Lbl%1_%2").arg(item % 6 + 1).arg(item));
        const QPoint at = spot->mapTo(&window, spot->rect().center());
        watch.arm(child<QLabel>(&window, QStringLiteral("Pic1_%1").arg(item + 1)));
        t.restart();
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
        watch.wait();
        clicks->push_back(t.nsecsElapsed() / 1e6);
    }
}
