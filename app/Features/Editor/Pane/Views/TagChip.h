#pragma once

#include "Storage/Tag.h"

#include <QWidget>

class QLabel;

namespace mossleaf {

class ToolbarIconButton;

// One attached tag: its name and a button that detaches it, on a capsule in the accent tint.
class TagChip : public QWidget
{
    Q_OBJECT

public:
    explicit TagChip(const Tag &tag, QWidget *parent = nullptr);

    const Tag &tag() const { return m_tag; }
    QLabel *nameLabel() const { return m_name; }
    ToolbarIconButton *removeButton() const { return m_removeButton; }

Q_SIGNALS:
    void removeRequested(const Tag &tag);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const Tag m_tag;
    QLabel *m_name = nullptr;
    ToolbarIconButton *m_removeButton = nullptr;
};

} // namespace mossleaf
