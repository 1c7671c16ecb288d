#pragma once

#include <QPushButton>
#include <QStringList>
#include <QUrl>
#include <functional>

class QMenu;

namespace mossleaf {

// A push button titled "공유…" that offers one file to the desktop: on each click a new menu
// under the button to attach it to an e-mail, open it in its default program or copy it.
class ShareButton : public QPushButton
{
    Q_OBJECT

public:
    // Starts a program with its arguments, never through a shell; false when it did not start.
    using Launcher = std::function<bool(const QString &program, const QStringList &arguments)>;
    // Hands a file to its default program.
    using Opener = std::function<bool(const QUrl &url)>;

    explicit ShareButton(const QUrl &url, QWidget *parent = nullptr);

    const QUrl &url() const { return m_url; }
    // The next click shares this file.
    void setUrl(const QUrl &url) { m_url = url; }
    void setLauncher(Launcher launcher) { m_launcher = std::move(launcher); }
    void setOpener(Opener opener) { m_opener = std::move(opener); }

    // The menu of the latest click, while it is open.
    QMenu *menu() const { return m_menu; }

Q_SIGNALS:
    void menuShown(QMenu *menu);

private:
    void share();

    QUrl m_url;
    Launcher m_launcher;
    Opener m_opener;
    QMenu *m_menu = nullptr;
};

} // namespace mossleaf
