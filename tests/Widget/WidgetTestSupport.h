#pragma once

#include "ElidedText.h"
#include "LinkOpener.h"
#include "Services/WidgetNoteSummary.h"

#include <QList>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QWidget>
#include <memory>

namespace mossleaf {

// Keeps the links the widget opens instead of handing them to the desktop.
class RecordingOpener : public LinkOpener
{
public:
    explicit RecordingOpener(std::shared_ptr<QList<QUrl>> opened) : m_opened(std::move(opened)) {}
    void open(const QUrl &url) override { m_opened->append(url); }

private:
    std::shared_ptr<QList<QUrl>> m_opened;
};

inline WidgetNoteSummary summary(const QString &title, const QString &preview = "미리 보기",
                                 bool isFavorite = false, Date updatedAt = Date::now())
{
    return {QUuid::createUuid(), title, preview, updatedAt, isFavorite, false};
}

// The texts of a widget's text views, in layout order.
inline QStringList textsIn(const QWidget &widget)
{
    QStringList texts;
    for (const ElidedText *text : widget.findChildren<ElidedText *>())
        texts.append(text->text());
    return texts;
}

} // namespace mossleaf
