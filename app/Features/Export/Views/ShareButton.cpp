/*
 * On each click, pops up a fresh menu of three share actions under the button. The launcher and
 * opener default to QProcess::startDetached and QDesktopServices::openUrl, and tests can replace
 * them through the setters.
 */
#include "Features/Export/Views/ShareButton.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMenu>
#include <QMimeData>
#include <QProcess>

namespace mossleaf {

ShareButton::ShareButton(const QUrl &url, QWidget *parent)
    : QPushButton(QStringLiteral("공유\u2026"), parent), m_url(url),
      m_launcher([](const QString &program, const QStringList &arguments) {
          return QProcess::startDetached(program, arguments);
      }),
      m_opener([](const QUrl &target) { return QDesktopServices::openUrl(target); })
{
    connect(this, &QPushButton::clicked, this, &ShareButton::share);
}

void ShareButton::share()
{
    // The URL is copied at click time, so the actions share this file even if setUrl runs while
    // the menu is open.
    const QUrl url = m_url;
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("이메일 첨부"), this, [this, url] {
        // Runs xdg-email with --attach and the local file path.
        m_launcher(QStringLiteral("xdg-email"), {QStringLiteral("--attach"), url.toLocalFile()});
    });
    menu->addAction(QStringLiteral("기본 앱으로 열기"), this, [this, url] { m_opener(url); });
    menu->addAction(QStringLiteral("복사"), this, [url] {
        auto *data = new QMimeData;
        // Copies the file as a URL list in the MIME data; the clipboard takes the data object.
        data->setUrls({url});
        QApplication::clipboard()->setMimeData(data);
    });
    m_menu = menu;
    // Clears m_menu only if it still points at this menu, since a newer click may already have
    // replaced it.
    connect(menu, &QObject::destroyed, this, [this, menu] {
        if (m_menu == menu)
            m_menu = nullptr;
    });
    menu->popup(mapToGlobal(rect().bottomLeft()));
    Q_EMIT menuShown(menu);
}

} // namespace mossleaf
