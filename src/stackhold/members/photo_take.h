#pragma once

#include <QSqlRecord>
#include <QWidget>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace folivar::members {

struct PhotoRow;

// "Photo Take": the photo station. Finds a member by number, bar code or
// name, shows the camera's live picture, freezes it, captures it as the
// member's photograph and prints the ID cards that wait.
class PhotoTake : public QWidget {
    Q_OBJECT
public:
    explicit PhotoTake(QWidget* parent = nullptr);
    ~PhotoTake() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    // Finds the member whose number or bar code is `text`; on success `text`
    // becomes the member number.
    void LoadMemberPhoto(QString& text);
    void showNames(const QSqlRecord& member);
    void showPhoto(const std::optional<PhotoRow>& photo);
    void enableCapture(bool enabled);
    void find();
    void freeze();
    void capture();
    void print();
    void writeFlags();

    bool videoOpen_ = false;
    bool frozen_ = false;
    QString memberNo_;
    std::optional<QString> photoMember_;  // whose photo row the display shows
    QSqlRecord member_;

    QLineEdit* memberBox_;
    QWidget* namePanel_;
    QLineEdit* surname_;
    QLineEdit* firstNames_;
    QLineEdit* title_;
    QCheckBox* newPicture_;
    QCheckBox* printed_;
    QLabel* photo_;
    QWidget* preview_;
    QPushButton* freeze_;
    QPushButton* capture_;
};

} // namespace folivar::members
