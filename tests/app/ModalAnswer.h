#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace levora::testing {

// Acts on the next modal window once it is up (a dialog's exec() blocks the test).
inline void AnswerNextModal(std::function<void(QWidget* modal)> answer) {
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer = std::move(answer)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        answer(modal);
    });
    timer->start();
}

} // namespace levora::testing
