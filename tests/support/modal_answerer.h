#pragma once
// Answers the modal windows a program opens with exec() while a widget test
// drives it. Each modal is handed to the test's handler once, from the event
// loop rather than from inside the polling timer's own slot, so a modal that
// opens another (a dialog that refuses a value with a message box) gets that
// one answered in its turn instead of waiting forever. A modal the handler
// does not take is recorded and rejected, so the test fails on its
// expectations instead of hanging.
//
// Message boxes and file choosers that go through the host interface are not
// modal windows at all in tests: QtHost::SetAnswers hands them to a scripted host.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace velmora::test {

class ModalAnswerer : public QObject {
public:
    // Returns true when it answered (or will answer) the modal.
    using Handler = std::function<bool(QWidget* modal)>;

    explicit ModalAnswerer(Handler handler, int periodMs = 10);

    // Titles of the modals the handler did not take (they were rejected).
    const std::vector<std::string>& Unexpected() const { return m_unexpected; }
    int Answered() const { return m_answered; }

private:
    void Poll();

    Handler m_handler;
    QTimer m_timer;
    std::vector<QPointer<QWidget>> m_seen;
    std::vector<std::string> m_unexpected;
    int m_answered = 0;
};

// Processes events until `done` holds; false when `timeoutMs` passed first.
bool RunUntil(const std::function<bool()>& done, int timeoutMs = 30000);

}  // namespace velmora::test
