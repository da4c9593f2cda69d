/*
 * Keeps text values in an INI store through QSettings while matching section and key names without
 * regard to letter case. Reads and writes first look up the spelling already stored, so a name
 * given in another case reaches the existing entry instead of making a second one. Changes may
 * stay pending in QSettings; sync writes them out and turns an error status into an exception.
 */
#include "settings_store.h"

#include <QSettings>

#include <stdexcept>

namespace folivar {

namespace {
QString find(const QStringList& names, const QString& wanted)
{
    for (const QString& name : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return name;
    return {};
}
} // namespace

SettingsStore::SettingsStore()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            QStringLiteral("Folivar"), QStringLiteral("Folivar")))
{
}

SettingsStore::SettingsStore(SystemWide)
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::SystemScope,
                                            QStringLiteral("Folivar"), QStringLiteral("Folivar")))
{
}

SettingsStore::SettingsStore(const QString& iniFile)
    : settings_(std::make_unique<QSettings>(iniFile, QSettings::IniFormat))
{
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::storedPath(const QString& section, const QString& key) const
{
    // Groups may differ only in case, so the scan goes on past a matching group that lacks the
    // key.
    for (const QString& group : settings_->childGroups()) {
        if (group.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        settings_->beginGroup(group);
        const QString found = find(settings_->childKeys(), key);
        // The group is left before any return, or later paths would be taken relative to it.
        settings_->endGroup();
        if (!found.isEmpty())
            return group + u'/' + found;
    }
    return {};
}

bool SettingsStore::contains(const QString& section, const QString& key) const
{
    return !storedPath(section, key).isEmpty();
}

QString SettingsStore::value(const QString& section, const QString& key, const QString& defaultValue) const
{
    const QString path = storedPath(section, key);
    // A stored empty value comes back empty; the default stands in only when no entry matches.
    return path.isEmpty() ? defaultValue : settings_->value(path).toString();
}

void SettingsStore::setValue(const QString& section, const QString& key, const QString& value)
{
    QString path = storedPath(section, key);
    if (path.isEmpty()) {
        // A new key joins a group already there: with [Search] stored, setting "search" and
        // "Limit" writes "Search/Limit".
        const QString group = find(settings_->childGroups(), section);
        path = (group.isEmpty() ? section : group) + u'/' + key;
    }
    settings_->setValue(path, value);
}

void SettingsStore::sync()
{
    settings_->sync();
    if (settings_->status() != QSettings::NoError)
        throw std::runtime_error("The settings could not be written to " + settings_->fileName().toStdString());
}

void SettingsStore::reread()
{
    settings_->sync();
}

} // namespace folivar
