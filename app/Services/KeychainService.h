#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace mossleaf {

// Small secrets and tokens in the user's Secret Service (the login keyring): one item per
// account, all items of one instance sharing its service name. Keeps nothing in memory; every
// call blocks on the Secret Service and throws KeychainError. Safe from any thread.
class KeychainService
{
public:
    // The application passes its bundle identifier as the service.
    explicit KeychainService(QString service);

    const QString &service() const { return m_service; }

    // Creates or replaces the account's item. A failed save leaves the earlier item as it was.
    void save(const QByteArray &data, const QString &account) const;
    // Absent when the account has no item.
    std::optional<QByteArray> read(const QString &account) const;
    void saveString(const QString &text, const QString &account) const;
    // Absent when the account has no item; bytes that are not UTF-8 throw dataCorrupted.
    std::optional<QString> readString(const QString &account) const;
    // Removing an account that has no item is no error.
    void remove(const QString &account) const;

private:
    QString m_service;
};

} // namespace mossleaf
