#pragma once

#include "platform/db/database.h"

#include <QHash>
#include <QString>
#include <QVariant>

namespace folivar::search {

// The record-type picture of every publication type, read from TYPEPUBS at
// once: a record of a type without a row, or whose row names no picture of
// the set, shows picture 3 (a single book).
class PublicationIcons {
public:
    static constexpr int kNoPicture = 3;
    static constexpr int kWebLink = 9;

    PublicationIcons() = default;
    explicit PublicationIcons(const db::Database& db);

    int pictureOf(const QVariant& pubType) const;

private:
    QHash<QString, int> byType_;
};

} // namespace folivar::search
