#pragma once

#include <QComboBox>

namespace folivar::shell {

// A list of "Yes" and "No" that holds a flag of one letter, "Y" or "N": a
// word typed into it counts by its first letter, upper-cased; an empty text
// stays empty.
class YesNoListBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QString flag READ flag WRITE setFlag USER true)
public:
    explicit YesNoListBox(QWidget* parent = nullptr);

    QString flag() const;
    void setFlag(const QString& flag);
};

} // namespace folivar::shell
