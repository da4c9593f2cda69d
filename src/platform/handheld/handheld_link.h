#pragma once

#include <QObject>
#include <QString>

namespace folivar::handheld {

// What the stock take asks of a handheld's synchronisation: it names the
// handheld application, receives the scanned table into a file, sends the
// file back, and hears the steps of a synchronisation as status signals
// (always delivered through the event loop, never from inside a call).
class HandheldLink : public QObject {
    Q_OBJECT
public:
    // Status codes.
    static constexpr int SyncBegun = 1;
    static constexpr int SyncComplete = 2;
    static constexpr int OperationEnded = 3;
    // Operations an OperationEnded names.
    static constexpr int SendTable = 3;
    static constexpr int ReceiveTable = 4;
    // The result of a successful operation.
    static constexpr int Succeeded = 1;

    using QObject::QObject;

    virtual void setCreatorId(const QString& id) = 0;
    // Status signals come only while enabled.
    virtual void setEnabled(bool enabled) = 0;
    // A text describing the synchronisation under way.
    virtual QString statusText() const = 0;
    // The operation the last OperationEnded reported.
    virtual int lastOperation() const = 0;
    // Starts receiving the handheld's table into this file; ends with an
    // OperationEnded naming ReceiveTable.
    virtual void receiveTable(const QString& path) = 0;
    // Starts sending the table in this file back; ends with an OperationEnded
    // naming SendTable.
    virtual void sendTable(const QString& path) = 0;
    // Ends a synchronisation whose table is not sent back, with SyncComplete.
    virtual void endWithoutSending() = 0;

signals:
    void status(int code, int result);
};

} // namespace folivar::handheld
