#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace mossleaf {

// The open panel of Open PDF: one existing PDF file, no folders, modal to its window only and
// without a nested event loop. The dialog deletes itself when it closes.
class OpenPDFFileDialog
{
public:
    // Returns at once; onChosen runs with the file's path when the user opens one.
    static void present(QWidget *window, std::function<void(const QString &path)> onChosen);
};

} // namespace mossleaf
