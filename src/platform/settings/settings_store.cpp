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

SettingsStore::SettingsStore(const QString& iniFile)
    : settings_(std::make_unique<QSettings>(iniFile, QSettings::IniFormat))
{
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::storedSection(const QString& section) const
{
    const QString found = find(settings_->childGroups(), section);
    return found.isEmpty() ? section : found;
}

QString SettingsStore::storedKey(const QString& section, const QString& key) const
{
    settings_->beginGroup(storedSection(section));
    const QString found = find(settings_->childKeys(), key);
    settings_->endGroup();
    return found;
}

bool SettingsStore::contains(const QString& section, const QString& key) const
{
    return !storedKey(section, key).isEmpty();
}

QString SettingsStore::value(const QString& section, const QString& key, const QString& defaultValue) const
{
    const QString stored = storedKey(section, key);
    if (stored.isEmpty())
        return defaultValue;
    return settings_->value(storedSection(section) + u'/' + stored).toString();
}

void SettingsStore::setValue(const QString& section, const QString& key, const QString& value)
{
    const QString stored = storedKey(section, key);
    settings_->setValue(storedSection(section) + u'/' + (stored.isEmpty() ? key : stored), value);
}

void SettingsStore::sync()
{
    settings_->sync();
    if (settings_->status() != QSettings::NoError)
        throw std::runtime_error("The settings could not be written to " + settings_->fileName().toStdString());
}

} // namespace folivar
