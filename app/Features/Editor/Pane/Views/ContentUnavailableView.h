#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace mossleaf {

// A centred notice for a place with nothing to show: a large symbol, a title and an optional
// description, in the secondary text colour.
class ContentUnavailableView : public QWidget
{
    Q_OBJECT

public:
    ContentUnavailableView(const QString &symbolName, const QString &title,
                           const QString &description = {}, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    QLabel *descriptionLabel() const { return m_description; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void paintSymbol();

    const QString m_symbolName;
    QLabel *m_symbol = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_description = nullptr;
};

} // namespace mossleaf
