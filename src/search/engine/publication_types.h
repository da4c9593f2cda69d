#pragma once

#include "platform/db/database.h"

#include <QString>

#include <vector>

namespace folivar::search {

struct PublicationType {
    QString code;         // TYPEPUBS.PubType
    QString description;  // TYPEPUBS.Description
};

// The publication types the request window offers, as TYPEPUBS holds them.
std::vector<PublicationType> ReadPublicationTypes(const db::Database& db);

} // namespace folivar::search
