#pragma once

#include "Features/Sync/SyncFolderPicker.h"

class QWidget;

namespace mossleaf {

// The folder panel as a modal directory dialog over the given window.
class FileDialogFolderPicker : public SyncFolderPicker
{
public:
    explicit FileDialogFolderPicker(QWidget *parent = nullptr) : m_parent(parent) {}

    std::optional<QString> pickFolder(const QString &message, const QString &prompt) override;

private:
    QWidget *m_parent;
};

} // namespace mossleaf
