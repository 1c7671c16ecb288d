/*
 * Reads and writes the AI settings as one byte value in the user's QSettings, passing through
 * AISettings' JSON decode and encode on every call.
 */
#include "Features/AI/AISettingsStore.h"

#include <QSettings>

namespace mossleaf {

AISettings AISettingsStore::load() const
{
    const QVariant stored = QSettings().value(QLatin1String(storageKey));
    if (stored.typeId() != QMetaType::QByteArray)
        return AISettings();
    return AISettings::decode(stored.toByteArray()).value_or(AISettings());
}

void AISettingsStore::save(const AISettings &settings) const
{
    if (const std::optional<QByteArray> bytes = settings.encode())
        QSettings().setValue(QLatin1String(storageKey), *bytes);
}

} // namespace mossleaf
