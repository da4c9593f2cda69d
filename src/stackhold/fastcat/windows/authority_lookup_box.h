#pragma once

#include "stackhold/fastcat/authority_lookup.h"

#include <QComboBox>

#include <functional>
#include <vector>

class QLineEdit;

namespace folivar::fastcat {

// An editable drop-down box whose field links to an authority: dropping it
// down lists the authorities whose heading begins with its text and links
// the field to the first; picking an entry links the field to it; typing
// into text unlinks it. The link, an ARN of 8 characters or "", is held in a
// hidden box of the window. The background tells the state: white when
// linked by a pick or a drop-down (or when typing starts in an empty box),
// yellow for a typed value that is not linked.
class AuthorityLookupBox : public QComboBox {
    Q_OBJECT
public:
    using LookUp = std::function<std::vector<LookupEntry>(const QString& text)>;

    AuthorityLookupBox(QLineEdit* link, LookUp lookUp, QWidget* parent = nullptr);

    // What a load puts into the box: the text as its only entry, keeping the
    // stored link, selected; an empty text leaves the list empty. The box
    // turns white.
    void showLoaded(const QString& text, const QString& link);

    // Dropping the box down runs the look-up first.
    void showPopup() override;

    static QColor linkedColour();
    static QColor typedColour();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void dropDown();
    void pick(int index);
    void setBackground(const QColor& colour);

    QLineEdit* link_;
    LookUp lookUp_;
};

} // namespace folivar::fastcat
