#pragma once

#include "database.h"

#include <QString>

namespace folivar::db {

// One service of libpq's connection service file: where a database is,
// never its password.
struct ServiceEntry {
    QString name;
    QString host;
    int port = 0;  // 0: the server's usual port
    QString database;
    QString user;
};

// The service of that name that reaches the server database of the open
// connection as its user. Throws DbError.
ServiceEntry serviceEntryFor(const Database& db, const QString& name);

// The service file libpq reads: PGSERVICEFILE, else ~/.pg_service.conf.
QString serviceFilePath();

// Writes the service into the file (made when missing), in place of an older
// section of the same name; every other line stays as it was. Throws
// std::runtime_error with the reason when a value cannot be written (a line
// break in it) or the file cannot be written.
void writeServiceEntry(const QString& path, const ServiceEntry& entry);

} // namespace folivar::db
