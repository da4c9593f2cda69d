// Stores the hash of a new re-initialisation password in the installation's
// settings. The password comes on standard input, one line, never as an
// argument (arguments are visible to every user of the computer).
#include "platform/settings/settings_store.h"
#include "stackhold/parameters/reinitialisation.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream in(stdin);
    const QString password = in.readLine();
    if (password.isEmpty()) {
        std::fputs("The re-initialisation password may not be empty.\n", stderr);
        return 1;
    }
    try {
        folivar::SettingsStore installation(folivar::SettingsStore::SystemWide{});
        folivar::parameters::storeReinitialisationPassword(installation, password);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
