#pragma once

#include <QString>
#include <QWidget>

namespace mossleaf {

// A bundled SVG symbol drawn in the palette's highlight colour, one text line high.
class SymbolView : public QWidget
{
    Q_OBJECT

public:
    // name: a symbol of the widget's resources, "note.text" or "square.and.pencil".
    SymbolView(const QString &name, const QFont &font, QWidget *parent = nullptr);

    const QString &name() const { return m_name; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
};

} // namespace mossleaf
