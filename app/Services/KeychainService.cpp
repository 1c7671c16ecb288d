/*
 * Stores, reads and clears byte values in the Secret Service through libsecret's blocking calls,
 * one item per service and account pair. Every call rebuilds the UTF-8 service and account
 * attributes. Each GError goes to one helper that frees it and throws KeychainError. The string
 * calls wrap the byte calls, encoding UTF-8 on save and decoding strictly on read.
 */
#include "Services/KeychainService.h"

#include "Services/KeychainError.h"
#include "Services/KeychainItemSchema.h"

#include <QStringDecoder>
#include <libsecret/secret.h>
#include <memory>

namespace mossleaf {

namespace {

// These owning wrappers free GError and SecretValue on every path, including when a throw leaves
// the function.
struct ErrorDeleter
{
    void operator()(GError *error) const { g_error_free(error); }
};
using ErrorPointer = std::unique_ptr<GError, ErrorDeleter>;

struct ValueDeleter
{
    void operator()(SecretValue *value) const { secret_value_unref(value); }
};
using ValuePointer = std::unique_ptr<SecretValue, ValueDeleter>;

// Takes ownership of rawError. A null error still throws, with status -1 and no message, for calls
// that reported failure without setting one.
[[noreturn]] void throwUnexpectedStatus(GError *rawError)
{
    const ErrorPointer error(rawError);
    if (!error)
        throw KeychainError::unexpectedStatus(-1, std::nullopt);
    std::optional<QString> message;
    if (error->message)
        message = QString::fromUtf8(error->message);
    throw KeychainError::unexpectedStatus(error->code, message);
}

} // namespace

KeychainService::KeychainService(QString service) : m_service(std::move(service)) {}

void KeychainService::save(const QByteArray &data, const QString &account) const
{
    const QByteArray service = m_service.toUtf8();
    const QByteArray accountName = account.toUtf8();
    // The label is what keyring managers show; it names the item, never its value.
    const QByteArray label = service + " (" + accountName + ")";
    // libsecret copies the bytes into non-pageable memory; the store replaces an item with the
    // same attributes in one step, so a failure leaves the old value in place.
    const ValuePointer value(
        secret_value_new(data.constData(), data.size(), "application/octet-stream"));
    GError *error = nullptr;
    const gboolean stored = secret_password_store_binary_sync(
        &keychainItemSchema(), SECRET_COLLECTION_DEFAULT, label.constData(), value.get(), nullptr,
        &error, "service", service.constData(), "account", accountName.constData(), nullptr);
    // A false result and a set error both count as failure.
    if (!stored || error)
        throwUnexpectedStatus(error);
}

std::optional<QByteArray> KeychainService::read(const QString &account) const
{
    const QByteArray service = m_service.toUtf8();
    const QByteArray accountName = account.toUtf8();
    GError *error = nullptr;
    const ValuePointer value(secret_password_lookup_binary_sync(
        &keychainItemSchema(), nullptr, &error, "service", service.constData(), "account",
        accountName.constData(), nullptr));
    // The error is checked before the value, so a failed lookup never reads as a missing item.
    if (error)
        throwUnexpectedStatus(error);
    if (!value)
        return std::nullopt;
    gsize length = 0;
    const gchar *bytes = secret_value_get(value.get(), &length);
    // A null pointer with zero length is an empty secret and yields an empty array, not absence.
    if (!bytes && length != 0)
        throw KeychainError::dataCorrupted();
    return QByteArray(bytes, qsizetype(length));
}

void KeychainService::saveString(const QString &text, const QString &account) const
{
    save(text.toUtf8(), account);
}

std::optional<QString> KeychainService::readString(const QString &account) const
{
    const std::optional<QByteArray> bytes = read(account);
    if (!bytes)
        return std::nullopt;
    // Stateless decoding judges these bytes alone; a leading byte-order mark is kept as a
    // character instead of being dropped.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder.decode(*bytes);
    if (decoder.hasError())
        throw KeychainError::dataCorrupted();
    return text;
}

void KeychainService::remove(const QString &account) const
{
    const QByteArray service = m_service.toUtf8();
    const QByteArray accountName = account.toUtf8();
    GError *error = nullptr;
    // FALSE without an error means there was no item, which is fine.
    secret_password_clear_sync(&keychainItemSchema(), nullptr, &error, "service",
                               service.constData(), "account", accountName.constData(), nullptr);
    if (error)
        throwUnexpectedStatus(error);
}

} // namespace mossleaf
