#pragma once

#include <QString>

#include <memory>

class QSettings;

namespace folivar {

// The per-user settings store of application "Folivar": one text value per
// section and key, names compared without regard to letter case.
class SettingsStore {
public:
    struct SystemWide {};
    // The user's own store.
    SettingsStore();
    // The installation's store, shared by every user of the computer (under
    // the first folder of XDG_CONFIG_DIRS, /etc/xdg by default); only an
    // administrator may write it.
    explicit SettingsStore(SystemWide);
    // A store kept in the given INI file (tests, or a chosen location).
    explicit SettingsStore(const QString& iniFile);
    ~SettingsStore();

    QString value(const QString& section, const QString& key, const QString& defaultValue) const;
    void setValue(const QString& section, const QString& key, const QString& value);
    bool contains(const QString& section, const QString& key) const;
    // Writes pending changes; throws std::runtime_error when the store cannot be written.
    void sync();
    // Reads again what the file holds now, so a value another program (or an
    // editor) wrote since the store was read is seen; pending changes of
    // this store are written first.
    void reread();

private:
    // The stored "section/key" path matching the names, or an empty text.
    QString storedPath(const QString& section, const QString& key) const;
    std::unique_ptr<QSettings> settings_;
};

} // namespace folivar
