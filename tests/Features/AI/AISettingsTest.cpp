/*
 * Tests AISettingsStore against QSettings under one storage key: defaults on a fresh install, a
 * save and load round trip stored as bytes, and a fallback to defaults for damaged values, which
 * stay stored as they were. Saving NaN or infinity must write nothing. The valid constant is a
 * complete settings JSON that cases alter by byte replacement.
 */
#include "Features/AI/AISettingsStore.h"

#include <QSettings>
#include <gtest/gtest.h>
#include <limits>

using namespace mossleaf;

namespace {

// Every key is present with a non-default value, so replacing or removing one text fragment
// produces exactly one damaged field.
const QByteArray valid = R"({"provider":"openAI","authenticationMode":"backendProxy",)"
                         R"("modelID":"m","baseURLString":"https://x.test/v1",)"
                         R"("timeoutSeconds":30,"temperature":1.5,"maxOutputTokens":100,)"
                         R"("systemInstruction":"s"})";

// Writes straight to QSettings under the store's key, bypassing save, so tests can plant values
// that save would never produce.
void store(const QVariant &value)
{
    QSettings().setValue(AISettingsStore::storageKey, value);
}

TEST(AISettingsTest, AFreshInstallationLoadsTheDefaults)
{
    const AISettings settings = AISettingsStore().load();
    EXPECT_EQ(settings, AISettings());
    EXPECT_EQ(settings.modelID, "gpt-4o-mini");
    EXPECT_EQ(settings.baseURLString, "https://api.openai.com/v1");
    EXPECT_EQ(settings.timeoutSeconds, 60.0);
    EXPECT_EQ(settings.temperature, 0.7);
    EXPECT_EQ(settings.maxOutputTokens, 2048);
    EXPECT_EQ(settings.provider, AIProvider::openAI);
    EXPECT_EQ(settings.authenticationMode, AIAuthenticationMode::bringYourOwnKey);
}

TEST(AISettingsTest, SavedSettingsLoadAgainAsBytes)
{
    AISettings settings;
    settings.modelID = QStringLiteral("gpt-x");
    settings.systemInstruction = QStringLiteral("한국어로");
    // A token count beyond 32-bit range checks that maxOutputTokens survives the round trip as a
    // 64-bit integer.
    settings.maxOutputTokens = 9007199254740992;
    AISettingsStore().save(settings);
    EXPECT_EQ(AISettingsStore().load(), settings);
    // The stored variant must be a byte array; the case list below shows that the same JSON stored
    // as a QString does not load.
    EXPECT_EQ(QSettings().value(AISettingsStore::storageKey).typeId(), QMetaType::QByteArray);
}

TEST(AISettingsTest, DamagedValuesLoadTheDefaultsAndStayStored)
{
    struct Case
    {
        const char *name;
        QVariant stored;
    };
    QByteArray withoutInstruction = valid;
    // Removes the last key together with its leading comma, so the JSON stays well formed but
    // lacks systemInstruction.
    withoutInstruction.replace(R"(,"systemInstruction":"s")", "");
    const Case cases[] = {
        {"not JSON", QByteArray("{")},
        {"an array", QByteArray("[]")},
        {"the title as provider", QByteArray(valid).replace("\"openAI\"", "\"OpenAI\"")},
        {"an unknown mode", QByteArray(valid).replace("backendProxy", "proxy")},
        {"a fractional token count", QByteArray(valid).replace(":100", ":2048.5")},
        {"a token count past 64 bits", QByteArray(valid).replace(":100", ":1e300")},
        {"a time-out as text", QByteArray(valid).replace(":30", ":\"60\"")},
        {"a null", QByteArray(valid).replace("\"m\"", "null")},
        {"a missing key", withoutInstruction},
        {"text instead of bytes", QString::fromUtf8(valid)},
    };
    for (const Case &c : cases) {
        store(c.stored);
        // Each case must load the defaults and leave the stored variant untouched, so load neither
        // rewrites nor removes what it cannot read.
        EXPECT_EQ(AISettingsStore().load(), AISettings()) << c.name;
        EXPECT_EQ(QSettings().value(AISettingsStore::storageKey), c.stored) << c.name;
    }
    // An unknown key inserted after the opening brace still loads, so extra keys are ignored while
    // a missing one is not.
    store(QByteArray(valid).replace("{", R"({"extra":[1],)"));
    const AISettings loaded = AISettingsStore().load();
    EXPECT_EQ(loaded.authenticationMode, AIAuthenticationMode::backendProxy);
    EXPECT_EQ(loaded.maxOutputTokens, 100);
    EXPECT_EQ(loaded.systemInstruction, "s");
}

TEST(AISettingsTest, NumbersThatCannotBeWrittenStoreNothing)
{
    AISettings kept;
    kept.modelID = QStringLiteral("kept");
    AISettingsStore().save(kept);
    // Each NaN or infinity in timeout or temperature is saved in turn; all four saves must leave
    // the earlier settings with modelID kept in storage.
    for (const double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        AISettings settings;
        settings.timeoutSeconds = bad;
        AISettingsStore().save(settings);
        settings = AISettings();
        settings.temperature = bad;
        AISettingsStore().save(settings);
    }
    EXPECT_EQ(AISettingsStore().load(), kept);
}

TEST(AISettingsTest, BaseURLAndEquality)
{
    AISettings settings;
    settings.baseURLString = QString();
    // An empty base URL string yields a baseURL() that tests false.
    EXPECT_FALSE(settings.baseURL());
    settings.baseURLString = QStringLiteral("https://example.test/v1");
    EXPECT_EQ(settings.baseURL(), QUrl("https://example.test/v1"));
    AISettings other = settings;
    other.systemInstruction = QStringLiteral("x");
    EXPECT_NE(settings, other);
}

} // namespace
