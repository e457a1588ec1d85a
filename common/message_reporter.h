#pragma once
// Where a common module sends the messages it has for the user. The programs
// pass an adapter that shows a message box through their host; command-line
// tools print to stderr; tests keep the texts to compare them.

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace velmora {

class MessageReporter {
public:
    virtual ~MessageReporter() = default;
    virtual void ReportMessage(std::string_view text) = 0;
};

// A reporter that hands every message to a function.
class CallbackMessageReporter final : public MessageReporter {
public:
    explicit CallbackMessageReporter(std::function<void(std::string_view)> report) : m_report(std::move(report)) {}
    void ReportMessage(std::string_view text) override {
        if (m_report) m_report(text);
    }

private:
    std::function<void(std::string_view)> m_report;
};

}  // namespace velmora
