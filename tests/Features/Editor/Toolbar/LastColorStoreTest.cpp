/*
 * Covers LastColorStore, which starts from fixed text and highlight defaults, keeps each kind
 * under its own QSettings key and emits lastHexChanged with the kind that changed. The settings
 * helper opens the same organisation and application store the class uses, so tests can read and
 * plant values directly. Stored text comes back unchanged however malformed or long, while a
 * non-string value falls back to the default. When the settings folder cannot be written, a choice
 * still holds in memory and signals once.
 */
#include "Features/Editor/Toolbar/LastColorStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

// Each call opens a fresh QSettings on the same store, so it sees what the store last wrote.
QSettings settings()
{
    return QSettings(QStringLiteral("Mossleaf"), QStringLiteral("Mossleaf"));
}

TEST(LastColorStoreTest, StartsWithTheDefaultsAndKeepsChoicesUnderTheirKeys)
{
    LastColorStore store;
    EXPECT_EQ(store.lastHex(ColorSplitKind::text), "#DC2626");
    EXPECT_EQ(store.lastHex(ColorSplitKind::highlight), "#FFF59D");
    QList<ColorSplitKind> changes;
    QObject::connect(&store, &LastColorStore::lastHexChanged,
                     [&](ColorSplitKind kind) { changes.append(kind); });
    store.setLastHex(ColorSplitKind::highlight, "#BAE6FD");
    EXPECT_EQ(changes, QList<ColorSplitKind>{ColorSplitKind::highlight});
    EXPECT_EQ(settings().value("mossleaf.toolbar.lastHighlightColor"), "#BAE6FD");
    // Only the kind that changed is written; the other key stays absent.
    EXPECT_FALSE(settings().contains("mossleaf.toolbar.lastTextColor"));
    // A new instance reads back the persisted highlight rather than the default.
    EXPECT_EQ(LastColorStore().lastHex(ColorSplitKind::highlight), "#BAE6FD");
}

TEST(LastColorStoreTest, TamperedValuesAreReturnedAsStored)
{
    const QString long10k(10 * 1024, u'x');
    const std::pair<QVariant, QString> cases[] = {
        {QString(), QString()},
        {QStringLiteral("#GG0000"), QStringLiteral("#GG0000")},
        {long10k, long10k},
        {QVariant(QStringList{"a", "b"}), QStringLiteral("#DC2626")},
    };
    for (const auto &[stored, expected] : cases) {
        settings().setValue("mossleaf.toolbar.lastTextColor", stored);
        EXPECT_EQ(LastColorStore().lastHex(ColorSplitKind::text), expected);
    }
}

TEST(LastColorStoreTest, AChoiceHoldsForTheSessionWhenTheSettingsCannotBeWritten)
{
    // A file where the settings folder should be stops every write, even for root.
    const QString folder = QFileInfo(settings().fileName()).absolutePath();
    // Any existing settings folder is removed first, so the plain file can take its place.
    QDir(folder).removeRecursively();
    QDir().mkpath(QFileInfo(folder).absolutePath());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    LastColorStore store;
    QList<ColorSplitKind> changes;
    QObject::connect(&store, &LastColorStore::lastHexChanged,
                     [&](ColorSplitKind kind) { changes.append(kind); });
    // The write fails, yet the value is kept for this instance and the signal still fires exactly
    // once.
    store.setLastHex(ColorSplitKind::text, "#2563EB");
    EXPECT_EQ(store.lastHex(ColorSplitKind::text), "#2563EB");
    EXPECT_EQ(changes.size(), 1);
}

} // namespace
} // namespace mossleaf
