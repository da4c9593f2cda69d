#pragma once

#include "dialogs.h"

namespace folivar::dialogs {

// Answers the program's boxes with real Qt dialogs.
class WidgetResponder final : public Responder {
public:
    Answer message(const Message& box) override;
    std::optional<QString> input(const Input& box) override;
    QString file(const FileChoice& box) override;
};

} // namespace folivar::dialogs
