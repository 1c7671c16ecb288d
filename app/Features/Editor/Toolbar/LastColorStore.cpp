/*
 * Keeps the last chosen colour per kind both in memory and in QSettings. lastHex loads a kind's
 * value lazily on first read; setLastHex writes both copies and emits lastHexChanged so listening
 * controls can repaint.
 */
#include "Features/Editor/Toolbar/LastColorStore.h"

#include <QLoggingCategory>
#include <QSettings>

namespace mossleaf {

namespace {

Q_LOGGING_CATEGORY(toolbarLog, "com.mossleaf.app.toolbar")

QSettings settings()
{
    // A fresh QSettings object is made on each call, always with the same organisation and
    // application names, so reads and writes reach the same store.
    return QSettings(QStringLiteral("Mossleaf"), QStringLiteral("Mossleaf"));
}

std::size_t slot(ColorSplitKind kind)
{
    // Index into m_values: the text kind uses slot 0 and any other kind uses slot 1.
    return kind == ColorSplitKind::text ? 0 : 1;
}

} // namespace

LastColorStore::LastColorStore(QObject *parent) : QObject(parent) {}

LastColorStore &LastColorStore::shared()
{
    static LastColorStore store;
    return store;
}

QString LastColorStore::lastHex(ColorSplitKind kind) const
{
    std::optional<QString> &value = m_values[slot(kind)];
    if (!value) {
        const ColorSplitKindInfo &info = ColorSplitKindInfo::of(kind);
        const QVariant stored = settings().value(info.storageKey);
        // When nothing is stored, or a value of another type is, the kind's default is used. That
        // default is cached in memory but not written back.
        value = stored.typeId() == QMetaType::QString ? stored.toString() : info.defaultHex;
    }
    return *value;
}

void LastColorStore::setLastHex(ColorSplitKind kind, const QString &hex)
{
    // The memory copy is set first, so lastHex returns the new text even when the write below
    // fails.
    m_values[slot(kind)] = hex;
    QSettings store = settings();
    store.setValue(ColorSplitKindInfo::of(kind).storageKey, hex);
    store.sync();
    if (store.status() != QSettings::NoError)
        qCWarning(toolbarLog) << "The last colour could not be stored; it holds until the "
                                 "program ends";
    Q_EMIT lastHexChanged(kind);
}

} // namespace mossleaf
