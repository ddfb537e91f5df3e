/*
 * Installs a handler that records each box and answers it from the queue, and restores the
 * previous handler on destruction.
 */
#include "tests/support/MessageRecorder.h"

namespace qvtest {

MessageRecorder::MessageRecorder() {
    previous_ = platform::ui::SetMessageBoxHandler(
        [this](const std::string& text, const std::string& caption, unsigned style) {
            boxes_.push_back({text, caption, style});
            // An empty queue gives the answer UnconfirmedAnswer derives from the box's style.
            if (answers_.empty()) return platform::ui::UnconfirmedAnswer(style);
            int answer = answers_.front();
            answers_.pop_front();
            return answer;
        });
}

MessageRecorder::~MessageRecorder() { platform::ui::SetMessageBoxHandler(std::move(previous_)); }

std::vector<std::string> MessageRecorder::Texts() const {
    std::vector<std::string> texts;
    for (const auto& box : boxes_) texts.push_back(box.text);
    return texts;
}

}  // namespace qvtest
