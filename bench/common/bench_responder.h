#pragma once

#include "platform/dialogs/dialogs.h"

#include <QString>

#include <optional>

namespace folivar::bench {

// Answers every box with its default button, picks the file named in `pick`
// and keeps only the count of boxes and the last text, so that answering adds
// nothing to what a benchmark measures. In force while it lives.
class BenchResponder final : public dialogs::Responder {
public:
    BenchResponder() : previous_(dialogs::responder()) { dialogs::setResponder(this); }
    ~BenchResponder() override { dialogs::setResponder(previous_); }
    BenchResponder(const BenchResponder&) = delete;
    BenchResponder& operator=(const BenchResponder&) = delete;

    QString pick;
    qint64 boxes = 0;
    QString lastText;

    dialogs::Answer message(const dialogs::Message& box) override
    {
        ++boxes;
        lastText = box.text;
        return dialogs::defaultAnswer(box);
    }
    std::optional<QString> input(const dialogs::Input&) override { return std::nullopt; }
    QString file(const dialogs::FileChoice&) override { return pick; }

private:
    dialogs::Responder* previous_;
};

} // namespace folivar::bench
