#pragma once

#include <QWidget>

class QLabel;

namespace mossleaf {

// The centred placeholder over an empty list: a large symbol, a title and an optional line of
// description, all plain text.
class EmptyStateView : public QWidget
{
    Q_OBJECT

public:
    explicit EmptyStateView(QWidget *parent = nullptr);

    void setContent(const QString &symbol, const QString &title,
                    const QString &description = QString());
    QString title() const;
    QString description() const;
    const QString &symbol() const { return m_symbol; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void updateSymbol();

    QString m_symbol;
    QLabel *m_symbolLabel;
    QLabel *m_titleLabel;
    QLabel *m_descriptionLabel;
};

} // namespace mossleaf
