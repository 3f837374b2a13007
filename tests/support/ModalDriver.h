// Drives modal windows in Qt tests. A modal exec() blocks the test, so the answer is scheduled
// beforehand: a timer polls the event loop until a modal widget of the wanted type shows up and
// then hands it to the answer. The answer lives as long as the handle the test keeps; dropping
// the handle stops the polling, so an unused answer never reaches into a later test.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace orvel_test {

// Outcome of one scheduled answer; found stays false when nothing appeared in time.
struct ModalAnswer {
  bool found = false;
};

// Calls act once with the first visible active modal widget of type T (polled every 10 ms, for
// up to timeoutMs).
template <class T>
std::shared_ptr<ModalAnswer> answerModal(std::function<void(T*)> act, int timeoutMs = 10000) {
  auto answer = std::make_shared<ModalAnswer>();
  std::weak_ptr<ModalAnswer> handle = answer;
  auto* timer = new QTimer();
  QElapsedTimer clock;
  clock.start();
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, handle, clock, act, timeoutMs]() {
    auto stop = [timer]() {
      timer->stop();
      timer->deleteLater();
    };
    const std::shared_ptr<ModalAnswer> live = handle.lock();
    if (!live) {
      stop();
      return;
    }
    // Looked for before the clock: a long calculation can block the ticks past the deadline
    // and the box it ends with must still be answered.
    auto* widget = qobject_cast<T*>(QApplication::activeModalWidget());
    if (widget && widget->isVisible()) {
      stop();
      live->found = true;
      act(widget);
      return;
    }
    if (clock.hasExpired(timeoutMs)) stop();
  });
  timer->start();
  return answer;
}

}  // namespace orvel_test
