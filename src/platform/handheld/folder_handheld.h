#pragma once

#include "handheld_link.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

namespace folivar::handheld {

// The handheld as a folder: the device's mount point or its sync tool's
// folder, which holds the scanned table "FLV_ST.DBF" (any letter case). A
// table there starts a synchronisation once its size and modification time
// have stayed the same for the settle time, whether it was there when the
// link was enabled or arrived or changed later; the table this link last sent
// back starts none while it is unchanged. Receiving copies the table out;
// sending copies it back only while the folder still holds the table that was
// received, so a newer table is never overwritten and starts the next run.
class FolderHandheld : public HandheldLink {
    Q_OBJECT
public:
    FolderHandheld(const QString& folder, int settleMilliseconds, QObject* parent = nullptr);

    void setCreatorId(const QString& id) override { creatorId_ = id; }
    void setEnabled(bool enabled) override;
    QString statusText() const override;
    int lastOperation() const override { return lastOperation_; }
    void receiveTable(const QString& path) override;
    void sendTable(const QString& path) override;
    void endWithoutSending() override { endRun(0); }

private:
    struct Signature {
        QString path;  // empty: no table
        qint64 size = 0;
        QDateTime modified;
        bool operator==(const Signature&) const = default;
    };

    Signature currentTable() const;
    void poll();
    void signalLater(int code, int result);
    void endRun(int result);

    QString folder_;
    int settleMilliseconds_;
    QString creatorId_;
    QTimer poll_;
    QElapsedTimer unchangedFor_;
    Signature candidate_;
    Signature received_;
    Signature lastSent_;
    bool enabled_ = false;
    bool running_ = false;
    int lastOperation_ = 0;
};

} // namespace folivar::handheld
