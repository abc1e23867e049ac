// A scripted front end for the file manager's dialogs that also notes each message box that
// waited for an answer, with its colour; its clock moves on by a step at every look for input.
#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/ui/ui_support.h"
#include "ui/shown.h"

namespace filemgr_test {

struct Box {
    std::string text;
    int colour;
    bool operator==(const Box&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << '"' << b.text << "\" in " << b.colour;
}

class RecordingFrontEnd : public ui_test::ScriptedFrontEnd {
  public:
    void poll_input() override {
        const std::string now = shown_texts.message;
        if (!now.empty() && now != last_) boxes.push_back(Box{now, shown_texts.message_colour});
        last_ = now;
        clock_ += step_ms;
        ScriptedFrontEnd::poll_input();
    }
    uint64_t now_ms() override { return clock_; }

    std::vector<Box> boxes;
    uint64_t step_ms = 0;

  private:
    std::string last_;
    uint64_t clock_ = 0;
};

}  // namespace filemgr_test
