// Drives modal windows in Qt tests. A modal exec() blocks the test, so the answer is scheduled
// beforehand: a timer polls the event loop until a modal widget of the wanted type shows up and
// then hands it to the answer.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace orvel_test {

// Outcome of one scheduled answer; found stays false when nothing appeared in time.
struct ModalAnswer {
  bool found = false;
};

// Calls act with the first active modal widget of type T (polled every 10 ms, up to timeoutMs).
// Returns the outcome the test checks after the blocking call.
template <class T>
std::shared_ptr<ModalAnswer> answerModal(std::function<void(T*)> act, int timeoutMs = 10000) {
  auto answer = std::make_shared<ModalAnswer>();
  auto* timer = new QTimer();
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, answer, clock, act, timeoutMs]() {
    if (auto* widget = qobject_cast<T*>(QApplication::activeModalWidget())) {
      if (widget->isVisible()) {
        timer->stop();
        timer->deleteLater();
        answer->found = true;
        act(widget);
        return;
      }
    }
    if (clock->hasExpired(timeoutMs)) {
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start();
  return answer;
}

}  // namespace orvel_test
