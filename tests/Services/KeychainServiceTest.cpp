/*
 * Tests KeychainService against a real Secret Service through libsecret: missing accounts, exact
 * storage of any bytes and of UTF-8 text, replacement of an item, separation of services and
 * accounts, and refusal of text reads over bytes that are not UTF-8. The fixture gives each test a
 * service named with a fresh UUID plus a sibling service ending ".other", and TearDown removes
 * both accounts from both. KeychainError messages are checked on their own, and a last test reruns
 * itself in a child process pointed at a session bus that does not exist, so every operation must
 * fail.
 */
#include "Services/KeychainService.h"
#include "QtPrinters.h"
#include "Services/KeychainError.h"
#include "Services/KeychainItemSchema.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QUuid>
#include <gtest/gtest.h>
#include <libsecret/secret.h>

using namespace mossleaf;

namespace {

// Each test works in a service of its own, so tests running side by side never meet.
class KeychainServiceTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // Removes both account names from both services; removing a missing account does not
        // throw, so cleanup works whatever the test stored.
        for (const KeychainService &keychain : {service, otherService}) {
            for (const QString &account : {accountName, QStringLiteral("other")})
                keychain.remove(account);
        }
    }

    // Items of the service and account, counted with libsecret itself.
    static int itemCount(const KeychainService &keychain, const QString &account)
    {
        GError *error = nullptr;
        // SECRET_SEARCH_ALL returns every matching item rather than one, so duplicate items would
        // show in the count; the attribute list matches service and account and ends with nullptr.
        GList *items =
            secret_password_search_sync(&keychainItemSchema(), SECRET_SEARCH_ALL, nullptr, &error,
                                        "service", keychain.service().toUtf8().constData(),
                                        "account", account.toUtf8().constData(), nullptr);
        // Reports the libsecret error and returns -1, which no expected count equals.
        if (error) {
            ADD_FAILURE() << error->message;
            g_error_free(error);
            return -1;
        }
        const int count = int(g_list_length(items));
        // Releases the list and the reference held on each item.
        g_list_free_full(items, g_object_unref);
        return count;
    }

    const QString accountName = QStringLiteral("openAIAPIKey");
    // The UUID in the name keeps concurrent runs from sharing items.
    const KeychainService service{QStringLiteral("com.mossleaf.app.test.") +
                                  QUuid::createUuid().toString(QUuid::WithoutBraces)};
    // This name extends the first service's name, so the separation test also shows that lookups
    // do not match by prefix.
    const KeychainService otherService{service.service() + QStringLiteral(".other")};
};

TEST_F(KeychainServiceTest, MissingAccountReadsAsNothingAndDeletesWithoutError)
{
    EXPECT_EQ(service.read(accountName), std::nullopt);
    EXPECT_EQ(service.readString(accountName), std::nullopt);
    EXPECT_NO_THROW(service.remove(accountName));
}

TEST_F(KeychainServiceTest, StoresAnyBytesExactly)
{
    QByteArray everyByte;
    for (int value = 0; value < 256; ++value)
        everyByte.append(char(value));
    // Empty, two NUL bytes, every byte value 0 to 255, and 64 KiB of 0xA5 cover embedded zeros,
    // the full byte range and a large value.
    const QByteArray values[] = {QByteArray(), QByteArray("\0\0", 2), everyByte,
                                 QByteArray(64 * 1024, '\xA5')};
    for (const QByteArray &value : values) {
        service.save(value, accountName);
        // The size in the message tells which value failed.
        EXPECT_EQ(service.read(accountName), value) << value.size() << " bytes";
    }
}

TEST_F(KeychainServiceTest, StoresTextAsUTF8)
{
    // Hangul, a four-byte emoji and an accented letter exercise multi-byte UTF-8.
    const QString key = QStringLiteral("sk-테스트-🔑-\u00e9");
    service.saveString(key, accountName);
    EXPECT_EQ(service.readString(accountName), key);
    // The stored bytes are exactly the UTF-8 encoding of the text.
    EXPECT_EQ(service.read(accountName), key.toUtf8());
}

TEST_F(KeychainServiceTest, SavingAgainReplacesTheOneItem)
{
    service.save("first", accountName);
    service.save("second", accountName);

    EXPECT_EQ(service.read(accountName), QByteArray("second"));
    // Counted through libsecret itself, the second save must have replaced the item, not added
    // one.
    EXPECT_EQ(itemCount(service, accountName), 1);
}

TEST_F(KeychainServiceTest, ServicesAndAccountsAreSeparate)
{
    service.save("mine", accountName);
    service.save("sibling", QStringLiteral("other"));
    otherService.save("theirs", accountName);

    EXPECT_EQ(service.read(accountName), QByteArray("mine"));
    EXPECT_EQ(otherService.read(accountName), QByteArray("theirs"));

    // Removing one account leaves the other account and the other service untouched.
    service.remove(accountName);
    EXPECT_EQ(service.read(accountName), std::nullopt);
    EXPECT_EQ(service.read(QStringLiteral("other")), QByteArray("sibling"));
    EXPECT_EQ(otherService.read(accountName), QByteArray("theirs"));
}

TEST_F(KeychainServiceTest, TextReadOfBytesThatAreNotUTF8IsCorruptedData)
{
    // 0xFF 0xFE is never valid UTF-8, "ok\xc3" ends inside a two-byte sequence, and ED A0 80
    // encodes a UTF-16 surrogate, which UTF-8 forbids.
    for (const QByteArray &bytes :
         {QByteArray("\xff\xfe"), QByteArray("ok\xc3"), QByteArray("\xed\xa0\x80")}) {
        service.save(bytes, accountName);
        try {
            service.readString(accountName);
            FAIL() << "invalid UTF-8 must not read as text";
        } catch (const KeychainError &error) {
            EXPECT_EQ(error.kind(), KeychainError::Kind::dataCorrupted);
            EXPECT_EQ(error.message(),
                      QStringLiteral("Keychain에 저장된 데이터를 읽을 수 없습니다."));
        }
        // A refused text read still leaves the raw bytes readable.
        EXPECT_EQ(service.read(accountName), bytes);
    }
}

TEST(KeychainErrorTest, StatusMessagesCarryTheCodeAndTheSystemText)
{
    // The message carries the numeric status and the system's text.
    EXPECT_EQ(
        KeychainError::unexpectedStatus(-25308, QStringLiteral("User interaction is not allowed."))
            .message(),
        QStringLiteral("Keychain 접근에 실패했습니다 (-25308): User interaction is not allowed."));
    // Absent text and empty text both fall back to "알 수 없는 오류".
    for (const std::optional<QString> &none :
         {std::optional<QString>(), std::optional(QString())}) {
        const KeychainError error = KeychainError::unexpectedStatus(2, none);
        EXPECT_EQ(error.message(),
                  QStringLiteral("Keychain 접근에 실패했습니다 (2): 알 수 없는 오류"));
        EXPECT_EQ(error.kind(), KeychainError::Kind::unexpectedStatus);
        EXPECT_EQ(error.status(), 2);
    }
}

// Runs its checks in a child process whose session bus does not exist, so that every call
// meets a real failure of the Secret Service connection.
TEST(KeychainUnreachableTest, EveryOperationReportsTheFailure)
{
    const char *childMarker = "MOSSLEAF_KEYCHAIN_UNREACHABLE_CHILD";
    // The marker tells the child run, which does the checks, from the parent run, which launches
    // it.
    if (qEnvironmentVariableIsSet(childMarker)) {
        const KeychainService keychain(QStringLiteral("com.mossleaf.app.test.unreachable"));
        // Each operation must throw unexpectedStatus with its code in the message, and the message
        // must never contain the value being saved.
        const auto expectStatusError = [](const std::function<void()> &operation) {
            try {
                operation();
                ADD_FAILURE() << "the call must fail without a Secret Service";
            } catch (const KeychainError &error) {
                EXPECT_EQ(error.kind(), KeychainError::Kind::unexpectedStatus);
                EXPECT_TRUE(error.message().startsWith(
                    QStringLiteral("Keychain 접근에 실패했습니다 (") +
                    QString::number(error.status()) + QStringLiteral("): ")))
                    << error.message().toStdString();
                EXPECT_FALSE(error.message().contains(QStringLiteral("secret-value")));
            }
        };
        expectStatusError([&] { keychain.save("secret-value", "account"); });
        expectStatusError([&] { keychain.read("account"); });
        expectStatusError([&] { keychain.readString("account"); });
        expectStatusError([&] { keychain.remove("account"); });
        // Returning here keeps the child from launching a child of its own.
        return;
    }

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(childMarker, "1");
    // A bus address at a path that does not exist makes every Secret Service connection fail.
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/mossleaf-bus");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Reruns this same test binary, filtered to this test only.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=KeychainUnreachableTest.*")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // A filter that ran no test would not print "1 test", so this confirms the child really ran
    // the checks.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

} // namespace
