#pragma once
// Answers this binary's message boxes in place of a person and keeps what they said.
#include "platform/ui/MessageBox.h"

#include <deque>
#include <string>
#include <vector>

namespace qvtest {

struct RecordedBox {
    std::string text;
    std::string caption;
    unsigned style;
};

class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // The next boxes are answered with these buttons, in order; after that OK boxes get IDOK
    // and questions are not confirmed.
    void Answer(std::initializer_list<int> buttons) { answers_.insert(answers_.end(), buttons); }

    const std::vector<RecordedBox>& Boxes() const { return boxes_; }
    std::vector<std::string> Texts() const;
    void Clear() { boxes_.clear(); }

private:
    std::vector<RecordedBox> boxes_;
    std::deque<int> answers_;
    platform::ui::MessageBoxHandler previous_;
};

}  // namespace qvtest
