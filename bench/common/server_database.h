#pragma once

#include "platform/db/database.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace folivar::bench {

// The address of the "--server HOST PORT USER DATABASE" option whose name
// stands at args[at]; none when its four values are not all there.
std::optional<db::ServerAddress> serverOption(const QStringList& args, qsizetype at);

// The options of a benchmark run on generated data: "--titles N" (at least
// `fewestTitles`) and "--server HOST PORT USER DATABASE", in any order.
struct TitlesAndServer {
    int titles = 0;
    std::optional<db::ServerAddress> server;
};

// The options of args (args[0] the program), with `defaultTitles` when no
// "--titles" is given; none when an option is unknown or incomplete.
std::optional<TitlesAndServer> parseTitlesAndServer(const QStringList& args, int defaultTitles, int fewestTitles = 1);

// The connect string of a server address, as the programs take it.
QString connectString(const db::ServerAddress& address);

// Whether the server holds the address's database, asked of its "postgres"
// maintenance database.
bool serverDatabaseExists(const db::ServerAddress& address);

// Creates the address's database on its server.
void createServerDatabase(const db::ServerAddress& address);

// Makes the database `copy` on the address's server anew as a copy of the
// address's database, which no connection may hold.
void copyServerDatabase(const db::ServerAddress& address, const QString& copy);

// Gives the address's database, which no connection may hold, the name `to`.
void renameServerDatabase(const db::ServerAddress& address, const QString& to);

// Drops the address's database when it exists.
void dropServerDatabase(const db::ServerAddress& address);

} // namespace folivar::bench
